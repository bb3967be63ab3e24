// Cell buffers, the width table and cell_of.
#include "cells.h"

#include <cstring>

namespace {
// Static storage starts every cell at zero, which is code 0 with width 0.
TextCell QuestionCells[kQuestionCells];
TextCell ReadingCells[kReadingCells];
TextCell ScratchCells[kScratchCells];
}  // namespace

const CellBuffer QuestionBuffer{QuestionCells, kQuestionCells};
const CellBuffer ReadingBuffer{ReadingCells, kReadingCells};
const CellBuffer ScratchBuffer{ScratchCells, kScratchCells};

// The width is fixed when the cell is made: 'A' (65) is 13 pixels wide in the face, giving 0x0D41,
// but 0x0841 once the console widths are set.
TextCell cell_of(int code) {
  // Keeping only the low 8 bits holds the index within the table's 256 entries, even for a
  // negative code.
  const std::uint8_t c = static_cast<std::uint8_t>(code);
  return static_cast<TextCell>((WidthTable[c] << 8) | c);
}

// Overwrites the face's widths with no way back, the cursor mark's 2 included; cells made earlier
// keep their old width.
void use_console_widths() { std::memset(WidthTable, 8, sizeof WidthTable); }

// The advance widths of the face; the glyphs themselves are generated from
// data/font. The font tool checks that its widths are these.
std::uint8_t WidthTable[256] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  7,  4,  7,  9,  8,  11, 9,  3,  6,  6,  10, 9,  2,  8,  2,  10, 8,  8,  8,  8,  9,  8,  8,  8,  8,  8,
    4,  4,  7,  8,  7,  6,  11, 13, 10, 8,  11, 10, 9,  10, 12, 8,  7,  12, 9,  14, 11, 10, 10, 9,  12, 8,  9,  11, 10,
    13, 13, 9,  9,  6,  8,  6,  8,  9,  5,  9,  8,  7,  10, 7,  7,  8,  9,  6,  6,  9,  5,  15, 10, 8,  9,  8,  7,  7,
    6,  10, 9,  14, 10, 9,  8,  7,  5,  7,  9,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  8,  4,  8,  10, 9,  12, 10, 4,  7,  7,  11, 10, 3,  9,
    3,  11, 9,  9,  9,  9,  10, 9,  9,  9,  9,  8,  5,  5,  8,  9,  8,  7,  12, 14, 11, 9,  12, 11, 10, 11, 13, 9,  8,
    13, 10, 15, 12, 11, 11, 10, 13, 9,  10, 12, 11, 14, 14, 10, 10, 7,  9,  6,  9,  10, 5,  10, 9,  8,  11, 8,  8,  9,
    10, 7,  7,  10, 5,  16, 11, 9,  10, 9,  8,  8,  7,  11, 10, 15, 11, 10, 9,  7,  6,  8,  10, 2,
};
