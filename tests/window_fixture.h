#pragma once

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "calculator2/main_window.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "tests/key_runs.h"

namespace tobrin::testing {

// A fresh window per test, shown and active, as start-up leaves it; null if
// it never became active.
std::unique_ptr<TForm1> NewForm();

// The button of a key named as in the key table ("." is the point key
// whatever it shows), or of another caption ("Pane <<").
QPushButton* ButtonFor(TForm1& form, const QString& caption);

// What the window's layout and the core's key table say the controls are, in
// creation order: the display, then a row for each key (the tape before
// "pi"). `caption` is the key table's, or the pane key's "Pane <<".
struct Control {
  QString objectName;
  QString caption;
  const Key* key;  // nullptr: the display, the tape or the pane key
  int fontPixels;  // 0: the form's font
};
QList<Control> ControlsInCreationOrder();

// Base of the Qt Test classes: a new window before each test function (and
// each data row), gone after it.
class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

 protected:
  std::unique_ptr<TForm1> form_;
};

// "1E2000 * 1E2000 =" in 51 clicks rather than 4,003: "1E20", written by
// the two sign changes, with "00" typed after it is "1E2000". The tape then
// shows "1E2000*1E2000=1E4000", and a further "=" overflows.
inline const std::string kOverflowRun = "1 0{20} +/- +/- 0 0 * 1 0{20} +/- +/- 0 0 =";

// Clicks the keys of a run ("1 0{3} + 2 =") with the mouse; a caption with
// no key fails the running test.
void ClickKeys(TForm1& form, std::string_view run);

// Types a key through the window system, so that Qt delivers it to the
// focused control as it delivers a real key.
void Type(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// A click that goes through the window system, where modality applies, not
// straight to the widget as QTest::mouseClick(QWidget*) does.
void ClickThroughWindowSystem(TForm1& form, QWidget* target);

QStringList TapeLines(const TForm1& form);

// What a fault box looked like when it came up.
struct FaultBox {
  bool seen = false;
  QString title;
  QString text;
  QString informative;  // the line under the text
  QRect geometry;  // on the screen, with its frame
  QFont font;  // its text's
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*> buttons;
  int standardButtons = 0;
  Qt::WindowModality modality = Qt::NonModal;
  QAccessible::Role role = QAccessible::NoRole;  // what a screen reader is told
};

// Watches for the next modal message box; records it, runs `whileOpen`, then
// presses its OK button with the mouse. Keep the watcher alive across the
// action that should raise the box.
class BoxCloser {
 public:
  explicit BoxCloser(std::function<void()> whileOpen = {});
  const FaultBox& box() const { return box_; }

 private:
  void Poll();

  QTimer timer_;
  FaultBox box_;
  std::function<void()> whileOpen_;
};

}  // namespace tobrin::testing
