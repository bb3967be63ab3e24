/*
 * Checks the sine table, the ring of positions it feeds, the words drawn on that ring and the
 * starfield, by calling the drawing code and reading back its globals. The order of setup matters:
 * the screen mode, the sine table and the word count must be in place before init_wheel fills
 * WheelX and WheelY. Each draw_word_wheel or step_starfield call then advances the stored state
 * and paints it, so one call is enough to check both. As the state is global, the word fixtures
 * save what they overwrite and put it back.
 */
#include "graphics/wheel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/display_model.h"
#include "platform/platform.h"
#include "test_backend.h"
#include "text/cells.h"
#include "text/line_editor.h"
#include "textstore/text_store.h"

namespace {

// The expected values are exact table entries, not rounded sines: 30 degrees is 4999 and 90 is
// 9999, where rounding 10000 times the sine would give 5000 and 10000.
TEST(Wheel, SineTableCheckValues) {
  build_sine_table();
  const int check[][2] = {{0, 0},     {1, 174},   {30, 4999}, {34, 5591}, {45, 7070},
                          {60, 8659}, {68, 9270}, {89, 9998}, {90, 9999}};
  for (const auto& c : check) EXPECT_EQ(SineTable[c[0]], c[1]) << c[0] << " degrees";
}

class WheelGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    build_sine_table();
    set_screen_mode(kMode480);
    words_ = QuestionWordCount;
  }
  void TearDown() override { QuestionWordCount = words_; }
  std::int16_t words_ = 0;
};

// Screen y grows downwards, so angles run clockwise from the right: 90 is the bottom (y 323) and
// 270 the top (y 133).
TEST_F(WheelGeometry, CheckRows) {
  struct Row {
    int angle, x2, y2, x3, y3;
  } rows[] = {
      {0, 440, 228, 504, 228},   {1, 440, 228, 504, 228},  {30, 424, 266, 480, 304},  {45, 408, 304, 448, 342},
      {60, 376, 323, 408, 361},  {90, 320, 323, 320, 380}, {135, 232, 304, 192, 342}, {180, 200, 228, 136, 228},
      {225, 232, 152, 192, 114}, {270, 320, 133, 320, 76}, {315, 408, 152, 448, 114}, {359, 440, 228, 504, 228},
  };
  // Five and six words sit on either side of the count where the radius grows from 2 to 3, which
  // widens the reach from 120 to 184 pixels either side of x 320.
  for (int words : {5, 6}) {
    QuestionWordCount = static_cast<std::int16_t>(words);
    init_wheel();
    const bool big = words >= 6;
    EXPECT_EQ(WheelRadius, big ? 3 : 2);
    EXPECT_EQ(WheelStep, 15);
    for (const Row& r : rows) {
      EXPECT_EQ(WheelX[r.angle], big ? r.x3 : r.x2) << words << " words, angle " << r.angle;
      EXPECT_EQ(WheelY[r.angle], big ? r.y3 : r.y2) << words << " words, angle " << r.angle;
    }
    int x_min = 9999, x_max = -1, y_min = 9999, y_max = -1;
    for (int a = 0; a < 360; ++a) {
      // Points must fall on the text grid of 8-pixel bytes and 19-line rows; 424, 266 is byte 53,
      // row 14.
      ASSERT_EQ(WheelX[a] % 8, 0);
      ASSERT_EQ(WheelY[a] % 19, 0);
      x_min = std::min<int>(x_min, WheelX[a]), x_max = std::max<int>(x_max, WheelX[a]);
      y_min = std::min<int>(y_min, WheelY[a]), y_max = std::max<int>(y_max, WheelY[a]);
    }
    EXPECT_EQ(x_min, big ? 136 : 200);
    EXPECT_EQ(x_max, big ? 504 : 440);
    EXPECT_EQ(y_min, big ? 76 : 133);
    EXPECT_EQ(y_max, big ? 380 : 323);
  }
  set_screen_mode(kModeConsole);
  // The step depends on the screen mode, so the wheel has to be set up again after the switch.
  init_wheel();
  EXPECT_EQ(WheelStep, 5);
  set_screen_mode(kMode480);
}

// Words in the QuestionBuffer with their slots, as the line editor leaves them.
class WordWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    build_sine_table();
    set_screen_mode(kMode480);
    // The tests here may switch to console widths and refill the slots, so both tables are copied
    // whole.
    std::memcpy(widths_, WidthTable, sizeof widths_);
    std::memcpy(slots_, WordSlots, sizeof slots_);
    words_ = QuestionWordCount;
  }
  void TearDown() override {
    std::memcpy(WidthTable, widths_, sizeof widths_);
    std::memcpy(WordSlots, slots_, sizeof slots_);
    QuestionWordCount = words_;
    set_screen_mode(kMode480);
  }
  // One word per string, each at the angle given.
  void words(std::initializer_list<std::pair<const char*, int>> list) {
    // Words are packed with one space cell after each: "sun" then "rain" gives first = 0 and 4.
    // The space is not counted in letters or width. Widths come from the table in force now, so
    // use_console_widths must be called before this helper.
    int at = 0, n = 0;
    for (const auto& [text, angle] : list) {
      WordSlot& s = WordSlots[n++];
      s.first = static_cast<std::int16_t>(at);
      s.letters = static_cast<std::int16_t>(std::strlen(text));
      s.width = 0;
      for (const char* p = text; *p; ++p) {
        QuestionBuffer[at] = cell_of(*p);
        s.width = static_cast<std::int16_t>(s.width + cell_width(QuestionBuffer[at++]));
      }
      s.angle = static_cast<std::int16_t>(angle);
      QuestionBuffer[at++] = cell_of(' ');
    }
    QuestionWordCount = static_cast<std::int16_t>(n);
    // Must follow the new word count, because the radius is chosen from it.
    init_wheel();
  }
  // Looks at one pixel line, 80 bytes of 8 pixels, over the half-open range from_byte to to_byte.
  static bool row_has_ink(int line, int from_byte, int to_byte) {
    for (int b = from_byte; b < to_byte; ++b)
      if (TextPlane[line * 80 + b]) return true;
    return false;
  }
  std::uint8_t widths_[256];
  WordSlot slots_[kMaxWords];
  std::int16_t words_ = 0;
};

TEST_F(WordWheel, WordsTurnBackAndAreCentredOnTheirPoint) {
  // "Wonderments" is 100 pixels wide: at angle 0 (x 440) it starts at 390, in byte 48.
  words({{"Wonderments", 0}});
  ASSERT_EQ(WordSlots[0].width, 100) << "the font's widths changed";
  // Filling the plane with junk makes anything left uncleared show up as ink outside the word's 19
  // lines.
  std::memset(TextPlane, 0xA5, kPlaneBytes);
  draw_word_wheel(QuestionBuffer, 0);
  int first = 80, last = -1;
  for (int line = 0; line < 480; ++line)
    for (int b = 0; b < 80; ++b)
      if (TextPlane[line * 80 + b]) {
        ASSERT_GE(line, 228) << "the old TextPlane was not cleared";
        ASSERT_LT(line, 228 + 19);
        first = std::min(first, b), last = std::max(last, b);
      }
  EXPECT_EQ(first, 48);
  // Drawing starts on the byte boundary at or below 390, which is 384, so the last possible pixel
  // is 483, in byte 60.
  EXPECT_EQ(last, (384 + 100 - 1) / 8);
  // Angles fall by the step and wrap once below 0.
  struct Turn {
    int from, step, to;
  } turns[] = {{10, 15, 355}, {0, 15, 345}, {180, 180, 0}, {359, 1, 358}, {0, 0, 0}};
  for (const Turn& t : turns) {
    WordSlots[0].angle = static_cast<std::int16_t>(t.from);
    draw_word_wheel(QuestionBuffer, t.step);
    EXPECT_EQ(WordSlots[0].angle, t.to) << t.from << " - " << t.step;
  }
}

TEST_F(WordWheel, EveryWordIsDrawnAtItsNewAngle) {
  words({{"sun", 0}, {"rain", 120}, {"wind", 240}});
  draw_word_wheel(QuestionBuffer, 90);
  // 0 - 90 = 270 (the top, row 7), 120 - 90 = 30 (row 14), 240 - 90 = 150 (row 14).
  EXPECT_TRUE(row_has_ink(133 + 5, 36, 44)) << "sun at the top";
  EXPECT_TRUE(row_has_ink(266 + 5, 50, 60)) << "rain right of the bottom";
  EXPECT_TRUE(row_has_ink(266 + 5, 20, 30)) << "wind left of the bottom";
  // Row 228 belongs to angle 0, where "sun" would appear if it were drawn before its angle was
  // turned.
  EXPECT_FALSE(row_has_ink(228 + 5, 0, 80)) << "nothing left at the old places";
  // No words: the plane is only cleared.
  QuestionWordCount = 0;
  std::memset(TextPlane, 0xA5, kPlaneBytes);
  draw_word_wheel(QuestionBuffer, 15);
  for (int i = 0; i < kPlaneBytes; ++i) ASSERT_EQ(TextPlane[i], 0);
}

TEST_F(WordWheel, ConsoleWordsMoveBetweenCells) {
  set_screen_mode(kModeConsole);
  use_console_widths();
  words({{"sun", 0}});
  platform::Console& con = platform::console();
  // At angle 0: x = 440 - 12 = 428, column 53; y = 228, row 12.
  draw_word_wheel(QuestionBuffer, 0);
  // Console columns and rows count from 1 but the array from 0, hence [11][52] for row 12, column
  // 53.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&con.chars[11][52]), 3), "sun");
  std::memset(TextPlane, 0xA5, 16);
  draw_word_wheel(QuestionBuffer, 90);
  // Angle 270: x = 320 - 12 = 308, column 38; y = 133, row 7.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&con.chars[6][37]), 3), "sun");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&con.chars[11][52]), 3), "   ") << "the old cells blanked";
  EXPECT_EQ(TextPlane[0], 0xA5) << "the console leaves the TextPlane alone";
}

// The stars, with every star but the one under test parked where it is never
// drawn: moving 8 pixels left from a byte boundary.
class Stars : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    set_screen_mode(kMode480);
    // From 328 the star moves to 320, a multiple of 8, and later steps of 8 keep it on byte
    // boundaries.
    for (int i = 0; i < kStarCount; ++i) place(i, 328, 200, 1, 8, 1);
    std::memset(TextPlane, 0, kPlaneBytes);
  }
  // Directions are 1 left and up, 2 right and up, 3 right and down, 4 left and down.
  static void place(int i, int x, int y, int direction, int xs, int ys) {
    StarAlive[i] = 1;
    StarX[i] = static_cast<std::int16_t>(x);
    StarY[i] = static_cast<std::int16_t>(y);
    StarDirection[i] = static_cast<std::uint8_t>(direction);
    StarSpeedX[i] = static_cast<std::uint8_t>(xs);
    StarSpeedY[i] = static_cast<std::uint8_t>(ys);
  }
  static int ink_bytes() {
    int n = 0;
    for (int i = 0; i < kPlaneBytes; ++i) n += TextPlane[i] != 0;
    return n;
  }
};

TEST_F(Stars, DotsAndEdges) {
  struct Case {
    const char* name;
    int x, y, direction, xs, ys;
    bool alive;
    int line, byte;
    std::uint8_t upper, lower;  // the dot's two bytes
  } cases[] = {
      {"on a byte boundary: not drawn", 7, 100, 3, 1, 1, true, 101, 1, 0, 0},
      {"x = 9: pixels 8 and 9 of two lines", 8, 99, 3, 1, 1, true, 100, 1, 0xC0, 0xC0},
      {"x mod 8 = 5", 4, 49, 3, 1, 1, true, 50, 0, 0x18, 0x18},
      {"y = 479: only the upper line", 100, 478, 3, 1, 1, true, 479, 12, 0x18, 0},
      {"y = 480: alive, nothing drawn", 100, 479, 3, 1, 1, true, 479, 12, 0, 0},
      {"y = 481 going down: gone", 100, 479, 4, 1, 2, false, 479, 12, 0, 0},
      {"x = 640 going right: alive", 639, 200, 2, 1, 1, true, 199, 79, 0, 0},
      {"x = 641 going right: gone", 640, 200, 2, 1, 1, false, 199, 79, 0, 0},
      {"x = 0 going left: alive", 3, 200, 1, 3, 1, true, 199, 0, 0, 0},
      {"x = -1 going left: gone", 3, 200, 1, 4, 1, false, 199, 0, 0, 0},
      {"y = -1 going up: gone", 100, 0, 2, 1, 1, false, 0, 12, 0, 0},
      {"up to line 0, x mod 8 = 7", 100, 5, 2, 3, 5, true, 0, 12, 0x06, 0x06},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parks all the stars again and clears the plane, so no case sees the previous one's dots.
    SetUp();
    place(7, c.x, c.y, c.direction, c.xs, c.ys);
    step_starfield(0);
    EXPECT_EQ(StarAlive[7], c.alive ? 1 : 0);
    EXPECT_EQ(TextPlane[c.line * 80 + c.byte], c.upper);
    if (c.line < 479) {
      EXPECT_EQ(TextPlane[(c.line + 1) * 80 + c.byte], c.lower);
    }
    // Counting ink over the whole plane also catches dots drawn in the wrong place.
    EXPECT_EQ(ink_bytes(), (c.upper != 0) + (c.lower != 0)) << "other dots drawn";
  }
}

TEST_F(Stars, DeadStarsRespawnFromTheTextStore) {
  StarCursor = 1000;
  place(3, 640, 10, 2, 1, 1);  // leaves at the right
  place(9, 0, 10, 1, 1, 1);    // leaves at the left
  step_starfield(0);
  // The cursor moves by 256 per step, however many stars need bytes.
  EXPECT_EQ(StarCursor, 1000 + 256);
  EXPECT_EQ(StarAlive[3], 0);
  EXPECT_EQ(StarAlive[9], 0);
  // A star that left in one step stays dead until the next, which starts from cursor 1256.
  step_starfield(0);
  EXPECT_EQ(StarCursor, 1000 + 512);
  // The first dead star takes bytes 0 to 2 from the cursor the call began with,
  // the next one bytes 3 to 5, and each moves in the same step.
  auto s = [](int k) { return star_byte(146 + 1256 + k); };
  for (int i : {3, 9}) {
    const int k = i == 3 ? 0 : 3;
    EXPECT_EQ(StarAlive[i], 1);
    // The masks give directions 1 to 4, vertical speeds 1 to 8 and horizontal speeds 1 to 16;
    // adding one means no star stands still.
    EXPECT_EQ(StarDirection[i], (s(k) & 3) + 1);
    EXPECT_EQ(StarSpeedY[i], (s(k + 1) & 7) + 1);
    EXPECT_EQ(StarSpeedX[i], (s(k + 2) & 15) + 1);
    const int dx = StarDirection[i] == 2 || StarDirection[i] == 3 ? 1 : -1;
    const int dy = StarDirection[i] >= 3 ? 1 : -1;
    // Stars are born at 320, 240 and have already moved once when the call returns.
    EXPECT_EQ(StarX[i], 320 + dx * StarSpeedX[i]);
    EXPECT_EQ(StarY[i], 240 + dy * StarSpeedY[i]);
  }
  // The cursor wraps at 65536.
  StarCursor = 65500;
  step_starfield(0);
  // 65756 wraps to 220.
  EXPECT_EQ(StarCursor, (65500 + 256) % 65536);
}

TEST_F(Stars, NewFieldIsSpreadBeforeItIsShown) {
  StarCursor = 4321;
  step_starfield(1);
  // Spawned from the old cursor, then the cursor restarts for 100 steps.
  EXPECT_EQ(StarCursor, 100 * 256 % 65536);
  int away = 0;
  for (int i = 0; i < kStarCount; ++i) away += StarAlive[i] && (StarX[i] != 320 || StarY[i] != 240);
  // The limits are loose because directions and speeds come from the text store.
  EXPECT_GT(away, 200);
  EXPECT_GT(ink_bytes(), 100);
}

TEST_F(Stars, NothingHappensOnTheConsole) {
  set_screen_mode(kModeConsole);
  place(7, 8, 99, 3, 1, 1);
  StarCursor = 77;
  // Neither starting a field nor stepping it may touch the cursor, the stars or the plane in this
  // mode; a step would have moved star 7 to x 9.
  step_starfield(1);
  step_starfield(0);
  EXPECT_EQ(StarCursor, 77);
  EXPECT_EQ(StarX[7], 8);
  EXPECT_EQ(ink_bytes(), 0);
  set_screen_mode(kMode480);
}

}  // namespace
