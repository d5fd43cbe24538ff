#include "calculator2/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResource>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

#include <exception>
#include <limits>
#include <sstream>

#include "calculator2/accessible_frames.h"
#include "calculator2/announcer.h"
#include "calculator2/atspi_guard.h"
#include "calculator2/clipboard_reader.h"
#include "calculator2/display_fit.h"
#include "calculator2/key_button.h"
#include "calculator2/key_names.h"
#include "calculator2/latin1.h"
#include "calculator2/print_module.h"
#include "calculator2/text_accessible.h"
#include "core/faults.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/pasted_number.h"
#include "core/tape_file.h"

namespace tobrin {

namespace {

using ButtonRow = TForm1::ButtonRow;
using C = Calculator;

// Keys sit on a 16-pixel grid and overlap their neighbours by a pixel or
// more, as drawn.
// clang-format off
const ButtonRow kButtons[] = {
    {&TForm1::Button1, &C::Button1Click, {4, 36, 19, 17}, 0},
    {&TForm1::Button2, &C::Button2Click, {20, 36, 19, 17}, 0},
    {&TForm1::Button3, &C::Button3Click, {36, 36, 19, 17}, 0},
    {&TForm1::Button4, &C::Button4Click, {4, 52, 19, 17}, 0},
    {&TForm1::Button5, &C::Button5Click, {20, 52, 19, 17}, 0},
    {&TForm1::Button6, &C::Button6Click, {36, 52, 19, 17}, 0},
    {&TForm1::Button7, &C::Button7Click, {4, 68, 21, 17}, 0},
    {&TForm1::Button8, &C::Button8Click, {20, 68, 19, 17}, 0},
    {&TForm1::Button9, &C::Button9Click, {36, 68, 19, 17}, 0},
    {&TForm1::ButtonDecimal, &C::ButtonDecimalClick, {24, 84, 31, 17}, 11},
    {&TForm1::Button0, &C::Button0Click, {4, 84, 21, 17}, 0},
    {&TForm1::ButtonAdd, &C::ButtonAddClick, {60, 36, 19, 17}, 13},
    {&TForm1::ButtonSubtract, &C::ButtonSubtractClick, {60, 52, 19, 17}, 13},
    {&TForm1::ButtonMultiply, &C::ButtonMultiplyClick, {60, 68, 19, 17}, 13},
    {&TForm1::ButtonDivide, &C::ButtonDivideClick, {60, 84, 19, 17}, 11},
    {&TForm1::ButtonEquals, &C::ButtonEqualsClick, {4, 110, 53, 17}, 16},
    {&TForm1::ButtonC, &C::ButtonCClick, {76, 36, 19, 17}, 0},
    {&TForm1::ButtonCE, &C::ButtonCEClick, {76, 52, 19, 17}, 11},
    // Three letters fill a 19-pixel key at 11 pixels; at 10 they keep a
    // pixel clear of its border on each side.
    {&TForm1::ButtonPlusMinus, &C::ButtonPlusMinusClick, {76, 68, 19, 17}, 10},
    {&TForm1::ButtonSQRT, &C::ButtonSQRTClick, {92, 36, 19, 17}, 10},
    {&TForm1::ButtonPercent, &C::ButtonPercentClick, {92, 52, 19, 17}, 0},
    {&TForm1::ButtonINV, &C::ButtonINVClick, {92, 68, 19, 17}, 10},
    // The tape is created here, between "inv" and "pi".
    {&TForm1::ButtonPI, &C::ButtonPIClick, {76, 84, 19, 17}, 0},
    {&TForm1::ButtonE, &C::ButtonEClick, {92, 84, 19, 17}, 0},
    {&TForm1::ButtonPane, nullptr, {60, 110, 51, 17}, 0},
};
// clang-format on

constexpr int kFontPixels = 11;
// The display's smallest font (display_fit.h): at that size the longest text
// the calculator writes ("-1.23456789012346E-4931", 23 characters) fits.
// Only a typed entry can be longer, and then its newest characters show, as
// a line edit shows them with the cursor at the end.
constexpr int kDisplayMinPixels = 8;
static_assert(kLongestNumberText <= 23 && kNeverFits > kLongestNumberText,
              "the smallest display font was chosen to fit 23 characters");
// The display's and the tape's places at today's size.
constexpr QRect kDisplayPlace(4, 4, 107, 21);
constexpr QRect kTapePlace(116, 4, 107, 124);
constexpr int kWidthWithTape = 227;
constexpr int kWidthWithoutTape = 115;
constexpr int kHeight = 130;
// The zoom's steps: today's size to four times it, for a user who sees
// poorly (Ctrl+Plus, Ctrl+Minus, Ctrl+0).
constexpr double kZoomSteps[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0};
// The desktop's own default font size, in points, as Qt's themes for it
// report it: what the layout is drawn beside. A desktop font set larger
// than that starts the window larger in proportion.
double DesktopDefaultPoints() {
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower();
  if (desktop.contains("gnome") || desktop.contains("unity") || desktop.contains("budgie") ||
      desktop.contains("pantheon")) {
    return 11.0;  // Cantarell 11
  }
  if (desktop.contains("kde")) return 10.0;  // Noto Sans 10
  return 9.0;  // Qt's generic Unix theme
}
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// On the sky blue the text is black: a palette's white text would not read.
const QColor kTapeText(0x00, 0x00, 0x00);

// A palette whose text is lighter than its base: a dark theme, or white on
// black. The sky blue would be the brightest block on the screen there,
// glare to a user who chose dark to avoid it.
bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

// What a key's tooltip and accessible description say: its name and the
// key that presses it ("square root, @"); nothing for a digit, whose key is
// its name.
QString KeyDescription(const QString& name, const QString& shortcut) {
  if (shortcut.isEmpty() || shortcut == name) return {};
  return TForm1::tr("%1, %2").arg(name, shortcut);
}

void Describe(QPushButton& button, const QString& name, const QString& shortcut) {
  button.setAccessibleName(name);
  button.setAccessibleDescription(KeyDescription(name, shortcut));
  button.setToolTip(KeyDescription(name, shortcut));
}

// Qt describes a plain QWidget window to assistive technology as a client
// area ("filler"); the calculator is a window of its own, and a screen
// reader should announce it as one, with its title.
QAccessibleInterface* FormAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TForm1::staticMetaObject.className()) && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

// The icon built in, at each size it was drawn in (calculator2/CMakeLists.txt),
// as a pixmap's pixels ("16.argb": 16 by 16, premultiplied B, G, R, A):
// nothing to decode or convert, no copy of them made, and no icon theme or
// image plugin asked. The panel shows the same picture, the one the package
// installs in the theme.
QIcon AppIcon() {
  QIcon icon;
  // Not by a name filter: a filter is a regular expression, and compiling
  // one maps half a megabyte of PCRE2 into memory.
  QDirIterator files(QStringLiteral(":/icons"), QDir::Files);
  while (files.hasNext()) {
    const QString path = files.next();
    if (!path.endsWith(QLatin1String(".argb"))) continue;
    const int size = QFileInfo(path).baseName().toInt();
    const QResource pixels(path);
    if (size <= 0 || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64{size} * size * 4)
      continue;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The pixmap shares the resource's bytes, in the format a pixmap keeps.
    const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
#else
    const QImage image =
        QImage(pixels.data(), size, size, size * 4, QImage::Format_RGBA8888_Premultiplied)
            .rgbSwapped();
#endif
    icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/icons/org.tobrin.Tobrin.svg"));
  return icon;
}

}  // namespace

TForm1::TForm1(char separator, QWidget* parent) : QWidget(parent), calculator_(*this, separator) {
  InstallFactoryOnce(FormAccessible);
  AtSpiGuard::Install();
  setObjectName("Form1");
  setWindowTitle(kTitle);
  // Before the window is shown, so that a panel never shows it without.
  setWindowIcon(AppIcon());
  // A fixed tool-sized window with a close box only, above ordinary windows
  // also while inactive, and with its own taskbar entry (so not Qt::Tool).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  // A small sans serif as narrow as the 8-point face the keys were drawn for:
  // faces with Arial's widths fit "sqt" and "+/-" into a 19-pixel key, where
  // the wider default sans of most Linux desktops clips them.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({"Liberation Sans", "Arial", "Helvetica", font.family()});
  font.setPixelSize(kFontPixels);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::NoFontMerging));
  setFont(font);
  // While the controls are made, the application's font is the window's:
  // Qt lays each line edit out once in the application's font before it
  // takes its own, and the desktop's face would be loaded for nothing (some
  // 3 million instructions of font matching). Menus and boxes, made later,
  // have the desktop's font as before.
  const QFont desktopFont = QApplication::font();
  QApplication::setFont(font);
  CreateControls();
  QApplication::setFont(desktopFont);
  SetSeparator(separator);
  move(201, 156);
  // At the start size, and on the screen however small it is.
  if (const double start = StartZoom(); start != 1.0) {
    SetZoom(start);
  } else {
    ApplyWindowSize();
  }
  FormCreate();
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

std::span<const TForm1::ButtonRow> TForm1::Layout() { return kButtons; }

double TForm1::StartZoom() const {
  const double points = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
  return std::clamp(points / DesktopDefaultPoints(), kZoomSteps[0], LargestZoom());
}

double TForm1::LargestZoom() const {
  // With the tape shown, the wider of the two, so that showing it never
  // makes the window larger than the screen either.
  const QScreen* shownOn = screen();
  if (!shownOn) return std::end(kZoomSteps)[-1];
  const QSize room = shownOn->availableGeometry().size();
  const QSize frame = frameGeometry().size() - geometry().size();
  double largest = kZoomSteps[0];
  for (const double step : kZoomSteps) {
    if (qRound(kWidthWithTape * step) + frame.width() <= room.width() &&
        qRound(kHeight * step) + frame.height() <= room.height()) {
      largest = step;
    }
  }
  return largest;
}

int TForm1::Zoomed(int pixels) const { return qRound(pixels * zoom_); }

int TForm1::ZoomedFont(int pixels) const {
  // Down, never up: a caption drawn for its key must still fit it.
  return static_cast<int>(pixels * zoom_ + 1e-9);
}

QRect TForm1::Zoomed(const QRect& rect) const {
  // By the edges, so that keys that meet still meet at every zoom.
  const int left = Zoomed(rect.left()), top = Zoomed(rect.top());
  return {left, top, Zoomed(rect.left() + rect.width()) - left,
          Zoomed(rect.top() + rect.height()) - top};
}

void TForm1::ZoomIn() {
  for (const double step : kZoomSteps) {
    if (step > zoom_ + 1e-9) return SetZoom(std::min(step, LargestZoom()));
  }
}

void TForm1::ZoomOut() {
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step) {
    if (*step < zoom_ - 1e-9) return SetZoom(*step);
  }
}

void TForm1::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, kZoomSteps[0], LargestZoom());
  QFont scaled = font();
  scaled.setPixelSize(ZoomedFont(kFontPixels));
  setFont(scaled);
  ReadOut->setGeometry(Zoomed(kDisplayPlace));
  Memo1->setGeometry(Zoomed(kTapePlace));
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonRow& row = kButtons[i];
    QPushButton* button = rowButtons_[i];
    button->setGeometry(Zoomed(row.geometry));
    if (row.fontPixels) {
      QFont own = scaled;
      own.setPixelSize(ZoomedFont(row.fontPixels));
      button->setFont(own);
    }
  }
  FitDisplayFont(ReadOut->text());
  ApplyWindowSize();
}

void TForm1::ApplyWindowSize() {
  const bool tapeShown = PaneTag() == 1;
  setFixedSize(Zoomed(tapeShown ? kWidthWithTape : kWidthWithoutTape), Zoomed(kHeight));
  // The left and top edges stay, unless the window would leave the screen.
  const QScreen* shownOn = screen();
  if (!shownOn) return;
  const QRect room = shownOn->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint shift;
  if (frame.right() > room.right()) shift.rx() = room.right() - frame.right();
  if (frame.bottom() > room.bottom()) shift.ry() = room.bottom() - frame.bottom();
  if (frame.left() + shift.x() < room.left()) shift.rx() = room.left() - frame.left();
  if (frame.top() + shift.y() < room.top()) shift.ry() = room.top() - frame.top();
  if (!shift.isNull()) move(pos() + shift);
}

void TForm1::CreateControls() {
  ReadOut = new ReadOnlyLineEdit(this);
  ReadOut->setObjectName("ReadOut");
  ReadOut->setAccessibleName(tr("Display"));
  ReadOut->setGeometry(kDisplayPlace);
  ReadOut->setReadOnly(true);
  ReadOut->setFocusPolicy(Qt::StrongFocus);
  // The engine puts no limit on an entry; Qt's default would drop keys
  // silently after 32,767 characters.
  ReadOut->setMaxLength(std::numeric_limits<int>::max());
  // A read-only line edit's own menu has no Paste; this one adds it.
  ReadOut->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ReadOut, &QWidget::customContextMenuRequested, this, &TForm1::ShowDisplayMenu);

  std::vector<QPushButton*> keys;
  for (const ButtonRow& row : kButtons) {
    if (row.button == &TForm1::ButtonPI) {
      Memo1 = new TapeView(this);
      Memo1->setObjectName("Memo1");
      Memo1->setAccessibleName(tr("Tape"));
      Memo1->setGeometry(kTapePlace);
      Memo1->setFocusPolicy(Qt::StrongFocus);
      ShowTapeColours();
      connect(Memo1, &TapeView::contextMenuOpening, this, [this](QMenu* menu) {
        SayWhenOpened(*menu, Memo1->accessibleName());
        OfferUndoClear(*menu);
        menu->addSeparator();
        QAction* save = menu->addAction(tr("&Save tape..."), this, &TForm1::SaveTape);
        save->setShortcut(QKeySequence::Save);
        save->setEnabled(Memo1->tape().LineCount() > 0);
        QAction* print = menu->addAction(tr("&Print tape..."), this, &TForm1::PrintTape);
        print->setShortcut(QKeySequence::Print);
        print->setEnabled(Memo1->tape().LineCount() > 0);
        OfferZoom(*menu);
      });
    }
    QPushButton* button = new KeyButton(this);
    const Key* key = row.operation ? KeyOf(row.operation) : nullptr;
    // Every row but the pane key's presses a key of the table; any other
    // would be a button with no name, caption or meaning.
    if (row.operation ? !key : row.button != &TForm1::ButtonPane) {
      qFatal("tobrin: a row of the window's layout presses no key of the key table");
    }
    if (key) {
      button->setText(
          QString::fromUtf8(key->caption.data(), static_cast<qsizetype>(key->caption.size())));
      button->setObjectName(QString::fromUtf8(key->objectName.data(),
                                              static_cast<qsizetype>(key->objectName.size())));
      Describe(*button, SpokenName(*key), ShortcutText(key->shortcut));
      connect(button, &QPushButton::clicked, this, [this, op = row.operation] { Run(op); });
    } else {
      button->setObjectName("ButtonPane");
      connect(button, &QPushButton::clicked, this, &TForm1::ButtonPaneClick);
    }
    button->setGeometry(row.geometry);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    if (row.fontPixels) {
      QFont own = font();
      own.setPixelSize(row.fontPixels);
      button->setFont(own);
    }
    if (row.button) this->*row.button = button;
    keys.push_back(button);
    rowButtons_.push_back(button);
  }
  // And every key of the table that has a button has its place.
  for (const Key& key : AllKeys()) {
    if (key.HasButton() &&
        std::none_of(std::begin(kButtons), std::end(kButtons),
                     [&](const ButtonRow& row) { return row.operation == key.operation; })) {
      qFatal("tobrin: the key \"%s\" of the key table has no place in the window's layout",
             std::string(key.caption).c_str());
    }
  }
  ShowPaneState();
  announcer_ = new Announcer(this);
  frames_ = new AccessibleFrames(ReadOut, Memo1, announcer_->Notification(),
                                 announcer_->NotificationText());
  // Tab goes from the display through the keys in reading order, row by
  // row and left to right as they are seen, to the tape; the table's order
  // went down the digits first and then across ("9", ".", "0", then "+").
  std::stable_sort(keys.begin(), keys.end(), [](const QPushButton* a, const QPushButton* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  });
  QWidget* previous = ReadOut;
  for (QPushButton* key : keys) {
    setTabOrder(previous, key);
    previous = key;
  }
  setTabOrder(previous, Memo1);
}

void TForm1::FormCreate() { qApp->installEventFilter(this); }

void TForm1::SetSeparator(char separator) {
  calculator_.SetSeparator(separator);
  // The key shows the mark it writes, which is also the key to type.
  const QString mark{QLatin1Char(separator)};
  ButtonDecimal->setText(mark);
  Describe(*ButtonDecimal, SpokenName(*KeyOf(&Calculator::ButtonDecimalClick)), mark);
  // The constants are named as the numbers they enter.
  const auto nameConstant = [this](QPushButton* button, Operation operation,
                                   const std::string& value) {
    const Key& key = *KeyOf(operation);
    Describe(*button, tr("%1, %2").arg(SpokenName(key), QString::fromStdString(value)),
             ShortcutText(key.shortcut));
  };
  nameConstant(ButtonPI, &Calculator::ButtonPIClick, Calculator::PiText(separator));
  nameConstant(ButtonE, &Calculator::ButtonEClick, Calculator::EText(separator));
}

void TForm1::ButtonPaneClick() {
  // The left and top edges stay, and the tape keeps its text and its new
  // lines while hidden. Hidden, it is hidden for real: no tab stop, nothing
  // to copy, nothing for a screen reader; its focus goes to the next key.
  const bool shown = PaneTag() == 1;
  Memo1->setVisible(!shown);
  ApplyWindowSize();
  ShowPaneState();
  // The key's new name alone is not heard (Orca 43 drops Qt's name change).
  Announce(shown ? tr("Tape hidden") : tr("Tape shown"));
}

void TForm1::ShowPaneState() {
  // The key says what it will do.
  const QString shortcut = QKeySequence(Qt::CTRL | Qt::Key_H).toString(QKeySequence::NativeText);
  if (PaneTag() == 1) {
    ButtonPane->setText(tr("Pane <<"));
    Describe(*ButtonPane, tr("Hide tape"), shortcut);
  } else {
    ButtonPane->setText(tr("Pane >>"));
    Describe(*ButtonPane, tr("Show tape"), shortcut);
  }
}

bool TForm1::Run(Operation operation) {
  erasing_ = operation == &Calculator::Backspace;
  const bool faulted = Report([&] { return Press(calculator_, operation); });
  erasing_ = false;
  if (calculator_.MarkRefused()) {
    // Never a mark lost unseen: the user must know the amount is not the
    // one typed.
    ShowBox(QMessageBox::Warning,
            tr("Mark not taken: %1 has its decimal mark, and a mark after it groups thousands "
               "only after exactly three digits.")
                .arg(ReadOut->text()));
    return faulted;
  }
  if (faulted) return true;
  if (operation == &Calculator::ButtonCClick) {
    // Nothing is cleared in silence: the day's tape went with the display.
    Announce(tr("Display and tape cleared; %1 brings them back")
                 .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
  } else if (AnnouncesItsResult(operation)) {
    AnnounceDisplay();
  }
  return false;
}

bool TForm1::AnnouncesItsResult(Operation operation) {
  const Key* key = KeyOf(operation);
  return !key || key->resultSaid;
}

void TForm1::Announce(const QString& text) {
  frames_->Open();
  announcer_->Announce(text);
}

void TForm1::AnnounceDisplay() {
  // Also while the display has the focus: Orca 43 does not read a focused
  // read-only line's new text by itself.
  Announce(ReadOut->text().isEmpty() ? tr("empty") : ReadOut->text());
}

QString TForm1::FaultBoxText(Fault kind) {
  return QCoreApplication::translate("tobrin::Faults", FaultSentence(kind));
}

bool TForm1::Report(const std::function<std::optional<Fault>()>& step) {
  QString message;
  try {
    const std::optional<Fault> fault = step();
    if (!fault) return false;
    message = FaultBoxText(*fault);
  } catch (const std::exception& error) {
    // Nothing may cross Qt's event dispatch; anything unexpected is shown
    // like a fault.
    message = QString::fromStdString(FaultText(error.what()));
  }
  // Every fault leaves the state as it was, and the next entry is read (a
  // faulted "=" is not repeated over it): say so, or the user is left with
  // an alert and no way on.
  ShowBox(QMessageBox::Critical, message,
          tr("Nothing was changed. Type another number, or press another key."));
  return true;
}

void TForm1::CopyToClipboard() {
  QString text;
  if (focusWidget() == ReadOut) {
    text = ReadOut->selectedText();
  } else if (focusWidget() == Memo1) {
    text = Memo1->CopiedText();
  }
  if (text.isEmpty()) text = ReadOut->text();
  // An empty display leaves the clipboard as it was rather than empty it.
  if (text.isEmpty()) return;
  QGuiApplication::clipboard()->setText(text);
  // The tape's copy is said by the screen reader itself; the display's is
  // not.
  if (focusWidget() != Memo1) Announce(tr("Copied %1").arg(text));
}

void TForm1::PasteFromClipboard() {
  // Long enough for a busy owner, short enough that the user is not left
  // wondering; the window paints meanwhile.
  constexpr std::chrono::milliseconds kClipboardLimit(2000);
  const ClipboardText read = ReadClipboardText(*this, kClipboardLimit);
  using Outcome = ClipboardText::Outcome;
  if (read.outcome != Outcome::kText || read.text.isEmpty()) {
    // Not "\"\" is not one number": the user must know nothing was read.
    const QString why =
        read.outcome == Outcome::kNoAnswer ? tr("Nothing pasted: the clipboard could not be read, "
                                                "as the program that holds it did not answer.")
        : read.outcome == Outcome::kTooLong
            ? tr("Nothing pasted: the clipboard's text is far too long to be one number.")
            : tr("Nothing pasted: the clipboard holds no text.");
    ShowBox(QMessageBox::Warning, why);
    return;
  }
  const std::string text = read.text.toStdString();
  PasteResult pasted;
  const bool faulted = Report([&] {
    pasted = PressPaste(calculator_, text);
    return pasted.fault;
  });
  if (!faulted && !pasted.refused) AnnounceDisplay();
  if (pasted.refused) ShowBox(QMessageBox::Warning, RefusedPasteText(text));
}

QString TForm1::RefusedPasteText(const std::string& text) const {
  // Why, and what would be taken, written as this locale writes it.
  const char separator = calculator_.Separator();
  const PasteHint hint = WhyNotOneNumber(text, separator);
  const QString quoted = QString::fromStdString(QuotedForMessage(text));
  QString number = QString::fromStdString(hint.number);
  number.replace(QLatin1Char('.'), QLatin1Char(separator));
  switch (hint.kind) {
    case PasteHint::Kind::kPercentage:
      return tr("Nothing pasted: %1 is a percentage. Paste %2 and press %.").arg(quoted, number);
    case PasteHint::Kind::kOtherLocale:
      return tr("Nothing pasted: %1 is written with \"%2\" as the decimal mark, which is not "
                "this locale's. Written as here, it is %3.")
          .arg(quoted, QString(QLatin1Char(separator == '.' ? ',' : '.')), number);
    case PasteHint::Kind::kNotANumber: break;
  }
  return tr("Nothing pasted: %1 is not one number.").arg(quoted);
}

void TForm1::SaveTape() {
  if (Memo1->tape().LineCount() == 0) return;
  const QString text = tr("Text (*.txt)");
  const QString csv = tr("Spreadsheet, CSV (*.csv)");
  QString chosen = text;
  frames_->Flush();
  // The desktop's own dialog (its portal, where there is one).
  const QString path = QFileDialog::getSaveFileName(this, tr("Save tape"), tr("tape.txt"),
                                                    text + ";;" + csv, &chosen);
  if (path.isEmpty()) return;
  const bool asCsv = chosen == csv || path.endsWith(".csv", Qt::CaseInsensitive);
  SaveTapeTo(path, asCsv ? TapeFormat::kCsv : TapeFormat::kText);
}

bool TForm1::SaveTapeTo(const QString& path, TapeFormat format) {
  std::ostringstream out;
  if (format == TapeFormat::kCsv) {
    // Spreadsheets that read "," as the decimal mark split CSV fields at ";".
    WriteTapeCsv(Memo1->tape(), calculator_.Separator() == ',' ? ';' : ',', out);
  } else {
    WriteTapeText(Memo1->tape(), out);
  }
  const std::string bytes = std::move(out).str();
  // A pipe, a device or a socket would be replaced by a file (the save
  // writes beside it and renames): only a file is ever replaced.
  if (const QFileInfo existing(path); existing.exists() && !existing.isFile()) {
    ShowBox(QMessageBox::Warning,
            tr("The tape was not saved to %1: it is not a file but a folder, a device, a pipe "
               "or a socket.")
                .arg(QDir::toNativeSeparators(path)));
    return false;
  }
  // Written beside the file and put in its place only once whole: a full
  // disk or a lost right leaves whatever was there.
  QSaveFile file(path);
  const bool saved = file.open(QIODevice::WriteOnly) &&
                     file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                         static_cast<qint64>(bytes.size()) &&
                     file.commit();
  if (!saved) {
    ShowBox(QMessageBox::Warning, tr("The tape was not saved to %1: %2.")
                                      .arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
  }
  Announce(tr("Tape saved"));
  return true;
}

void TForm1::PrintTape() {
  if (Memo1->tape().LineCount() == 0) return;
  const PrintModule* printing = OpenPrinting();
  if (!printing) return;
  frames_->Flush();
  printing->askAndPrint(this, tr("Tape"), tr("Print tape"),
                        [this](QPrinter& printer) { PrintTapeTo(printer); });
}

bool TForm1::PrintTapeTo(QPrinter& printer) {
  const PrintModule* printing = OpenPrinting();
  if (!printing) return false;
  const QString error = printing->paintTape(Memo1->tape(), Memo1->font(), printer);
  if (!error.isEmpty()) {
    ShowBox(QMessageBox::Warning, tr("The tape was not printed: %1.").arg(error));
    return false;
  }
  Announce(tr("Tape printed"));
  return true;
}

const PrintModule* TForm1::OpenPrinting() {
  QString error;
  const PrintModule* printing = OpenPrintModule(&error);
  if (!printing) {
    ShowBox(
        QMessageBox::Warning,
        tr("The tape was not printed: %1.").arg(tr("printing is not installed (%1)").arg(error)));
  }
  return printing;
}

void TForm1::ShowDisplayMenu(const QPoint& at) {
  // The menu of a read-only line, made here: Qt's own disables Copy while
  // nothing is selected, where Ctrl+C copies the whole display, and has no
  // Paste. Without a parent, as the tape's, so that a screen reader hears
  // its entries as the keys reach them.
  QMenu menu;
  SayWhenOpened(menu, ReadOut->accessibleName());
  QAction* copy = menu.addAction(tr("&Copy"), this, &TForm1::CopyToClipboard);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!ReadOut->text().isEmpty());
  // Always offered: asking the clipboard whether it holds text would wait
  // for its owner, which may never answer; a paste of nothing says so.
  QAction* paste = menu.addAction(tr("&Paste"), this, &TForm1::PasteFromClipboard);
  paste->setShortcut(QKeySequence::Paste);
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select All"), ReadOut, &QLineEdit::selectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(!ReadOut->text().isEmpty());
  OfferUndoClear(menu);
  OfferZoom(menu);
  menu.exec(ReadOut->mapToGlobal(at));
}

void TForm1::OpenMenuFromKeyboard(QWidget& control) {
  // Where the caret is, as the Menu key opens it.
  QPoint at = control.rect().center();
  if (&control == ReadOut) at = ReadOut->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control.mapToGlobal(at));
  QApplication::sendEvent(&control, &event);
}

void TForm1::SayWhenOpened(QMenu& menu, const QString& owner) {
  // Qt lists no popup among the application's windows, so a screen reader
  // finds no menu around the item it is told has the focus: it said "Copy"
  // and never "menu". Said before the item, which does not cut it short.
  menu.setAccessibleName(owner);
  connect(&menu, &QMenu::aboutToShow, this, [this, owner] { Announce(tr("%1 menu").arg(owner)); });
}

void TForm1::OfferZoom(QMenu& menu) {
  menu.addSeparator();
  QAction* in = menu.addAction(tr("Zoom &in"), this, &TForm1::ZoomIn);
  in->setShortcut(QKeySequence::ZoomIn);
  in->setEnabled(zoom_ < LargestZoom());
  QAction* out = menu.addAction(tr("Zoom &out"), this, &TForm1::ZoomOut);
  out->setShortcut(QKeySequence::ZoomOut);
  out->setEnabled(zoom_ > kZoomSteps[0]);
  QAction* reset = menu.addAction(tr("&Normal size"), this, [this] { SetZoom(StartZoom()); });
  reset->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_0));
}

void TForm1::OfferUndoClear(QMenu& menu) {
  if (!calculator_.CanUndoClear()) return;
  QAction* first = menu.actions().value(0);
  QAction* undo = new QAction(tr("&Undo clear"), &menu);
  undo->setShortcut(QKeySequence::Undo);
  connect(undo, &QAction::triggered, this, [this] { Run(&Calculator::UndoClear); });
  menu.insertAction(first, undo);
  menu.insertSeparator(first);
}

void TForm1::ShowBox(QMessageBox::Icon icon, const QString& text, const QString& informative) {
  // Window managers differ in what they activate when a box closes; give the
  // activation and the focus back to where they were, explicitly.
  const QPointer<QWidget> previousWindow = QApplication::activeWindow();
  const QPointer<QWidget> previousFocus = QApplication::focusWidget();
  QMessageBox box(icon, kTitle, text, QMessageBox::Ok, this);
  // A pasted text is shown as it is, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(informative);
  // Zoomed with the window: the box's own font is the desktop's, where the
  // window starts.
  if (QFont zoomed = box.font(); zoomed.pointSizeF() > 0 && zoom_ != StartZoom()) {
    zoomed.setPointSizeF(zoomed.pointSizeF() * zoom_ / StartZoom());
    box.setFont(zoomed);
  }
  PlaceBesideWindow(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (previousWindow) previousWindow->activateWindow();
  if (previousFocus) previousFocus->setFocus(Qt::OtherFocusReason);
}

void TForm1::PlaceBesideWindow(QWidget& box) const {
  // Centred on the window, a box hides the display, and with it the number
  // its message is about: below the window, else above, right or left of
  // it, wherever it fits on the screen; over it only where none does.
  if (!screen()) return;
  box.adjustSize();
  const QRect room = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  // The box's own title bar and borders are not known before it is shown.
  const QSize size = box.size() + QSize(16, 40);
  constexpr int kGap = 8;
  const QPoint places[] = {
      {frame.left(), frame.bottom() + kGap},
      {frame.left(), frame.top() - kGap - size.height()},
      {frame.right() + kGap, frame.top()},
      {frame.left() - kGap - size.width(), frame.top()},
  };
  for (const QPoint& at : places) {
    if (room.contains(QRect(at, size))) {
      box.move(at);
      return;
    }
  }
}

void TForm1::ShowTapeColours() {
  // The tape's sky blue in light palettes; in dark ones, the palette's own
  // base and text, whose contrast the theme chose.
  const QPalette theme = palette();
  QPalette tape = theme;
  if (!IsDarkPalette(theme)) {
    tape.setColor(QPalette::Base, kSkyBlue);
    tape.setColor(QPalette::Text, kTapeText);
  }
  Memo1->setPalette(tape);
}

void TForm1::changeEvent(QEvent* event) {
  // The display's value said once at the start, after the window and the
  // focus: a screen reader reads an empty line edit as nothing at all.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !startSaid_) {
    startSaid_ = true;
    // Once Qt has told the focus that comes with the activation.
    QTimer::singleShot(0, this, [this] { AnnounceDisplay(); });
  }
  // A theme switched while the window is open (a desktop's dark mode).
  if (event->type() == QEvent::PaletteChange && Memo1) ShowTapeColours();
  // Qt follows the desktop's font only while the application has set none,
  // and the start set one back (above): the menus and boxes follow it here.
  if (event->type() == QEvent::ThemeChange) {
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  }
  // The tape keeps the separator its lines were written with.
  if (event->type() == QEvent::LocaleChange && ButtonDecimal) {
    SetSeparator(separatorSource_());
  }
  QWidget::changeEvent(event);
}

std::string TForm1::DisplayText() const { return ReadOut->text().toLatin1().toStdString(); }

void TForm1::SetDisplayText(std::string_view text) {
  const QString value = Latin1(text);
  // Backspace's shorter entry is an edit; any other text is a new number.
  if (ReadOut->text() != value) {
    ShowInDisplay(value, erasing_ && ReadOut->text().startsWith(value));
  }
}

void TForm1::AppendDisplayText(std::string_view text) {
  ShowInDisplay(ReadOut->text() + Latin1(text), true);
}

bool TForm1::DisplayTextIs(std::string_view text) const {
  return ReadOut->text() == QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

void TForm1::ShowInDisplay(const QString& text, bool edit) {
  if (frames_) {
    frames_->ChangingDisplay(edit ? AccessibleFrames::DisplayChange::kEdit
                                  : AccessibleFrames::DisplayChange::kNewText);
  }
  FitDisplayFont(text);
  ReadOut->setText(text);
}

void TForm1::FitDisplayFont(const QString& text) {
  // The room a line edit gives its text: inside the frame and the text
  // margins, less the two pixels Qt keeps on either side and one for the
  // cursor.
  const int frame = ReadOut->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, ReadOut);
  const QMargins margins = ReadOut->textMargins();
  const int room = ReadOut->width() - 2 * frame - margins.left() - margins.right() - 2 * 2 - 1;
  QFont font = ReadOut->font();
  const int pixels =
      DisplayFontPixels(static_cast<std::size_t>(text.size()), room, ZoomedFont(kFontPixels),
                        ZoomedFont(kDisplayMinPixels), [&](int size) {
                          font.setPixelSize(size);
                          return QFontMetrics(font).horizontalAdvance(text);
                        });
  if (ReadOut->font().pixelSize() != pixels) {
    font.setPixelSize(pixels);
    ReadOut->setFont(font);
  }
}

void TForm1::AppendTapeLine(std::string_view line) {
  frames_->Open();
  Memo1->AppendLine(line);
}

void TForm1::ClearTape() { Memo1->Clear(); }

void TForm1::RestoreTape() { Memo1->Restore(); }

void TForm1::RequestTapeScroll() { Memo1->ScrollToEndLater(); }

}  // namespace tobrin

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "moc_main_window.cpp"
