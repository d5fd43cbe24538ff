// The display and the tape as a user reads them: every text the calculator
// writes shows whole, and a tape line wraps only at the tape's edge. CTest
// runs this at scale 1 and again with QT_SCALE_FACTOR=2.

#include <QClipboard>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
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

// A dark palette as desktop themes give one: light text on dark grey.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xF0, 0xF0, 0xF0);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  return palette;
}

double Luminance(QRgb rgb) {
  const auto channel = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
         0.0722 * channel(qBlue(rgb));
}

// The contrast ratio (WCAG's) between a control's background, its most
// common colour inside the frame, and its text, the colour that stands
// out most from it.
double TextContrast(const QImage& image) {
  QHash<QRgb, int> counts;
  const int inset = 3;  // inside any frame
  for (int y = inset; y < image.height() - inset; ++y) {
    for (int x = inset; x < image.width() - inset; ++x) ++counts[image.pixel(x, y)];
  }
  QRgb background = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  }
  const double lb = Luminance(background);
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double l = Luminance(it.key());
    best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
  }
  return best;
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
    f.SetSeparator(separator.at(0).toLatin1());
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
    f.SetSeparator(separator.at(0).toLatin1());
    ClickKeys(f, keys.toStdString());
    QCOMPARE(TapeLines(f), QStringList{line});

    QCoreApplication::processEvents();
    QTextLayout laidOut;  // as the tape paints it
    f.Memo1->LayoutLine(0, laidOut);
    const QTextLayout* layout = &laidOut;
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
    // A hanging indent of about two digits: no continuation row starts
    // where an entry would.
    const qreal digits = 2 * metrics.horizontalAdvance('0');
    const qreal start = layout->lineAt(0).x();
    for (int i = 1; i < layout->lineCount(); ++i) {
      QVERIFY2(qAbs(layout->lineAt(i).x() - start - digits) < 1,
               qPrintable(QString("row %1 starts at %2, the first at %3")
                              .arg(i).arg(layout->lineAt(i).x()).arg(start)));
    }
    // Selected and copied, the line comes out whole, without the indent, and
    // with its line end (a whole line is copied as a line).
    f.Memo1->SetSelection(0, line.size());
    f.Memo1->setFocus(Qt::MouseFocusReason);
    f.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), line + '\n');
  }

  // The display, the tape and a key under a light and a dark palette in the
  // Fusion style: text against its background at 4.5:1 or more. The tape
  // keeps its sky blue, so its text must not follow a dark palette's white.
  void textContrast_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("control");
    for (const bool dark : {false, true}) {
      for (const char* control : {"display", "tape", "key"}) {
        const QByteArray name = QByteArray(dark ? "dark " : "light ") + control;
        QTest::newRow(name.constData()) << dark << control;
      }
    }
  }

  void textContrast() {
    QFETCH(bool, dark);
    QFETCH(QString, control);
    const QPalette before = QApplication::palette();
    QStyle* const style = QApplication::style();
    const QString styleName = style->name();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    form_ = NewForm();
    QVERIFY(form_);
    TForm1& f = *form_;
    ClickKeys(f, "8 8 8 + 8 8 8 =");
    QWidget* widget = control == "display" ? static_cast<QWidget*>(f.ReadOut)
                      : control == "tape"  ? static_cast<QWidget*>(f.Memo1)
                                           : static_cast<QWidget*>(f.Button8);
    const double ratio = TextContrast(widget->grab().toImage());
    form_.reset();
    QApplication::setPalette(before);
    QApplication::setStyle(styleName);
    qInfo("%s: %.2f:1", qPrintable(control), ratio);
    QVERIFY2(ratio >= 4.5, qPrintable(QString("contrast %1:1").arg(ratio)));
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
