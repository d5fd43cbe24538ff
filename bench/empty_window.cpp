// The smallest Qt Widgets program with the calculator's controls: the 25 keys,
// a one-line display and a text pane, at the same places, in a window titled
// as its argument (bench/startup.sh gives it Tobrin's title). It does
// nothing; its start-up is what Qt itself costs, the floor the calculator's
// start-up is measured against.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

struct Key {
  const char* caption;
  QRect place;
};

const Key kKeys[] = {
    {"1", {4, 36, 19, 17}},    {"2", {20, 36, 19, 17}},    {"3", {36, 36, 19, 17}},
    {"4", {4, 52, 19, 17}},    {"5", {20, 52, 19, 17}},    {"6", {36, 52, 19, 17}},
    {"7", {4, 68, 21, 17}},    {"8", {20, 68, 19, 17}},    {"9", {36, 68, 19, 17}},
    {".", {24, 84, 31, 17}},   {"0", {4, 84, 21, 17}},     {"+", {60, 36, 19, 17}},
    {"-", {60, 52, 19, 17}},   {"*", {60, 68, 19, 17}},    {"/", {60, 84, 19, 17}},
    {"=", {4, 110, 53, 17}},   {"c", {76, 36, 19, 17}},    {"ce", {76, 52, 19, 17}},
    {"+/-", {76, 68, 19, 17}}, {"sqrt", {92, 36, 19, 17}}, {"%", {92, 52, 19, 17}},
    {"inv", {92, 68, 19, 17}}, {"pi", {76, 84, 19, 17}},   {"e", {92, 84, 19, 17}},
    {"<<", {60, 110, 51, 17}},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("Tobrin"));
  // Editable, so that a key repaints it (bench/key_latency.sh); without a
  // blinking cursor, whose drawing would read as a key's.
  QApplication::setCursorFlashTime(0);
  auto* display = new QLineEdit(&window);
  display->setGeometry(4, 4, 107, 21);
  for (const Key& key : kKeys) {
    auto* button = new QPushButton(QString::fromLatin1(key.caption), &window);
    button->setGeometry(key.place);
  }
  auto* tape = new QPlainTextEdit(&window);
  tape->setReadOnly(true);
  tape->setGeometry(116, 4, 107, 124);
  window.setFixedSize(227, 130);
  // Where the calculator opens, so that the pointer is over both or neither.
  window.move(201, 156);
  window.show();
  return app.exec();
}
