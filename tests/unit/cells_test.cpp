#include "text/cells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Cells, CellOfCarriesTheWidth) {
  EXPECT_EQ(cell_of(65), 0x0D41);   // "A", 13 pixels
  EXPECT_EQ(cell_of(193), 0x0EC1);  // bold "A", 14
  EXPECT_EQ(cell_of(13), 0x000D);
  EXPECT_EQ(cell_of(127), 0x027F);
  EXPECT_EQ(cell_of(255), 0x02FF);
  EXPECT_EQ(cell_width(cell_of(161)), 4);  // bold "!" keeps its width
  EXPECT_EQ(cell_width(cell_of(185)), 8);  // so does bold "9"
}

TEST(Cells, TheGivenGlyphsAreExact) {
  const std::uint16_t a[11] = {0x01C0, 0x0260, 0x0060, 0x00E0, 0x01E0, 0x0360, 0x0660, 0x7FE0, 0x9860, 0x3060, 0xE038};
  for (int r = 0; r < kGlyphRows; ++r) {
    EXPECT_EQ(GlyphTable[r]['A'], r < 11 ? a[r] : 0) << "row " << r;
    EXPECT_EQ(GlyphTable[r][127], r < 16 ? 0x8000 : 0) << "row " << r;
    EXPECT_EQ(GlyphTable[r][255], 0) << "row " << r;
  }
  // Rows 15 to 18 stay empty in every glyph but the cursor mark.
  for (int k = 0; k < 256; ++k) {
    if (k == 127) continue;
    for (int r = 15; r < kGlyphRows; ++r) ASSERT_EQ(GlyphTable[r][k], 0) << k << " row " << r;
  }
}

class DrawCells : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> plane = std::vector<std::uint8_t>(80 * 40, 0xA5);
  std::uint8_t at(int row, int byte) const { return plane[80 * row + byte]; }
};

TEST_F(DrawCells, ByteAlignedRunWritesWholeBytesOnly) {
  // Four cursor marks (2 pixels each) at phase 8: one byte per row, no partial byte.
  const TextCell marks[4] = {cell_of(127), cell_of(127), cell_of(127), cell_of(127)};
  draw_cells(plane.data(), 0, marks, 4, 8, 0);
  for (int r = 0; r < kGlyphRows; ++r) {
    EXPECT_EQ(at(r, 0), r < 16 ? 0xAA : 0x00) << r;
    EXPECT_EQ(at(r, 1), 0xA5) << "nothing beyond the run";
  }
}

TEST_F(DrawCells, PhaseThreeSingleCell) {
  // One cursor mark at phase 3: 5 background pixels, the bar and its blank column, one background pixel.
  const TextCell mark = cell_of(127);
  draw_cells(plane.data(), 81, &mark, 1, 3, 0);
  for (int r = 0; r < kGlyphRows; ++r) {
    EXPECT_EQ(at(r + 1, 1), r < 16 ? 0x04 : 0x00) << r;
    EXPECT_EQ(at(r + 1, 2), 0xA5);
  }
}

TEST_F(DrawCells, InvertedAndBoldCursor) {
  const TextCell cells[2] = {cell_of(255), cell_of(127)};  // bold mark draws nothing
  draw_cells(plane.data(), 0, cells, 2, 8, 1);
  EXPECT_EQ(at(0, 0), static_cast<std::uint8_t>(~0x20));
  EXPECT_EQ(at(16, 0), 0xFF);
}

TEST_F(DrawCells, BoldLDrawsOnlyItsWidth) {
  // The bold "l" carries ink beyond its five columns; only five are drawn.
  const TextCell l = cell_of(236);
  ASSERT_EQ(cell_width(l), 5);
  draw_cells(plane.data(), 0, &l, 1, 8, 0);
  for (int r = 0; r < kGlyphRows; ++r) {
    EXPECT_EQ(at(r, 0) & 0x07, 0) << r;
    EXPECT_EQ(at(r, 0) >> 3, (GlyphTable[r][236] >> 11) & 0x1F) << r;
  }
}

TEST_F(DrawCells, GlyphBitsRunAcrossCells) {
  // "AA" at phase 8: the second A's 13 columns continue right after the first's.
  const TextCell aa[2] = {cell_of('A'), cell_of('A')};
  draw_cells(plane.data(), 0, aa, 2, 8, 0);
  for (int r = 0; r < kGlyphRows; ++r) {
    const std::uint32_t expect = (static_cast<std::uint32_t>(GlyphTable[r]['A'] >> 3) << 13 | (GlyphTable[r]['A'] >> 3))
                                 << 6;
    const std::uint32_t got = static_cast<std::uint32_t>(at(r, 0)) << 24 | at(r, 1) << 16 | at(r, 2) << 8 | at(r, 3);
    EXPECT_EQ(got, expect) << r;
    EXPECT_EQ(at(r, 4), 0xA5);
  }
}

}  // namespace
