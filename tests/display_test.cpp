// The display and the tape as a user reads them: every text the calculator
// writes shows whole, and a tape line wraps only at the tape's edge; the
// tape at any length: the newest line in view after every "=", the keys and
// the wheel that scroll it, the mouse selection, and "c". CTest runs this at
// scale 1 and again with QT_SCALE_FACTOR=2.

#include <QClipboard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "calculator2/main_window.h"
#include "calculator2/text_accessible.h"
#include "core/number_text.h"
#include "core/tape_line.h"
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

// High-contrast palettes as a desktop gives them (qt6ct's): white text on
// black, and black on white.
QPalette HighContrastPalette(bool whiteOnBlack) {
  const QColor back = whiteOnBlack ? Qt::black : Qt::white;
  const QColor fore = whiteOnBlack ? Qt::white : Qt::black;
  QPalette palette(fore, back, back, back, back, fore, back);
  palette.setColor(QPalette::Text, fore);
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::ButtonText, fore);
  palette.setColor(QPalette::Highlight,
                   whiteOnBlack ? QColor(0x00, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x80));
  palette.setColor(QPalette::HighlightedText, back);
  return palette;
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
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The contrast ratio (WCAG's) between a control's background, its most
// common colour inside the frame, and its text, the colour that stands
// out most from it.
// The colours inside a control's frame, each with how many pixels have it.
QHash<QRgb, int> ColourCounts(const QImage& image) {
  QHash<QRgb, int> counts;
  const int inset = 3;  // inside any frame
  for (int y = inset; y < image.height() - inset; ++y) {
    for (int x = inset; x < image.width() - inset; ++x) ++counts[image.pixel(x, y)];
  }
  return counts;
}

// The commonest colour inside the frame: the background.
QRgb Background(const QImage& image) {
  const QHash<QRgb, int> counts = ColourCounts(image);
  QRgb background = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  }
  return background;
}

double TextContrast(const QImage& image) {
  const QHash<QRgb, int> counts = ColourCounts(image);
  const QRgb background = Background(image);
  const double lb = Luminance(background);
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double l = Luminance(it.key());
    best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
  }
  return best;
}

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

class DisplayTest : public FormTest {
  Q_OBJECT

 private slots:
  // Each row: the separator, and keys that leave a long text in the display.
  // clang-format off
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
  // clang-format on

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

  // Every length up to the widest text, in small steps of width: each
  // prefix and suffix of the widest results shows whole, both ends in view
  // (a text a pixel too wide for its size would scroll its sign away).
  void everyWidthShowsWhole() {
    TForm1& f = *form_;
    for (const QString widest : {"-1.23456789012346E-4931", "-1,23456789012346E-4931",
                                 "-0.142857142857143", "9.99999999999999E4932"}) {
      for (qsizetype n = 1; n <= widest.size(); ++n) {
        for (const QString& text : {widest.left(n), widest.right(n)}) {
          f.SetDisplayText(text.toStdString());
          QVERIFY2(PositionAtEdge(*f.ReadOut, false) == 0 &&
                       PositionAtEdge(*f.ReadOut, true) == text.size(),
                   qPrintable(QString("%1 at %2 px").arg(text).arg(f.ReadOut->font().pixelSize())));
        }
      }
    }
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

  // A wrapped tape line breaks between terms, before an operator or "=",
  // and inside a number only where that number alone is wider than a row.
  // No break comes early: the row could not have taken the next term (or
  // character). Breaking at the edge alone split "249.9*0.85=212.41" / "5",
  // and Qt's word wrap breaks after "/" and at a number's point.
  // clang-format off
  void tapeLinesBreakBetweenTerms_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("line");
    QTest::newRow("1/7") << "." << "1 / 7 =" << "1/7=0.142857142857143";
    QTest::newRow("1/7, comma") << "," << "1 / 7 =" << "1/7=0,142857142857143";
    QTest::newRow("a result alone on a row")
        << "." << "2 4 9 . 9 * . 8 5 =" << "249.9*0.85=212.415";
    QTest::newRow("three lines")
        << "." << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 +/- / 7 ="
        << "-1.23456789012346E15/7=-176366841446209";
    QTest::newRow("signs and exponents stay with their number")
        << "," << "1 0{20} inv +/- * 1 2 3 4 5 6 7 8 9 +/- ="
        << "-1E-20*-123456789=1,23456789E-12";
  }
  // clang-format on

  void tapeLinesBreakBetweenTerms() {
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
    // Where a row may end: before the operation or "=", by the line's one
    // tokenizer (core/tape_line.h).
    const std::string source = line.toStdString();
    const tobrin::TapeLine terms = tobrin::SplitTapeLine(source);
    QVERIFY(terms.Valid());
    auto termStartsAt = [&](qsizetype i) {
      return i > 0 && (static_cast<std::size_t>(i) == terms.OperationAt() ||
                       static_cast<std::size_t>(i) == terms.EqualsAt());
    };
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
      const QTextLine row = layout->lineAt(i);
      const int start = row.textStart(), end = start + row.textLength();
      const QString shown = line.mid(start, row.textLength());
      // What the row would have held had it gone on to the next break.
      qsizetype next = end + 1;
      if (termStartsAt(end)) {
        while (next < line.size() && !termStartsAt(next)) ++next;
      } else {
        for (int k = start + 1; k < end; ++k) {
          QVERIFY2(!termStartsAt(k),
                   qPrintable(QString("row %1 breaks inside a number: \"%2\"").arg(i).arg(shown)));
        }
        // A cut keeps the digit before an exponent with it ("9E-12"), so
        // that the exponent starts no row: the row could not have taken
        // them all.
        if (end + 1 < line.size() && line[end + 1] == 'E') {
          next = end + 2;
          if (next < line.size() && (line[next] == '-' || line[next] == '+')) ++next;
          while (next < line.size() && line[next].isDigit()) ++next;
        }
      }
      QVERIFY2(metrics.horizontalAdvance(line.mid(start, next - start)) > row.width(),
               qPrintable(QString("row %1 breaks early: \"%2\"").arg(i).arg(shown)));
    }
    // A hanging indent of about two digits: no continuation row starts
    // where an entry would.
    const qreal digits = 2 * metrics.horizontalAdvance('0');
    const qreal start = layout->lineAt(0).x();
    for (int i = 1; i < layout->lineCount(); ++i) {
      QVERIFY2(qAbs(layout->lineAt(i).x() - start - digits) < 1,
               qPrintable(QString("row %1 starts at %2, the first at %3")
                              .arg(i)
                              .arg(layout->lineAt(i).x())
                              .arg(start)));
    }
    // Selected and copied, the line comes out whole, without the indent, and
    // with its line end (a whole line is copied as a line).
    f.Memo1->SetSelection(0, line.size());
    f.Memo1->setFocus(Qt::MouseFocusReason);
    f.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), line + '\n');
  }

  // A number wider than a row is cut, and the row that goes on with it
  // starts with a continuation mark, so that it reads as no term of its
  // own; no cut leaves a number's exponent to start a row. (At scale 2 too:
  // display_test_scale2.)
  // clang-format off
  void cutNumbersAreMarked_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("zoom");
    for (const double zoom : {1.0, 2.0}) {
      const QString at = QString(" at %1").arg(zoom);
      QTest::newRow(qPrintable("exponents" + at))
          << "-1.23456789012346E-4931/7=-1.76366841446209E-4932" << zoom;
      QTest::newRow(qPrintable("a long entry" + at))
          << "123456789012345678901234567890123456789*2=2.46913578024691E38" << zoom;
      QTest::newRow(qPrintable("exponent digits" + at))
          << "9.99999999999999E4932*-0.142857142857143=-1.42857142857143E4932" << zoom;
    }
  }
  // clang-format on

  void cutNumbersAreMarked() {
    QFETCH(QString, line);
    QFETCH(double, zoom);
    TForm1& f = *form_;
    f.SetZoom(zoom);
    f.Memo1->AppendLine(line.toStdString());
    QTextLayout layout;
    f.Memo1->LayoutLine(0, layout);
    // Where a term starts, by the line's one tokenizer (core/tape_line.h).
    const std::string source = line.toStdString();
    const tobrin::TapeLine terms = tobrin::SplitTapeLine(source);
    QVERIFY(terms.Valid());
    auto termStartsAt = [&](int i) {
      return static_cast<std::size_t>(i) == terms.OperationAt() ||
             static_cast<std::size_t>(i) == terms.EqualsAt();
    };
    int cuts = 0;
    for (int i = 1; i < layout.lineCount(); ++i) {
      const int start = layout.lineAt(i).textStart();
      const QString shown = line.mid(start, layout.lineAt(i).textLength());
      const bool cut = !termStartsAt(start);
      cuts += cut;
      QCOMPARE(tobrin::TapeView::ContinuesANumber(line, layout, i), cut);
      // A number is cut only where it alone is wider than the row it began.
      if (cut) {
        std::string_view number = terms.result;
        if (static_cast<std::size_t>(start) < terms.OperationAt())
          number = terms.left;
        else if (static_cast<std::size_t>(start) < terms.EqualsAt())
          number = terms.right;
        const qreal wide =
            QFontMetricsF(f.Memo1->font())
                .horizontalAdvance(QString::fromLatin1(number.data(), number.size()));
        QVERIFY2(
            wide > layout.lineAt(i - 1).width(),
            qPrintable(QString("row %1 cuts a number that fits a row: \"%2\"").arg(i).arg(shown)));
      }
      // An exponent's "E", its sign or its digits never start a row.
      int k = start;
      while (k > 0 && line[k].isDigit()) --k;
      if (k > 0 && (line[k] == '-' || line[k] == '+') && line[k - 1] == 'E') --k;
      QVERIFY2(line[k] != 'E',
               qPrintable(QString("row %1 starts in an exponent: \"%2\"").arg(i).arg(shown)));
    }
    QVERIFY2(cuts > 0, "no number was cut: the row test proved nothing");
  }

  // The display, the tape and a key under light, dark, white-on-black and
  // black-on-white palettes in the Fusion style, measured from the rendered
  // controls: text against its background at 4.5:1 or more. The tape keeps
  // its sky blue in light palettes; in dark ones it takes the palette's
  // base, so it is no brighter than the display beside it (it stayed sky
  // blue, the brightest block on a black screen).
  // clang-format off
  // The edge's contrast is worked out with its own u^2.4: within an ulp of
  // the true value (powl's, with 2.4 in long double) for every channel a
  // QColor can hold (16 bits).
  void powTwoPointFour() {
    std::int64_t worst = 0;
    int at = 0;
    for (int k = 0; k <= 0xFFFF; ++k) {
      const double v = k / 65535.0;
      if (v <= 0.03928) continue;  // that part of the curve is linear
      const double u = (v + 0.055) / 1.055;
      const auto curve = static_cast<double>(std::pow(static_cast<long double>(u), 2.4L));
      const std::int64_t ulps = std::abs(std::bit_cast<std::int64_t>(curve) -
                                         std::bit_cast<std::int64_t>(tobrin::PowTwoPointFour(u)));
      if (ulps > worst) worst = ulps, at = k;
    }
    QVERIFY2(worst <= 1, qPrintable(QString("%1 ulps at %2/65535").arg(worst).arg(at)));
    QCOMPARE(tobrin::PowTwoPointFour(1), 1.0);
  }

  void textContrast_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("control");
    for (const char* palette : {"light", "dark", "white on black", "black on white"}) {
      for (const char* control : {"display", "tape", "key"}) {
        const QByteArray name = QByteArray(palette) + " " + control;
        QTest::newRow(name.constData()) << palette << control;
      }
    }
  }
  // clang-format on

  void textContrast() {
    QFETCH(QString, palette);
    QFETCH(QString, control);
    const QPalette before = QApplication::palette();
    QStyle* const style = QApplication::style();
    const QString styleName = style->name();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(palette == "dark"             ? DarkPalette()
                             : palette == "white on black" ? HighContrastPalette(true)
                             : palette == "black on white"
                                 ? HighContrastPalette(false)
                                 : QApplication::style()->standardPalette());
    form_ = NewForm();
    QVERIFY(form_);
    TForm1& f = *form_;
    ClickKeys(f, "8 8 8 + 8 8 8 =");
    QWidget* widget = control == "display" ? static_cast<QWidget*>(f.ReadOut)
                      : control == "tape"  ? static_cast<QWidget*>(f.Memo1)
                                           : static_cast<QWidget*>(f.Button8);
    const QImage shown = widget->grab().toImage();
    const double ratio = TextContrast(shown);
    // The display's edge, without the focus: the strongest contrast of its
    // outer two pixels against the window around it (3:1, as for any edge
    // that says where a control is).
    f.Button8->setFocus();
    const QImage display = f.ReadOut->grab().toImage();
    const double around = Luminance(f.grab().toImage().pixel(1, 1));
    double edge = 1;
    for (int y = 0; y < display.height(); ++y) {
      for (int x = 0; x < display.width(); ++x) {
        if (x > 1 && y > 1 && x < display.width() - 2 && y < display.height() - 2) continue;
        const double l = Luminance(display.pixel(x, y));
        edge = std::max(edge, (std::max(l, around) + 0.05) / (std::min(l, around) + 0.05));
      }
    }
    const int tapeLightness = QColor(Background(f.Memo1->grab().toImage())).lightness();
    const int displayLightness = QColor(Background(f.ReadOut->grab().toImage())).lightness();
    form_.reset();
    QApplication::setPalette(before);
    QApplication::setStyle(styleName);
    qInfo("%s: %.2f:1", qPrintable(control), ratio);
    QVERIFY2(ratio >= 4.5, qPrintable(QString("contrast %1:1").arg(ratio)));
    if (control == "display") {
      qInfo("the display's edge: %.2f:1", edge);
      QVERIFY2(edge >= 3, qPrintable(QString("the display's edge %1:1").arg(edge)));
    }
    if (control == "tape") {
      const bool dark = palette == "dark" || palette == "white on black";
      if (dark) {
        QVERIFY2(
            tapeLightness <= displayLightness + 16,
            qPrintable(QString("tape %1, display %2").arg(tapeLightness).arg(displayLightness)));
      } else {
        QCOMPARE(tapeLightness, QColor(0xA6, 0xCA, 0xF0).lightness());  // its sky blue
      }
    }
  }

  // A theme switched while the window is open: the tape follows it both ways.
  void tapeFollowsAThemeSwitchedWhileOpen() {
    const QPalette before = QApplication::palette();
    TForm1& f = *form_;
    QCOMPARE(f.Memo1->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
    QApplication::setPalette(DarkPalette());
    QTRY_COMPARE(f.Memo1->palette().color(QPalette::Base), DarkPalette().color(QPalette::Base));
    QCOMPARE(f.Memo1->palette().color(QPalette::Text), DarkPalette().color(QPalette::Text));
    QApplication::setPalette(before);
    QTRY_COMPARE(f.Memo1->palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
  }

  // It stopped scrolling past about a million lines (the view stayed on the
  // first lines); the rows before the newest are laid out only on screen.
  // clang-format off
  void newestLineInViewAtAnyLength_data() {
    QTest::addColumn<int>("before");  // lines already on the tape
    QTest::newRow("empty") << 0;
    QTest::newRow("a screenful") << 8;
    QTest::newRow("a thousand") << 1'000;
    QTest::newRow("two million") << 2'000'000;
  }
  // clang-format on

  void newestLineInViewAtAnyLength() {
    QFETCH(int, before);
    TForm1& f = *form_;
    for (int i = 0; i < before; ++i) f.Memo1->AppendLine("1/7=0.142857142857143");
    ClickKeys(f, "2 + 3 =");
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      const std::size_t last = f.Memo1->tape().LineCount() - 1;
      QVERIFY(LineInView(f, last));
      QCOMPARE(f.Memo1->tape().Line(last), std::string_view(i == 0   ? "2+3=5"
                                                            : i == 1 ? "5+3=8"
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

    // A click past the end of the wrapped line's first row keeps the caret
    // on that row, before its last character: at the row's end it would
    // stand at the start of the row below.
    QTextLayout second;
    f.Memo1->LayoutLine(1, second);
    QVERIFY(second.lineCount() >= 2);
    const std::uint64_t rowEnd = tape.LineStart(1) + second.lineAt(0).textLength();
    QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton, {},
                      f.Memo1->PointAt(rowEnd - 1) + QPoint(30, 0));
    QCOMPARE(f.Memo1->CursorPosition(), rowEnd - 1);
    // The same past every row of a line cut inside its numbers.
    f.Memo1->AppendLine("-1.23456789012346E-4931/7=-1.76366841446209E-4932");
    f.Memo1->ScrollToEnd();
    const std::size_t cut = tape.LineCount() - 1;
    QTextLayout rows;
    f.Memo1->LayoutLine(cut, rows);
    for (int i = 0; i + 1 < rows.lineCount(); ++i) {
      const std::uint64_t next = tape.LineStart(cut) + rows.lineAt(i + 1).textStart();
      QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton, {},
                        f.Memo1->PointAt(next - 1) + QPoint(30, 0));
      QVERIFY2(f.Memo1->CursorPosition() < next, qPrintable(QString("row %1").arg(i)));
    }

    // Within the wrapped line, from its first row into its second.
    const std::uint64_t from = tape.LineStart(1) + 5;
    QTest::mousePress(f.Memo1->viewport(), Qt::LeftButton, {},
                      f.Memo1->PointAt(from) - QPoint(2, 0));
    QTest::mouseMove(f.Memo1->viewport(), end);
    QTest::mouseRelease(f.Memo1->viewport(), Qt::LeftButton, {}, end);
    QCOMPARE(f.Memo1->SelectedText(), QString("1.71428571428571"));
  }

  // Up and Down keep the column where the move began, across a shorter
  // line, as an editor does.
  void upAndDownKeepTheColumn() {
    TForm1& f = *form_;
    for (const char* line : {"1234567+1=1234568", "2+2=4", "7654321+1=7654322"}) {
      f.Memo1->AppendLine(line);
    }
    f.Memo1->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 12; ++i) Type(f, Qt::Key_Right);
    const auto& tape = f.Memo1->tape();
    QCOMPARE(f.Memo1->CursorPosition(), std::uint64_t(12));
    Type(f, Qt::Key_Down);  // "2+2=4" is shorter: its end
    QCOMPARE(f.Memo1->CursorPosition(), tape.LineStart(1) + 5);
    Type(f, Qt::Key_Down);  // back at column 12
    QCOMPARE(f.Memo1->CursorPosition(), tape.LineStart(2) + 12);
    Type(f, Qt::Key_Up);
    Type(f, Qt::Key_Up);
    QCOMPARE(f.Memo1->CursorPosition(), std::uint64_t(12));
    Type(f, Qt::Key_Left);  // a move along the line sets the column anew
    Type(f, Qt::Key_Down);
    Type(f, Qt::Key_Down);
    QCOMPARE(f.Memo1->CursorPosition(), tape.LineStart(2) + 11);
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

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
