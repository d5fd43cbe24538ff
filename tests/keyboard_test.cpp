// The keyboard: the key map, Enter in every focus state, and what a key does
// after a fault. Keys are sent through the window system (QTest on the
// QWindow), so Qt delivers them to the focused control as a real key would.

#include <QClipboard>
#include <QTest>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calculator2/key_map.h"
#include "core/keys.h"
#include "core/text_host.h"
#include "tests/window_fixture.h"

using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// Counts the key presses that reach a control, leaving out the modifier
// keys themselves (QTest presses Shift before a shifted key, as a user does).
class KeyCounter : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) ++presses;
    }
    return false;
  }
};

}  // namespace

class KeyboardTest : public FormTest {
  Q_OBJECT

 private slots:
  // Each row: keys clicked before, the key typed, keys clicked after, and the
  // display and tape that show which button the key pressed, if any.
  // clang-format off
  void keyMap_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("tape");
    const int none = 0, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
              alt = Qt::AltModifier, pad = Qt::KeypadModifier;
    const QStringList noTape;
    const QStringList sum{"2+3=5"};
    // The display's separator is "." unless a row names another.
    auto row = [](const char* name, const char* separator = ".") -> QTestData& {
      return QTest::newRow(name) << QString(separator);
    };
    row("5") << "" << int(Qt::Key_5) << none << "" << "5" << noTape;
    // Shift+5 types "%": it entered the digit 5 (200*155) before.
    row("Shift+5 arrives as %") << "2 0 0 * 1 5" << int(Qt::Key_Percent) << shift << "="
                                << "30" << QStringList{"200*0.15=30"};
    row("Ctrl+5") << "" << int(Qt::Key_5) << ctrl << "" << "5" << noTape;
    row("Alt+5") << "" << int(Qt::Key_5) << alt << "" << "5" << noTape;
    row("Shift+0 arrives as )") << "" << int(Qt::Key_ParenRight) << shift << "" << "0" << noTape;
    row("Shift+9 arrives as (") << "" << int(Qt::Key_ParenLeft) << shift << "" << "9" << noTape;
    row("8") << "" << int(Qt::Key_8) << none << "" << "8" << noTape;
    row("Shift+8 arrives as *") << "6" << int(Qt::Key_Asterisk) << shift << "7 =" << "42"
                                << QStringList{"6*7=42"};
    row("=") << "2 + 3" << int(Qt::Key_Equal) << none << "" << "5" << sum;
    row("Shift+= arrives as +") << "2" << int(Qt::Key_Plus) << shift << "3 =" << "5" << sum;
    row("-") << "9" << int(Qt::Key_Minus) << none << "4 =" << "5" << QStringList{"9-4=5"};
    row("Shift+- arrives as _") << "9" << int(Qt::Key_Underscore) << shift << "" << "9" << noTape;
    // The main keyboard's "." and "/" did nothing: "12.99" became 1299.
    row("main .") << "9" << int(Qt::Key_Period) << none << "5" << "9.5" << noTape;
    row("main /") << "8" << int(Qt::Key_Slash) << none << "2 =" << "4" << QStringList{"8/2=4"};
    // Either mark is the point key in every locale, and the point key writes
    // the locale's: "," was dropped under "." and "." under "," (9.5 became
    // 95), and "," under "," wrote ".".
    row("main ,") << "9" << int(Qt::Key_Comma) << none << "5" << "9.5" << noTape;
    row("main , in a , locale", ",") << "9" << int(Qt::Key_Comma) << none << "5" << "9,5" << noTape;
    row("main . in a , locale", ",") << "9" << int(Qt::Key_Period) << none << "5" << "9,5" << noTape;
    row("main . after a result, in a , locale", ",")
        << "1 2 + 3 6 =" << int(Qt::Key_Period) << none << "5 =" << "48,5"
        << QStringList{"12+36=48", "48+0,5=48,5"};
    row("Return") << "2 + 3" << int(Qt::Key_Return) << none << "" << "5" << sum;
    // Backspace takes the entry's last character and Delete the entry; both
    // keep the tape (both cleared the tape, then both the entry).
    row("Backspace") << "2 + 3 = 1 2" << int(Qt::Key_Backspace) << none << "" << "1" << sum;
    row("Shift+Backspace") << "2 + 3 = 1 2" << int(Qt::Key_Backspace) << shift << "" << "1"
                           << sum;
    row("Delete") << "2 + 3 = 1 2" << int(Qt::Key_Delete) << none << "" << "" << sum;
    row("@") << "9" << int(Qt::Key_At) << shift << "" << "3" << noTape;
    row("r") << "4" << int(Qt::Key_R) << none << "" << "0.25" << noTape;
    row("F9") << "2" << int(Qt::Key_F9) << none << "" << "-2" << noTape;
    row("p") << "" << int(Qt::Key_P) << none << "" << "3.14159265358979" << noTape;
    row("Ctrl+p") << "" << int(Qt::Key_P) << ctrl << "" << "" << noTape;
    row("Escape") << "2 + 3 = 1" << int(Qt::Key_Escape) << none << "" << "" << noTape;
    row("pad 5") << "" << int(Qt::Key_5) << pad << "" << "5" << noTape;
    row("pad 0") << "1" << int(Qt::Key_0) << pad << "" << "10" << noTape;
    row("Shift+pad 8") << "" << int(Qt::Key_8) << shift + pad << "" << "8" << noTape;
    row("pad *") << "6" << int(Qt::Key_Asterisk) << pad << "7 =" << "42" << QStringList{"6*7=42"};
    row("pad +") << "2" << int(Qt::Key_Plus) << pad << "3 =" << "5" << sum;
    row("pad -") << "9" << int(Qt::Key_Minus) << pad << "4 =" << "5" << QStringList{"9-4=5"};
    row("pad /") << "8" << int(Qt::Key_Slash) << pad << "2 =" << "4" << QStringList{"8/2=4"};
    row("pad .") << "9" << int(Qt::Key_Period) << pad << "" << "9." << noTape;
    row("pad , (comma layouts)") << "9" << int(Qt::Key_Comma) << pad << "" << "9." << noTape;
    row("pad . in a , locale", ",") << "9" << int(Qt::Key_Period) << pad << "" << "9," << noTape;
    row("pad Enter") << "2 + 3" << int(Qt::Key_Enter) << pad << "" << "5" << sum;
    row("pad Delete (Num Lock off)") << "2 + 3 = 1" << int(Qt::Key_Delete) << pad << "" << ""
                                     << sum;
    row("Ctrl+Alt+- ") << "9" << int(Qt::Key_Minus) << ctrl + alt << "4 =" << "5"
                       << QStringList{"9-4=5"};
    row("letter") << "9" << int(Qt::Key_C) << none << "" << "9" << noTape;
    row("Tab") << "9" << int(Qt::Key_Tab) << none << "" << "9" << noTape;
  }
  // clang-format on

  void keyMap() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QString, display);
    QFETCH(QStringList, tape);
    QFETCH(QString, separator);
    TForm1& f = *form_;
    f.SetSeparator(separator.isEmpty() ? '.' : separator.at(0).toLatin1());
    ClickKeys(f, before.toStdString());
    f.setFocus();  // the window itself: no control focused
    if (QWidget* focused = f.focusWidget()) focused->clearFocus();
    Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    ClickKeys(f, after.toStdString());
    QCOMPARE(f.ReadOut->text(), display);
    QCOMPARE(TapeLines(f), tape);
  }

  // Enter gives exactly one "=" whatever has the focus, with any modifier.
  // clang-format off
  void enterInEveryFocusState_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const char* focuses[] = {"nothing", "button", "equals", "display", "tape"};
    const struct {
      const char* name;
      int modifiers;
    } mods[] = {{"plain", 0},
                {"Shift", Qt::ShiftModifier},
                {"Ctrl", Qt::ControlModifier},
                {"Alt", Qt::AltModifier}};
    for (const char* focus : focuses) {
      for (const auto& m : mods) {
        const QByteArray name = QByteArray(focus) + ", " + m.name + " Enter";
        QTest::newRow(name.constData()) << focus << int(Qt::Key_Return) << m.modifiers;
      }
      const QByteArray name = QByteArray(focus) + ", pad Enter";
      QTest::newRow(name.constData()) << focus << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
  }
  // clang-format on

  void enterInEveryFocusState() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm1& f = *form_;
    ClickKeys(f, "2 + 7");  // leaves the focus on "7"
    QWidget* target = nullptr;
    if (focus == "nothing") {
      f.Button7->clearFocus();
      QCOMPARE(f.focusWidget(), nullptr);
    } else if (focus == "button") {
      target = f.Button7;
    } else if (focus == "equals") {
      ClickKeys(f, "=");  // 2+7=9, and the focus on "="
      target = f.ButtonEquals;
    } else if (focus == "display") {
      QTest::mouseClick(f.ReadOut, Qt::LeftButton);
      target = f.ReadOut;
    } else {
      QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton);
      target = f.Memo1;
    }
    QCOMPARE(QApplication::focusWidget(), target);
    const int lines = TapeLines(f).size();
    const QString display = f.ReadOut->text();

    Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(TapeLines(f).size(), lines + 1);
    QVERIFY(f.ReadOut->text() != display);  // not "77": the key clicked "="

    // Auto-repeat: one more "=" per repeated key-down.
    QWidget* receiver = target ? target : static_cast<QWidget*>(&f);
    for (int i = 0; i < 3; ++i) {
      QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), "\r", true);
      QApplication::sendEvent(receiver, &repeat);
    }
    QCOMPARE(TapeLines(f).size(), lines + 4);
    QCOMPARE(QApplication::focusWidget(), target);
  }

  void mouseThenEnterClicksEqualsNotTheButton() {
    TForm1& f = *form_;
    ClickKeys(f, "7");
    QCOMPARE(QApplication::focusWidget(), f.Button7);
    Type(f, Qt::Key_Return);
    QCOMPARE(f.ReadOut->text(), QString("7"));  // not "77"
    QCOMPARE(TapeLines(f), QStringList{"0+7=7"});
  }

  void eachKeyIsHandledOnceWhateverHasTheFocus() {
    TForm1& f = *form_;
    QWidget* targets[] = {nullptr, f.Button3, f.ButtonEquals, f.ReadOut, f.Memo1};
    for (QWidget* target : targets) {
      ClickKeys(f, "c");
      if (target == f.Memo1) {
        QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton);
      } else if (target) {
        target->setFocus(Qt::MouseFocusReason);
      } else if (QWidget* focused = f.focusWidget()) {
        focused->clearFocus();
      }
      Type(f, Qt::Key_5);
      Type(f, Qt::Key_Asterisk, Qt::ShiftModifier);
      Type(f, Qt::Key_2);
      Type(f, Qt::Key_Equal);
      QCOMPARE(f.ReadOut->text(), QString("10"));
      QCOMPARE(TapeLines(f), QStringList{"5*2=10"});
    }
  }

  // The key that the key table names as each key's shortcut (what its
  // tooltip and description tell the user) presses that key: the table and
  // the key map cannot drift apart. Typed after "2 + 5 6" (after a "c" for
  // undo), every key leaves an engine, a display and a tape of its own,
  // which must be what the engine gives for the same keys.
  void tableShortcutsPressTheirKeys() {
    // The engine's whole state (Calculator::State) with the display and the
    // tape: what a key may change, also unseen (a memory key changes neither
    // display nor tape).
    using State = std::tuple<decltype(std::declval<const tobrin::Calculator&>().State()),
                             std::string, std::vector<std::string>>;
    const auto stateOf = [](const tobrin::Calculator& engine, const std::string& display,
                            const std::vector<std::string>& tape) {
      return std::make_tuple(engine.State(), display, tape);
    };
    const auto engineRun = [&](const std::string& run) {
      tobrin::TextHost host;
      tobrin::Calculator engine(host, '.');
      for (const std::string& name : Keys(run))
        tobrin::Press(engine, tobrin::FindKey(name)->operation);
      return stateOf(engine, host.display, host.tape);
    };
    for (const tobrin::Key& key : tobrin::AllKeys()) {
      if (key.shortcut.empty()) continue;
      const std::string caption(key.caption);
      const std::string before =
          key.operation == &tobrin::Calculator::UndoClear ? "2 + 5 6 c" : "2 + 5 6";
      const State pressed = engineRun(before + " " + caption);
      // Else a shortcut that pressed nothing would pass.
      QVERIFY2(pressed != engineRun(before), caption.c_str());

      form_ = NewForm();
      QVERIFY(form_);
      ClickKeys(*form_, before);
      const QString shortcut =
          QString::fromUtf8(key.shortcut.data(), qsizetype(key.shortcut.size()));
      const QKeyCombination combination =
          QKeySequence::fromString(shortcut, QKeySequence::PortableText)[0];
      // A typed character comes with the Shift that types it, as on a US keyboard.
      Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
      if (shortcut.size() == 1 && QString("~!@#$%^&*()_+{}|:\"<>?").contains(shortcut)) {
        modifiers |= Qt::ShiftModifier;
      }
      Type(*form_, combination.key(), modifiers);
      std::vector<std::string> tape;
      for (const QString& line : TapeLines(*form_)) tape.push_back(line.toStdString());
      QVERIFY2(stateOf(form_->calculator(), form_->ReadOut->text().toStdString(), tape) == pressed,
               qPrintable(QString::fromStdString(caption + ": the engine's state differs")));
    }
  }

  // Tab and Shift+Tab reach every control: the display, the keys in their
  // table's order, the tape, and round again. Nothing was a tab stop.
  // The tape for a listener: Tab lands on the newest line the first time;
  // Ctrl+Home and Ctrl+End go to the first and the newest line; Ctrl+Left
  // and Ctrl+Right go by term, a number whole ("12", "-0.5") or an operator,
  // across line ends.
  void tapeForAListener() {
    TForm1& f = *form_;
    ClickKeys(f, "1 2 + 3 = 0 . 5 +/- * 4 =");
    const QStringList lines = TapeLines(f);
    QCOMPARE(lines, (QStringList{"12+3=15", "-0.5*4=-2"}));
    const auto& tape = f.Memo1->tape();
    const std::uint64_t second = tape.LineStart(1);
    f.ButtonPane->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Memo1));
    QCOMPARE(f.Memo1->CursorPosition(), second);
    const struct {
      int key;
      std::uint64_t at;
    } steps[] = {
        {Qt::Key_Right, second + 4},  // "-0.5" whole, to "*"
        {Qt::Key_Right, second + 5},  // "4"
        {Qt::Key_Right, second + 6},  // "="
        {Qt::Key_Right, second + 7},  // "-2", its sign with it
        {Qt::Key_Right, second + 9},  // the line's end
        {Qt::Key_Left, second + 7},  {Qt::Key_Home, 0},  {Qt::Key_Right, 2},  // "12" whole, to "+"
        {Qt::Key_Right, 3},          {Qt::Key_Right, 4}, {Qt::Key_Right, 5},  // "15"
        {Qt::Key_Right, 7},  // the line's end
        {Qt::Key_Right, second},  // the next line's first term
        {Qt::Key_Left, 5},  // back over the line end to "15"
        {Qt::Key_End, second},  // the newest line, not the empty end
    };
    for (const auto& step : steps) {
      Type(f, Qt::Key(step.key), Qt::ControlModifier);
      QCOMPARE(f.Memo1->CursorPosition(), step.at);
    }
    // Once placed, the caret stays where the user left it.
    Type(f, Qt::Key_Home, Qt::ControlModifier);
    f.ButtonPane->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Tab);
    QCOMPARE(f.Memo1->CursorPosition(), std::uint64_t(0));
  }

  // Tab reaches every control once, in the order a sighted user reads them:
  // the display, the keys row by row and left to right, then the tape.
  void tabReachesEveryControl() {
    TForm1& f = *form_;
    f.ReadOut->setFocus(Qt::TabFocusReason);
    QList<QWidget*> order{f.ReadOut};
    const qsizetype controls = ControlsInCreationOrder().size();
    while (order.size() <= controls) {
      Type(f, Qt::Key_Tab);
      order << QApplication::focusWidget();
    }
    QCOMPARE(order.back(), static_cast<QWidget*>(f.ReadOut));  // round again
    order.pop_back();
    QCOMPARE(order.size(), controls);
    QCOMPARE(QSet<QWidget*>(order.begin(), order.end()).size(), controls);
    QCOMPARE(order.back(), static_cast<QWidget*>(f.Memo1));
    for (qsizetype i = 2; i + 1 < order.size(); ++i) {
      const QWidget* a = order[i - 1];
      const QWidget* b = order[i];
      QVERIFY2(a->y() < b->y() || (a->y() == b->y() && a->x() < b->x()),
               qPrintable(a->objectName() + " before " + b->objectName()));
    }
    Type(f, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.Memo1);
    Type(f, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.ButtonPane);
    QCOMPARE(f.ReadOut->text(), QString());  // moving the focus pressed nothing
    // Tab onto the display selects nothing (a screen reader said the number
    // twice, and "unselected" at the next key).
    ClickKeys(f, "1 2");
    f.Memo1->setFocus(Qt::OtherFocusReason);
    Type(f, Qt::Key_Tab);  // from the tape, round
    QCOMPARE(QApplication::focusWidget(), f.ReadOut);
    QVERIFY(!f.ReadOut->hasSelectedText());
  }

  // A key that has the focus shows it: its pixels differ from the same key
  // without it. So does the tape, in its frame: its only sign was the caret.
  void focusIsVisible() {
    TForm1& f = *form_;
    f.ReadOut->setFocus(Qt::TabFocusReason);
    const QImage before = f.Button1->grab().toImage();
    Type(f, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Button1);
    QVERIFY(f.Button1->grab().toImage() != before);

    f.ButtonPane->setFocus(Qt::TabFocusReason);
    const QImage tape = f.Memo1->grab().toImage();
    Type(f, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Memo1);
    const QImage focused = f.Memo1->grab().toImage();
    // The top-left corner, away from the caret, changes colour.
    const QPoint corner =
        f.Memo1->viewport()->mapTo(f.Memo1, QPoint(1, 1)) * focused.devicePixelRatio();
    QVERIFY(focused.pixelColor(corner) != tape.pixelColor(corner));
    QCOMPARE(focused.pixelColor(corner), f.Memo1->palette().color(QPalette::Highlight));
  }

  // The hidden tape is hidden for real: Tab passes it by, a tape that had
  // the focus gives it up, and Ctrl+C then copies the display. It kept the
  // focus and was copied from while nobody could see it.
  void theHiddenTapeTakesNoFocus() {
    TForm1& f = *form_;
    ClickKeys(f, "7 + 5 =");
    f.Memo1->setFocus(Qt::TabFocusReason);
    f.Memo1->SelectAll();
    Type(f, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!f.Memo1->isVisible());
    QVERIFY(QApplication::focusWidget() != f.Memo1);
    for (int i = 0; i < 30; ++i) {
      Type(f, Qt::Key_Tab);
      QVERIFY(QApplication::focusWidget() != f.Memo1);
    }
    Type(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("12"));
    QVERIFY(QAccessible::queryAccessibleInterface(f.Memo1)->state().invisible);
    Type(f, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(f.Memo1->isVisible());
    QCOMPARE(TapeLines(f), QStringList{"7+5=12"});
  }

  void ctrlHTogglesTheTape() {
    TForm1& f = *form_;
    ClickKeys(f, "2 + 3 =");
    Type(f, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(f.width(), 115);
    QCOMPARE(f.ButtonPane->text(), QString("Pane >>"));
    Type(f, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(f.width(), 227);
    QCOMPARE(f.ButtonPane->text(), QString("Pane <<"));
    QCOMPARE(TapeLines(f), QStringList{"2+3=5"});
    QCOMPARE(f.ReadOut->text(), QString("5"));
  }

  // Ctrl+Z right after "c" (Escape, or the button) brings back the display
  // and the whole tape, once; after any other key it is too late. Escape
  // stays "c": Escape is what closes a menu, and it cost the tape.
  // clang-format off
  void ctrlZUndoesClear_data() {
    QTest::addColumn<bool>("escape");  // else the "c" button
    QTest::addColumn<int>("between");  // a key typed between; 0: none
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("tape");
    const QStringList tape{"2+3=5", "5+3=8"};
    QTest::newRow("Escape") << true << 0 << "1" << tape;
    QTest::newRow("the c button") << false << 0 << "1" << tape;
    QTest::newRow("too late") << true << int(Qt::Key_4) << "4" << QStringList();
  }
  // clang-format on

  void ctrlZUndoesClear() {
    QFETCH(bool, escape);
    QFETCH(int, between);
    QFETCH(QString, display);
    QFETCH(QStringList, tape);
    TForm1& f = *form_;
    ClickKeys(f, "2 + 3 = = 1");
    if (escape) {
      Type(f, Qt::Key_Escape);
    } else {
      ClickKeys(f, "c");
    }
    QCOMPARE(f.ReadOut->text(), QString());
    QCOMPARE(TapeLines(f), QStringList());
    if (between) Type(f, Qt::Key(between));
    Type(f, Qt::Key_Z, Qt::ControlModifier);
    Type(f, Qt::Key_Z, Qt::ControlModifier);  // once only
    QCOMPARE(f.ReadOut->text(), display);
    QCOMPARE(TapeLines(f), tape);
  }

  // Space presses the key that Tab reached, and Enter is still "=" there.
  void spaceAndTyping() {
    TForm1& f = *form_;
    f.ButtonSQRT->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Tab);  // the first key of the next row, "4"
    Type(f, Qt::Key_Space);
    Type(f, Qt::Key_Space);
    QCOMPARE(f.ReadOut->text(), QString("44"));
    Type(f, Qt::Key_Return);
    QCOMPARE(f.ReadOut->text(), QString("44"));
    QCOMPARE(TapeLines(f), QStringList{"0+44=44"});
    QCOMPARE(QApplication::focusWidget(), f.Button4);
    QTest::mouseClick(f.ReadOut, Qt::LeftButton);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C}) Type(f, key);
    QCOMPARE(f.ReadOut->text(), QString("44"));  // read-only
    // Ctrl+V enters the clipboard's number through the engine, not as typing.
    QGuiApplication::clipboard()->setText("12");
    Type(f, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.ReadOut->text(), QString("12"));
  }

  void aFaultingKeyGoesNoFurther() {
    TForm1& f = *form_;
    ClickKeys(f, "1 0{49} +/- +/- 3 3");
    QCOMPARE(f.ReadOut->text(), QString("1E4933"));
    QTest::mouseClick(f.ReadOut, Qt::LeftButton);
    KeyCounter counter;
    f.ReadOut->installEventFilter(&counter);

    BoxCloser closer;
    Type(f, Qt::Key_Plus, Qt::ShiftModifier);
    QVERIFY(closer.box().seen);
    QCOMPARE(closer.box().text, QString("Floating point overflow."));
    QCOMPARE(counter.presses, 0);  // the failed key was not passed on
    QCOMPARE(f.ReadOut->text(), QString("1E4933"));
    QCOMPARE(f.calculator().PendingOp, 0);
    QCOMPARE(QApplication::focusWidget(), f.ReadOut);

    Type(f, Qt::Key_5);  // a key that works goes on to the focused control
    QCOMPARE(counter.presses, 1);
    QCOMPARE(f.ReadOut->text(), QString("1E49335"));
  }

  void enterThatFaultsIsDroppedAllTheSame() {
    TForm1& f = *form_;
    ClickKeys(f, kOverflowRun + " 5");
    QCOMPARE(QApplication::focusWidget(), f.Button5);
    KeyCounter counter;
    f.Button5->installEventFilter(&counter);
    BoxCloser closer;
    Type(f, Qt::Key_Return);  // "=" repeats 1E4000 * 1E2000
    QVERIFY(closer.box().seen);
    QCOMPARE(counter.presses, 0);
    QCOMPARE(f.ReadOut->text(), QString("5"));
    QCOMPARE(TapeLines(f).size(), 1);
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
