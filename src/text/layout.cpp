// Line breaking and line output: every text window of the program (dialogs,
// messages, pager, editor, printout layout) goes through these four calls.
#include "layout.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "platform/platform.h"

ConsolePosition RememberedCursor = {0, 0};

namespace {

bool on_console() { return CurrentScreenMode == kModeConsole; }

// Placing the cursor at a position off the 80x25 screen (such as the one the
// pager leaves) does nothing.
void place_remembered_cursor() { platform::con_goto(RememberedCursor.col, RememberedCursor.row); }

}  // namespace

int layout_lines(const TextCell* cells, int n, std::int16_t* line_starts, std::int16_t* line_lengths, int limit,
                 int max_width, int fixed) {
  if (n <= 0 || limit <= 0) return 0;
  int i = 0;
  int s = 0;
  int sum = 0;
  line_starts[0] = 0;
  line_lengths[0] = static_cast<std::int16_t>(n);
  int j = 0;
  while (j < n) {
    sum += fixed ? 8 : cell_width(cells[j]);
    bool new_line = false;
    if (cell_code(cells[j]) == kLineEnd) {
      line_lengths[i] = static_cast<std::int16_t>(j - s);
      ++j;
      new_line = true;
    } else if (sum > max_width) {
      // The overflowing cell itself may be the space, which then ends the line
      // before it; the first cell of a line is never a break point, and only a
      // plain space (32) breaks: a bold space does not.
      int k = j;
      while (k > s && cell_code(cells[k]) != 32) --k;
      if (k > s) {
        line_lengths[i] = static_cast<std::int16_t>(k - s);
        j = k + 1;
      } else {
        // No space: the word is cut, and the cell that overflowed starts the
        // next line.
        line_lengths[i] = static_cast<std::int16_t>(j - s);
      }
      new_line = true;
    } else {
      ++j;
    }
    if (new_line) {
      s = j;
      if (++i >= limit) return limit;
      sum = 0;
      line_starts[i] = static_cast<std::int16_t>(s);
      line_lengths[i] = static_cast<std::int16_t>(n - s);
    }
  }
  // The pre-filled last line runs to the end: a text ending in a line end ends
  // with an empty line.
  return i + 1;
}

void clear_text_line(int width, int x, int y, int ink) {
  if (on_console()) {
    platform::con_goto(x / 8, y / 19);
    for (int i = 0; i < width / 8; ++i) platform::con_put(' ');
    return;
  }
  fill_block(plane_at(TextPlane, static_cast<std::uint32_t>(y * 80 + x / 8)), ink ? 0x00 : 0xFF, width / 8, 19, 80,
             kMode480);
}

void draw_text_line(const TextCell* cells, int first, int count, int width, int x, int y, int centre, int ink) {
  clear_text_line(width, x, y, ink);
  if (count <= 0) return;
  const TextCell* line = cells + first;
  if (on_console()) {
    if (centre) x = x + width / 2 - (count * 8) / 2;
    platform::con_goto(x / 8, y / 19);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t code = cell_code(line[i]);
      if (code == kCursorMark) {
        // The mark takes no column: the cursor sits on the character after it.
        RememberedCursor = {static_cast<std::int16_t>(x / 8 + i), static_cast<std::int16_t>(y / 19)};
        continue;
      }
      platform::con_put(code & 0x7F);  // bold cells print as plain characters
    }
    place_remembered_cursor();
    return;
  }
  int phase = 8;
  if (centre) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += cell_width(line[i]);
    x = x + width / 2 - sum / 2;
    // A text wider than twice its field's left margin would start left of the
    // plane; no caller's text does, but the plane is never written before it.
    if (x < 0) x = 0;
    phase = 8 - x % 8;
  }
  // Not centred, phase 8 draws from the byte holding pixel x: x is in effect
  // truncated to a multiple of 8.
  draw_cells(TextPlane, y * 80 + x / 8, line, count, phase, ink ? 0 : 1);
}

void draw_line_run(const TextCell* cells, const std::int16_t* line_starts, const std::int16_t* line_lengths,
                   int first_line, int count, int x, int y, int step, int width, int slots, int centre, int ink) {
  for (int i = 0; i < count; ++i) {
    draw_text_line(cells, line_starts[first_line + i], line_lengths[first_line + i], width, x, y, centre, ink);
    y += step;
    --slots;
  }
  for (; slots > 0; --slots) {
    clear_text_line(width, x, y, ink);
    y += step;
  }
  if (on_console()) place_remembered_cursor();
}
