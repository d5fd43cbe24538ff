// The display and the tape as a user reads them: every text the calculator
// writes shows whole, and a tape line wraps only at the tape's edge. CTest
// runs this at scale 1 and again with QT_SCALE_FACTOR=2.

#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <string>

#include "calculator2/main_window.h"
#include "core/number_text.h"
#include "tests/window_fixture.h"

using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// The room QLineEdit gives its text without scrolling: inside the frame, two
// pixels either side, and one for the cursor.
int DisplayRoom(const QLineEdit& edit) {
  const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
  return edit.width() - 2 * frame - 2 * 2 - 1;
}

// The character under a point just inside the display's left or right edge,
// once the display has painted (a line edit decides its scroll when it paints).
int PositionAtEdge(QLineEdit& edit, bool right) {
  edit.repaint();
  const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
  const int x = right ? edit.width() - frame - 3 : frame + 3;
  return edit.cursorPositionAt(QPoint(x, edit.height() / 2));
}

}  // namespace

class DisplayTest : public FormTest {
  Q_OBJECT

 private slots:
  // Each row: the separator, and keys that leave a long text in the display.
  void writtenTextsShowWhole_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // The widest text there is: a sign, 15 digits, the separator, "E", "-"
    // and four exponent digits. "1E-49" with "31" typed after it is 1E-4931.
    const QString tiny = "1 . 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 * 1 0{49} inv 3 1 = +/-";
    QTest::newRow("1/7, negated") << "." << "1 / 7 = +/-" << "-0.142857142857143";
    QTest::newRow("1/7, negated, comma") << "," << "1 / 7 = +/-" << "-0,142857142857143";
    QTest::newRow("16 digits, negated, comma")
        << "," << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 +/-" << "-1,23456789012346E15";
    QTest::newRow("the widest result") << "." << tiny << "-1.23456789012346E-4931";
    QTest::newRow("the widest result, comma") << "," << tiny << "-1,23456789012346E-4931";
    QTest::newRow("pi") << "." << "pi" << "3.14159265358979";
    QTest::newRow("a short result keeps the full size") << "." << "7 + 5 =" << "12";
  }

  void writtenTextsShowWhole() {
    QFETCH(QString, separator);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    TForm1& f = *form_;
    tobrin::SetDecimalSeparator(separator.at(0).toLatin1());
    ClickKeys(f, keys.toStdString());
    QCOMPARE(f.ReadOut->text(), shown);

    const QFont font = f.ReadOut->font();
    QVERIFY2(font.pixelSize() >= 8, "below a legible size");
    if (shown.size() <= 3) QCOMPARE(font.pixelSize(), f.font().pixelSize());
    QVERIFY(QFontMetrics(font).horizontalAdvance(shown) <= DisplayRoom(*f.ReadOut));
    // Both ends are in view: the first character at the left edge, the last
    // one (the cursor is at the end) at or before the right edge.
    QCOMPARE(PositionAtEdge(*f.ReadOut, false), 0);
    QCOMPARE(PositionAtEdge(*f.ReadOut, true), shown.size());
  }

  void aLongEntryShowsItsNewestCharacters() {
    TForm1& f = *form_;
    ClickKeys(f, "1 2 3 4 5 6 7 8 9 0{31}");
    QCOMPARE(f.ReadOut->text().size(), 40);
    QCOMPARE(f.ReadOut->font().pixelSize(), 8);
    QVERIFY(PositionAtEdge(*f.ReadOut, false) > 0);  // the oldest digits scrolled away
    QCOMPARE(PositionAtEdge(*f.ReadOut, true), 40);
    ClickKeys(f, "+ 2");  // a new short entry comes back at full size
    QCOMPARE(f.ReadOut->font().pixelSize(), f.font().pixelSize());
  }

  void theDisplayHasNoLengthCap() {
    TForm1& f = *form_;
    const std::string entry(32767, '1');  // Qt's default cap
    f.SetDisplayText(entry);
    ClickKeys(f, "2 0 .");
    QCOMPARE(f.ReadOut->text().size(), 32770);
    QVERIFY(f.ReadOut->text().endsWith("20."));
  }

  // Each line of a wrapped tape line but the last is full: the next
  // character would not have fitted, so the break is at the edge and not
  // after "/", "." or ",".
  void tapeLinesWrapAtTheEdgeOnly_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("line");
    QTest::newRow("1/7") << "." << "1 / 7 =" << "1/7=0.142857142857143";
    QTest::newRow("1/7, comma") << "," << "1 / 7 =" << "1/7=0,142857142857143";
    QTest::newRow("three lines")
        << "." << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 +/- / 7 ="
        << "-1.23456789012346E15/7=-176366841446209";
  }

  void tapeLinesWrapAtTheEdgeOnly() {
    QFETCH(QString, separator);
    QFETCH(QString, keys);
    QFETCH(QString, line);
    TForm1& f = *form_;
    tobrin::SetDecimalSeparator(separator.at(0).toLatin1());
    ClickKeys(f, keys.toStdString());
    QCOMPARE(TapeLines(f), QStringList{line});

    QCoreApplication::processEvents();  // the tape lays itself out
    const QTextBlock block = f.Memo1->document()->firstBlock();
    const QTextLayout* layout = block.layout();
    QVERIFY(layout->lineCount() >= 2);
    const QFontMetricsF metrics(f.Memo1->font());
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
      const QTextLine row = layout->lineAt(i);
      const QChar next = line.at(row.textStart() + row.textLength());
      QVERIFY2(row.naturalTextWidth() + metrics.horizontalAdvance(next) > row.width(),
               qPrintable(QString("line %1 breaks early: \"%2\"")
                              .arg(i)
                              .arg(line.mid(row.textStart(), row.textLength()))));
    }
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
