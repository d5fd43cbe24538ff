// What a screen reader is told in one frame: the events held for the
// display, the tape and the announcement, as the bus gets them when the
// frame ends. A sink of the test's own stands for the bus, and the events
// are handed to the frames as Qt's update handler hands them: without a
// real accessibility bridge Qt passes none on. (e2e_accessibility.sh hears
// a burst of keys through the bridge.)

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "calculator2/accessible_frames.h"

using tobrin::AccessibleFrames;

class AccessibleFramesTest : public QObject {
  Q_OBJECT

 private:
  QLineEdit* display_ = nullptr;
  QObject* tape_ = nullptr;
  QObject* notice_ = nullptr;
  QObject* noticeText_ = nullptr;
  QStringList told_;
  std::unique_ptr<AccessibleFrames> frames_;

  QString Name(QObject* object) const {
    return object == display_  ? "display"
           : object == tape_   ? "tape"
           : object == notice_ ? "notice"
                               : "notice's text";
  }

  void Record(QAccessibleEvent* event) {
    const QString who = Name(event->object());
    switch (event->type()) {
      case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        told_ << QString("%1 +%2 '%3'").arg(who).arg(e->changePosition()).arg(e->textInserted());
        break;
      }
      case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        told_ << QString("%1 -%2 '%3'").arg(who).arg(e->changePosition()).arg(e->textRemoved());
        break;
      }
      case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        told_ << QString("%1 %2 '%3' -> '%4'")
                     .arg(who)
                     .arg(e->changePosition())
                     .arg(e->textRemoved(), e->textInserted());
        break;
      }
      case QAccessible::TextCaretMoved:
        told_ << QString("%1 caret %2")
                     .arg(who)
                     .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
      case QAccessible::NameChanged: told_ << who + " named"; break;
      case QAccessible::ObjectShow: told_ << who + " shown"; break;
      default: told_ << QString("%1 event %2").arg(who).arg(event->type());
    }
  }

  // The display shows `text`, and Qt says so as a line edit does.
  void ShowOnDisplay(const QString& text, AccessibleFrames::DisplayChange change =
                                              AccessibleFrames::DisplayChange::kNewText) {
    frames_->ChangingDisplay(change);
    const QString before = display_->text();
    display_->setText(text);
    QAccessibleTextUpdateEvent event(display_, 0, before, text);
    QVERIFY(frames_->Take(&event));
  }

  void AppendToTape(int at, const QString& text) {
    QAccessibleTextInsertEvent event(tape_, at, text);
    QVERIFY(frames_->Take(&event));
  }

  void Announce() {
    QAccessibleEvent named(noticeText_, QAccessible::NameChanged);
    QVERIFY(frames_->Take(&named));
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QVERIFY(frames_->Take(&shown));
  }

 private slots:
  void init() {
    display_ = new QLineEdit("0");
    tape_ = new QObject(display_);
    notice_ = new QObject(display_);
    noticeText_ = new QObject(notice_);
    told_.clear();
    frames_ = std::make_unique<AccessibleFrames>(display_, tape_, notice_, noticeText_,
                                                 [this](QAccessibleEvent* e) { Record(e); });
  }

  void cleanup() {
    frames_.reset();
    delete display_;
  }

  // A burst of keys in one frame: one display change from what was told to
  // what is shown, the new lines as one insertion, one announcement. Nothing
  // reaches the bus before the frame's end.
  void aBurstIsOneChangeOfEach() {
    QString tape;
    for (const char* line : {"12+5=17", "17+5=22", "22+5=27"}) {
      ShowOnDisplay(QString(line).section('=', 1));
      const QString inserted = (tape.isEmpty() ? "" : "\n") + QString(line);
      AppendToTape(static_cast<int>(tape.size()), inserted);
      tape += inserted;
      Announce();
    }
    QCOMPARE(told_, QStringList());
    frames_->Flush();
    QCOMPARE(told_, (QStringList{"display 0 '0' -> '27'", "tape +0 '12+5=17\n17+5=22\n22+5=27'",
                                 "notice's text named", "notice shown"}));
  }

  // Each key in a frame of its own is told as it comes, the frame ending by
  // itself.
  void aFrameEndsByItself() {
    ShowOnDisplay("7");
    QTRY_COMPARE_WITH_TIMEOUT(told_, QStringList{"display 0 '0' -> '7'"}, 1000);
    ShowOnDisplay("75");
    ShowOnDisplay("7");  // typed and taken back within the frame
    ShowOnDisplay("75");
    QTRY_COMPARE_WITH_TIMEOUT(told_, (QStringList{"display 0 '0' -> '7'", "display 0 '7' -> '75'"}),
                              1000);
    // Back where the bus last heard it: nothing to tell.
    ShowOnDisplay("7");
    ShowOnDisplay("75");
    frames_->Flush();
    QCOMPARE(told_.size(), 2);
    ShowOnDisplay("");
    frames_->Flush();
    ShowOnDisplay("5");
    frames_->Flush();
    QCOMPARE(told_.mid(2), (QStringList{"display -0 '75'", "display +0 '5'"}));
  }

  // A character typed or erased is told as that character alone, as a text
  // field tells it; a new number is told whole, even where it begins as
  // the old one did. A frame with a new number in it is told whole.
  // clang-format off
  void displayChangesAsTold_data() {
    QTest::addColumn<QStringList>("shown");  // "+" an edit, "=" a new number
    QTest::addColumn<QString>("told");
    QTest::newRow("a digit typed") << QStringList{"=12", "+123"} << "display +2 '3'";
    QTest::newRow("a point typed") << QStringList{"=12", "+12."} << "display +2 '.'";
    QTest::newRow("Backspace") << QStringList{"=123", "+12"} << "display -2 '3'";
    QTest::newRow("the last digit erased") << QStringList{"=5", "+"} << "display -0 '5'";
    QTest::newRow("the first digit of an entry") << QStringList{"=", "+7"} << "display +0 '7'";
    QTest::newRow("a result that begins as the entry")
        << QStringList{"=12", "=123"} << "display 0 '12' -> '123'";
    QTest::newRow("a result shorter than the entry")
        << QStringList{"=12", "=1"} << "display 0 '12' -> '1'";
    QTest::newRow("digits typed, then a result, in one frame")
        << QStringList{"=1", "+12", "=123"} << "display 0 '1' -> '123'";
    QTest::newRow("two digits in one frame") << QStringList{"=1", "+12", "+123"} << "display +1 '23'";
    QTest::newRow("cleared") << QStringList{"=12", "="} << "display -0 '12'";
  }
  // clang-format on

  void displayChangesAsTold() {
    QFETCH(QStringList, shown);
    QFETCH(QString, told);
    using Change = AccessibleFrames::DisplayChange;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const QString step = shown[i];
      ShowOnDisplay(step.mid(1), step[0] == '+' ? Change::kEdit : Change::kNewText);
      if (i == 0) {
        frames_->Flush();
        told_.clear();
      }
    }
    frames_->Flush();
    QCOMPARE(told_, QStringList{told});
  }

  // An event of another kind ends the frame: what is held goes first, then
  // it, passed back to Qt (which sends it to the bridge, where there is
  // one).
  void anotherEventEndsTheFrame() {
    ShowOnDisplay("12");
    AppendToTape(0, "7+5=12");
    QAccessibleTextRemoveEvent cleared(tape_, 0, "7+5=12");
    QVERIFY(!frames_->Take(&cleared));
    QCOMPARE(told_, (QStringList{"display 0 '0' -> '12'", "tape +0 '7+5=12'"}));
  }

  // Lines that do not follow the held ones (the tape cleared and filled
  // again within a frame) are told apart, in order.
  void linesElsewhereAreToldApart() {
    frames_->Open();
    AppendToTape(0, "1+1=2");
    AppendToTape(5, "\n2+1=3");
    AppendToTape(0, "9+1=10");
    frames_->Flush();
    QCOMPARE(told_, (QStringList{"tape +0 '1+1=2\n2+1=3'", "tape +0 '9+1=10'"}));
  }
};

QTEST_MAIN(AccessibleFramesTest)
#include "accessible_frames_test.moc"
