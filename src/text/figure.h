// The hexagram figure with its number, the thin frames of entry fields, and the
// double-line frames of the console.
#pragma once

#include "text/cells.h"

// View 0 blanks the figure, 1 draws the present hexagram (changing lines
// marked), 2 the future one.
void draw_hexagram(CellBuffer cells, int view);
void draw_box(int width, int height, int x, int y, int inverted);
void draw_console_frame(int left, int top, int right, int bottom);
