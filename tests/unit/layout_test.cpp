// Line breaking, centring and line output on the planar screens and the console.
#include "text/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

class Layout : public test::TextFixture {
 protected:
  // Lays s out and returns its lines as strings ('\r' the line end).
  std::vector<std::string> lines_of(const std::string& s, int max_width, int limit, int fixed = 1) {
    // The arrays bound the test data: at most 64 cells of text and a limit of at most 32 lines.
    TextCell cells[64];
    const int n = test::make_cells(cells, s);
    std::int16_t starts[32], lengths[32];
    const int count = layout_lines(cells, n, starts, lengths, limit, max_width, fixed);
    std::vector<std::string> out;
    // starts index into cells, and lengths leave out the space or line end at which a line was
    // broken.
    for (int i = 0; i < count; ++i) out.push_back(test::text_of(cells + starts[i], lengths[i]));
    return out;
  }
  // Ink in every row of every glyph, so drawn text shows as solid runs.
  void solid_glyphs() {
    // With all bits set, a drawn cell covers its full width, so the expected bytes follow from
    // cell widths alone and not from letter shapes.
    for (auto& row : GlyphTable)
      for (auto& word : row) word = 0xFFFF;
  }
};

struct Case {
  const char* name;
  const char* text;
  // max_width is in pixels, limit in lines.
  int max_width, limit;
  std::vector<std::string> lines;
};

TEST_F(Layout, BreaksLinesAsTheTableSays) {
  use_mode(kMode480);
  // Every cell 8 pixels wide (fixed), so max_width 32 holds 4 cells.
  const Case cases[] = {
      {"the space at the break is dropped", "pq rs", 32, 20, {"pq", "rs"}},
      {"an overflowing space ends the line before it", "pqr stu", 24, 20, {"pqr", "stu"}},
      {"a word without space is cut", "pqrstuv", 24, 20, {"pqr", "stu", "v"}},
      {"a line may be exactly max_width wide", "pqrs", 32, 20, {"pqrs"}},
      {"a leading space is no break point", " pq rs", 24, 20, {" pq", "rs"}},
      {"a text ending in a line end ends with an empty line", "pq\rrs\r", 80, 20, {"pq", "rs", ""}},
      {"two line ends give an empty line", "pq\r\rrs", 80, 20, {"pq", "", "rs"}},
      {"the limit stops the layout", "ppp qqq rrr sss", 32, 2, {"ppp", "qqq"}},
      {"a break scans back to the last space", "ab cd efgh", 48, 20, {"ab cd", "efgh"}},
      {"a bold space is not a break point",
       "ab\xA0"
       "cdef",
       32,
       20,
       {"ab\x20"
        "c",
        "def"}},
  };
  // In the first case "pq r" fills the 32 pixels and the s overflows. The layout goes back to the
  // space at index 2, ends the line there and starts the next at index 3. In the last case the
  // space has the bold bit (0x20 | 0x80 = 0xA0), so there is nothing to go back to and the text is
  // cut after four cells.
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, c.max_width, c.limit), c.lines) << c.name;
}

TEST_F(Layout, ProportionalWidthsComeFromTheCells) {
  use_mode(kMode480);
  // "Insight" is 54 pixels wide and "Clarity" 50: together with the space 111.
  EXPECT_EQ(lines_of("Insight Clarity", 111, 20, 0), (std::vector<std::string>{"Insight Clarity"}));
  // One pixel short of 111, the last letter overflows and the break falls back to the space.
  EXPECT_EQ(lines_of("Insight Clarity", 110, 20, 0), (std::vector<std::string>{"Insight", "Clarity"}));
  // The same text counted at 8 pixels a cell is 120 wide.
  EXPECT_EQ(lines_of("Insight Clarity", 111, 20, 1), (std::vector<std::string>{"Insight", "Clarity"}));
}

TEST_F(Layout, EmptyTextLeavesTheArraysUntouched) {
  // 77 and 88 are marker values: an entry that still holds them was not written.
  std::int16_t starts[2] = {77, 77}, lengths[2] = {88, 88};
  TextCell cell = cell_of('a');
  EXPECT_EQ(layout_lines(&cell, 0, starts, lengths, 2, 100, 0), 0);
  EXPECT_EQ(starts[0], 77);
  EXPECT_EQ(lengths[0], 88);
}

TEST_F(Layout, CentringOnThePlanarScreen) {
  use_mode(kMode480);
  solid_glyphs();
  // Seven cells of 13 and one of 10: 101 pixels, centred in a field 400 wide at
  // x 120, start at pixel 120 + 200 - 50 = 270, which is bit 1 of byte 33.
  TextCell cells[8];
  for (int i = 0; i < 7; ++i) cells[i] = cell_of('A');
  cells[7] = cell_of('B');
  // 0x5A is neither blank (0x00) nor solid ink (0xFF), so a byte that still holds it was not
  // touched.
  std::memset(TextPlane, 0x5A, sizeof(PlaneBuffer));
  draw_text_line(cells, 0, 8, 400, 120, 38, 1, 1);
  // A row is 80 bytes of eight pixels, the leftmost pixel in the top bit. The field of 400 pixels
  // at x 120 covers bytes 15 to 64, and the 101 pixels of text cover pixels 270 to 370.
  const std::uint8_t* row = TextPlane + 38 * 80;
  EXPECT_EQ(row[15], 0x00) << "the field is blanked";
  EXPECT_EQ(row[32], 0x00);
  EXPECT_EQ(row[33], 0x03) << "phase 2: six background pixels first";
  for (int b = 34; b < 46; ++b) EXPECT_EQ(row[b], 0xFF) << b;
  EXPECT_EQ(row[46], 0xE0) << "pixels 368 to 370 end the text";
  EXPECT_EQ(row[47], 0x00);
  EXPECT_EQ(row[65], 0x5A) << "outside the field";
  EXPECT_EQ(TextPlane[(38 + 18) * 80 + 40], 0xFF) << "all 19 rows drawn";
  EXPECT_EQ(TextPlane[(38 + 19) * 80 + 40], 0x5A);
  EXPECT_EQ(TextPlane[37 * 80 + 40], 0x5A);
}

TEST_F(Layout, NotCentredStartsAtTheByteOfX) {
  use_mode(kMode480);
  solid_glyphs();
  TextCell cell = cell_of('8');  // 8 pixels
  // 123 / 8 is 15, so drawing begins at pixel 15 * 8 = 120. Had the cell begun at 123, its ink
  // would spill into byte 16.
  draw_text_line(&cell, 0, 1, 80, 123, 0, 0, 1);
  EXPECT_EQ(TextPlane[15], 0xFF) << "x 123 is taken as 120";
  EXPECT_EQ(TextPlane[16], 0x00);
}

TEST_F(Layout, InkZeroDrawsInverted) {
  use_mode(kMode480);
  solid_glyphs();
  TextCell cell = cell_of('8');
  draw_text_line(&cell, 0, 1, 32, 0, 0, 0, 0);
  EXPECT_EQ(TextPlane[0], 0x00);
  EXPECT_EQ(TextPlane[1], 0xFF) << "the blanked field is set, not cleared";
  // A field 16 pixels wide at x 8 is bytes 1 and 2, so byte 3 keeps its zero.
  clear_text_line(16, 8, 19, 0);
  EXPECT_EQ(TextPlane[19 * 80 + 1], 0xFF);
  EXPECT_EQ(TextPlane[19 * 80 + 3], 0x00);
}

TEST_F(Layout, CountZeroOnlyBlanksTheField) {
  use_mode(kMode480);
  // Starting from all ones makes the blanked area visible as zeros: rows 19 to 37 and bytes 15 to
  // 64.
  std::memset(TextPlane, 0xFF, sizeof(PlaneBuffer));
  TextCell cell = cell_of('a');
  draw_text_line(&cell, 0, 0, 400, 120, 19, 1, 1);
  for (int r = 19; r < 38; ++r) {
    EXPECT_EQ(TextPlane[r * 80 + 15], 0x00);
    EXPECT_EQ(TextPlane[r * 80 + 64], 0x00);
    EXPECT_EQ(TextPlane[r * 80 + 65], 0xFF);
  }
  EXPECT_EQ(TextPlane[18 * 80 + 20], 0xFF);
  EXPECT_EQ(TextPlane[38 * 80 + 20], 0xFF);
}

TEST_F(Layout, LineRunDrawsItsLinesAndBlanksTheRestOfTheSlots) {
  use_mode(kMode480);
  solid_glyphs();
  std::memset(TextPlane, 0x5A, sizeof(PlaneBuffer));
  TextCell cells[8];
  const int n = test::make_cells(cells, "88\r88");
  std::int16_t starts[4], lengths[4];
  ASSERT_EQ(layout_lines(cells, n, starts, lengths, 4, 400, 0), 2);
  // Slot k starts at row 76 + 19 * k. The two lines take slots 0 and 1 (rows 76 and 95), slots 2
  // to 12 are blanked, and row 323, where a slot 13 would start, must stay as it was.
  draw_line_run(cells, starts, lengths, 0, 2, 120, 76, 19, 400, 13, 0, 1);
  EXPECT_EQ(TextPlane[76 * 80 + 15], 0xFF);
  EXPECT_EQ(TextPlane[95 * 80 + 16], 0xFF);
  for (int slot = 2; slot < 13; ++slot) EXPECT_EQ(TextPlane[(76 + 19 * slot + 5) * 80 + 30], 0x00) << slot;
  EXPECT_EQ(TextPlane[(76 + 19 * 13) * 80 + 30], 0x5A) << "nothing below the last slot";
}

TEST_F(Layout, ConsoleCentringAndPlacement) {
  use_mode(kModeConsole);
  TextCell cells[10];
  const int n = test::make_cells(cells, "abcdefghij");
  // Field 400 at x 120, 10 cells: column (120 + 200 - 40) / 8 = 35; y 95 is row 5.
  draw_text_line(cells, 0, n, 400, 120, 95, 1, 1);
  // Console columns and rows count from 1, so column 35 is index 34 of the string. The field
  // begins at column 120 / 8 = 15, index 14.
  const std::string row = test::console_row(5);
  EXPECT_EQ(row.substr(34, 10), "abcdefghij");
  EXPECT_EQ(row.substr(14, 20), std::string(20, ' ')) << "the field is blanked";
  // Not centred: at column x / 8.
  draw_text_line(cells, 2, 3, 80, 16, 19 * 7, 0, 1);
  EXPECT_EQ(test::console_row(7).substr(1, 4), "cde ");
}

TEST_F(Layout, ConsoleCursorMarkIsRememberedNotPrinted) {
  use_mode(kModeConsole);
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  TextCell cells[8];
  // Bold cells print as their plain characters.
  const int n = test::make_cells(cells, "pq|rs");
  cells[4] = cell_of('s' | 0x80);
  // x 104 is column 13 and y 190 is row 10. The mark takes up no column, so r lands in column 15,
  // which is where the cursor must go.
  draw_text_line(cells, 0, n, 64, 104, 19 * 10, 0, 1);
  EXPECT_EQ(test::console_row(10).substr(12, 8), "pqrs    ") << "p q r s in columns 13 to 16, then the field";
  EXPECT_EQ(RememberedCursor.col, 15);
  EXPECT_EQ(RememberedCursor.row, 10);
  EXPECT_EQ(platform::console().col, 15) << "the cursor is left on the r";
  EXPECT_EQ(platform::console().row, 10);
  // A later line without a mark keeps the remembered place and returns there.
  draw_text_line(cells, 0, 2, 64, 104, 19 * 12, 0, 1);
  EXPECT_EQ(platform::console().col, 15);
  EXPECT_EQ(platform::console().row, 10);
  // A position off the console leaves the cursor where the output ended.
  RememberedCursor = {120, 76};
  // Two cells from column 13 end at column 15, the same column as before; it is the row, 12 and
  // not 10, that shows the cursor was not moved back.
  draw_text_line(cells, 0, 2, 64, 104, 19 * 12, 0, 1);
  EXPECT_EQ(platform::console().col, 15);
  EXPECT_EQ(platform::console().row, 12);
}

TEST_F(Layout, ConsoleLineRunBlanksItsRemainingSlots) {
  use_mode(kModeConsole);
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  TextCell cells[8];
  const int n = test::make_cells(cells, "ab\rcd");
  std::int16_t starts[4], lengths[4];
  ASSERT_EQ(layout_lines(cells, n, starts, lengths, 4, 400, 0), 2);
  // Two cells centre at column (120 + 200 - 8) / 8 = 39, index 38, which leaves 24 blanks on
  // either side in the 50-column field. The 13 slots are rows 4 to 16.
  draw_line_run(cells, starts, lengths, 0, 2, 120, 76, 19, 400, 13, 1, 1);
  EXPECT_EQ(test::console_row(4).substr(14, 50), std::string(24, ' ') + "ab" + std::string(24, ' '));
  EXPECT_EQ(test::console_row(5).substr(38, 2), "cd");
  for (int row = 6; row <= 16; ++row) EXPECT_EQ(test::console_row(row).substr(14, 50), std::string(50, ' ')) << row;
  EXPECT_EQ(test::console_row(17).substr(14, 50), std::string(50, 'x'));
  EXPECT_EQ(test::console_row(6).substr(13, 1), "x") << "left of the field";
}

}  // namespace
