// Every message fits the window and the line slots it is shown in, with the
// proportional widths of the planar screens and the columns of the console.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/cells.h"
#include "text/layout.h"
#include "textstore/text_store.h"

namespace {

// A run of laid-out lines that share one width. Entries of Shown::fields that a row leaves out are
// zero, and check() takes width 0 as unused.
struct Field {
  int first, last;  // laid-out lines (last -1: to the end)
  int width;
};
struct Shown {
  bool message;  // else a reading text
  int number;
  int layout_width, layout_limit;
  int max_lines;  // the slots; -1: must be exactly the lines of the fields
  Field fields[3];
  bool planar, console;
};

const Shown kShown[] = {
    {true, 0, 328, 20, 15, {{0, -1, 328}}, true, false},
    {true, 17, 328, 20, 15, {{0, -1, 328}}, false, true},
    {true, 1, 312, 20, 11, {{0, -1, 312}}, true, false},
    {true, 2, 312, 20, 11, {{0, -1, 312}}, true, false},
    {true, 18, 312, 20, 11, {{0, -1, 312}}, false, true},
    {true, 3, 480, 30, 11, {{0, -1, 480}}, true, true},
    {true, 4, 480, 20, -1, {{0, 3, 480}, {4, 8, 440}, {9, 10, 480}}, true, true},
    {true, 9, 344, 1, 1, {{0, 0, 344}}, true, true},
    {true, 12, 480, 20, -1, {{0, 0, 240}, {1, 9, 480}, {10, 10, 240}}, true, true},
    {true, 19, 480, 30, 11, {{0, -1, 480}}, true, true},
    {true, 20, 480, 30, 11, {{0, -1, 480}}, true, true},
    {true, 21, 480, 30, 11, {{0, -1, 480}}, true, true},
    {true, 22, 480, 30, 3, {{0, 1, 240}}, true, true},
    {true, 23, 480, 30, -1, {{0, 4, 240}, {5, 7, 480}}, true, true},
    {false, 66, 400, 300, 300, {{0, -1, 400}}, true, true},
    {false, 67, 400, 300, 1, {{0, 0, 400}}, true, true},
    {false, 68, 400, 300, 1, {{0, 0, 400}}, true, true},
    {false, 69, 400, 300, 1, {{0, 0, 400}}, true, true},
    {false, 71, 400, 300, 3, {{0, 0, 400}}, true, true},
    {false, 72, 400, 300, 300, {{0, -1, 400}}, true, true},
};

void check(const Shown& s, const char* screen) {
  SCOPED_TRACE(std::string(s.message ? "message " : "text ") + std::to_string(s.number) + " on the " + screen);
  static TextCell cells[4096];
  CellBuffer b{cells, 4096};
  TextCursor c =
      s.message ? open_message(static_cast<MessageNumber>(s.number)) : open_text(static_cast<TextNumber>(s.number));
  const int n = decode_text(c, b, 0);
  // A failure here leaves check() only; the caller goes on with the next row.
  ASSERT_GT(n, 0);
  // The pager sets a reading text's first line in bold.
  if (!s.message)
    for (int i = 0; i < n && cell_code(cells[i]) != kLineEnd; ++i) cells[i] = cell_of(cell_code(cells[i]) | 0x80);
  std::int16_t starts[300], lengths[300];
  // The layout runs after the heading was made bold, because bold cells can be wider and may move
  // a break.
  const int lines = layout_lines(cells, n, starts, lengths, 300, s.layout_width, 0);
  int expected = 0;
  for (const Field& f : s.fields) {
    if (f.width == 0) continue;
    const int last = f.last < 0 ? lines - 1 : f.last;
    // Fields are listed from top to bottom, so after the loop this is the line count up to the
    // last one.
    expected = last + 1;
    for (int l = f.first; l <= last && l < lines; ++l) {
      int width = 0;
      for (int k = 0; k < lengths[l]; ++k) width += cell_width(cells[starts[l] + k]);
      EXPECT_LE(width, f.width) << "line " << l << " is too wide for its field";
    }
  }
  if (s.max_lines < 0) {
    EXPECT_GE(lines, expected) << "the lines do not land on their slots";
    // One line more is accepted, since a text that ends in a line end lays out with an empty last
    // line.
    EXPECT_LE(lines, expected + 1) << "more lines than slots";
  } else {
    EXPECT_LE(lines, s.max_lines) << "more lines than the window shows";
  }
}

TEST(MessageFit, EveryMessageFitsItsWindow) {
  // use_console_widths() changes the shared WidthTable. The planar checks therefore run first, and
  // the table is put back at the end for whatever test runs next.
  std::uint8_t saved[256];
  std::memcpy(saved, WidthTable, sizeof saved);
  for (const Shown& s : kShown)
    if (s.planar) check(s, "planar screen");
  use_console_widths();
  for (const Shown& s : kShown)
    if (s.console) check(s, "console");
  std::memcpy(WidthTable, saved, sizeof saved);
}

}  // namespace
