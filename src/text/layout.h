// Layout and line output: texts broken into lines that fit a pixel width, and
// lines drawn into fields on the planar screens or the console.
#pragma once

#include <cstdint>

#include "text/cells.h"

// The console position (1-based column, row) of the editing cursor mark, kept
// by the line output; a position outside 80x25 makes placing the cursor there
// do nothing.
struct ConsolePosition {
  std::int16_t col, row;
};
extern ConsolePosition RememberedCursor;

// Lays out the first n cells into lines of at most max_width pixels (every cell
// 8 pixels when fixed is nonzero); returns the number of lines, at most limit.
int layout_lines(const TextCell* cells, int n, std::int16_t* line_starts, std::int16_t* line_lengths, int limit,
                 int max_width, int fixed);
void draw_text_line(const TextCell* cells, int first, int count, int width, int x, int y, int centre, int ink);
void clear_text_line(int width, int x, int y, int ink);
void draw_line_run(const TextCell* cells, const std::int16_t* line_starts, const std::int16_t* line_lengths,
                   int first_line, int count, int x, int y, int step, int width, int slots, int centre, int ink);
