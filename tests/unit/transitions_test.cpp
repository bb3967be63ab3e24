/*
 * Checks transition, which moves the screen between open, closed and framed by drawing a curtain
 * over the picture. The Curtain tests fill the edge strip and the picture planes with known
 * patterns, run a transition and compare display memory byte by byte, along with the time taken
 * and the HotkeyBusy flag. The last test walks a table of states and targets, including ones out
 * of range, and watches the flag through a keyboard handler of its own.
 */
#include "graphics/transitions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "test_backend.h"

namespace {

constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};

// What the curtain works with: an edge with a different byte in every place of
// every plane, overlay bits included, and a picture unlike the edge.
std::uint8_t edge_byte(int p, int i) { return static_cast<std::uint8_t>(0x40 * p + i * 13 + i / 12); }
// The plane factor gives 0x11, 0x22, 0x33 or 0x44, so a byte copied into the wrong plane does not
// match.
std::uint8_t picture_byte(int p, int i) { return static_cast<std::uint8_t>(0x11 * (p + 1) ^ (i * 5 + i / 80)); }

class Curtain : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    test::backend();
    platform::clear_queue();
    set_screen_mode(static_cast<ScreenMode>(GetParam()));
    set_plane_mask(8);
    set_write_mode(0);
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 12 * 480; ++i) d.planes[p][kCurtainStrip + i] = edge_byte(p, i);
    // Display planes 0 to 2 take their picture from buffers 1 to 3, and plane 3, the overlay,
    // takes it from TextPlane.
    std::uint8_t* const planes[4] = {PictureBuffer[1], PictureBuffer[2], PictureBuffer[3], TextPlane};
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < kPlaneBytes; ++i) planes[p][i] = picture_byte(p, i);
    flags_ = KeyFlags;
  }
  void TearDown() override {
    KeyFlags = flags_;
    ScreenState = kScreenClosed;
  }
  int lines() const { return GetParam() == kMode350 ? 350 : 480; }
  // The 640x480 line a screen line shows.
  int source_line(int line) const { return GetParam() == kMode350 ? 19 * (line / 14) + kKept[line % 14] : line; }
  std::uint8_t screen(int p, int line, int column) const { return d.planes[p][line * 80 + column]; }
  // Checks one byte column over every visible line.
  enum class Shows { Cloth, Picture, Edge, EdgeNoOverlay };
  // Works out the wanted byte for each plane. Cloth is solid in planes 0 to 2 and clear in plane
  // 3, and EdgeNoOverlay likewise expects plane 3 clear. A failed assertion only leaves this
  // function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void expect_column(int column, Shows what, int edge_byte_index = 0) {
    for (int line = 0; line < lines(); ++line) {
      const int src = source_line(line);
      for (int p = 0; p < 4; ++p) {
        int want = 0;
        switch (what) {
          case Shows::Cloth: want = p < 3 ? 0xFF : 0; break;
          case Shows::Picture: want = picture_byte(p, src * 80 + column); break;
          case Shows::Edge: want = edge_byte(p, src * 12 + edge_byte_index); break;
          case Shows::EdgeNoOverlay: want = p < 3 ? edge_byte(p, src * 12 + edge_byte_index) : 0; break;
        }
        ASSERT_EQ(screen(p, line, column), want) << "column " << column << " line " << line << " plane " << p;
      }
    }
  }
  void expect_closed() {
    for (int c = 0; c < 28; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Cloth));
    for (int c = 52; c < 80; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Cloth));
    // Two 12-byte edges meet in the middle, at columns 28 to 39 and 40 to 51. The remainder starts
    // the second one again at byte 0.
    for (int c = 28; c < 52; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::EdgeNoOverlay, (c - 28) % 12));
  }
  // The plane mask and write mode set in SetUp have to be back after a transition, whatever it
  // used while drawing.
  void expect_standing_state() {
    EXPECT_EQ(d.map_mask, 8);
    EXPECT_EQ(d.write_mode, 0);
  }
  void show_picture_on_screen() {
    std::uint8_t* const planes[4] = {PictureBuffer[1], PictureBuffer[2], PictureBuffer[3], TextPlane};
    for (int p = 0; p < 4; ++p)
      for (int line = 0; line < lines(); ++line)
        std::memcpy(&d.planes[p][line * 80], &planes[p][source_line(line) * 80], 80);
  }
  platform::Display& d = platform::display();
  std::uint8_t flags_ = 0;
};

TEST_P(Curtain, ClosingFromOpen) {
  // transition trusts ScreenState, so the screen is made to match it by hand before closing
  // starts.
  show_picture_on_screen();
  ScreenState = kScreenOpen;
  clear_key_flags(HotkeyBusy);
  const platform::Instant before = platform::now();
  EXPECT_EQ(transition(kScreenClosed), 1);
  EXPECT_EQ(ScreenState, kScreenClosed);
  EXPECT_TRUE(KeyFlags & HotkeyBusy) << "stays set while the curtain is closed";
  ASSERT_NO_FATAL_FAILURE(expect_closed());
  expect_standing_state();
  // Each of the 41 steps is paced once.
  EXPECT_EQ(platform::now() - before, 41 * platform::kWipeStepMs * platform::kUnitsPerMs);
  // The first step's clear of column 80 is skipped, or it would run on past the
  // visible lines into the edge itself.
  EXPECT_EQ(d.planes[3][kCurtainStrip], edge_byte(3, 0));
}

TEST_P(Curtain, OpeningUncoversThePicture) {
  // Only the state says closed here; no curtain is drawn first.
  ScreenState = kScreenClosed;
  set_key_flags(HotkeyBusy);
  const platform::Instant before = platform::now();
  EXPECT_EQ(transition(kScreenOpen), 1);
  EXPECT_EQ(ScreenState, kScreenOpen);
  EXPECT_FALSE(KeyFlags & HotkeyBusy);
  for (int c = 0; c < 80; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Picture));
  expect_standing_state();
  EXPECT_EQ(platform::now() - before, 41 * platform::kWipeStepMs * platform::kUnitsPerMs);
}

TEST_P(Curtain, FramedAndBack) {
  ScreenState = kScreenClosed;
  set_key_flags(HotkeyBusy);
  const platform::Instant before = platform::now();
  EXPECT_EQ(transition(kScreenFramed), 1);
  // The frame takes 12 steps fewer than a full opening, and 12 columns stay covered at each
  // border.
  EXPECT_EQ(platform::now() - before, 29 * platform::kWipeStepMs * platform::kUnitsPerMs);
  EXPECT_FALSE(KeyFlags & HotkeyBusy);
  // The edges stand at the borders with all four planes; the picture between.
  for (int c = 0; c < 12; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Edge, c));
  for (int c = 12; c < 68; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Picture));
  for (int c = 68; c < 80; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Edge, c - 68));
  // From the frame the closing takes 29 steps and ends as from the open state.
  EXPECT_EQ(transition(kScreenClosed), 1);
  EXPECT_TRUE(KeyFlags & HotkeyBusy);
  ASSERT_NO_FATAL_FAILURE(expect_closed());
  // Framed to open closes first, then opens fully.
  transition(kScreenFramed);
  // Taken after the framing, so that only the 29 closing and 41 opening steps are counted.
  const platform::Instant t = platform::now();
  EXPECT_EQ(transition(kScreenOpen), 1);
  EXPECT_EQ(platform::now() - t, (29 + 41) * platform::kWipeStepMs * platform::kUnitsPerMs);
  for (int c = 0; c < 80; ++c) ASSERT_NO_FATAL_FAILURE(expect_column(c, Shows::Picture));
  expect_standing_state();
}

INSTANTIATE_TEST_SUITE_P(BothScreens, Curtain, ::testing::Values(kMode480, kMode350),
                         [](const auto& info) { return info.param == kMode350 ? "640x350" : "640x480"; });

// HotkeyBusy as the keyboard handler sees it while the curtain moves.
std::vector<int> g_busy_seen;
// Stands in for the keyboard handler, so each key event records the flag as it is at that moment,
// and the real handler does not act on the key.
void record_busy() { g_busy_seen.push_back(KeyFlags & HotkeyBusy ? 1 : 0); }

TEST(Transition, EveryStateAndTarget) {
  test::backend();
  set_screen_mode(kMode480);
  set_plane_mask(8);
  const platform::Handler saved = platform::get_vector(platform::kKeyboardVector);
  const std::uint8_t flags = KeyFlags;
  platform::set_vector(platform::kKeyboardVector, record_busy);
  // States are 0 open, 1 closed and 2 framed. Changes between open and framed pass through closed,
  // hence 41 + 29 = 70 steps. Of the rows that draw, only framed to open expects the flag clear at
  // the key events. An unknown state or target returns 0 and changes nothing.
  struct Row {
    int from, to, result, steps;
    bool busy_during, busy_after;
  } rows[] = {
      {0, 0, 1, 0, false, false}, {0, 1, 1, 41, true, true},  {0, 2, 1, 70, true, false},  {1, 0, 1, 41, true, false},
      {1, 1, 1, 0, true, true},   {1, 2, 1, 29, true, false}, {2, 0, 1, 70, false, false}, {2, 1, 1, 29, true, true},
      {2, 2, 1, 0, false, false}, {0, 3, 0, 0, false, false}, {1, -1, 0, 0, true, true},   {3, 0, 0, 0, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.from << " to " << r.to);
    ScreenState = static_cast<std::uint16_t>(r.from);
    // Closed is entered with the flag set; open and framed with it clear.
    if (r.from == kScreenClosed)
      set_key_flags(HotkeyBusy);
    else
      clear_key_flags(HotkeyBusy);
    // Two key events half-way through the wipes report the flag.
    g_busy_seen.clear();
    test::script("wait 150ms\npress a\nrelease a\n");
    const std::uint32_t generation = platform::display().generation;
    const platform::Instant before = platform::now();
    EXPECT_EQ(transition(r.to), r.result);
    // A refused transition must leave the state as it was, even the invalid 3.
    EXPECT_EQ(ScreenState, r.result && r.to >= 0 && r.to <= 2 ? r.to : r.from);
    EXPECT_EQ((platform::now() - before) / (platform::kWipeStepMs * platform::kUnitsPerMs), r.steps);
    EXPECT_EQ(KeyFlags & HotkeyBusy ? 1 : 0, r.busy_after ? 1 : 0);
    if (r.steps == 0) {
      EXPECT_EQ(platform::display().generation, generation) << "nothing drawn";
    } else {
      ASSERT_EQ(g_busy_seen.size(), 2u);
      EXPECT_EQ(g_busy_seen[0], r.busy_during ? 1 : 0);
    }
    // Rows without steps let no time pass, so their two key events are still queued and would
    // otherwise reach the next row.
    platform::clear_queue();
  }
  // The handler, state and flags are shared by the whole test program, so later tests need them
  // put back.
  platform::set_vector(platform::kKeyboardVector, saved);
  ScreenState = kScreenClosed;
  KeyFlags = flags;
}

}  // namespace
