// Copy and paste: the keys and the display's menu, whatever has the focus,
// and a double-click that selects a whole number. Keys are sent through the
// window system, as in the keyboard test.

#include <QClipboard>
#include <QMenu>
#include <QTextBlock>
#include <QtTest>

#include "tests/window_fixture.h"

using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// Gives the focus to "nothing", "button", "display" or "tape", as a click
// would, and selects `selected` characters from `from` in that control.
void FocusAndSelect(TForm1& f, const QString& focus, int from, int selected) {
  if (focus == "nothing") {
    if (QWidget* focused = f.focusWidget()) focused->clearFocus();
  } else if (focus == "button") {
    f.Button7->setFocus(Qt::MouseFocusReason);
  } else if (focus == "display") {
    f.ReadOut->setFocus(Qt::MouseFocusReason);
    if (selected) f.ReadOut->setSelection(from, selected);
  } else {
    f.Memo1->setFocus(Qt::MouseFocusReason);
    if (selected) {
      QTextCursor cursor(f.Memo1->document());
      cursor.setPosition(from);
      cursor.setPosition(from + selected, QTextCursor::KeepAnchor);
      f.Memo1->setTextCursor(cursor);
    }
  }
}

// The point in the tape's viewport over character `position`.
QPoint TapePointAt(const TForm1& f, int position) {
  QTextCursor cursor(f.Memo1->document());
  cursor.setPosition(position);
  return f.Memo1->cursorRect(cursor).center() + QPoint(2, 0);
}

}  // namespace

class ClipboardTest : public FormTest {
  Q_OBJECT

 private slots:
  // After "1 / 8 =" the display shows 0.125 and the tape "1/8=0.125".
  void copy_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("copied");
    const int c = Qt::Key_C, insert = Qt::Key_Insert, ctrl = Qt::ControlModifier;
    QTest::newRow("nothing focused") << "nothing" << 0 << 0 << c << ctrl << "0.125";
    QTest::newRow("a button focused") << "button" << 0 << 0 << c << ctrl << "0.125";
    QTest::newRow("display, nothing selected") << "display" << 0 << 0 << c << ctrl << "0.125";
    QTest::newRow("display, a selection") << "display" << 2 << 3 << c << ctrl << "125";
    QTest::newRow("tape, nothing selected") << "tape" << 0 << 0 << c << ctrl << "0.125";
    QTest::newRow("tape, a selection") << "tape" << 0 << 3 << c << ctrl << "1/8";
    QTest::newRow("Ctrl+Insert") << "nothing" << 0 << 0 << insert << ctrl << "0.125";
    QTest::newRow("Ctrl+Insert, tape selection") << "tape" << 4 << 5 << insert << ctrl
                                                 << "0.125";
  }

  void copy() {
    QFETCH(QString, focus);
    QFETCH(int, from);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, copied);
    TForm1& f = *form_;
    ClickKeys(f, "1 / 8 =");
    QGuiApplication::clipboard()->setText("before");
    FocusAndSelect(f, focus, from, selected);
    Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // The copy pressed no key: the display and the tape are as they were.
    QCOMPARE(f.ReadOut->text(), QString("0.125"));
    QCOMPARE(TapeLines(f), QStringList{"1/8=0.125"});
  }

  void copyingAnEmptyDisplayKeepsTheClipboard() {
    QGuiApplication::clipboard()->setText("kept");
    Type(*form_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
  }

  // Each row: keys before, the clipboard's text, the key that pastes, keys
  // after, and what the display and the tape then show.
  void paste_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("tape");
    const int v = Qt::Key_V, insert = Qt::Key_Insert, ctrl = Qt::ControlModifier,
              shift = Qt::ShiftModifier;
    QTest::newRow("an exponent no one would type") << "" << "9.99E4000" << v << ctrl << "* 1 0 ="
        << "9.99E4001" << QStringList{"9.99E4000*10=9.99E4001"};
    QTest::newRow("blanks and a line end") << "7 +" << "  12.50\n" << v << ctrl << "="
                                           << "19.5" << QStringList{"7+12.5=19.5"};
    QTest::newRow("Shift+Insert") << "" << "-3" << insert << shift << "" << "-3" << QStringList{};
    QTest::newRow("not a number") << "4" << "four" << v << ctrl << "" << "4" << QStringList{};
    QTest::newRow("two numbers") << "4" << "1 2" << v << ctrl << "" << "4" << QStringList{};
  }

  void paste() {
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QString, display);
    QFETCH(QStringList, tape);
    TForm1& f = *form_;
    ClickKeys(f, before.toStdString());
    QGuiApplication::clipboard()->setText(clipboard);
    Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    ClickKeys(f, after.toStdString());
    QCOMPARE(f.ReadOut->text(), display);
    QCOMPARE(TapeLines(f), tape);
  }

  void pastingBeyondTheRangeFaultsAndChangesNothing() {
    TForm1& f = *form_;
    ClickKeys(f, "4");
    QGuiApplication::clipboard()->setText("1E6000");
    BoxCloser closer;
    Type(f, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(closer.box().seen);
    QCOMPARE(closer.box().text, QString("Floating point overflow."));
    QCOMPARE(f.ReadOut->text(), QString("4"));
  }

  void theDisplaysMenuPastes() {
    TForm1& f = *form_;
    QGuiApplication::clipboard()->setText("2.5");
    QStringList entries;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries << action->text();
      }
      for (QAction* action : menu->actions()) {
        if (action->text() == "&Paste") {
          QVERIFY(action->isEnabled());
          menu->close();
          action->trigger();
        }
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.ReadOut->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.ReadOut, &event);
    QTRY_COMPARE(f.ReadOut->text(), QString("2.5"));
    QVERIFY2(entries.indexOf("&Paste") == entries.indexOf(QRegularExpression("&Copy.*")) + 1,
             qPrintable(entries.join('|')));
  }

  void doubleClickSelectsTheWholeNumber() {
    TForm1& f = *form_;
    ClickKeys(f, "2 4 6 . 9");
    // Over the "4": a word selection would stop at the point.
    const int x = 3 + QFontMetrics(f.ReadOut->font()).horizontalAdvance("24") - 2;
    QTest::mouseDClick(f.ReadOut, Qt::LeftButton, {}, QPoint(x, f.ReadOut->height() / 2));
    QCOMPARE(f.ReadOut->selectedText(), QString("246.9"));

    ClickKeys(f, "c 1 / 7 = 3 +/- * 2 =");  // "1/7=0.142857142857143", "-3*2=-6"
    const QString first = "1/7=0.142857142857143";
    QTest::mouseDClick(f.Memo1->viewport(), Qt::LeftButton, {}, TapePointAt(f, 7));
    QCOMPARE(f.Memo1->textCursor().selectedText(), QString("0.142857142857143"));
    const int second = first.size() + 1;
    QTest::mouseDClick(f.Memo1->viewport(), Qt::LeftButton, {}, TapePointAt(f, second + 1));
    QCOMPARE(f.Memo1->textCursor().selectedText(), QString("-3"));
    // And what is selected is what Ctrl+C copies.
    Type(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("-3"));
  }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
