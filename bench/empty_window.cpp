// The smallest Qt Widgets program with a window titled as its argument
// (bench/startup.sh gives it Tobrin's title): what the calculator's start-up
// is measured against.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("Tobrin"));
  window.resize(227, 130);
  window.show();
  return app.exec();
}
