/*
 * Builds a live calculator window for tests and drives it with simulated clicks and key presses.
 * FormTest holds a new form for each test function, and the helpers find its buttons, press them
 * and read back the tape. A click that raises a modal box does not return until the box closes, so
 * a BoxCloser made beforehand polls from a timer, copies the box's properties and presses OK.
 */
#include "tests/window_fixture.h"

namespace tobrin::testing {

std::unique_ptr<TForm1> NewForm() {
  fpu::Init();
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

QPushButton* ButtonFor(TForm1& form, const QString& caption) {
  // A calculator key by its name in the key table, since a caption can
  // change: the point key shows the locale's separator.
  if (const Key* key = FindKey(caption.toStdString()); key && key->HasButton()) {
    return form.findChild<QPushButton*>(
        QString::fromUtf8(key->objectName.data(), qsizetype(key->objectName.size())));
  }
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

QList<Control> ControlsInCreationOrder() {
  const auto text = [](std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  };
  QList<Control> controls{{"ReadOut", "", nullptr, 0}};
  for (const TForm1::ButtonRow& row : TForm1::Layout()) {
    // The layout has no row for the tape, so it is slipped in just before pi.
    if (row.button == &TForm1::ButtonPI) controls.push_back({"Memo1", "", nullptr, 0});
    const Key* key = row.operation ? KeyOf(row.operation) : nullptr;
    controls.push_back(key ? Control{text(key->objectName), text(key->caption), key, row.fontPixels}
                           : Control{"ButtonPane", "Pane <<", nullptr, row.fontPixels});
  }
  return controls;
}

void FormTest::init() {
  form_ = NewForm();
  QVERIFY(form_);
}

void FormTest::cleanup() { form_.reset(); }

void ClickKeys(TForm1& form, std::string_view run) {
  for (const std::string& caption : Keys(run)) {
    QPushButton* button = ButtonFor(form, QString::fromStdString(caption));
    // A failed check returns from this function only: the remaining keys are skipped, but the
    // calling test runs on.
    QVERIFY2(button, caption.c_str());
    QTest::mouseClick(button, Qt::LeftButton);
  }
}

void Type(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(form.windowHandle(), key, modifiers);
}

void ClickThroughWindowSystem(TForm1& form, QWidget* target) {
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                    target->mapTo(&form, target->rect().center()));
}

QStringList TapeLines(const TForm1& form) {
  const QString text = form.Memo1->toPlainText();
  // Splitting an empty string would give one empty line, so an empty tape is handled apart and
  // counts as 0 lines.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

BoxCloser::BoxCloser(std::function<void()> whileOpen) : whileOpen_(std::move(whileOpen)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(5);
}

void BoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || box_.seen) return;
  // Stopped before whileOpen_ runs, since that callback may process events and let the timer fire
  // again while the box is still up.
  timer_.stop();
  box_.seen = true;
  box_.title = box->windowTitle();
  box_.text = box->text();
  box_.informative = box->informativeText();
  box_.geometry = box->frameGeometry();
  box_.font = box->font();
  box_.icon = box->icon();
  box_.buttons = box->buttons();
  box_.standardButtons = box->standardButtons();
  box_.modality = box->windowModality();
  if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
    box_.role = accessible->role();
  }
  // Runs after the recording and before OK, so the callback can test what the open box blocks.
  if (whileOpen_) whileOpen_();
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace tobrin::testing

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "moc_window_fixture.cpp"
