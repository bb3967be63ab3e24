/*
 * Tests the routines that move blocks of bytes between memory buffers and the display's bit planes
 * by calling them and reading the planes back. Offsets and heights are given for 480 lines. The
 * mode passed to each call, not the one the fixture sets, decides whether every 19 lines are
 * squeezed into 14. The plane mask selects the planes that take a write and write mode 1 copies
 * through the latches, so both must be set before the call they affect.
 */
#include "graphics/blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/display_model.h"
#include "platform/platform.h"
#include "test_backend.h"

namespace {

class Blocks : public ::testing::Test {
 protected:
  // Mask 8 enables plane 3 alone, which is why tests that keep this setup look for their output in
  // planes[3].
  void SetUp() override {
    test::backend();
    set_screen_mode(kMode480);
    set_plane_mask(8);
    set_write_mode(0);
  }
  platform::Display& d = platform::display();
};

constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};

// Whole groups of 1520 bytes (19 lines of 80) become groups of 1120 (14 lines), and only the
// column survives from the remainder: 3042 = 2 * 1520 + 2 gives 2 * 1120 + 2 = 2242.
TEST_F(Blocks, OffsetMapping350) {
  EXPECT_EQ(map_offset_350(3042), 2242u);
  EXPECT_EQ(map_offset_350(0), 0u);
  EXPECT_EQ(map_offset_350(80), 0u);
  EXPECT_EQ(map_offset_350(1600), 1120u);
}

TEST_F(Blocks, PutWholePlaneIn480IsExact) {
  std::vector<std::uint8_t> src(kPlaneBytes);
  // Each row starts 49 above the previous one, modulo 256, so a row landing on the wrong line is
  // noticed.
  for (int i = 0; i < kPlaneBytes; ++i) src[i] = static_cast<std::uint8_t>(i * 7 + i / 80);
  put_block(screen_at(0), plane_at(src.data(), 0), 80, 480, 80, kMode480);
  EXPECT_EQ(std::memcmp(d.planes[3], src.data(), kPlaneBytes), 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(d.planes[p][1234], 0) << "plane mask 8 leaks into plane " << p;
}

TEST_F(Blocks, PutWholePlaneIn350KeepsFourteenOfNineteen) {
  std::vector<std::uint8_t> src(kPlaneBytes);
  for (int line = 0; line < 480; ++line) std::memset(&src[line * 80], line & 0xFF, 80);
  // Line numbers pass 255, so byte 1 carries the high part and source_line joins the two.
  for (int line = 0; line < 480; ++line) src[line * 80 + 1] = static_cast<std::uint8_t>(line >> 8);
  put_block(screen_at(0), plane_at(src.data(), 0), 80, 480, 80, kMode350);
  auto source_line = [&](int screen_line) {
    return d.planes[3][screen_line * 80] | (d.planes[3][screen_line * 80 + 1] << 8);
  };
  for (int g = 0; g < 25; ++g)
    for (int j = 0; j < 14; ++j) ASSERT_EQ(source_line(14 * g + j), 19 * g + kKept[j]) << g << " " << j;
  // The last group has five lines; four of them land below the visible screen.
  EXPECT_EQ(source_line(350), 475);
  EXPECT_EQ(source_line(351), 476);
  EXPECT_EQ(source_line(352), 478);
  EXPECT_EQ(source_line(353), 479);
}

TEST_F(Blocks, FillRowsIn350) {
  struct Case {
    int rows, written;
  } cases[] = {{19, 14}, {3, 2}, {1, 1}, {2, 2}, {38, 28}};
  for (const auto& c : cases) {
    // The count below scans 40 lines, so rows left by the previous case would spoil it; each case
    // needs cleared planes.
    set_screen_mode(kMode480);
    set_plane_mask(8);
    fill_block(screen_at(0), 0xAA, 1, c.rows, 80, kMode350);
    int written = 0;
    for (int line = 0; line < 40; ++line) written += d.planes[3][line * 80] == 0xAA;
    EXPECT_EQ(written, c.written) << c.rows << " rows";
  }
}

TEST_F(Blocks, OffsetIn350LandsOnTheTopLineOfItsRow) {
  fill_block(screen_at(1520 * 2 + 5 * 80 + 3), 0x55, 1, 1, 80, kMode350);
  EXPECT_EQ(d.planes[3][1120 * 2 + 3], 0x55);
}

TEST_F(Blocks, WidthZeroMovesNothing) {
  std::vector<std::uint8_t> buf(kPlaneBytes, 0x11);
  for (int mode : {kMode480, kMode350}) {
    put_block(screen_at(0), plane_at(buf.data(), 0), 0, 480, 80, mode);
    fill_block(screen_at(0), 0xFF, 0, 480, 80, mode);
    copy_block(screen_at(0), plane_at(buf.data(), 0), 0, 480, 80, mode);
    put_block_strided(screen_at(0), plane_at(buf.data(), 0), 0, 480, 80, 12, mode);
    get_block(screen_at(0), plane_at(buf.data(), 0), 0, 480, 80, mode);
  }
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(d.planes[p][i], 0);
  // get_block is the one call here that writes to buf.
  for (auto b : buf) ASSERT_EQ(b, 0x11);
}

TEST_F(Blocks, StridedTakesItsColumnsOfTheStrip) {
  // Width 4, gap 8, starting at byte 8 of 12-byte rows: bytes 8 to 11 of each row.
  std::vector<std::uint8_t> strip(12 * 480);
  for (int i = 0; i < 12 * 480; ++i) strip[i] = static_cast<std::uint8_t>(i % 12 + 16 * ((i / 12) % 4));
  put_block_strided(screen_at(10), plane_at(strip.data(), 8), 4, 480, 80, 8, kMode480);
  for (int line = 0; line < 480; ++line)
    for (int x = 0; x < 4; ++x)
      ASSERT_EQ(d.planes[3][line * 80 + 10 + x], strip[line * 12 + 8 + x]) << line << " " << x;
  // Bytes 10 to 13 were written, so 14 is the first one beyond the width.
  EXPECT_EQ(d.planes[3][14], 0);
}

TEST_F(Blocks, StridedIn350SkipsOneStripRowPerDroppedLine) {
  std::vector<std::uint8_t> strip(12 * 480);
  for (int line = 0; line < 480; ++line) std::memset(&strip[line * 12], line & 0xFF, 12);
  put_block_strided(screen_at(0), plane_at(strip.data(), 0), 12, 19, 80, 0, kMode350);
  for (int j = 0; j < 14; ++j) EXPECT_EQ(d.planes[3][j * 80], kKept[j]) << j;
}

TEST_F(Blocks, WriteMode1CopiesAllEnabledPlanesThroughTheLatches) {
  set_plane_mask(15);
  // 0x9600 is 480 * 80, the first byte below the visible lines. A different value per plane shows
  // that the copy does not mix them.
  for (int p = 0; p < 4; ++p) {
    set_plane_mask(1 << p);
    fill_block(screen_at(0x9600), static_cast<std::uint8_t>(0x10 + p), 2, 3, 80, kMode480);
  }
  // Mask 15: all four planes arrive; mask 7: plane 3 is left alone.
  set_plane_mask(15);
  set_write_mode(1);
  copy_block(screen_at(0), screen_at(0x9600), 2, 3, 80, kMode480);
  set_plane_mask(7);
  copy_block(screen_at(400), screen_at(0x9600), 2, 3, 80, kMode480);
  set_write_mode(0);
  set_plane_mask(8);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(d.planes[p][0], 0x10 + p);
    // 161 = 2 * 80 + 1, the last byte of the block of 2 bytes by 3 rows.
    EXPECT_EQ(d.planes[p][161], 0x10 + p);
    EXPECT_EQ(d.planes[p][400], p < 3 ? 0x10 + p : 0);
  }
}

TEST_F(Blocks, GetBlockPacksDisplayRows) {
  set_plane_mask(15);
  for (int p = 0; p < 4; ++p) {
    set_plane_mask(1 << p);
    for (int line = 0; line < 5; ++line)
      fill_block(screen_at(line * 80 + 7), static_cast<std::uint8_t>(p * 16 + line), 1, 1, 80, kMode480);
  }
  // A column of each plane staged packed, one byte per line.
  set_plane_mask(15);
  set_write_mode(1);
  // The source steps 80 bytes per line but the destination only the width, so five lines fill
  // 0xAC80 to 0xAC84.
  get_block(screen_at(7), screen_at(0xAC80), 1, 5, 80, kMode480);
  set_write_mode(0);
  for (int p = 0; p < 4; ++p)
    for (int line = 0; line < 5; ++line) EXPECT_EQ(d.planes[p][0xAC80 + line], p * 16 + line);
  set_plane_mask(8);
}

}  // namespace
