// The line editor: a text typed and corrected in a window of one or more lines,
// and in question mode the question's words for the wheel.
#pragma once

#include <cstdint>

#include "text/cells.h"

struct WordSlot {
  std::int16_t first;    // index in the QuestionBuffer of the word's first cell
  std::int16_t letters;  // its cells
  std::int16_t width;    // their widths in pixels
  std::int16_t angle;    // its place on the wheel, 0 to 359 degrees
};
constexpr int kMaxWords = 12;
extern WordSlot WordSlots[kMaxWords];
extern std::int16_t QuestionWordCount;

// -1: Esc; 0: a look-up was made meanwhile; otherwise the length of the text
// (in question mode including its trailing space).
int edit_line(CellBuffer cells, int capacity, int count, int width, int x, int y, int step, int visible, int question);
