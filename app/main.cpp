#include <QApplication>

#include "calculator2/main_window.h"
#include "core/fpu.h"
#include "core/number_text.h"

int main(int argc, char** argv) {
  tobrin::fpu::Init();
  tobrin::SetDecimalSeparator(tobrin::ReadSystemDecimalSeparator());
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(tobrin::kTitle);
  tobrin::TForm1 Form1;
  Form1.show();
  return app.exec();
}
