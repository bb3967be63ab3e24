// The terminal's input: escape sequences to PC keys, keys to scan bytes, the
// cast's half-keystrokes where the terminal reports no releases, and the look
// of the console cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keyboard.h"
#include "oracle/cast.h"
#include "platform/cp437.h"
#include "platform/term_input.h"
#include "test_backend.h"

namespace {

using platform::Instant;
using platform::KeyAction;
using platform::kUnitsPerMs;
using platform::TermKey;
using platform::TermParser;
using platform::TimedScan;
using Bytes = std::vector<std::uint8_t>;

// Drops the instants and keeps the byte order, for tests where timing does not matter.
Bytes scan_bytes(const std::vector<TimedScan>& scans) {
  Bytes b;
  for (const auto& s : scans) b.push_back(s.scan);
  return b;
}

// What a terminal without release reports makes the PC keyboard send, outside the cast.
Bytes legacy(const std::string& input, bool bs_is_ctrl_h = false) {
  // Parser and translator are new on each call, so no unfinished sequence or held key passes from
  // one case to the next.
  TermParser parser;
  parser.set_backspace_sends_ctrl_h(bs_is_ctrl_h);
  std::vector<TermKey> keys;
  parser.feed(input, 0, keys);
  // A lone Esc stays pending because it may open a sequence. Without this flush at the deadline
  // the Esc cases would produce no key.
  parser.flush(TermParser::kEscDelay, keys);
  platform::KeyTranslator translator;
  std::vector<TimedScan> out;
  // The second argument says whether the cast is running. With false, each keystroke becomes a
  // complete press and release.
  for (const auto& k : keys) translator.translate(k, false, out);
  return scan_bytes(out);
}

// Expected bytes follow one pattern: modifiers go down first and come up last, and a release is
// the press code plus 0x80. Capital A is thus 2A 1E 9E AA. Grey keys carry 0xE0 before the press
// and again before the release.
TEST(BackendTerminal, LegacySequencesBecomeTheScanBytesOfAPcKeyboard) {
  struct Case {
    const char* what;
    std::string input;
    Bytes scans;
  };
  // In the sequences with parameters, a modifier of 5 means Ctrl: one plus the Ctrl bit, 4. The
  // last entries cover input that must vanish without harming what follows: the two bytes of a
  // non-ASCII letter, a focus report, and a sequence broken off by a control character, which
  // still counts as its own key.
  const Case cases[] = {
      {"letter", "a", {0x1E, 0x9E}},
      {"capital: Shift around it", "A", {0x2A, 0x1E, 0x9E, 0xAA}},
      {"shifted digit", "!", {0x2A, 0x02, 0x82, 0xAA}},
      {"Enter", "\r", {0x1C, 0x9C}},
      {"line feed as Enter", "\n", {0x1C, 0x9C}},
      {"Backspace", "\x7f", {0x0E, 0x8E}},
      {"^H is Ctrl+H", "\x08", {0x1D, 0x23, 0xA3, 0x9D}},
      {"Ctrl+Q", "\x11", {0x1D, 0x10, 0x90, 0x9D}},
      {"Ctrl+F", "\x06", {0x1D, 0x21, 0xA1, 0x9D}},
      {"Ctrl+5", "\x1d", {0x1D, 0x06, 0x86, 0x9D}},
      {"Ctrl+- stands for Ctrl+0", "\x1f", {0x1D, 0x0B, 0x8B, 0x9D}},
      {"Tab", "\t", {0x0F, 0x8F}},
      {"Shift+Tab", "\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},
      {"Up", "\x1b[A", {0xE0, 0x48, 0xE0, 0xC8}},
      {"Up, application mode", "\x1bOA", {0xE0, 0x48, 0xE0, 0xC8}},
      {"Ctrl+Up", "\x1b[1;5A", {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
      {"Home", "\x1b[1~", {0xE0, 0x47, 0xE0, 0xC7}},
      {"End", "\x1b[F", {0xE0, 0x4F, 0xE0, 0xCF}},
      {"Delete", "\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},
      {"Page Down", "\x1b[6~", {0xE0, 0x51, 0xE0, 0xD1}},
      {"F1", "\x1bOP", {0x3B, 0xBB}},
      {"F1, Linux console", "\x1b[[A", {0x3B, 0xBB}},
      {"F5", "\x1b[15~", {0x3F, 0xBF}},
      {"F10", "\x1b[21~", {0x44, 0xC4}},
      {"keypad Enter, application mode", "\x1bOM", {0xE0, 0x1C, 0xE0, 0x9C}},
      {"Alt+h", "\x1bh", {0x38, 0x23, 0xA3, 0xB8}},
      {"Ctrl+. by modifyOtherKeys", "\x1b[27;5;46~", {0x1D, 0x34, 0xB4, 0x9D}},
      {"Ctrl+0 as CSI u", "\x1b[48;5u", {0x1D, 0x0B, 0x8B, 0x9D}},
      {"Esc alone", "\x1b", {0x01, 0x81}},
      {"Esc twice", "\x1b\x1b", {0x01, 0x81, 0x01, 0x81}},
      {"text beyond ASCII", "\xc3\xa9x", {0x2D, 0xAD}},
      {"focus report", "\x1b[Ia", {0x1E, 0x9E}},
      {"a cut-off sequence", "\x1b[1;\x11", {0x1D, 0x10, 0x90, 0x9D}},
  };
  for (const Case& c : cases) EXPECT_EQ(legacy(c.input), c.scans) << c.what;
  // Byte 0x08 is ambiguous: some terminals send it for Backspace, others only for Ctrl+H. The flag
  // decides, and the table above holds the other reading.
  EXPECT_EQ(legacy("\x08", true), (Bytes{0x0E, 0x8E})) << "Backspace sending ^H";
}

TEST(BackendTerminal, AnEscWaitsForWhatFollowsAndKeepsItsOwnInstant) {
  TermParser parser;
  std::vector<TermKey> keys;
  const Instant t = 500 * kUnitsPerMs;
  parser.feed("\x1b", t, keys);
  Instant due;
  ASSERT_TRUE(parser.pending_deadline(due));
  EXPECT_EQ(due, t + TermParser::kEscDelay);
  // One unit before the deadline the Esc must still be held back.
  parser.flush(due - 1, keys);
  EXPECT_TRUE(keys.empty());
  // The rest of a sequence in a later read: one key, at the sequence's start.
  parser.feed("[B", t + 5 * kUnitsPerMs, keys);
  ASSERT_EQ(keys.size(), 1u);
  // The Esc and the later `[B` join into the grey Down key. It carries the instant of the Esc, not
  // the 5 ms later at which the rest arrived.
  EXPECT_EQ(keys[0].key, (platform::PcKey{0x50, true}));
  EXPECT_EQ(keys[0].at, t);

  keys.clear();
  parser.feed("\x1b", t, keys);
  // At the deadline itself the Esc is given up as a key. It is still stamped with t, so the wait
  // does not shift the keystroke, and no deadline remains.
  parser.flush(due, keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, platform::kKeyEsc);
  EXPECT_EQ(keys[0].at, t);
  EXPECT_FALSE(parser.pending_deadline(due));
}

TEST(BackendTerminal, RepliesToTheQueriesAreNoKeys) {
  TermParser parser;
  std::vector<TermKey> keys;
  // An attributes reply alone must not pass for a keyboard protocol reply, so the first feed sets
  // only one of the two marks.
  parser.feed("\x1b[?62;22c", 0, keys);
  EXPECT_TRUE(parser.attributes_reply_seen());
  EXPECT_FALSE(parser.kitty_reply_seen());
  // Two replies in one read must be split correctly; 11 is the number between `?` and `u`. Neither
  // feed may leave a key behind, or the program would see typing that never happened.
  parser.feed("\x1b[?11u\x1b[?1;2c", 0, keys);
  EXPECT_TRUE(parser.kitty_reply_seen());
  EXPECT_EQ(parser.kitty_flags(), 11);
  EXPECT_TRUE(keys.empty());
}

TEST(BackendTerminal, KittyEventsAreTruePressesAndReleases) {
  TermParser parser;
  // With key events on, the number after the colon is the event type: 2 a repeat, 3 a release, and
  // a press when it is left out.
  parser.set_key_events(true);
  std::vector<TermKey> keys;
  const Instant t = 1000;
  // Ctrl down, Q down, Q repeats, Q up, Ctrl up; the Shift press; Up released; keypad 8.
  parser.feed("\x1b[57442;5u", t, keys);
  parser.feed("\x1b[113;5u", t + 1, keys);
  parser.feed("\x1b[113;5:2u", t + 2, keys);
  parser.feed("\x1b[113;5:3u", t + 3, keys);
  parser.feed("\x1b[57442;1:3u", t + 4, keys);
  parser.feed("\x1b[57441;2u", t + 5, keys);
  parser.feed("\x1b[1;1:3A", t + 6, keys);
  parser.feed("\x1b[57407u", t + 7, keys);
  const KeyAction actions[] = {KeyAction::Press,   KeyAction::Press, KeyAction::Repeat,  KeyAction::Release,
                               KeyAction::Release, KeyAction::Press, KeyAction::Release, KeyAction::Press};
  ASSERT_EQ(keys.size(), 8u);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].action, actions[i]) << i;

  // Real events translate one to one. Q arrives marked with Ctrl, yet only 0x10 is sent, because
  // Ctrl's own press already went out. The repeat is a second 0x10, as on a PC keyboard. Up keeps
  // its 0xE0 even though its press was never fed, while keypad 8 sends the bare 0x48.
  platform::KeyTranslator translator;
  std::vector<TimedScan> out;
  for (const auto& k : keys) translator.translate(k, false, out);
  EXPECT_EQ(out, (std::vector<TimedScan>{{t, 0x1D},
                                         {t + 1, 0x10},
                                         {t + 2, 0x10},
                                         {t + 3, 0x90},
                                         {t + 4, 0x9D},
                                         {t + 5, 0x2A},
                                         {t + 6, 0xE0},
                                         {t + 6, 0xC8},
                                         {t + 7, 0x48}}));
}

TEST(BackendTerminal, KittyCapsLockIsBroughtInStepBeforeALetter) {
  platform::KeyTranslator translator;
  std::vector<TimedScan> out;
  // The sixth value is the Caps Lock state the terminal reports with the key, and the last is the
  // instant.
  TermKey a{platform::PcKey{0x1E}, KeyAction::Press, false, false, false, true, 10};
  translator.translate(a, false, out);  // the host has Caps Lock on, the program not yet
  a.action = KeyAction::Release;
  translator.translate(a, false, out);
  a.action = KeyAction::Press;
  translator.translate(a, false, out);  // now both agree
  // The first press finds the two states apart, so a Caps Lock stroke, 3A BA, goes ahead of the
  // letter. The later events add nothing, since the translator now counts the program's lock as
  // on.
  EXPECT_EQ(scan_bytes(out), (Bytes{0x3A, 0xBA, 0x1E, 0x9E, 0x1E}));
  out.clear();
  a.caps = false;
  // Each byte counts during the cast, so an inserted Caps Lock stroke would use up lines. The
  // state is left out of step here.
  translator.translate(a, true, out);  // the cast takes the key as it is
  EXPECT_EQ(scan_bytes(out), (Bytes{0x1E}));
  out.clear();
  translator.translate(a, false, out);  // a terminal may leave "off" unsaid
  EXPECT_EQ(scan_bytes(out), (Bytes{0x1E}));
  out.clear();
  // "Off" is trusted only once the source is known to report the lock; then the same key that
  // passed unchanged before brings the correcting stroke.
  translator.set_caps_reported(true);  // the window says it
  translator.translate(a, false, out);
  EXPECT_EQ(scan_bytes(out), (Bytes{0x3A, 0xBA, 0x1E}));
}

// Feeds scan bytes to the program's own cast handler, each at its instant, and
// records LinesToCast after each of them.
std::vector<int> cast_lines_after(const std::vector<TimedScan>& scans) {
  test::backend();
  // Keys left in the queue by an earlier test would be delivered to the handler too and counted as
  // lines.
  platform::clear_queue();
  // The previous handler is saved here and put back at the end, so later tests do not run with the
  // cast's handler.
  const platform::Handler before = platform::get_vector(platform::kKeyboardVector);
  platform::set_vector(platform::kKeyboardVector, cast_key_handler);
  // These globals belong to the program and outlive each test, so all three are set before the
  // first byte.
  LinesToCast = 6;
  PressCount = 0;
  LastPressed = 0;
  std::vector<int> left;
  // The scans' instants start near zero, so they are taken as offsets from the present clock.
  const Instant base = platform::now();
  for (const TimedScan& s : scans) {
    platform::post_key(base + s.at, s.scan);
    // Delivery runs up to the byte's own instant before LinesToCast is read, so the result has one
    // entry per byte, including bytes that cast nothing.
    platform::deliver_until(base + s.at);
    left.push_back(LinesToCast);
  }
  platform::set_vector(platform::kKeyboardVector, before);
  return left;
}

TEST(BackendTerminal, WithoutReleasesSixKeystrokesCastSixLinesAtTheirOwnInstants) {
  // One translator serves all six keystrokes because it remembers the key held down between them.
  // The parser can be new each time, as a plain letter leaves nothing pending.
  platform::KeyTranslator translator;
  std::vector<TimedScan> out;
  const char* typed = "abbcde";  // any keys, the same one twice included
  std::vector<Instant> instants;
  for (int i = 0; i < 6; ++i) {
    TermParser parser;
    std::vector<TermKey> keys;
    // Keystrokes fall 250 ms apart, from 300 to 1550 ms, so a byte sent at the wrong keystroke's
    // instant shows up.
    const Instant at = (300 + 250 * i) * kUnitsPerMs;
    instants.push_back(at);
    parser.feed(std::string(1, typed[i]), at, keys);
    ASSERT_EQ(keys.size(), 1u);
    translator.translate(keys[0], true, out);
  }
  // Make of a, break of a, make of b, break of b, make of d... one byte per
  // keystroke, each at that keystroke's instant: no release at its press's instant.
  EXPECT_EQ(out, (std::vector<TimedScan>{{instants[0], 0x1E},
                                         {instants[1], 0x9E},
                                         {instants[2], 0x30},
                                         {instants[3], 0xB0},
                                         {instants[4], 0x20},
                                         {instants[5], 0xA0}}));
  // The handler takes a line for a press and for a release alike, so six single bytes bring 6 down
  // to 0. The second, fourth and sixth letters only release the key before them.
  EXPECT_EQ(cast_lines_after(out), (std::vector<int>{5, 4, 3, 2, 1, 0}));

  // Once the cast is over, the half it still held is forgotten, not released.
  TermKey g{platform::PcKey{0x22}, KeyAction::Stroke, false, false, false, false, 1};
  out.clear();
  translator.translate(g, true, out);
  translator.translate(g, false, out);
  // The first 22 is the half stroke inside the cast. Outside it the same key gives a full stroke,
  // 22 A2, with no A2 for the held half in front.
  EXPECT_EQ(scan_bytes(out), (Bytes{0x22, 0x22, 0xA2}));
  EXPECT_FALSE(translator.holding());
}

TEST(BackendTerminal, WithKittyReleasesThreeKeystrokesCastSixLines) {
  TermParser parser;
  parser.set_key_events(true);
  platform::KeyTranslator translator;
  std::vector<TermKey> keys;
  // Each round feeds a press, a repeat and a release of the space bar, nine events in all, through
  // one parser and one translator.
  for (int i = 0; i < 3; ++i) {
    parser.feed("\x1b[32u", (100 + 300 * i) * kUnitsPerMs, keys);
    parser.feed("\x1b[32;1:2u", (200 + 300 * i) * kUnitsPerMs, keys);  // a repeat casts nothing
    parser.feed("\x1b[32;1:3u", (250 + 300 * i) * kUnitsPerMs, keys);
  }
  std::vector<TimedScan> out;
  for (const auto& k : keys) translator.translate(k, true, out);
  // Read in threes: the press takes a line, the repeat leaves the count alone, the release takes
  // another. So 5, 5, 4, then 3, 3, 2, then 1, 1, 0.
  EXPECT_EQ(cast_lines_after(out), (std::vector<int>{5, 5, 4, 3, 3, 2, 1, 1, 0}));
}

TEST(BackendTerminal, ConsoleCellsInTheSixteenColoursAndCodePage437) {
  // The low three attribute bits are the foreground, bit 3 brightness, bits 4 to 6 the background
  // and bit 7 blinking. CGA counts blue as 1 and red as 4, ANSI the other way round, so 0x14, red
  // on blue, becomes 1 on 4. In 0x8E the top bit gives blinking on black, not a bright background.
  struct Case {
    std::uint8_t attr;
    int fg, bg;
    bool bright, blink;
  };
  // ANSI numbers: 0 black, 1 red, 2 green, 3 yellow (CGA brown), 4 blue, 7 white.
  const Case cases[] = {{0x07, 7, 0, false, false}, {0x0F, 7, 0, true, false},  {0x70, 0, 7, false, false},
                        {0x7F, 7, 7, true, false},  {0x14, 1, 4, false, false}, {0x1E, 3, 4, true, false},
                        {0x8E, 3, 0, true, true},   {0x62, 2, 3, false, false}};
  for (const Case& c : cases) {
    const platform::CellStyle s = platform::cga_style(c.attr);
    // The cast to int makes a failure print the attribute as a number, not as a character.
    EXPECT_EQ(s.fg, c.fg) << int(c.attr);
    EXPECT_EQ(s.bg, c.bg) << int(c.attr);
    EXPECT_EQ(s.bright, c.bright) << int(c.attr);
    EXPECT_EQ(s.blink, c.blink) << int(c.attr);
  }
  // The frames and shades the console draws with, and the empty cell.
  EXPECT_EQ(platform::cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(platform::cp437_to_unicode(0xCD), U'\u2550');
  EXPECT_EQ(platform::cp437_to_unicode(0xBA), U'\u2551');
  EXPECT_EQ(platform::cp437_to_unicode(0xBC), U'\u255D');
  EXPECT_EQ(platform::cp437_to_unicode(0xDB), U'\u2588');
  EXPECT_EQ(platform::cp437_to_unicode(0xB0), U'\u2591');
  EXPECT_EQ(platform::cp437_to_unicode(0xFE), U'\u25A0');
  // A cell holding code 0 must come out as a blank, since U+0000 is a control character with
  // nothing to draw.
  EXPECT_EQ(platform::cp437_to_unicode(0x00), U' ');
  EXPECT_EQ(platform::cp437_to_unicode('A'), U'A');
}

}  // namespace
