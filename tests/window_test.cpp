// The window: controls, mouse-driven key runs, the tape pane, the deferred
// scroll, fault boxes and the locale. Runs on Qt's offscreen platform.

#include <QFontDatabase>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "calculator2/key_names.h"
#include "calculator2/translations.h"
#include "core/extended_bits.h"
#include "tests/test_environment.h"
#include "tests/window_fixture.h"

using tobrin::Calculator;
using tobrin::Key;
using tobrin::KeyOf;
using tobrin::ShortcutText;
using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// The window's texts in `locale`'s language while it lives, and the C
// locale's again after.
class InLanguage {
 public:
  explicit InLanguage(const QString& locale) {
    tobrin::InstallTranslations(*qApp, QLocale(locale));
  }
  ~InLanguage() { tobrin::InstallTranslations(*qApp, QLocale::c()); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

// Where a key's caption is inked, in the key's own pixels: the style centres
// the caption's advance box in the key, and the font's tight bounds say
// where ink falls within that box.
QRectF CaptionInk(const QPushButton& button) {
  const QFontMetricsF metrics(button.font());
  const QString caption = button.text();
  const QRectF tight = metrics.tightBoundingRect(caption);
  const qreal left = std::floor((button.width() - metrics.horizontalAdvance(caption)) / 2);
  const qreal baseline = std::floor((button.height() - metrics.height()) / 2) + metrics.ascent();
  return tight.translated(left, baseline);
}

// Why a key's caption cannot be read whole, or "" if it can: its ink, with
// a margin of two pixels before it and one after (as the key's own border
// needs), lies inside the key and under no key drawn after it. Keys overlap
// their neighbours by a pixel or more, and a key created later is drawn
// over an earlier one.
QString CaptionHidden(const QPushButton& button) {
  const QRectF ink = CaptionInk(button).translated(button.geometry().topLeft());
  const QRectF room = ink.adjusted(-2, -2, 1, 1);
  if (!QRectF(button.geometry()).contains(room)) return "its ink leaves the key";
  const QObjectList siblings = button.parentWidget()->children();
  for (qsizetype i = siblings.indexOf(&button) + 1; i < siblings.size(); ++i) {
    const auto* later = qobject_cast<const QWidget*>(siblings[i]);
    if (later && later->isVisible() && QRectF(later->geometry()).intersects(room)) {
      return "the key " + later->objectName() + " lies over its ink";
    }
  }
  return "";
}

}  // namespace

class WindowTest : public FormTest {
  Q_OBJECT

 private slots:
  void windowSettings() {
    TForm1& f = *form_;
    QCOMPARE(f.windowTitle(), QString("Tobrin v" TOBRIN_VERSION));
    QCOMPARE(f.objectName(), QString("Form1"));
    QCOMPARE(f.metaObject()->className(), "tobrin::TForm1");
    QCOMPARE(f.size(), QSize(227, 130));
    QCOMPARE(f.minimumSize(), f.maximumSize());  // fixed size
    QCOMPARE(f.pos(), QPoint(201, 156));
    const Qt::WindowFlags flags = f.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(f.windowType(), Qt::Window);  // not Qt::Tool: it keeps a taskbar entry
    QCOMPARE(f.font().pixelSize(), 11);
    // The application's icon, built in, at each size a panel or a task
    // switcher asks for, there before the window is first shown.
    const QList<QSize> drawn = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    QList<QSize> sizes = f.windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(sizes, drawn);
    for (const QSize& size : drawn) {
      const QImage image = f.windowIcon().pixmap(size).toImage();
      QCOMPARE(image.size(), size);
      // Drawn, not blank: the centre is the badge's opaque colour.
      QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
#ifdef TOBRIN_ICON_PNG_DIR
      // Pixel for pixel the PNG the icon theme gets, as Qt decodes it and
      // makes a pixmap of it.
      const QImage png(QString(TOBRIN_ICON_PNG_DIR "/%1.png").arg(size.width()));
      QCOMPARE(image, QPixmap::fromImage(png).toImage());
#endif
    }
    // Start-up settings survive the creation of the application and window.
    QCOMPARE(tobrin::fpu::ControlWord() & 0x0F3F, 0x033F);
  }

  // The window's font is its own; menus and boxes have the desktop's, also
  // after the start lent the window's to the application, and again after
  // the desktop's theme changes.
  void menusKeepTheDesktopsFont() {
    TForm1& f = *form_;
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QCOMPARE(QApplication::font(), desktop);
    QApplication::setFont(QFont("Serif", 30));  // what a change of theme leaves stale
    QEvent theme(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&f, &theme);
    QCOMPARE(QApplication::font(), desktop);
    QCOMPARE(f.ButtonEquals->font().pixelSize(), 16);
    QCOMPARE(f.ReadOut->font().family(), f.font().family());
  }

  // clang-format off
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    // Every control the layout and the key table name, in creation order.
    for (const Control& control : ControlsInCreationOrder()) {
      const QString kind = control.objectName == "ReadOut" ? "tobrin::ReadOnlyLineEdit"
                           : control.objectName == "Memo1" ? "tobrin::TapeView"
                                                            : "QPushButton";
      QTest::newRow(qPrintable(control.objectName))
          << control.objectName << kind << control.caption
          << (control.fontPixels ? control.fontPixels : 11);
    }
  }
  // clang-format on

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->metaObject()->className(), kind.toLatin1());
    QCOMPARE(widget->font().pixelSize(), fontPixels);
    // Tab stops, so that every control is reached without a mouse (none was).
    QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QCOMPARE(button->text(), caption);
      QVERIFY(!button->isDefault() && !button->autoDefault());
      // Every caption's ink keeps a pixel clear of the border seen around
      // its key on each side, in the face and size actually used. (A rect's
      // right and bottom here are where the ink ends, exclusive.)
      const QString hidden = CaptionHidden(*button);
      QVERIFY2(hidden.isEmpty(), qPrintable(QString("%1, %2 %3px: %4")
                                                .arg(caption, QFontInfo(button->font()).family())
                                                .arg(button->font().pixelSize())
                                                .arg(hidden)));
    }
  }

  // What the layout promises, checked as properties rather than copied from
  // its table: the display and the keys in the left 111 pixels, the tape
  // from x 116 over the whole height, every key inside the window, keys on
  // rows 16 pixels apart with "=" and the pane key in a row of their own,
  // and neighbours overlapping by one to five pixels, never more.
  void layoutProperties() {
    const TForm1& f = *form_;
    const QRect client(0, 0, 227, 130);
    QCOMPARE(f.size(), client.size());
    QVERIFY(f.ReadOut->geometry().right() < 111);
    QCOMPARE(f.Memo1->geometry().left(), 116);
    QVERIFY(f.Memo1->geometry().right() < client.right());
    QVERIFY(f.Memo1->geometry().top() <= 4 && f.Memo1->geometry().bottom() >= 125);
    const QList<QPushButton*> keys = f.findChildren<QPushButton*>();
    QSet<int> rows;
    for (const QPushButton* key : keys) {
      const QRect g = key->geometry();
      QVERIFY2(client.contains(g) && g.right() < 111, qPrintable(key->objectName()));
      QVERIFY2(g.top() > f.ReadOut->geometry().bottom(), qPrintable(key->objectName()));
      rows.insert(g.top());
    }
    QCOMPARE(rows, (QSet<int>{36, 52, 68, 84, 110}));
    for (const QPushButton* bottom : {f.ButtonEquals, f.ButtonPane}) {
      QCOMPARE(bottom->geometry().top(), 110);
    }
    for (const QPushButton* a : keys) {
      for (const QPushButton* b : keys) {
        if (a == b) continue;
        const QRect both = a->geometry().intersected(b->geometry());
        if (both.isEmpty()) continue;
        // Side by side or one above the other: the overlap is a thin band.
        const int band = std::min(both.width(), both.height());
        QVERIFY2(band >= 1 && band <= 5, qPrintable(a->objectName() + " over " + b->objectName() +
                                                    QString(": %1 pixels").arg(band)));
      }
    }
  }

  // Every zoom step scales the whole window as a denser screen would: its
  // size, every control inside it, every caption clear of its key's border
  // (the translated pane key too), the display's digits.
  // clang-format off
  void zoomScalesTheWholeWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("zoom");
    for (const char* locale : {"C", "de_DE", "fr_FR"}) {
      for (const double zoom : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0}) {
        QTest::newRow(qPrintable(QString("%1 %2").arg(locale).arg(zoom))) << QString(locale) << zoom;
      }
    }
  }
  // clang-format on

  void zoomScalesTheWholeWindow() {
    QFETCH(QString, locale);
    QFETCH(double, zoom);
    const InLanguage language(locale);
    form_.reset();
    form_ = NewForm();
    TForm1& f = *form_;
    ClickKeys(f, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5");
    f.SetZoom(zoom);
    QCOMPARE(f.Zoom(), zoom);
    QCOMPARE(f.size(), QSize(qRound(227 * zoom), qRound(130 * zoom)));
    QCOMPARE(f.ReadOut->font().pixelSize(), static_cast<int>(11 * zoom));
    const QRect client = f.rect();
    for (int pane = 0; pane < 2; ++pane) {
      for (QWidget* control : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible() || control->geometry().isEmpty()) continue;
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
      }
      for (const QPushButton* button : f.findChildren<QPushButton*>()) {
        const QString hidden = CaptionHidden(*button);
        QVERIFY2(hidden.isEmpty(),
                 qPrintable(button->objectName() + " " + button->text() + ": " + hidden));
      }
      f.ButtonPaneClick();
    }
  }

  // Zoom keeps the left and top edges where there is room, and never takes
  // the window off the screen; Ctrl+Plus, Ctrl+Minus and Ctrl+0 step it.
  void zoomKeepsTheWindowOnScreen() {
    TForm1& f = *form_;
    const QRect room = f.screen()->availableGeometry();
    f.move(room.topLeft() + QPoint(10, 10));
    const QPoint origin = f.pos();
    Type(f, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.Zoom(), 1.25);
    QCOMPARE(f.pos(), origin);
    Type(f, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f.Zoom(), 1.0);
    Type(f, Qt::Key_Minus, Qt::ControlModifier);  // no smaller than today's size
    QCOMPARE(f.Zoom(), 1.0);
    // At the screen's corner: each step stays whole on the screen, up to the
    // largest step that fits it (all of them on a large screen; fewer on
    // the small one of zoom_small_screen).
    f.move(room.right() - f.frameGeometry().width(), room.bottom() - f.frameGeometry().height());
    for (int i = 0; i < 10; ++i) {
      Type(f, Qt::Key_Plus, Qt::ControlModifier);
      const QRect frame = f.frameGeometry();
      const QString where = QString("%1x: %2,%3 %4x%5")
                                .arg(f.Zoom())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height());
      QVERIFY2(room.contains(frame), qPrintable(where));
    }
    const double steps[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0};
    const double* next = std::upper_bound(std::begin(steps), std::end(steps), f.Zoom() + 1e-9);
    if (next != std::end(steps)) {
      const QSize frame = f.frameGeometry().size() - f.size();
      QVERIFY2(qRound(227 * *next) + frame.width() > room.width() ||
                   qRound(130 * *next) + frame.height() > room.height(),
               qPrintable(QString("stopped at %1x, though %2x fits").arg(f.Zoom()).arg(*next)));
    }
    // A box grows with the window.
    {
      BoxCloser closer;
      ClickKeys(f, "5 / 0 =");
      QVERIFY(closer.box().seen);
      QCOMPARE(closer.box().font.pointSizeF(),
               f.Zoom() * QApplication::font("QMessageBox").pointSizeF());
    }
    ClickKeys(f, "c 7");
    Type(f, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f.Zoom(), 1.0);
    QCOMPARE(f.ReadOut->text(), QString("7"));  // Ctrl+0 typed no 0
  }

  // The core's key table is the one list of keys: each has one button, but
  // for the keyboard's Backspace.
  void everyKeyHasOneButton() {
    for (const tobrin::Key& key : tobrin::AllKeys()) {
      if (!key.HasButton()) continue;
      const QString caption = QString::fromUtf8(key.caption.data(), qsizetype(key.caption.size()));
      int buttons = 0;
      for (QPushButton* button : form_->findChildren<QPushButton*>()) {
        if (button->text() == caption) ++buttons;
      }
      QVERIFY2(buttons == 1, qPrintable(caption));
    }
  }

  void creationOrder() {
    QStringList names;
    for (QObject* child : form_->children()) {
      // The controls; the screen reader's announcer takes no focus.
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget && widget->focusPolicy() != Qt::NoFocus) names << widget->objectName();
    }
    QStringList expected;
    for (const Control& control : ControlsInCreationOrder()) expected << control.objectName;
    QCOMPARE(names, expected);
  }

  void displayAndTapeAreReadOnly() {
    QVERIFY(form_->ReadOut->isReadOnly());
    QCOMPARE(form_->Memo1->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
    QCOMPARE(form_->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form_->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form_->ReadOut->text(), QString());
    QCOMPARE(form_->Memo1->toPlainText(), QString());
  }

  // clang-format off
  void clickRuns_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("tape");
    QTest::newRow("7 + 5 =") << "7 + 5 =" << "12" << QStringList{"7+5=12"};
    QTest::newRow("2 + 3 = = =") << "2 + 3 = = =" << "11"
                                 << QStringList{"2+3=5", "5+3=8", "8+3=11"};
    QTest::newRow("2 sqt") << "2 sqt" << "1.4142135623731" << QStringList{};
    QTest::newRow("5 0 % ce pi") << "5 0 % ce pi" << "3.14159265358979" << QStringList{};
    // Nothing pending: "=" adds to 0; the second point is not read.
    QTest::newRow("e . 1 =") << "e . 1 =" << "2.71828182845905"
                             << QStringList{"0+2.71828182845905=2.71828182845905"};
    QTest::newRow("9 - 1 2 = c") << "9 - 1 2 = c" << "" << QStringList{};
    QTest::newRow("every digit") << "1 2 3 4 5 6 7 8 9 0 * 2 =" << "2469135780"
                                 << QStringList{"1234567890*2=2469135780"};
  }
  // clang-format on

  void clickRuns() {
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QStringList, tape);
    ClickKeys(*form_, keys.toStdString());
    QCOMPARE(form_->ReadOut->text(), display);
    QCOMPARE(TapeLines(*form_), tape);
  }

  void paneToggle() {
    TForm1& f = *form_;
    const QPoint origin = f.pos();
    ClickKeys(f, "7 + 5 =");
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    QCOMPARE(f.width(), 115);
    QCOMPARE(f.ButtonPane->text(), QString("Pane >>"));
    QCOMPARE(f.PaneTag(), 0);
    QCOMPARE(f.pos(), origin);
    // The tape lies outside the narrowed window but still takes lines.
    QVERIFY(f.Memo1->geometry().left() >= f.width());
    ClickKeys(f, "=");
    QCOMPARE(TapeLines(f), (QStringList{"7+5=12", "12+5=17"}));
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    QCOMPARE(f.width(), 227);
    QCOMPARE(f.ButtonPane->text(), QString("Pane <<"));
    QCOMPARE(f.PaneTag(), 1);
    QCOMPARE(f.pos(), origin);
    QCOMPARE(f.height(), 130);
    QVERIFY(f.Memo1->isVisible());
  }

  void scrollHappensAfterTheKeyReturns() {
    TForm1& f = *form_;
    ClickKeys(f, "1 + 1 =");
    for (int i = 0; i < 40; ++i) f.ButtonEquals->click();
    QCoreApplication::processEvents();
    const std::size_t top = f.Memo1->TopLine();
    QVERIFY(top > 0);
    QVERIFY(f.Memo1->rect().contains(
        f.Memo1->PointAt(f.Memo1->tape().LineStart(40))));  // "41+1=42", the last line

    // The scroll must not happen inside the key's own work: record the top
    // line at the moment the engine returns, before any event is processed.
    f.ButtonEquals->click();
    QCOMPARE(f.Memo1->TopLine(), top);
    QCoreApplication::processEvents();
    QCOMPARE(f.Memo1->TopLine(), top + 1);
    QVERIFY(f.Memo1->toPlainText().endsWith("42+1=43"));
  }

  // clang-format off
  void faultBoxes_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("tapeLines");
    QTest::newRow("overflow in =") << QString::fromStdString(kOverflowRun + " =")
                                   << "Floating point overflow."
                                   << "1E4000" << 1;
    QTest::newRow("infinity times zero") << "* 1 0{49} +/- +/- 9 9 9 ="
                                         << "Invalid floating point operation." << "1E49999" << 0;
    QTest::newRow("reciprocal of a subnormal") << "1 0{49} inv 4 0 inv"
                                               << "Floating point overflow." << "1E-4940" << 0;
    QTest::newRow("display beyond the range") << "1 0{49} +/- +/- 3 3 +"
                                              << "Floating point overflow." << "1E4933" << 0;
    QTest::newRow("division by zero") << "7 + 1 = / 0 =" << "Floating point division by zero."
                                      << "0" << 1;
    QTest::newRow("reciprocal of zero") << "0 inv" << "Floating point division by zero." << "0"
                                        << 0;
    QTest::newRow("root of a negative number") << "2 +/- sqt"
                                               << "Invalid floating point operation." << "-2" << 0;
  }
  // clang-format on

  void faultBoxes() {
    QFETCH(QString, keys);
    QFETCH(QString, fault);
    QFETCH(QString, display);
    QFETCH(int, tapeLines);
    TForm1& f = *form_;
    auto all = tobrin::testing::Keys(keys.toStdString());
    const std::string last = all.back();
    all.pop_back();
    std::string prefix;
    for (const auto& k : all) prefix += k + " ";
    ClickKeys(f, prefix);

    QString displayWhileOpen;
    BoxCloser closer([&] {
      // The box is application-modal: a click on the window, delivered the
      // way the window system delivers it, does nothing.
      ClickThroughWindowSystem(f, f.Button7);
      displayWhileOpen = f.ReadOut->text();
    });
    ClickKeys(f, last);
    const FaultBox& box = closer.box();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QString("Tobrin v" TOBRIN_VERSION));
    QCOMPARE(box.text, fault);
    // How to go on, in plain words, under the fault's own sentence.
    QCOMPARE(box.informative,
             QString("Nothing was changed. Type another number, or press another key."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.role, QAccessible::AlertMessage);  // announced as an alert
    // Beside the window, not over the display and the number it is about.
    const QRect shownDisplay(f.ReadOut->mapToGlobal(QPoint(0, 0)), f.ReadOut->size());
    QVERIFY2(!box.geometry.intersects(shownDisplay),
             qPrintable(QString("box at %1,%2").arg(box.geometry.x()).arg(box.geometry.y())));
    QCOMPARE(displayWhileOpen, display);

    // After OK: the state the failed key left, the window active again with
    // its focus back, and the calculator usable.
    QCOMPARE(f.ReadOut->text(), display);
    QCOMPARE(TapeLines(f).size(), tapeLines);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(ButtonFor(f, QString::fromStdString(last))));
    QCOMPARE(tobrin::fpu::ControlWord() & 0x0F3F, 0x033F);
    ClickKeys(f, "c 2 + 3 =");
    QCOMPARE(f.ReadOut->text(), QString("5"));
    QCOMPARE(TapeLines(f), QStringList{"2+3=5"});
  }

  // What a screen reader says for each control: a spoken name rather than
  // the caption ("sqt" is "square root"), the display's value as its text.
  void accessibleNames() {
    TForm1& f = *form_;
    // The key table's spoken name, and for a constant its value too; the
    // description, and the tooltip, add the key that presses it, unless that
    // is the name (a digit) or there is none ("e").
    const QMap<const Key*, QString> constants{
        {KeyOf(&Calculator::ButtonPIClick), QString::fromStdString(Calculator::PiText('.'))},
        {KeyOf(&Calculator::ButtonEClick), QString::fromStdString(Calculator::EText('.'))}};
    int buttons = 0;
    for (const Control& control : ControlsInCreationOrder()) {
      if (control.objectName == "ReadOut" || control.objectName == "Memo1") continue;
      QString name = "Hide tape";
      QString description = "Hide tape, Ctrl+H";
      if (control.key) {
        name = QString::fromUtf8(control.key->spoken.data(), qsizetype(control.key->spoken.size()));
        if (constants.contains(control.key)) name += ", " + constants.value(control.key);
        const QString shortcut = ShortcutText(control.key->shortcut);
        description = shortcut.isEmpty() || shortcut == name ? QString() : name + ", " + shortcut;
      }
      auto* button = f.findChild<QPushButton*>(control.objectName);
      QVERIFY2(button, qPrintable(control.objectName));
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
      QCOMPARE(accessible->text(QAccessible::Name), name);
      QCOMPARE(accessible->role(), QAccessible::Button);
      QCOMPARE(accessible->text(QAccessible::Description), description);
      QCOMPARE(button->toolTip(), description);
      ++buttons;
    }
    QCOMPARE(buttons, f.findChildren<QPushButton*>().size());  // no button without a name
    // What the derivation above must give for a few keys, as a user hears them.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ButtonSQRT)->text(QAccessible::Description),
             QString("square root, @"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ButtonPI)->text(QAccessible::Name),
             QString("pi, 3.14159265358979"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Tobrin v" TOBRIN_VERSION));

    ClickKeys(f, "7 + 5 =");
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(f.ReadOut);
    QCOMPARE(display->text(QAccessible::Name), QString("Display"));
    QCOMPARE(display->textInterface()->text(0, display->textInterface()->characterCount()),
             QString("12"));
    QAccessibleInterface* tape = QAccessible::queryAccessibleInterface(f.Memo1);
    QCOMPARE(tape->text(QAccessible::Name), QString("Tape"));

    // The pane key says what it will do.
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(f.ButtonPane);
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    QCOMPARE(pane->text(QAccessible::Name), QString("Show tape"));
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    QCOMPARE(pane->text(QAccessible::Name), QString("Hide tape"));
  }

  void repeatedOverflowShowsTheBoxAgain() {
    TForm1& f = *form_;
    ClickKeys(f, kOverflowRun);
    for (int i = 0; i < 2; ++i) {
      BoxCloser closer;
      ClickKeys(f, "=");
      QVERIFY(closer.box().seen);
      QCOMPARE(f.ReadOut->text(), QString("1E4000"));
      QCOMPARE(TapeLines(f), QStringList{"1E2000*1E2000=1E4000"});
    }
  }

  void windowSystemClicksReachTheKeys() {
    // The other half of the modality check above: without a box, the same
    // kind of click does press the key.
    ClickThroughWindowSystem(*form_, form_->Button7);
    QCOMPARE(form_->ReadOut->text(), QString("7"));
  }

  void noBoxWithoutAFault() {
    BoxCloser closer;
    ClickKeys(*form_, "5 / 2 = 4 inv c 9 sqt");
    QVERIFY(!closer.box().seen);
    QCOMPARE(form_->ReadOut->text(), QString("3"));
  }

  // The window speaks the user's language: its fault boxes and what a
  // screen reader is told. Under English and C every text is as written.
  // clang-format off
  void translatedTexts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("squareRoot");
    QTest::addColumn<QString>("pane");
    QTest::newRow("German") << "de_DE" << "Gleitkommadivision durch null." << "Quadratwurzel"
                            << "Rechenstreifen ausblenden";
    QTest::newRow("French") << "fr_FR" << QString::fromUtf8("Division par zéro en virgule flottante.")
                            << QString::fromUtf8("racine carrée") << "Masquer la bande";
    QTest::newRow("English") << "en_GB" << "Floating point division by zero." << "square root"
                             << "Hide tape";
    QTest::newRow("C") << "C" << "Floating point division by zero." << "square root"
                       << "Hide tape";
  }
  // clang-format on

  void translatedTexts() {
    QFETCH(QString, locale);
    QFETCH(QString, fault);
    QFETCH(QString, squareRoot);
    QFETCH(QString, pane);
    const InLanguage language(locale);
    form_.reset();
    form_ = NewForm();
    QVERIFY(form_);
    TForm1& f = *form_;
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ButtonSQRT)->text(QAccessible::Name),
             squareRoot);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ButtonPane)->text(QAccessible::Name), pane);
    // The pane key's caption fits in both its states, as the English one does.
    for (int i = 0; i < 2; ++i) {
      const QString hidden = CaptionHidden(*f.ButtonPane);
      QVERIFY2(hidden.isEmpty(), qPrintable(f.ButtonPane->text() + ": " + hidden));
      f.ButtonPaneClick();
    }
    BoxCloser closer;
    ClickKeys(f, "5 / 0 =");
    QVERIFY(closer.box().seen);
    QCOMPARE(closer.box().text, fault);
    QCOMPARE(closer.box().title, QString("Tobrin v" TOBRIN_VERSION));
  }

  void localeChangeReadsTheSeparatorAgain() {
    const tobrin::testing::TestLocales locales;
    QVERIFY2(locales.ok(), "localedef could not build the test locales");
    tobrin::testing::ScopedEnvironment environment;
    environment.Set("LOCPATH", locales.dir());
    environment.Set("LC_ALL", "de_DE.UTF-8");
    TForm1& f = *form_;
    ClickKeys(f, "5 / 2 =");
    QCOMPARE(f.ReadOut->text(), QString("2.5"));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&f, &change);
    ClickKeys(f, "=");
    QCOMPARE(f.ReadOut->text(), QString("1,25"));
    QCOMPARE(TapeLines(f), (QStringList{"5/2=2.5", "2,5/2=1,25"}));  // old lines stay
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
