#pragma once

#include <cstdint>

namespace tobrin {

class TapeView;

// What a screen reader reads of the tape: TextAccessible over the tape's
// text, with Tape's offsets, and a label that says where the caret is,
// "Tape, line 80 of 80", which Orca reads in place of the tape's name when
// the tape gains the focus and for "where am I". The label has no place on
// screen, so flat review never shows it.
void InstallTapeAccessible();

// Tells a screen reader the caret's line and the count, if they changed
// since it was last told. Only while the tape has the focus: the label is
// read only then, and a tape filled from the keys elsewhere would else send
// an event a line. AT-SPI caches names, so a label changed unsaid would be
// read stale.
void TellTapePlace(TapeView& view);

// AT-SPI counts in int: a tape past 2^31 characters is read up to there.
int AccessibleOffset(std::uint64_t offset);

}  // namespace tobrin
