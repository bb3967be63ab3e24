// Shared set-up of the text presentation tests: the face's widths (other tests
// leave the console widths or another glyph set behind), a screen mode, the
// keyboard handler, and saved copies of the tables a test may paint.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/sprites.h"
#include "input/keyboard.h"
#include "oracle/hexagram.h"
#include "platform/platform.h"
#include "test_backend.h"
#include "text/cells.h"
#include "text/layout.h"

namespace test {

// The plain face's widths for codes 32 to 127; the bold face adds one pixel
// except where the bold glyph keeps the plain width.
inline void use_graphics_widths() {
  static constexpr std::uint8_t kPlain[96] = {
      7,  4,  7,  9, 8,  11, 9, 3,  6,  6, 10, 9,  2, 8,  2,  10, 8,  8, 8,  8, 9, 8,  8,  8,  8,  8, 4, 4, 7, 8, 7, 6,
      11, 13, 10, 8, 11, 10, 9, 10, 12, 8, 7,  12, 9, 14, 11, 10, 10, 9, 12, 8, 9, 11, 10, 13, 13, 9, 9, 6, 8, 6, 8, 9,
      5,  9,  8,  7, 10, 7,  7, 8,  9,  6, 6,  9,  5, 15, 10, 8,  9,  8, 7,  7, 6, 10, 9,  14, 10, 9, 8, 7, 5, 7, 9, 2};
  std::memset(WidthTable, 0, sizeof WidthTable);
  for (int c = 32; c < 128; ++c) {
    WidthTable[c] = kPlain[c - 32];
    const bool same = c == 33 || c == 57 || c == 93 || c == 96 || c == 108 || c == 123 || c == 127;
    WidthTable[c + 128] = static_cast<std::uint8_t>(kPlain[c - 32] + (same ? 0 : 1));
  }
}

// Cells of a string: '\r' stands for the line end, '|' for the cursor mark.
inline int make_cells(TextCell* out, const std::string& s) {
  int n = 0;
  for (char ch : s)
    out[n++] = cell_of(ch == '\r' ? kLineEnd : ch == '|' ? kCursorMark : static_cast<unsigned char>(ch));
  return n;
}

inline std::string text_of(const TextCell* cells, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const int c = cell_code(cells[i]);
    s += c == kLineEnd ? '\r' : c == kCursorMark ? '|' : static_cast<char>(c & 0x7F);
  }
  return s;
}

// One console row as text (1-based row), trailing spaces kept.
inline std::string console_row(int row) {
  const auto& c = platform::console();
  return std::string(reinterpret_cast<const char*>(c.chars[row - 1]), 80);
}

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    backend();
    platform::clear_queue();
    std::memcpy(saved_widths_, WidthTable, sizeof saved_widths_);
    std::memcpy(saved_glyphs_, GlyphTable, sizeof saved_glyphs_);
    std::memcpy(saved_sprites_, SpriteBitmaps, sizeof saved_sprites_);
    saved_mode_ = CurrentScreenMode;
    install_keyboard();
    KeyFlags = 0;
    LastKey = 0;
    LookupState = 0;
    RememberedCursor = {0, 0};
  }
  void TearDown() override {
    remove_keyboard();
    platform::clear_queue();
    std::memcpy(WidthTable, saved_widths_, sizeof saved_widths_);
    std::memcpy(GlyphTable, saved_glyphs_, sizeof saved_glyphs_);
    std::memcpy(SpriteBitmaps, saved_sprites_, sizeof saved_sprites_);
    CurrentScreenMode = saved_mode_;
    KeyFlags = 0;
  }
  // A planar screen (kMode480 or kMode350) with the face's widths, or the
  // console with every cell 8 wide; a clear TextPlane either way.
  void use_mode(ScreenMode mode) {
    set_screen_mode(mode);
    if (mode == kModeConsole) {
      use_console_widths();
      platform::con_set_window(1, 1, 80, 25);
      platform::con_set_attr(7);
      platform::con_clear_window();
    } else {
      use_graphics_widths();
      set_plane_mask(8);
      set_write_mode(0);
    }
    std::memset(TextPlane, 0, sizeof(PlaneBuffer));
    std::memset(SavePlane, 0, sizeof(PlaneBuffer));
  }
  // Every sprite's bitmap filled with 0x40 + its number, so that where a sprite
  // went shows in the TextPlane.
  void mark_sprites() {
    for (int k = 0; k < kSpriteCount; ++k)
      std::memset(sprite_bitmap(k), 0x40 + k, SpriteBankTables.width[k] * SpriteBankTables.height[k]);
  }

 private:
  std::uint8_t saved_widths_[256];
  std::uint16_t saved_glyphs_[kGlyphRows][256];
  std::uint8_t saved_sprites_[kSpriteBitmapBytes];
  ScreenMode saved_mode_ = 0;
};

}  // namespace test
