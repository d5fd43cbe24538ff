#pragma once

#include <QFont>
#include <QString>

#include "core/tape.h"

class QPrinter;

namespace tobrin {

// Paints the tape on `printer` (a printer, or a PDF file): its lines as
// shown, top to bottom, as many a page as fit, in `font` at the printer's
// resolution; a line wider than the page goes on over the next rows. Each
// page has its number in its footer. Empty on success, else what went
// wrong, to be said to the user.
QString PaintTape(const Tape& tape, QFont font, QPrinter& printer);

}  // namespace tobrin
