#pragma once

#include <QFont>
#include <QString>

#include <functional>

#include "core/tape.h"

class QPrinter;
class QWidget;

namespace tobrin {

// Printing lives in a module of its own, tobrin-print.so, installed beside
// the program's libraries and opened at the first print. Linked into the
// program, Qt Print Support cost every start some 1.7 million instructions
// and 300 KiB before the window was ready, for a key most days never see.
struct PrintModule {
  // Paints the tape on `printer` (a printer, or a PDF file): its lines as
  // shown, top to bottom, as many a page as fit, in `font` at the printer's
  // resolution; a line wider than the page goes on over the next rows. Each
  // page has its number in its footer. Empty on success, else what went
  // wrong, to be said to the user.
  QString (*paintTape)(const Tape& tape, QFont font, QPrinter& printer);
  // Qt's print dialog over `parent`, titled `title`, for a document named
  // `document`; `print` is called with the printer as the user set it up,
  // unless they cancel.
  void (*askAndPrint)(QWidget* parent, const QString& document, const QString& title,
                      const std::function<void(QPrinter&)>& print);
};

// The module beside this program, opened once; nullptr, with why in
// `error`, when it cannot be (a broken installation). Only that file, by
// its full path: never a library found on a search path.
const PrintModule* OpenPrintModule(QString* error);
// The module at `path`.
const PrintModule* OpenPrintModuleAt(const QString& path, QString* error);

}  // namespace tobrin

// The one symbol the module exports (tobrin_print_module, in
// tape_printer.cpp).
#define TOBRIN_PRINT_MODULE_ENTRY "tobrin_print_module"
