// The hexagram figure's sprite choice and number, the entry-field box and the
// console's double frame.
#include "text/figure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

class Figure : public test::TextFixture {
 protected:
  // The sprite drawn for the line i places from the top (0 the top line).
  static int sprite_of_line(int i) { return TextPlane[(393 + 7 * i) * 80 + 3] - 0x40; }
  std::vector<int> figure() const {
    std::vector<int> v;
    for (int i = 0; i < 6; ++i) v.push_back(sprite_of_line(i));
    return v;
  }
  // The all-stable cast of a King Wen number: line k (1 at the bottom, in bits
  // 11 and 10) is 3 when yin, else 2.
  static CastWord stable_cast(int number) {
    const int pattern = NumberToPattern[static_cast<std::size_t>(number - 1)];
    CastWord w = 0;
    for (int k = 1; k <= 6; ++k) w = static_cast<CastWord>(w | ((2 | ((pattern >> (k - 1)) & 1)) << (12 - 2 * k)));
    return w;
  }
  std::string number_cells() const { return test::text_of(ScratchBuffer.cells, 2); }
};

TEST_F(Figure, SpriteChoiceForPresentAndFutureViews) {
  use_mode(kMode480);
  mark_sprites();
  // From the top line (the lowest pair) down: changing yang, changing yin,
  // stable yang, stable yin, stable yang, stable yin.
  CurrentCast = static_cast<CastWord>(0 | 1 << 2 | 2 << 4 | 3 << 6 | 2 << 8 | 3 << 10);
  draw_hexagram(ScratchBuffer, 1);
  EXPECT_EQ(figure(), (std::vector<int>{29, 31, 28, 30, 28, 30}));
  EXPECT_EQ(number_cells(), "64") << "Fire over Water";
  // The future turns the changing lines and marks nothing.
  draw_hexagram(ScratchBuffer, 2);
  EXPECT_EQ(figure(), (std::vector<int>{30, 28, 28, 30, 28, 30}));
  EXPECT_EQ(number_cells(), "47") << "Lake over Water";
  EXPECT_EQ(TextPlane[393 * 80 + 2], 0) << "left of the line pictures";
  EXPECT_EQ(TextPlane[398 * 80 + 7], 0x40 + 30) << "a picture is 5 bytes by 6 rows";
  EXPECT_EQ(TextPlane[398 * 80 + 8], 0);
}

TEST_F(Figure, AllStableCastDrawsTheSameFigureInBothViews) {
  use_mode(kMode480);
  mark_sprites();
  for (int number : {1, 2, 3, 29, 63, 64}) {
    CurrentCast = stable_cast(number);
    draw_hexagram(ScratchBuffer, 1);
    const std::vector<int> present = figure();
    char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
    EXPECT_EQ(number_cells(), digits) << number;
    draw_hexagram(ScratchBuffer, 2);
    EXPECT_EQ(figure(), present) << number;
    for (int s : present) EXPECT_TRUE(s == 28 || s == 30) << "no marks";
  }
  CurrentCast = stable_cast(1);
  draw_hexagram(ScratchBuffer, 1);
  EXPECT_EQ(figure(), (std::vector<int>(6, 28)));
}

TEST_F(Figure, NumberAndCopyOnThe480Screen) {
  use_mode(kMode480);
  for (auto& row : GlyphTable)
    for (auto& word : row) word = 0xFFFF;
  std::memset(platform::display().planes[3], 0x5A, 38400);
  CurrentCast = stable_cast(7);
  draw_hexagram(ScratchBuffer, 1);
  // "07": 16 pixels centred in the 40-pixel field at x 24: pixels 36 to 51.
  EXPECT_EQ(TextPlane[440 * 80 + 4], 0x0F);
  EXPECT_EQ(TextPlane[440 * 80 + 5], 0xFF);
  EXPECT_EQ(TextPlane[440 * 80 + 6], 0xF0);
  const std::uint8_t* screen = platform::display().planes[3];
  for (int r = 392; r < 450; ++r) ASSERT_EQ(std::memcmp(screen + r * 80, TextPlane + r * 80, 10), 0) << "row " << r;
  EXPECT_EQ(screen[450 * 80], 0x5A) << "58 rows copied";
  EXPECT_EQ(screen[392 * 80 + 10], 0x5A) << "10 bytes wide";
}

TEST_F(Figure, LinesUnsqueezedAndNumberMappedOnThe350Screen) {
  use_mode(kMode350);
  mark_sprites();
  for (auto& row : GlyphTable)
    for (auto& word : row) word = 0xFFFF;
  CurrentCast = stable_cast(64);
  draw_hexagram(ScratchBuffer, 1);
  const std::uint8_t* screen = platform::display().planes[3];
  // The six pictures keep all their rows: 42 rows from screen row 288.
  for (int r = 0; r < 42; ++r)
    ASSERT_EQ(std::memcmp(screen + (288 + r) * 80 + 3, TextPlane + (393 + r) * 80 + 3, 8), 0) << r;
  EXPECT_EQ(screen[288 * 80 + 3], 0x40 + 28) << "the top line of 64 is yang";
  EXPECT_EQ(screen[295 * 80 + 3], 0x40 + 30) << "its fifth line yin, 7 rows lower";
  // The number is drawn at row 456 and lands on the last text row, 336 to 349.
  EXPECT_EQ(TextPlane[460 * 80 + 5], 0xFF);
  EXPECT_EQ(TextPlane[440 * 80 + 5], 0x00) << "not at the 640x480 place";
  constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};
  for (int j = 0; j < 14; ++j)
    EXPECT_EQ(std::memcmp(screen + (336 + j) * 80, TextPlane + (456 + kKept[j]) * 80, 10), 0) << j;
}

TEST_F(Figure, ViewZeroBlanksFigureAndNumber) {
  for (ScreenMode mode : {kMode480, kMode350}) {
    use_mode(mode);
    mark_sprites();
    // Ink down to the baseline row, as far as digits reach: the number drawn
    // at row 456 ends inside the blanked area, which stops at row 468.
    for (int r = 0; r < 11; ++r)
      for (auto& word : GlyphTable[r]) word = 0xFFFF;
    CurrentCast = stable_cast(12);
    draw_hexagram(ScratchBuffer, 1);
    std::memset(TextPlane + 391 * 80, 0x5A, 80);
    draw_hexagram(ScratchBuffer, 0);
    for (int r = 392; r < 469; ++r)
      for (int c = 0; c < 10; ++c) ASSERT_EQ(TextPlane[r * 80 + c], 0) << "mode " << mode << " row " << r;
    EXPECT_EQ(TextPlane[391 * 80 + 3], 0x5A) << "nothing above the area";
    const std::uint8_t* screen = platform::display().planes[3];
    if (mode == kMode480) {
      for (int r = 392; r < 450; ++r)
        for (int c = 0; c < 10; ++c) ASSERT_EQ(screen[r * 80 + c], 0) << r;
    } else {
      for (int r = 288; r < 350; ++r)
        for (int c = 3; c < 11; ++c) ASSERT_EQ(screen[r * 80 + c], 0) << r;
    }
  }
}

TEST_F(Figure, ConsoleShowsTheNumberInAFrame) {
  use_mode(kModeConsole);
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  CurrentCast = stable_cast(1);
  draw_hexagram(ScratchBuffer, 1);
  EXPECT_EQ(test::console_row(6).substr(1, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(test::console_row(7).substr(1, 4),
            "\xBA"
            "01\xBA");
  EXPECT_EQ(test::console_row(8).substr(1, 4), "\xC8\xCD\xCD\xBC");
  // Changing lines: the future view shows the turned hexagram.
  CurrentCast = static_cast<CastWord>(stable_cast(1) & ~0x002);  // top line changing yang
  draw_hexagram(ScratchBuffer, 2);
  EXPECT_EQ(test::console_row(7).substr(2, 2), "43");
  draw_hexagram(ScratchBuffer, 0);
  EXPECT_EQ(test::console_row(7).substr(1, 4), "\xBA  \xBA");
}

TEST_F(Figure, BoxBytes) {
  use_mode(kMode480);
  std::memset(TextPlane, 0x5A, sizeof(PlaneBuffer));
  draw_box(48, 25, 296, 165, 0);
  for (int c = 36; c <= 43; ++c) {
    const bool edge = c >= 37 && c <= 42;
    EXPECT_EQ(TextPlane[165 * 80 + c], edge ? 0xFF : 0x5A) << "top, column " << c;
    EXPECT_EQ(TextPlane[190 * 80 + c], edge ? 0xFF : 0x5A) << "bottom, column " << c;
  }
  for (int r = 166; r <= 189; ++r) {
    EXPECT_EQ(TextPlane[r * 80 + 37], 0x80) << r;
    EXPECT_EQ(TextPlane[r * 80 + 42], 0x01) << r;
    EXPECT_EQ(TextPlane[r * 80 + 38], 0x5A) << "the inside is not touched";
    EXPECT_EQ(TextPlane[r * 80 + 36], 0x5A);
  }
  EXPECT_EQ(TextPlane[164 * 80 + 37], 0x5A);
  EXPECT_EQ(TextPlane[191 * 80 + 37], 0x5A);
  // Inverted.
  draw_box(256, 26, 168, 127, 1);
  EXPECT_EQ(TextPlane[127 * 80 + 21], 0x00);
  EXPECT_EQ(TextPlane[153 * 80 + 52], 0x00);
  EXPECT_EQ(TextPlane[140 * 80 + 21], 0x7F);
  EXPECT_EQ(TextPlane[140 * 80 + 52], 0xFE);
  EXPECT_EQ(TextPlane[140 * 80 + 53], 0x5A);
}

TEST_F(Figure, ConsoleFrameLeavesItsInsideAlone) {
  use_mode(kModeConsole);
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  draw_console_frame(2, 6, 5, 8);
  EXPECT_EQ(test::console_row(6).substr(0, 6), "x\xC9\xCD\xCD\xBBx");
  EXPECT_EQ(test::console_row(7).substr(0, 6), "x\xBAxx\xBAx");
  EXPECT_EQ(test::console_row(8).substr(0, 6), "x\xC8\xCD\xCD\xBCx");
  EXPECT_EQ(test::console_row(5).substr(0, 6), "xxxxxx");
  EXPECT_EQ(test::console_row(9).substr(0, 6), "xxxxxx");
  // A larger frame, as the dialogs draw it.
  draw_console_frame(6, 4, 72, 19);
  EXPECT_EQ(test::console_row(4)[5], '\xC9');
  EXPECT_EQ(test::console_row(4)[71], '\xBB');
  EXPECT_EQ(test::console_row(19)[5], '\xC8');
  EXPECT_EQ(test::console_row(19)[71], '\xBC');
  EXPECT_EQ(test::console_row(12)[5], '\xBA');
  EXPECT_EQ(test::console_row(12)[71], '\xBA');
  EXPECT_EQ(test::console_row(12).substr(6, 65), std::string(65, 'x'));
  EXPECT_EQ(test::console_row(4).substr(6, 65), std::string(65, '\xCD'));
}

}  // namespace
