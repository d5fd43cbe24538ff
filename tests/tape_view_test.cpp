// The tape at any length: the newest line in view after every "=", the keys
// and the wheel that scroll it, the mouse selection, and "c".

#include <QClipboard>
#include <QtTest>

#include "tests/window_fixture.h"

using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// Whether the whole of line `index` is on screen.
bool LineInView(const TForm1& f, std::size_t index) {
  const auto& tape = f.Memo1->tape();
  const QRect view = f.Memo1->viewport()->rect();
  const QPoint first = f.Memo1->PointAt(tape.LineStart(index));
  const QPoint last = f.Memo1->PointAt(tape.LineStart(index) + tape.Line(index).size());
  return !first.isNull() && view.contains(first) && view.contains(last);
}

void Wheel(QWidget* viewport, int notches) {
  QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(viewport, &event);
}

}  // namespace

class TapeViewTest : public FormTest {
  Q_OBJECT

 private slots:
  // It stopped scrolling past about a million lines (the view stayed on the
  // first lines); the rows before the newest are laid out only on screen.
  void newestLineInViewAtAnyLength_data() {
    QTest::addColumn<int>("before");  // lines already on the tape
    QTest::newRow("empty") << 0;
    QTest::newRow("a screenful") << 8;
    QTest::newRow("a thousand") << 1'000;
    QTest::newRow("two million") << 2'000'000;
  }

  void newestLineInViewAtAnyLength() {
    QFETCH(int, before);
    TForm1& f = *form_;
    for (int i = 0; i < before; ++i) f.Memo1->AppendLine("1/7=0.142857142857143");
    ClickKeys(f, "2 + 3 =");
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      const std::size_t last = f.Memo1->tape().LineCount() - 1;
      QVERIFY(LineInView(f, last));
      QCOMPARE(f.Memo1->tape().Line(last), std::string_view(i == 0 ? "2+3=5" : i == 1 ? "5+3=8"
                                                                                    : "8+3=11"));
      ClickKeys(f, "=");
    }
    QCOMPARE(f.Memo1->tape().LineCount(), std::size_t(before) + 4);  // no line dropped
  }

  void keysAndWheelScroll() {
    TForm1& f = *form_;
    ClickKeys(f, "1 + 1 =");
    for (int i = 0; i < 200; ++i) ClickKeys(f, "=");
    QCoreApplication::processEvents();
    const std::size_t last = f.Memo1->tape().LineCount() - 1;
    QVERIFY(LineInView(f, last));
    const std::size_t bottomTop = f.Memo1->TopLine();

    f.Memo1->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.Memo1->TopLine(), std::size_t(0));
    QVERIFY(LineInView(f, 0));
    Type(f, Qt::Key_PageDown);
    QVERIFY(f.Memo1->TopLine() > 0);
    QVERIFY(f.Memo1->TopLine() < bottomTop);
    Type(f, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(LineInView(f, last));

    // A notch of the wheel is three rows, each way, whatever has the focus.
    f.ReadOut->setFocus();
    Wheel(f.Memo1->viewport(), 1);
    QCOMPARE(f.Memo1->TopLine(), bottomTop - 3);
    QVERIFY(!LineInView(f, last));
    Wheel(f.Memo1->viewport(), 10);
    Wheel(f.Memo1->viewport(), -100);  // no further than the last row at the bottom
    QCOMPARE(f.Memo1->TopLine(), bottomTop);
    QVERIFY(LineInView(f, last));
    QCOMPARE(f.ReadOut->text(), QString("202"));  // scrolling pressed no key
  }

  // Dragging selects across lines and across the rows of a wrapped line;
  // Shift+click extends; Ctrl+C copies whole lines with their ends and never
  // the indent of a wrapped row.
  void mouseSelection() {
    TForm1& f = *form_;
    ClickKeys(f, "7 + 5 = / 7 = 2 + 3 =");  // "7+5=12", "12/7=1.71428571428571", "2+3=5"
    QCoreApplication::processEvents();
    const auto& tape = f.Memo1->tape();
    QTest::mousePress(f.Memo1->viewport(), Qt::LeftButton, {}, f.Memo1->PointAt(0) - QPoint(3, 0));
    QTest::mouseMove(f.Memo1->viewport(), f.Memo1->PointAt(tape.LineStart(1) + 3));
    QTest::mouseRelease(f.Memo1->viewport(), Qt::LeftButton, {},
                        f.Memo1->PointAt(tape.LineStart(1) + 3));
    QCOMPARE(f.Memo1->SelectedText(), QString("7+5=12\n12/"));

    // Shift+click past the end of the wrapped second line, on its last row.
    const std::uint64_t secondEnd = tape.LineStart(1) + tape.Line(1).size();
    const QPoint end = f.Memo1->PointAt(secondEnd - 1) + QPoint(20, 0);
    QVERIFY(f.Memo1->PointAt(secondEnd - 1).y() > f.Memo1->PointAt(tape.LineStart(1)).y());
    QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton, Qt::ShiftModifier, end);
    QCOMPARE(f.Memo1->SelectedText(), QString("7+5=12\n12/7=1.71428571428571"));
    Type(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("7+5=12\n12/7=1.71428571428571\n"));

    // Within the wrapped line, from its first row into its second.
    const std::uint64_t from = tape.LineStart(1) + 5;
    QTest::mousePress(f.Memo1->viewport(), Qt::LeftButton, {}, f.Memo1->PointAt(from) - QPoint(2, 0));
    QTest::mouseMove(f.Memo1->viewport(), end);
    QTest::mouseRelease(f.Memo1->viewport(), Qt::LeftButton, {}, end);
    QCOMPARE(f.Memo1->SelectedText(), QString("1.71428571428571"));
  }

  void clearEmptiesTheTape() {
    TForm1& f = *form_;
    for (int i = 0; i < 100; ++i) ClickKeys(f, "2 + 3 =");
    QCoreApplication::processEvents();
    f.Memo1->SelectAll();
    ClickKeys(f, "c");
    QCoreApplication::processEvents();
    QCOMPARE(f.Memo1->tape().LineCount(), std::size_t(0));
    QCOMPARE(f.Memo1->toPlainText(), QString());
    QCOMPARE(f.Memo1->SelectionEnd(), std::uint64_t(0));
    QCOMPARE(f.Memo1->TopLine(), std::size_t(0));
    ClickKeys(f, "4 =");
    QCoreApplication::processEvents();
    QCOMPARE(TapeLines(f), QStringList{"0+4=4"});
    QVERIFY(LineInView(f, 0));
  }

  // Hidden and shown again, the tape is where it was, with what came meanwhile.
  void paneToggleKeepsTheNewestLine() {
    TForm1& f = *form_;
    for (int i = 0; i < 50; ++i) ClickKeys(f, "2 + 3 =");
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    ClickKeys(f, "9 + 1 =");
    QTest::mouseClick(f.ButtonPane, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(LineInView(f, 50));
    QCOMPARE(f.Memo1->tape().Line(50), std::string_view("9+1=10"));
  }
};

QTEST_MAIN(TapeViewTest)
#include "tape_view_test.moc"
