// The smallest Qt Widgets program with a window titled as Tobrin's: what
// bench/startup.sh measures the calculator's start-up against.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Tobrin v1.1");
  window.resize(227, 130);
  window.show();
  return app.exec();
}
