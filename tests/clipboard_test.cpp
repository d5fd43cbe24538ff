// Copy and paste: the keys and the display's menu, whatever has the focus,
// and a double-click that selects a whole number. Keys are sent through the
// window system, as in the keyboard test.

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>

#include "calculator2/print_module.h"
#include "tests/window_fixture.h"

using tobrin::OpenPrintModule;
using tobrin::OpenPrintModuleAt;
using tobrin::PrintModule;
using tobrin::TForm1;
using namespace tobrin::testing;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    if (selected) f.Memo1->SetSelection(from, from + selected);
  }
}

// The point in the tape's viewport over character `position`.
QPoint TapePointAt(const TForm1& f, int position) { return f.Memo1->PointAt(position); }

}  // namespace

class ClipboardTest : public FormTest {
  Q_OBJECT

 private slots:
  // After "1 / 8 =" the display shows 0.125 and the tape "1/8=0.125".
  // clang-format off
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
  // clang-format on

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

  // The tape kept in a file: its lines as shown, or CSV with ";" between
  // fields where "," is the decimal mark; a write that fails says so and
  // leaves the file that was there.
  void saveTape() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ClickKeys(f, "7 + 5 = 1 . 5 * 2 =");
    const QString text = dir.filePath("tape.txt");
    QVERIFY(f.SaveTapeTo(text, TForm1::TapeFormat::kText));
    QCOMPARE(ReadAll(text), QByteArray("7+5=12\n1.5*2=3\n"));
    const QString csv = dir.filePath("tape.csv");
    QVERIFY(f.SaveTapeTo(csv, TForm1::TapeFormat::kCsv));
    QCOMPARE(ReadAll(csv), QByteArray("7,+,5,12\r\n1.5,*,2,3\r\n"));
    f.SetSeparator(',');
    ClickKeys(f, "c 1 . 5 + 1 =");
    QVERIFY(f.SaveTapeTo(csv, TForm1::TapeFormat::kCsv));
    QCOMPARE(ReadAll(csv), QByteArray("1,5;+;1;2,5\r\n"));

    // Where it cannot be written: a box, and the old file stays whole.
    const QString missing = dir.filePath("no such folder/tape.txt");
    BoxCloser closer;
    QVERIFY(!f.SaveTapeTo(missing, TForm1::TapeFormat::kText));
    QVERIFY(closer.box().seen);
    QVERIFY2(closer.box().text.startsWith("The tape was not saved to "),
             qPrintable(closer.box().text));
    QCOMPARE(closer.box().icon, QMessageBox::Warning);
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(ReadAll(csv), QByteArray("1,5;+;1;2,5\r\n"));
    QCOMPARE(TapeLines(f), QStringList{"1,5+1=2,5"});  // the tape is as it was
  }

  // Only a file is ever replaced: a pipe, a device or a folder chosen in
  // the dialog is refused with a box and stays what it was.
  void saveTapeOnlyOverAFile() {
    TForm1& f = *form_;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ClickKeys(f, "7 + 5 =");
    const QString fifo = dir.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QString("/dev/null"), dir.path()}) {
      BoxCloser closer;
      QVERIFY2(!f.SaveTapeTo(path, TForm1::TapeFormat::kText), qPrintable(path));
      QVERIFY(closer.box().seen);
      QVERIFY2(closer.box().text.contains("is not a file"), qPrintable(closer.box().text));
      const QFileInfo after(path);
      QVERIFY2(after.exists() && !after.isFile(), qPrintable(path));
    }
    struct stat status = {};
    QCOMPARE(::stat("/dev/null", &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
    QVERIFY(S_ISFIFO((::stat(QFile::encodeName(fifo).constData(), &status), status.st_mode)));
  }

  // The tape printed to a PDF file, read back as text: its lines in order,
  // a page's worth a page, each page's number in its footer; a printer that
  // cannot be opened says so.
  void printTape() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("no pdftotext here (the package poppler-utils)");
    TForm1& f = *form_;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList lines;
    for (int i = 1; i <= 150; ++i) {
      lines << QString("%1*2=%2").arg(i).arg(2 * i);
      f.Memo1->AppendLine(lines.back().toStdString());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("tape.pdf"));
    {
      BoxCloser noBox;  // a box here is the failure, said rather than waited on
      const bool printed = f.PrintTapeTo(printer);
      QVERIFY2(printed && !noBox.box().seen, qPrintable(noBox.box().text));
    }
    QVERIFY(ReadAll(dir.filePath("tape.pdf")).startsWith("%PDF-"));
    QProcess read;
    read.start(pdftotext, {dir.filePath("tape.pdf"), "-"});
    // Under an emulator the host's program may not start from the guest.
    if (!read.waitForStarted(10000)) {
      QSKIP(qPrintable("pdftotext did not start: " + read.errorString()));
    }
    QVERIFY(read.waitForFinished(30000));
    QCOMPARE(read.exitCode(), 0);
    QStringList pages = QString::fromUtf8(read.readAllStandardOutput()).split('\f');
    if (pages.back().trimmed().isEmpty()) pages.removeLast();
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QStringList printed;
    for (int p = 0; p < pages.size(); ++p) {
      QStringList text = pages[p].split('\n', Qt::SkipEmptyParts);
      QVERIFY(!text.isEmpty());
      QCOMPARE(text.takeLast(), QString::number(p + 1));  // the footer
      printed << text;
    }
    QCOMPARE(printed, lines);

    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(dir.filePath("no such folder/tape.pdf"));
    BoxCloser closer;
    QVERIFY(!f.PrintTapeTo(nowhere));
    QCOMPARE(closer.box().text,
             QString("The tape was not printed: the printer could not be opened."));
    QCOMPARE(closer.box().icon, QMessageBox::Warning);
  }

  // The print module is opened by its path alone, and one missing or not a
  // module is an error that names it, not a crash.
  void printModuleMissing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath("tobrin-print.so");
    const QString notAModule = dir.filePath("text.so");
    QFile text(notAModule);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a library\n") > 0);
    text.close();
    for (const QString& path : {missing, notAModule}) {
      QString error;
      QVERIFY2(!OpenPrintModuleAt(path, &error), qPrintable(path));
      QVERIFY2(error.contains(QFileInfo(path).fileName()), qPrintable(error));
    }
    QString error;
    const PrintModule* beside = OpenPrintModule(&error);
    QVERIFY2(beside && beside->paintTape && beside->askAndPrint, qPrintable(error));
  }

  // The tape from the keyboard alone: Tab to it, select with the keys an
  // editor uses, copy. Whole lines come with their line ends, the last one
  // too; a part of a line comes as it is.
  // clang-format off
  void tapeFromTheKeyboard_data() {
    QTest::addColumn<QList<int>>("keys");  // each with the modifiers or'ed in
    QTest::addColumn<QString>("copied");
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+A") << QList<int>{ctrl | Qt::Key_A} << "1+1=2\n2+1=3\n3+1=4\n";
    QTest::newRow("Shift+Down from the start")
        << QList<int>{ctrl | Qt::Key_Home, shift | Qt::Key_Down} << "1+1=2\n";
    QTest::newRow("Shift+End from the start")
        << QList<int>{ctrl | Qt::Key_Home, shift | Qt::Key_End} << "1+1=2\n";
    QTest::newRow("the last line, Shift+Home from its end")
        << QList<int>{ctrl | Qt::Key_End, Qt::Key_End, shift | Qt::Key_Home} << "3+1=4\n";
    QTest::newRow("Shift+Page Up from the last line's start")
        << QList<int>{ctrl | Qt::Key_End, Qt::Key_Home, shift | Qt::Key_PageUp}
        << "1+1=2\n2+1=3\n";
    QTest::newRow("part of a line")
        << QList<int>{ctrl | Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, shift | Qt::Key_Right}
        << "1";
    QTest::newRow("the end of one line into the next")
        << QList<int>{ctrl | Qt::Key_Home, Qt::Key_End, Qt::Key_Left, shift | Qt::Key_Down}
        << "2\n2+1=";
  }
  // clang-format on

  void tapeFromTheKeyboard() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, copied);
    TForm1& f = *form_;
    ClickKeys(f, "1 + 1 = = =");
    f.ButtonPane->setFocus(Qt::TabFocusReason);
    Type(f, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Memo1);
    for (int key : keys) {
      Type(f, Qt::Key(key & ~Qt::KeyboardModifierMask),
           Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    Type(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(f.ReadOut->text(), QString("4"));  // the keys selected, pressed nothing
  }

  void copyingAnEmptyDisplayKeepsTheClipboard() {
    QGuiApplication::clipboard()->setText("kept");
    Type(*form_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
  }

  // Each row: keys before, the clipboard's text, the key that pastes, keys
  // after, and what the display and the tape then show.
  // clang-format off
  void paste_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("tape");
    QTest::addColumn<QString>("notice");  // the box of a refused paste; empty: none
    const int v = Qt::Key_V, insert = Qt::Key_Insert, ctrl = Qt::ControlModifier,
              shift = Qt::ShiftModifier;
    const QString none;
    QTest::newRow("an exponent no one would type") << "" << "9.99E4000" << v << ctrl << "* 1 0 ="
        << "9.99E4001" << QStringList{"9.99E4000*10=9.99E4001"} << none;
    QTest::newRow("blanks and a line end") << "7 +" << "  12.50\n" << v << ctrl << "="
                                           << "19.5" << QStringList{"7+12.5=19.5"} << none;
    QTest::newRow("Shift+Insert") << "" << "-3" << insert << shift << "" << "-3" << QStringList{}
                                  << none;
    QTest::newRow("grouped, with a currency sign") << "" << QString::fromUtf8("$1,234.50") << v
        << ctrl << "" << "1234.5" << QStringList{} << none;
    // A spreadsheet's negative amount; it was refused.
    QTest::newRow("an accounting negative") << "" << "(1,234.56)" << v << ctrl << "+ 1 ="
        << "-1233.56" << QStringList{"-1234.56+1=-1233.56"} << none;
    QTest::newRow("a trailing minus") << "" << "1234.56-" << v << ctrl << ""
        << "-1234.56" << QStringList{} << none;
    // After a result, the pasted number is the one the next "=" reads.
    QTest::newRow("after a result") << "5 + 3 =" << "10" << v << ctrl << "="
        << "18" << QStringList{"5+3=8", "8+10=18"} << none;
    // A refused paste said nothing, so the user went on with the old entry.
    QTest::newRow("not a number") << "4" << "four" << v << ctrl << "" << "4" << QStringList{}
        << "Nothing pasted: \"four\" is not one number.";
    QTest::newRow("two numbers") << "4" << "1 2" << v << ctrl << "" << "4" << QStringList{}
        << "Nothing pasted: \"1 2\" is not one number.";
    // A refusal says why and what would be taken.
    QTest::newRow("a percentage") << "4" << "19%" << v << ctrl << "" << "4" << QStringList{}
        << "Nothing pasted: \"19%\" is a percentage. Paste 19 and press %.";
    QTest::newRow("another locale's notation") << "4" << "1,5E+03" << v << ctrl << "" << "4"
        << QStringList{}
        << "Nothing pasted: \"1,5E+03\" is written with \",\" as the decimal mark, which is not "
           "this locale's. Written as here, it is 1.5E03.";
    QTest::newRow("a long text, shortened, as plain text")
        << "4" << "<b>" + QString(100, 'x') << v << ctrl << "" << "4" << QStringList{}
        << "Nothing pasted: \"<b>" + QString(29, 'x') + QChar(0x2026) + "\" is not one number.";
  }
  // clang-format on

  void paste() {
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QString, display);
    QFETCH(QStringList, tape);
    QFETCH(QString, notice);
    TForm1& f = *form_;
    ClickKeys(f, before.toStdString());
    QGuiApplication::clipboard()->setText(clipboard);
    {
      QString shown;
      BoxCloser closer([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) shown = box->textFormat() == Qt::PlainText ? "plain" : "markup";
      });
      Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCOMPARE(closer.box().seen, !notice.isEmpty());
      if (closer.box().seen) {
        QCOMPARE(closer.box().text, notice);
        QCOMPARE(closer.box().title, QString("Tobrin v" TOBRIN_VERSION));
        QCOMPARE(shown, QString("plain"));
        QCOMPARE(closer.box().role, QAccessible::AlertMessage);
      }
    }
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

  // On an empty display the menu offers no Copy: there is nothing to copy.
  void theDisplaysMenuOnAnEmptyDisplay() {
    TForm1& f = *form_;
    QCOMPARE(f.ReadOut->text(), QString());
    bool seen = false, enabled = true;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        if (action->text() == "&Copy") {
          seen = true;
          enabled = action->isEnabled();
        }
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.ReadOut->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.ReadOut, &event);
    QVERIFY(seen);
    QVERIFY(!enabled);
  }

  // The display's menu pastes, and copies the whole display while nothing
  // is selected, as Ctrl+C does (Qt's own menu had Copy disabled then).
  void theDisplaysMenuPastes() {
    TForm1& f = *form_;
    ClickKeys(f, "7");
    QGuiApplication::clipboard()->setText("2.5");
    QStringList entries;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries << action->text();
        if (action->text() == "&Copy") QVERIFY(action->isEnabled());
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

  // The display's and the tape's menus open from the keyboard (Shift+F10 or
  // the Menu key) and offer "Undo clear" while "c" can be undone; it brings
  // the tape back. Shift+F10 opened nothing.
  // clang-format off
  void menusOfferUndoClear_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("display, Shift+F10") << "display" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("tape, Shift+F10") << "tape" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("tape, Menu key") << "tape" << int(Qt::Key_Menu) << 0;
  }
  // clang-format on

  void menusOfferUndoClear() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm1& f = *form_;
    // The entries of the menu the key opens; "&Undo clear" is triggered.
    // An empty list: no menu opened.
    auto openMenu = [&]() -> QStringList {
      QStringList entries;
      QTimer poll;  // polls, as the menu shows only once the key is handled
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        QAction* undo = nullptr;
        for (QAction* action : menu->actions()) {
          if (action->isSeparator()) continue;
          entries << action->text();
          if (action->text() == "&Undo clear") undo = action;
        }
        menu->close();
        if (undo) undo->trigger();
      });
      poll.start(5);
      // When a menu closes, the offscreen platform may leave no window
      // active, where a window manager would give the activation back (on
      // an emulated machine it always does); the menu key goes to the
      // active window's focus.
      f.activateWindow();
      (void)QTest::qWaitForWindowActive(&f);
      FocusAndSelect(f, control, 0, 0);
      Type(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      // Returns as soon as the menu is seen; the limit is for an emulated
      // machine, where a menu takes longer to show.
      (void)QTest::qWaitFor([&] { return !entries.isEmpty(); }, 5000);
      return entries;
    };
    ClickKeys(f, "2 + 3 =");
    const QStringList before = openMenu();
    QVERIFY2(!before.isEmpty(), "no menu opened");
    QVERIFY(!before.contains("&Undo clear"));  // nothing to undo
    ClickKeys(f, "c");
    const QStringList offered = openMenu();
    QVERIFY2(offered.contains("&Undo clear"), qPrintable(offered.join(", ")));
    QCOMPARE(TapeLines(f), QStringList{"2+3=5"});
    QCOMPARE(f.ReadOut->text(), QString("5"));
    const QStringList after = openMenu();
    QVERIFY(!after.isEmpty() && !after.contains("&Undo clear"));  // once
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
    QCOMPARE(f.Memo1->SelectedText(), QString("0.142857142857143"));
    const int second = first.size() + 1;
    QTest::mouseDClick(f.Memo1->viewport(), Qt::LeftButton, {}, TapePointAt(f, second + 1));
    QCOMPARE(f.Memo1->SelectedText(), QString("-3"));
    // And what is selected is what Ctrl+C copies.
    Type(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("-3"));
  }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
