// The print module (print_module.h): the only code that uses Qt Print
// Support, built as tobrin-print.so and opened at the first print.

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "calculator2/latin1.h"
#include "calculator2/print_module.h"

namespace tobrin {
namespace {

// Measures each line as wrapped to the page's width, turns the page if it would not fit below
// `top`, then draws it. The first page is there from begin(), so an empty tape still prints one
// page, numbered 1.
QString PaintTape(const Tape& tape, QFont font, QPrinter& printer) {
  // A size in points: the screen's pixel size would be a speck at 1200 dpi.
  font.setPointSizeF(11);
  QPainter painter;
  if (!painter.begin(&printer)) {
    return QCoreApplication::translate("tobrin::TForm1", "the printer could not be opened");
  }
  painter.setFont(font);
  // Measured for the printer, not the screen, so heights match what is drawn.
  const QFontMetrics metrics(font, &printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // Keeps one row for the footer and one blank above it: a page 3000 high with rows of 50 leaves
  // 2900.
  const QRect body(0, 0, page.width(),
                   std::max(metrics.lineSpacing(), page.height() - 2 * metrics.lineSpacing()));
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

  int pageNumber = 1;
  const auto footer = [&] {
    painter.drawText(
        QRect(0, page.height() - metrics.lineSpacing(), page.width(), metrics.lineSpacing()),
        Qt::AlignRight | Qt::AlignBottom, QString::number(pageNumber));
  };
  bool paged = true;
  int top = 0;
  for (std::size_t i = 0; i < tape.LineCount(); ++i) {
    const QString text = Latin1(tape.Line(i));
    const int height = std::min(body.height(), metrics.boundingRect(body, kFlags, text).height());
    // With 2900 to fill, a row of 50 at 2880 goes to the next page. `top > 0` keeps a line that
    // starts a page from turning it again.
    if (top > 0 && top + height > body.height()) {
      // Drawn before newPage(), after which the painter is on the next page.
      footer();
      if (!(paged = printer.newPage())) break;
      ++pageNumber;
      top = 0;
    }
    painter.drawText(QRect(0, top, body.width(), height), kFlags, text);
    top += height;
  }
  // If newPage() failed, this page already has its footer.
  if (paged) footer();
  // end() comes first so that it runs in every case, and the printer's state is read after it.
  if (!painter.end() || !paged || printer.printerState() == QPrinter::Error) {
    return QCoreApplication::translate("tobrin::TForm1", "the printer reported an error");
  }
  return {};
}

// The printer lives only until this returns, so `print` must not keep the reference.
void AskAndPrint(QWidget* parent, const QString& document, const QString& title,
                 const std::function<void(QPrinter&)>& print) {
  QPrinter printer;
  printer.setDocName(document);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  if (dialog.exec() == QDialog::Accepted) print(printer);
}

// The order must match PrintModule's fields.
constexpr PrintModule kModule{PaintTape, AskAndPrint};

}  // namespace
}  // namespace tobrin

// C linkage keeps the name unmangled, as resolve() looks it up; the signature must match Entry in
// OpenPrintModuleAt.
extern "C" Q_DECL_EXPORT const tobrin::PrintModule* tobrin_print_module() {
  return &tobrin::kModule;
}
