// What a screen reader is told of the display and the tape: their text
// interfaces, checked against Qt's own plain-text editor where it answers
// well and against a table where it does not. (The events they send reach
// only a real accessibility bridge: e2e_accessibility.sh listens for them.)

#include <QPlainTextEdit>
#include <QTest>

#include <tuple>
#include <vector>

#include "calculator2/announcer.h"
#include "tests/window_fixture.h"

using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

// An answer of the text interface: the text and where it lies.
using Answer = std::tuple<QString, int, int>;

enum class Ask { kAt, kBefore, kAfter };

Answer Query(QAccessibleTextInterface& text, Ask ask, QAccessible::TextBoundaryType boundary,
             int offset) {
  int start = -2, end = -2;
  QString found;
  switch (ask) {
    case Ask::kAt: found = text.textAtOffset(offset, boundary, &start, &end); break;
    case Ask::kBefore: found = text.textBeforeOffset(offset, boundary, &start, &end); break;
    case Ask::kAfter: found = text.textAfterOffset(offset, boundary, &start, &end); break;
  }
  return {found, start, end};
}

QString Show(const Answer& answer) {
  QString text = std::get<0>(answer);
  return QString("\"%1\" %2-%3")
      .arg(text.replace('\n', "\\n"))
      .arg(std::get<1>(answer))
      .arg(std::get<2>(answer));
}

QAccessibleTextInterface& TextOf(QWidget* widget) {
  return *QAccessible::queryAccessibleInterface(widget)->textInterface();
}

const QStringList kTape{"7+5=12", "12+5=17", "1/7=0.142857142857143"};

}  // namespace

class AccessibleTest : public FormTest {
  Q_OBJECT

 private slots:
  // Within the text, characters and lines are what a read-only
  // QPlainTextEdit holding the same text answers; a line comes with its line
  // end, as AT-SPI's lines do and as the tape copies them.
  void tapeAnswersAsAPlainTextEdit() {
    TForm1& f = *form_;
    for (const QString& line : kTape) f.AppendTapeLine(line.toStdString());
    QPlainTextEdit reference;
    reference.setReadOnly(true);
    reference.setLineWrapMode(QPlainTextEdit::NoWrap);
    reference.setPlainText(kTape.join('\n'));
    QAccessibleTextInterface& tape = TextOf(f.Memo1);
    QAccessibleTextInterface& plain = TextOf(&reference);
    QCOMPARE(tape.characterCount(), plain.characterCount());
    const int count = tape.characterCount();
    const QAccessible::TextBoundaryType kinds[] = {
        QAccessible::CharBoundary, QAccessible::LineBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary};
    for (QAccessible::TextBoundaryType kind : kinds) {
      for (int offset = 0; offset <= count; ++offset) {
        for (Ask ask : {Ask::kAt, Ask::kBefore}) {
          const Answer theirs = Query(plain, ask, kind, offset);
          // Qt's editor answers "before" the first unit with the first unit.
          if (ask == Ask::kBefore &&
              std::get<1>(theirs) == std::get<1>(Query(plain, Ask::kAt, kind, offset))) {
            continue;
          }
          Answer ours = Query(tape, ask, kind, offset);
          if (kind != QAccessible::CharBoundary && std::get<0>(ours).endsWith('\n')) {
            std::get<0>(ours).chop(1);
            std::get<2>(ours) -= 1;
          }
          QVERIFY2(ours == theirs, qPrintable(QString("kind %1, ask %2, offset %3: %4, Qt's %5")
                                                  .arg(kind)
                                                  .arg(int(ask))
                                                  .arg(offset)
                                                  .arg(Show(ours), Show(theirs))));
        }
      }
    }
  }

  // The tape is labelled with the caret's line and the count, which Orca
  // reads for "where am I" and on focus; an empty tape only by its name.
  void tapeLabelSaysTheLineAndTheCount() {
    TForm1& f = *form_;
    QAccessibleInterface* tape = QAccessible::queryAccessibleInterface(f.Memo1);
    QVERIFY(tape->relations(QAccessible::Label).isEmpty());
    for (const QString& line : kTape) f.AppendTapeLine(line.toStdString());
    const auto label = [&] {
      const auto relations = tape->relations(QAccessible::Label);
      return relations.size() == 1 && relations[0].second == QAccessible::Label
                 ? relations[0].first->text(QAccessible::Name)
                 : QString("(%1 labels)").arg(relations.size());
    };
    const struct {
      std::uint64_t caret;
      const char* said;
      // clang-format off
    } rows[] = {
        {0, "Tape, line 1 of 3"},
        {6, "Tape, line 1 of 3"},   // the first line's end
        {7, "Tape, line 2 of 3"},   // the second line's start
        {f.Memo1->tape().Size(), "Tape, line 3 of 3"},
    };
    // clang-format on
    for (const auto& row : rows) {
      f.Memo1->SetSelection(row.caret, row.caret);
      QCOMPARE(label(), QString(row.said));
    }
    // The label is nothing on screen, and names the tape back.
    QAccessibleInterface* place = tape->relations(QAccessible::Label)[0].first;
    QVERIFY(place->rect().isEmpty());
    QVERIFY(place->state().invisible);
    const auto back = place->relations(QAccessible::Labelled);
    QVERIFY(back.size() == 1 && back[0].first == tape);
  }

  // The announcer, its notification and its label lie nowhere on screen,
  // so that flat review does not read an announcement beside the display.
  void announcerIsNowhereOnScreen() {
    QWidget* announcer = form_->findChild<tobrin::Announcer*>();
    QVERIFY(announcer);
    int seen = 0;
    std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(announcer)};
    while (!todo.empty()) {
      QAccessibleInterface* node = todo.back();
      todo.pop_back();
      ++seen;
      const QRect at = node->rect();
      QVERIFY2(at.x() < 0 && at.y() < 0 && at.isEmpty(), qPrintable(node->text(QAccessible::Name)));
      for (int i = 0; i < node->childCount(); ++i) todo.push_back(node->child(i));
    }
    QCOMPARE(seen, 3);  // the status bar, the notification, its label
  }

  // Where the tape answers otherwise than Qt's editor, and why.
  // clang-format off
  void tapeAnswersWhereQtsEditorErrs_data() {
    QTest::addColumn<int>("ask");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int at = int(Ask::kAt), before = int(Ask::kBefore), after = int(Ask::kAfter);
    const int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary,
              line = QAccessible::LineBoundary;
    // "7+5=12\n12+5=17\n1/7=0.142857142857143": 36 characters.
    // A number is one word, as read; Qt's editor splits it at its point.
    QTest::newRow("a number is one word") << at << word << 25 << "0.142857142857143" << 19 << 36;
    QTest::newRow("the word at the end") << at << word << 36 << "0.142857142857143" << 19 << 36;
    QTest::newRow("the word at a line end") << at << word << 6 << "12" << 4 << 6;
    // After and before move on, across line ends; Qt's editor answers the
    // same unit again, and reading word by word never ended.
    QTest::newRow("the word after a line's last") << after << word << 4 << "12" << 7 << 9;
    QTest::newRow("the word after a line end") << after << word << 6 << "12" << 7 << 9;
    QTest::newRow("the word before a line's first") << before << word << 7 << "12" << 4 << 6;
    QTest::newRow("the line after") << after << line << 3 << "12+5=17\n" << 7 << 15;
    QTest::newRow("nothing after the last line") << after << line << 20 << "" << -1 << -1;
    QTest::newRow("nothing after the last word") << after << word << 20 << "" << -1 << -1;
    QTest::newRow("the character before the end") << before << character << 36 << "3" << 35 << 36;
    QTest::newRow("nothing after the last character") << after << character << 35 << "" << -1 << -1;
    // Past the ends: nothing, where Qt's editor answers from offset 0.
    QTest::newRow("past the end") << at << character << 37 << "" << -1 << -1;
    QTest::newRow("before the start") << at << line << -1 << "" << -1 << -1;
    QTest::newRow("nothing before the first line") << before << line << 3 << "" << -1 << -1;
  }
  // clang-format on

  void tapeAnswersWhereQtsEditorErrs() {
    QFETCH(int, ask);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    TForm1& f = *form_;
    for (const QString& line : kTape) f.AppendTapeLine(line.toStdString());
    const Answer answer =
        Query(TextOf(f.Memo1), Ask(ask), QAccessible::TextBoundaryType(boundary), offset);
    QCOMPARE(Show(answer), Show(Answer{text, start, end}));
  }

  // Reading unit by unit, forwards from the start and backwards from the
  // end, visits every unit once and ends; in the display, whose interface
  // is the tape's, the word at the end came back only after a freeze.
  // clang-format off
  void readingEndsEitherWay_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QStringList>("units");
    const int word = QAccessible::WordBoundary, line = QAccessible::LineBoundary,
              character = QAccessible::CharBoundary;
    QTest::newRow("tape by words") << "tape" << word
        << QStringList{"7", "+", "5", "=", "12", "12", "+", "5", "=", "17", "1", "/", "7", "=",
                       "0.142857142857143"};
    QTest::newRow("tape by lines")
        << "tape" << line << QStringList{"7+5=12\n", "12+5=17\n", "1/7=0.142857142857143"};
    QTest::newRow("display by words") << "display" << word << QStringList{"-", "2270,5"};
    QTest::newRow("display by characters")
        << "display" << character << QStringList{"-", "2", "2", "7", "0", ",", "5"};
    QTest::newRow("display by lines") << "display" << line << QStringList{"-2270,5"};
  }
  // clang-format on

  void readingEndsEitherWay() {
    QFETCH(QString, control);
    QFETCH(int, boundary);
    QFETCH(QStringList, units);
    TForm1& f = *form_;
    QWidget* widget = f.Memo1;
    if (control == "tape") {
      for (const QString& line : kTape) f.AppendTapeLine(line.toStdString());
    } else {
      f.SetDisplayText("-2270,5");
      widget = f.ReadOut;
    }
    QAccessibleTextInterface& text = TextOf(widget);
    const auto kind = QAccessible::TextBoundaryType(boundary);
    QStringList forwards;
    Answer unit = Query(text, Ask::kAt, kind, 0);
    for (int guard = 0; std::get<1>(unit) >= 0 && guard <= units.size(); ++guard) {
      forwards << std::get<0>(unit);
      unit = Query(text, Ask::kAfter, kind, std::get<1>(unit));
    }
    QCOMPARE(forwards, units);
    QStringList backwards;
    unit = Query(text, Ask::kAt, kind, text.characterCount());
    if (kind == QAccessible::CharBoundary)
      unit = Query(text, Ask::kBefore, kind, text.characterCount());
    for (int guard = 0; std::get<1>(unit) >= 0 && guard <= units.size(); ++guard) {
      backwards.prepend(std::get<0>(unit));
      unit = Query(text, Ask::kBefore, kind, std::get<1>(unit));
    }
    QCOMPARE(backwards, units);
  }

  // One attribute run over the whole text, at every offset: a run that
  // started and ended at its own character left Orca reading "2270," for
  // "2270,5" and "3,75+2,25=" for a tape line.
  void oneAttributeRunOverTheText() {
    TForm1& f = *form_;
    f.SetDisplayText("2270,5");
    f.AppendTapeLine("3,75+2,25=6");
    for (QWidget* widget : {static_cast<QWidget*>(f.ReadOut), static_cast<QWidget*>(f.Memo1)}) {
      QAccessibleTextInterface& text = TextOf(widget);
      for (int offset = 0; offset <= text.characterCount(); ++offset) {
        int start = -2, end = -2;
        text.attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.characterCount());
      }
    }
  }

  // Geometry is asked of the rows on screen: an offset scrolled away has no
  // rectangle and a point off the view no offset, and the offset at a
  // character's rectangle is that character.
  void geometryOfWhatIsOnScreen() {
    TForm1& f = *form_;
    for (int i = 0; i < 200; ++i) f.AppendTapeLine("7+5=12");
    f.Memo1->ScrollToEnd();
    QAccessibleTextInterface& tape = TextOf(f.Memo1);
    const int last = tape.characterCount() - 1;
    QVERIFY(tape.characterRect(0).isEmpty());  // scrolled away
    const QRect shown = tape.characterRect(last);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(tape.offsetAtPoint(shown.center()), last);
    QCOMPARE(tape.offsetAtPoint(f.Memo1->mapToGlobal(QPoint(5, -40))), -1);
    QCOMPARE(tape.offsetAtPoint(f.Memo1->mapToGlobal(QPoint(5, f.Memo1->height() + 40))), -1);
    // Asked to show the first line, the tape scrolls there; the selection
    // stays (it was set in place of scrolling).
    tape.scrollToSubstring(0, 6);
    QCOMPARE(f.Memo1->TopLine(), std::size_t{0});
    QCOMPARE(tape.selectionCount(), 0);
    QVERIFY(!tape.characterRect(0).isEmpty());

    QAccessibleTextInterface& display = TextOf(f.ReadOut);
    f.SetDisplayText("2270,5");
    const QRect five = display.characterRect(5);
    QVERIFY(!five.isEmpty());
    QCOMPARE(display.offsetAtPoint(five.center()), 5);
    QVERIFY(display.characterRect(6).isEmpty());
  }
};

QTEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
