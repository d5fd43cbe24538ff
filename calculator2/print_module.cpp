#include "calculator2/print_module.h"

#include <QCoreApplication>
#include <QLibrary>

namespace tobrin {

const PrintModule* OpenPrintModuleAt(const QString& path, QString* error) {
  // Never unloaded: the module's code stays in use for as long as the
  // window can print.
  QLibrary library(path);
  if (!library.load()) {
    *error = library.errorString();
    return nullptr;
  }
  using Entry = const PrintModule* (*)();
  const auto entry = reinterpret_cast<Entry>(library.resolve(TOBRIN_PRINT_MODULE_ENTRY));
  if (!entry) {
    *error = library.errorString();
    return nullptr;
  }
  return entry();
}

const PrintModule* OpenPrintModule(QString* error) {
  static const PrintModule* opened = nullptr;
  // Tried again after a failure: the package may since have been mended.
  if (!opened) {
    // TOBRIN_PRINT_MODULE is the module's path from the program's folder,
    // the same in the build tree as where it is installed.
    opened = OpenPrintModuleAt(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" TOBRIN_PRINT_MODULE), error);
  }
  return opened;
}

}  // namespace tobrin
