// The 80x25 colour text console: a cell buffer of code page 437 characters and
// attributes, a cursor, a window for clearing, and whole-screen save and restore.
#include <cstring>

#include "platform.h"

namespace platform {

Console& console() {
  static Console c = [] {
    Console x{};
    std::memset(x.chars, ' ', sizeof x.chars);
    std::memset(x.attrs, 7, sizeof x.attrs);
    return x;
  }();
  return c;
}

void con_goto(int col, int row) {
  if (col < 1 || col > 80 || row < 1 || row > 25) return;
  Console& c = console();
  c.col = col;
  c.row = row;
  ++c.generation;
}

void con_put(std::uint8_t ch) {
  Console& c = console();
  if (c.col >= 1 && c.col <= 80 && c.row >= 1 && c.row <= 25) {
    c.chars[c.row - 1][c.col - 1] = ch;
    c.attrs[c.row - 1][c.col - 1] = c.attr;
  }
  // The program never writes past the last column; keep the cursor on screen.
  if (++c.col > 80) {
    c.col = 1;
    if (c.row < 25) ++c.row;
  }
  ++c.generation;
}

void con_puts(const char* text) {
  while (*text) con_put(static_cast<std::uint8_t>(*text++));
}

void con_set_attr(std::uint8_t attr) { console().attr = attr; }

void con_set_window(int left, int top, int right, int bottom) {
  Console& c = console();
  if (left < 1 || top < 1 || right > 80 || bottom > 25 || left > right || top > bottom) return;
  c.win_left = left;
  c.win_top = top;
  c.win_right = right;
  c.win_bottom = bottom;
}

void con_clear_window() {
  Console& c = console();
  for (int r = c.win_top; r <= c.win_bottom; ++r)
    for (int col = c.win_left; col <= c.win_right; ++col) {
      c.chars[r - 1][col - 1] = ' ';
      c.attrs[r - 1][col - 1] = c.attr;
    }
  c.col = c.win_left;
  c.row = c.win_top;
  ++c.generation;
}

void con_save(std::uint8_t* out) {
  const Console& c = console();
  for (int r = 0; r < 25; ++r)
    for (int col = 0; col < 80; ++col) {
      *out++ = c.chars[r][col];
      *out++ = c.attrs[r][col];
    }
}

void con_restore(const std::uint8_t* in) {
  Console& c = console();
  for (int r = 0; r < 25; ++r)
    for (int col = 0; col < 80; ++col) {
      c.chars[r][col] = *in++;
      c.attrs[r][col] = *in++;
    }
  ++c.generation;
}

}  // namespace platform
