// The pager driven by scripted keys: page arithmetic, the indicators, the key
// bar and its highlight, and the block-copy scroll against a full redraw.
#include "text/pager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

// What the user saw when a key arrived, before the pager handled it.
struct Snapshot {
  // The byte that was about to be handled: below 0x80 a press, from 0x80 a release.
  std::uint8_t scan;
  std::vector<std::string> rows;  // console rows 1 to 25
  std::vector<std::uint8_t> attrs;
  std::vector<std::uint8_t> text_plane, screen;
  // Equal values in two snapshots mean that nothing was drawn between them.
  std::uint32_t console_generation, display_generation;
  // Column and row count from 1 as on the console: attr(70, 18) reads index 17 * 80 + 69 = 1429.
  std::uint8_t attr(int col, int row) const { return attrs[static_cast<std::size_t>((row - 1) * 80 + col - 1)]; }
  // Here row is a pixel row and col a byte column, both from 0.
  std::uint8_t plane(int row, int col) const { return text_plane[static_cast<std::size_t>(row * 80 + col)]; }
};

// Global because the handler is a plain function and has no fixture to reach; page() empties it
// before each run.
std::vector<Snapshot> g_snaps;

// Stands in for the keyboard handler and records the screen first, so snapshot i shows the result
// of the keys before key i. What the last key does is in no snapshot and has to be read from the
// live screen. The prefix 0xE0 is left out, so a cursor key gives one entry for its press and one
// for its release.
void snapshot_handler() {
  const std::uint8_t scan = platform::in_port(0x60);
  if (scan != 0xE0) {
    Snapshot s;
    s.scan = scan;
    const auto& c = platform::console();
    for (int r = 1; r <= 25; ++r) s.rows.push_back(test::console_row(r));
    s.attrs.assign(&c.attrs[0][0], &c.attrs[0][0] + 80 * 25);
    s.text_plane.assign(TextPlane, TextPlane + kPlaneBytes);
    s.screen.assign(platform::display().planes[3], platform::display().planes[3] + kPlaneBytes);
    s.console_generation = c.generation;
    s.display_generation = platform::display().generation;
    g_snaps.push_back(std::move(s));
  }
  // The real handler must still run, or the pager would never receive the key.
  keyboard_handler();
}

class Pager : public test::TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    platform::set_vector(platform::kKeyboardVector, snapshot_handler);
  }
  // A heading, an empty line, then body lines "L00", "L01", ...
  int make_text(int body_lines) {
    // The last body line gets no line end, which would add an empty line to the layout and shift
    // the last page by one. Body line i is line i + 2 of the layout.
    std::string s = "Heading\r\r";
    for (int i = 0; i < body_lines; ++i) {
      s += "L" + std::to_string(i / 10) + std::to_string(i % 10);
      if (i + 1 < body_lines) s += '\r';
    }
    return test::make_cells(ReadingBuffer.cells, s);
  }
  // The defaults offer F1, F5 and F6 (35 = 32 + 2 + 1) with F6 lit. The window has 15 slots of 19
  // pixels: the heading, an empty line and 13 body lines.
  KeySet page(int body_lines, const std::string& script, KeySet keys = 35, KeySet initial = 1) {
    const int n = make_text(body_lines);
    g_snaps.clear();
    test::script(script);
    return page_text(ReadingBuffer.cells, n, 400, 120, 76, 19, 15, keys, initial);
  }
  // Glyphs of pseudo-random ink, so different lines draw different bytes.
  void busy_glyphs() {
    // The fixed seed gives the same glyphs on every call, which the comparison of two separate
    // runs needs.
    unsigned v = 12345;
    for (auto& row : GlyphTable)
      for (auto& word : row) {
        v = v * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so they are shifted out.
        word = static_cast<std::uint16_t>(v >> 8);
      }
  }
  // The text in the first body slot of the console window.
  static std::string first_body_line(const Snapshot& s) { return s.rows[5].substr(37, 3); }
  // Columns 70 and 71 of console rows 4 and 18, joined as "UP/DN" with blanks for an indicator
  // that is not shown.
  static std::string indicators(const Snapshot& s) { return s.rows[3].substr(69, 2) + "/" + s.rows[17].substr(69, 2); }
};

TEST_F(Pager, PageArithmeticOnTheConsole) {
  use_mode(kModeConsole);
  // 20 body lines in 13 slots: the last top is 7.
  const KeySet r = page(20, "tap pgdn\ntap pgdn\ntap pgup\ntap end\ntap home\npress down\npress up\ntap enter");
  // Enter returns the bit of the highlighted key, here still F6.
  EXPECT_EQ(r, 1);
  std::vector<std::string> tops, marks;
  for (const Snapshot& s : g_snaps)
    if (s.scan < 0x80) {
      tops.push_back(first_body_line(s));
      marks.push_back(indicators(s));
    }
  // States before each key. PgDn from 0 would reach 13 but stops at 7, and a second one stays
  // there. PgUp from 7 would reach -6 and stops at 0. End and Home give 7 and 0, Down gives 1 and
  // Up 0 again.
  const std::vector<std::string> want_tops = {"L00", "L07", "L07", "L00", "L07", "L00", "L01", "L00"};
  // UP shows while the top is above 0 and DN while it is below 7, so both appear only at top 1.
  const std::vector<std::string> want_marks = {"  /DN", "UP/  ", "UP/  ", "  /DN", "UP/  ", "  /DN", "UP/DN", "  /DN"};
  EXPECT_EQ(tops, want_tops);
  EXPECT_EQ(marks, want_marks);
}

TEST_F(Pager, ConsoleWindowAndAttributes) {
  use_mode(kModeConsole);
  // Any cell that still holds an x afterwards was not written.
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  page(20, "press down\nrelease down\ntap enter");
  // Down pressed, Down released and Enter pressed; page_text returns on the press of Enter, so its
  // release leaves no snapshot.
  ASSERT_EQ(g_snaps.size(), 3u);
  const Snapshot& first = g_snaps[0];
  // Seven cells centre at (120 + 200 - 28) / 8 = 36, rounded down, which puts 21 blanks before
  // them and 22 after.
  EXPECT_EQ(first.rows[3].substr(14, 50), std::string(21, ' ') + "Heading" + std::string(22, ' '));
  EXPECT_EQ(first.attr(36, 4), 15) << "the heading is bright";
  EXPECT_EQ(first.rows[4].substr(14, 50), std::string(50, ' '));
  EXPECT_EQ(first.rows[5].substr(37, 3), "L00") << "three cells centred: column 38";
  EXPECT_EQ(first.rows[17].substr(37, 3), "L12") << "13 body slots, rows 6 to 18";
  EXPECT_EQ(first.rows[18].substr(14, 50), std::string(50, 'x')) << "nothing below the window";
  EXPECT_EQ(first.attr(40, 6), 7);
  // Down: DN bright while the key is held, back to normal on the release.
  EXPECT_EQ(g_snaps[1].attr(70, 18), 15);
  EXPECT_EQ(g_snaps[1].attr(70, 4), 7);
  EXPECT_EQ(indicators(g_snaps[1]), "UP/DN");
  EXPECT_EQ(g_snaps[2].attr(70, 18), 7);
  // The key bar on row 25.
  EXPECT_EQ(first.rows[24].substr(0, 8), "F1 Print");
  EXPECT_EQ(first.rows[24].substr(49, 7), "F5 Save");
  EXPECT_EQ(first.rows[24].substr(61, 7), "F6 Next");
  EXPECT_EQ(first.rows[24].substr(13, 20), std::string(20, ' ')) << "keys not offered leave blanks";
  // 112 is 0x70 and 127 is 0x7F: the same background with dark or bright characters.
  EXPECT_EQ(first.attr(1, 25), 112);
  EXPECT_EQ(first.attr(62, 25), 127) << "the highlighted key";
  EXPECT_EQ(first.rows[24][79], 'x') << "the blanked bar stops at column 79";
}

TEST_F(Pager, ShortBodyLeavesSlotsBlankAndScrollKeysDoNothing) {
  use_mode(kModeConsole);
  std::memset(platform::console().chars, 'x', sizeof platform::console().chars);
  page(5, "press up\npress down\ntap pgup\ntap pgdn\ntap home\ntap end\ntap enter");
  const Snapshot& first = g_snaps.front();
  // Five body lines take rows 6 to 10, and the other eight of the 13 slots, rows 11 to 18, must be
  // blanked.
  EXPECT_EQ(first.rows[9].substr(37, 3), "L04");
  for (int row = 11; row <= 18; ++row) EXPECT_EQ(first.rows[row - 1].substr(14, 50), std::string(50, ' ')) << row;
  EXPECT_EQ(indicators(first), "  /  ");
  for (const Snapshot& s : g_snaps) {
    EXPECT_EQ(s.console_generation, first.console_generation) << "nothing drawn before scan " << int(s.scan);
    EXPECT_EQ(s.rows, first.rows);
  }
}

TEST_F(Pager, UpAtTheTopAndDownAtTheBottomDrawNothing) {
  use_mode(kMode480);
  page(20, "press up\ntap end\npress down\ntap enter");
  ASSERT_EQ(g_snaps.size(), 5u);  // up, end made and released, down, enter
  // Each comparison looks at the snapshot of a key and the one after it, since a key's drawing
  // first shows in the next snapshot.
  EXPECT_EQ(g_snaps[1].display_generation, g_snaps[0].display_generation) << "Up at the top";
  EXPECT_NE(g_snaps[2].display_generation, g_snaps[1].display_generation) << "End redraws";
  EXPECT_EQ(g_snaps[4].display_generation, g_snaps[3].display_generation) << "Down at the bottom";
}

TEST_F(Pager, IgnoredKeysDrawNothing) {
  use_mode(kModeConsole);
  const KeySet r = page(20, "tap esc\ntype \"ab\"\ntap f7\ntap f8\ntap f9\ntap f10\ntap f2\ntap f3\ntap f4\ntap enter");
  EXPECT_EQ(r, 1);
  // The last snapshot is taken before Enter, so it covers all the ignored keys.
  for (const Snapshot& s : g_snaps) EXPECT_EQ(s.console_generation, g_snaps.front().console_generation);
}

// One run of the pager: the bits of the offered keys, the key lit at the start, and the bit
// returned. The same function key gives a different bit in each set: F1 is 32 in the reading sets
// 35 and 59 but 1024 in the menu set 1856 (1024 + 512 + 256 + 64).
struct Highlight {
  const char* name;
  KeySet keys, initial;
  const char* script;
  KeySet result;
};

TEST_F(Pager, HighlightMovesAndFunctionKeys) {
  use_mode(kModeConsole);
  const Highlight cases[] = {
      {"Left from F6 to F5", 35, 1, "tap left\ntap enter", 2},
      {"Left skips F4 to F2 and reaches F1", 35, 1, "tap left\ntap left\ntap enter", 32},
      {"a third Left stops at F1", 35, 1, "tap left\ntap left\ntap left\ntap enter", 32},
      {"Right stops at F6", 35, 1, "tap right\ntap enter", 1},
      {"F2 to F4 are not offered in 35", 35, 1, "tap f2\ntap f3\ntap f4\ntap enter", 1},
      {"F6 returns its bit", 35, 32, "tap f6", 1},
      {"F1 in the reading set is Print", 59, 1, "tap f1", 32},
      {"F3 in the reading set is Changes", 59, 1, "tap f3", 8},
      {"Right from Ask again to Readings", 1856, 1024, "tap right\ntap enter", 512},
      {"then Info", 1856, 1024, "tap right\ntap right\ntap enter", 256},
      {"then Exit, skipping F5 and F4", 1856, 1024, "tap right\ntap right\ntap right\ntap enter", 64},
      {"and no further", 1856, 1024, "tap right\ntap right\ntap right\ntap right\ntap enter", 64},
      {"F4 and F5 are not offered in the menu", 1856, 1024, "tap f4\ntap f5\ntap enter", 1024},
      {"F2 in the menu set is Readings", 1856, 64, "tap f2", 512},
      {"F6 in the menu set is Exit", 1856, 1024, "tap f6", 64},
      {"F1 in the menu set is Ask again", 1856, 64, "tap f1", 1024},
      {"F3 in the menu set is Info", 1856, 64, "tap f3", 256},
  };
  // Within a set, the key further left on the bar has the larger bit. In 35, Left goes from 1 to 2
  // and then straight to 32, as 4, 8 and 16 are not in the set; in 1856, Right goes 1024, 512, 256
  // and, passing over 128, to 64.
  for (const Highlight& c : cases) EXPECT_EQ(page(20, c.script, c.keys, c.initial), c.result) << c.name;
}

TEST_F(Pager, FunctionKeyRedrawsTheBarWithItsKeyLit) {
  use_mode(kModeConsole);
  EXPECT_EQ(page(20, "tap left\ntap left\ntap f6", 35, 1), 1);
  // Read from the live console, because the redraw made by the final F6 comes after the last
  // snapshot.
  const auto& c = platform::console();
  EXPECT_EQ(c.attrs[24][61], 127) << "F6 lit";
  EXPECT_EQ(c.attrs[24][0], 112);
  ASSERT_EQ(g_snaps.size(), 5u);  // two Lefts, made and released, then F6
  EXPECT_EQ(g_snaps[4].attr(50, 25), 112);
  EXPECT_EQ(g_snaps[4].attr(1, 25), 127) << "two Lefts lit F1";
  // Enter returns the highlighted key without drawing anything.
  EXPECT_EQ(page(20, "tap enter", 35, 2), 2);
  // The last snapshot was taken just before Enter, so an equal generation shows that returning
  // drew nothing.
  EXPECT_EQ(platform::console().generation, g_snaps.back().console_generation);
}

TEST_F(Pager, HeadingIsMadeBoldOnceAndTheCursorParked) {
  use_mode(kMode480);
  const int n = make_text(3);
  test::script("tap enter");
  page_text(ReadingBuffer.cells, n, 400, 120, 76, 19, 15, 35, 1);
  // Bold is bit 0x80 of the character code, written into the caller's buffer.
  EXPECT_EQ(ReadingBuffer[0], cell_of('H' | 0x80));
  EXPECT_EQ(cell_width(ReadingBuffer[0]), 13) << "the bold width";
  EXPECT_EQ(ReadingBuffer[6], cell_of('g' | 0x80));
  EXPECT_EQ(ReadingBuffer[7], cell_of(kLineEnd));
  EXPECT_EQ(ReadingBuffer[9], cell_of('L')) << "cells after the first line end stay";
  // The second run gets a heading that is already bold and must leave each cell as it is, width
  // included.
  std::vector<TextCell> once(ReadingBuffer.cells, ReadingBuffer.cells + n);
  test::script("tap enter");
  page_text(ReadingBuffer.cells, n, 400, 120, 76, 19, 15, 35, 1);
  EXPECT_EQ(std::vector<TextCell>(ReadingBuffer.cells, ReadingBuffer.cells + n), once);
  // The window's pixel position is stored as column and row. That lies off the 80 by 25 console,
  // so line output does not move the cursor back to an earlier mark.
  EXPECT_EQ(RememberedCursor.col, 120);
  EXPECT_EQ(RememberedCursor.row, 76);
}

TEST_F(Pager, IndicatorAndKeyBarSprites) {
  use_mode(kMode480);
  mark_sprites();
  // The test expects marked sprite k to show as the byte 0x40 + k, so subtracting 0x40 from the
  // byte at the indicator's position tells which sprite was drawn last.
  const auto sprite_at = [](const Snapshot& s, int k) {
    const std::uint16_t pos = SpriteBankTables.position[k];
    return s.text_plane[pos] - 0x40;
  };
  page(20, "press down\npress down\nrelease down\npress up\npress up\nrelease up\ntap end\npress up\ntap enter");
  ASSERT_EQ(g_snaps.size(), 10u);
  // For UP, 22 is lit, 23 plain and 24 absent; for DN, 25 is lit, 26 plain and 27 absent. Two
  // Downs reach top 2. The first Up lights UP at top 1, and the second reaches the top, where UP
  // goes absent even though the key is still held. End gives 23 and 27, and the Up after it brings
  // DN back.
  struct Want {
    int up, down;
  };
  // Before each key: the state the keys so far left.
  const Want want[] = {{24, 26}, {23, 25}, {23, 25}, {23, 26}, {22, 26},
                       {24, 26}, {24, 26}, {23, 27}, {23, 27}, {22, 26}};
  for (std::size_t i = 0; i < g_snaps.size(); ++i) {
    EXPECT_EQ(sprite_at(g_snaps[i], kSpriteUpFilled), want[i].up) << "UP before key " << i;
    EXPECT_EQ(sprite_at(g_snaps[i], kSpriteDownFilled), want[i].down) << "DN before key " << i;
  }
  // The indicator areas reached the screen too.
  const std::uint16_t up = SpriteBankTables.position[kSpriteUpFilled];
  // A byte 28 rows down and two bytes in, so the copy must have covered more than the first row of
  // the area.
  EXPECT_EQ(g_snaps[4].screen[up + 28 * 80 + 2], 0x40 + 22);

  // The key bar of the reading set with Next lit, and of the menu set.
  const Snapshot& bar = g_snaps[0];
  // The key fields are 11 bytes (88 pixels) apart, from F1 at byte 11 to F6 at byte 66.
  EXPECT_EQ(bar.plane(399, 66), 0x40 + 0) << "F6 Next lit";
  EXPECT_EQ(bar.plane(399, 55), 0x40 + 3) << "F5 Save";
  EXPECT_EQ(bar.plane(436, 11), 0x40 + 11) << "F1 Print";
  for (int col : {44, 33, 22}) EXPECT_EQ(bar.plane(399, col), 0) << "not offered: " << col;
  page(3, "tap enter", 1856, 1024);
  const Snapshot& menu = g_snaps[0];
  EXPECT_EQ(menu.plane(399, 66), 0x40 + 13) << "F6 Exit";
  EXPECT_EQ(menu.plane(399, 33), 0x40 + 17) << "F3 Info";
  EXPECT_EQ(menu.plane(399, 22), 0x40 + 19) << "F2 Readings";
  EXPECT_EQ(menu.plane(399, 11), 0x40 + 20) << "F1 Ask again lit";
  EXPECT_EQ(menu.plane(399, 55), 0);
  EXPECT_EQ(menu.screen[399 * 80 + 11], 0x40 + 20) << "the bar was copied to the screen";
}

TEST_F(Pager, KeyLabelsUnderTheSprites) {
  use_mode(kMode480);
  for (auto& row : GlyphTable)
    for (auto& word : row) word = 0xFFFF;
  // F6 is 17 pixels wide and starts at 528 + 44 - 8 = 564, the fifth pixel of byte 70; it ends
  // with the fifth pixel of byte 72, hence 0x0F and 0xF8 at the edges.
  page(3, "tap enter", 35, 1);
  const Snapshot& s = g_snaps[0];
  // "F" (9) and "6" (8) centred in the 88-pixel field at x 528: pixels 564 to 580.
  EXPECT_EQ(s.plane(440, 70), 0x0F);
  EXPECT_EQ(s.plane(440, 71), 0xFF);
  EXPECT_EQ(s.plane(440, 72), 0xF8);
  EXPECT_EQ(s.plane(440, 48), 0x00) << "no label for F4";
  // The labels share ScratchBuffer, so F1 still being there shows that the bar is labelled from
  // right to left.
  EXPECT_EQ(test::text_of(ScratchBuffer.cells, 2), "F1") << "the last label drawn";
}

TEST_F(Pager, LineScrollsMatchFullRedraws) {
  const auto repeat = [](const char* line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
  };
  // scroll and jump must end at the same top line with no scroll key held; a lit indicator would
  // make the planes differ, hence the releases. With 30 body lines the last top is 17, and both
  // thirteen Ups and one PgUp lead to 4.
  struct Way {
    const char* name;
    int body_lines;
    std::string scroll, jump;
  };
  const Way ways[] = {
      {"seven Downs, as PgDn", 20, repeat("press down\n", 7) + "release down\ntap enter", "tap pgdn\ntap enter"},
      {"Downs and Ups back to the top, as Home", 20,
       repeat("press down\n", 3) + "press up\npress down\n" + repeat("press up\n", 3) + "release up\ntap enter",
       "tap end\ntap home\ntap enter"},
      {"thirteen Ups from the end, as PgUp", 30, "tap end\n" + repeat("press up\n", 13) + "release up\ntap enter",
       "tap end\ntap pgup\ntap enter"},
  };
  for (ScreenMode mode : {kMode480, kMode350}) {
    for (const Way& w : ways) {
      // Both runs start from the same mode, glyphs and sprites, so a difference can come only from
      // the way the lines were moved.
      use_mode(mode);
      busy_glyphs();
      mark_sprites();
      page(w.body_lines, w.scroll);
      // A copy, not a reference: the next page() clears g_snaps.
      const Snapshot scrolled = g_snaps.back();
      use_mode(mode);
      busy_glyphs();
      mark_sprites();
      page(w.body_lines, w.jump);
      const Snapshot& jumped = g_snaps.back();
      // Compared as a bool so that a failure prints the name and mode and not the contents of two
      // whole planes.
      EXPECT_TRUE(scrolled.text_plane == jumped.text_plane) << w.name << " in mode " << mode;
      EXPECT_TRUE(scrolled.screen == jumped.screen) << w.name << " in mode " << mode;
    }
  }
}

TEST_F(Pager, WindowReachesThe350ScreenThroughTheMapping) {
  use_mode(kMode350);
  busy_glyphs();
  page(20, "press down\ntap enter");
  // The state after Down and before Enter, so the window was drawn in full once and then scrolled
  // by one line.
  const Snapshot& s = g_snaps.back();
  constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};
  // Text rows 4 to 18 of the window, byte columns 15 to 64.
  for (int band = 4; band < 19; ++band)
    for (int j = 0; j < 14; ++j)
      for (int col = 15; col < 65; ++col)
        ASSERT_EQ(s.screen[static_cast<std::size_t>((14 * band + j) * 80 + col)], s.plane(19 * band + kKept[j], col))
            << "band " << band << " line " << j << " column " << col;
}

}  // namespace
