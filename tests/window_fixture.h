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

#include "calculator2/main_window.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "tests/key_runs.h"

namespace tobrin::testing {

// A fresh window per test, shown and active, as start-up leaves it.
inline std::unique_ptr<TForm1> NewForm() {
  fpu::Init();
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

inline QPushButton* ButtonFor(TForm1& form, const QString& caption) {
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

// Base of the Qt Test classes: a new window before each test function (and
// each data row), gone after it.
class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form_ = NewForm();
    QVERIFY(form_);
  }
  void cleanup() { form_.reset(); }

 protected:
  std::unique_ptr<TForm1> form_;
};

// "1E2000 * 1E2000 =" in 51 clicks rather than 4,003: "1E20", written by
// the two sign changes, with "00" typed after it is "1E2000". The tape then
// shows "1E2000*1E2000=1E4000", and a further "=" overflows.
inline const std::string kOverflowRun =
    "1 0{20} +/- +/- 0 0 * 1 0{20} +/- +/- 0 0 =";

// Clicks the keys of a run ("1 0{3} + 2 =") with the mouse.
inline void ClickKeys(TForm1& form, std::string_view run) {
  for (const std::string& caption : Keys(run)) {
    QPushButton* button = ButtonFor(form, QString::fromStdString(caption));
    QVERIFY2(button, caption.c_str());
    QTest::mouseClick(button, Qt::LeftButton);
  }
}

// Types a key through the window system, so that Qt delivers it to the
// focused control as it delivers a real key.
inline void Type(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(form.windowHandle(), key, modifiers);
}

// A click that goes through the window system, where modality applies, not
// straight to the widget as QTest::mouseClick(QWidget*) does.
inline void ClickThroughWindowSystem(TForm1& form, QWidget* target) {
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                    target->mapTo(&form, target->rect().center()));
}

inline QStringList TapeLines(const TForm1& form) {
  const QString text = form.Memo1->toPlainText();
  return text.isEmpty() ? QStringList() : text.split('\n');
}

// What a fault box looked like when it came up.
struct FaultBox {
  bool seen = false;
  QString title;
  QString text;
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
  explicit BoxCloser(std::function<void()> whileOpen = {}) : whileOpen_(std::move(whileOpen)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  const FaultBox& box() const { return box_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box_.seen) return;
    timer_.stop();
    box_.seen = true;
    box_.title = box->windowTitle();
    box_.text = box->text();
    box_.icon = box->icon();
    box_.buttons = box->buttons();
    box_.standardButtons = box->standardButtons();
    box_.modality = box->windowModality();
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
      box_.role = accessible->role();
    }
    if (whileOpen_) whileOpen_();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  }

  QTimer timer_;
  FaultBox box_;
  std::function<void()> whileOpen_;
};

}  // namespace tobrin::testing
