#include <QtTest>
#include "tests/window_fixture.h"
class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  void placeholder() {}
};
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
