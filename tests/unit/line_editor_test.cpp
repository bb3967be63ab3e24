// The line editor driven by scripted keys: its key table, the entry limit, the
// scroll rule of its window, and the question's words for the wheel.
#include "text/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

class LineEditor : public test::TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    use_mode(kModeConsole);
    on_key_ = nullptr;
  }
  void TearDown() override {
    on_key_ = nullptr;
    TextFixture::TearDown();
  }

  // Plain mode in a wide one-line window; the text is left in text_.
  int plain(const std::string& initial, const std::string& script, int capacity = 40) {
    test::script(script);
    std::vector<TextCell> buf(static_cast<std::size_t>(capacity));
    const int n = test::make_cells(buf.data(), initial);
    const int result = edit_line(CellBuffer{buf.data(), capacity}, capacity, n, 400, 104, 190, 19, 1, 0);
    text_ = test::text_of(buf.data(), result > 0 ? result : 0);
    if (result < 0) {
      // Abandoned: the text as it stood with its mark (the buffer was zero).
      int end = 0;
      while (end < capacity && buf[static_cast<std::size_t>(end)] != 0) ++end;
      text_ = test::text_of(buf.data(), end);
    }
    return result;
  }
  // Question mode on the QuestionBuffer, as the question screen calls it.
  int question(const std::string& initial, const std::string& script) {
    test::script(script);
    const int n = test::make_cells(QuestionBuffer.cells, initial);
    const int result = edit_line(QuestionBuffer, 1024, n, 400, 104, 190, 19, 3, 1);
    text_ = test::text_of(QuestionBuffer.cells, result > 0 ? result : 0);
    return result;
  }
  std::string word(int i) const {
    return test::text_of(QuestionBuffer.cells + WordSlots[i].first, WordSlots[i].letters);
  }

  // Runs before each key event reaches the keyboard handler.
  static void (*on_key_)(std::uint8_t scan);
  static void spy_handler() {
    if (on_key_) on_key_(platform::in_port(0x60));
    keyboard_handler();
  }
  void spy_keys(void (*f)(std::uint8_t)) {
    on_key_ = f;
    platform::set_vector(platform::kKeyboardVector, spy_handler);
  }

  std::string text_;
};
void (*LineEditor::on_key_)(std::uint8_t) = nullptr;

struct KeyCase {
  const char* name;
  const char* initial;
  const char* script;
  int result;
  const char* text;
};

TEST_F(LineEditor, KeyTable) {
  const KeyCase cases[] = {
      {"typing at the end", "", "type \"abc\"\ntap enter", 3, "abc"},
      {"overwrite is the mode at start", "abc", "tap left\ntap left\ntype \"X\"\ntap enter", 3, "aXc"},
      {"Insert inserts", "abc", "tap left\ntap left\ntap ins\ntype \"X\"\ntap enter", 4, "aXbc"},
      {"typing at the end appends in either mode", "abc", "tap ins\ntype \"d\"\ntap enter", 4, "abcd"},
      {"Backspace removes the cell before the mark", "abc", "tap backspace\ntap enter", 2, "ab"},
      {"Backspace at the start changes nothing", "abc", "tap left\ntap left\ntap left\ntap backspace\ntap enter", 3,
       "abc"},
      {"Delete removes the cell after the mark", "abc", "tap left\ntap left\ntap del\ntap enter", 2, "ac"},
      {"Delete at the end changes nothing", "abc", "tap del\ntap enter", 3, "abc"},
      {"Left stops at the start", "abc", "tap left\ntap left\ntap left\ntap left\ntype \"X\"\ntap enter", 3, "Xbc"},
      {"Right stops at the end", "abc", "tap left\ntap right\ntap right\ntype \"d\"\ntap enter", 4, "abcd"},
      {"Enter in the middle returns the whole text", "abc", "tap left\ntap left\ntap enter", 3, "abc"},
      {"Tab finishes like Enter", "ab", "tap tab", 2, "ab"},
      {"keys without an action are dropped", "ab",
       "tap f1\ntap home\ntap end\ntap up\ntap down\ntap pgup\ntap pgdn\ntap f10\ntap enter", 2, "ab"},
      {"an empty entry returns 0", "", "tap enter", 0, ""},
      {"Esc abandons the entry, the mark stays", "ab", "type \"c\"\ntap left\ntap esc", -1, "ab|c"},
  };
  for (const KeyCase& c : cases) {
    KeyFlags = 0;
    EXPECT_EQ(plain(c.initial, c.script), c.result) << c.name;
    EXPECT_EQ(text_, c.text) << c.name;
  }
}

TEST_F(LineEditor, EntryFinishesWhenTextAndMarkReachCapacityLessOne) {
  // Capacity 5 holds three characters: the third finishes the entry at once.
  EXPECT_EQ(plain("", "type \"1234\"", 5), 3);
  EXPECT_EQ(text_, "123");
  // The editor redrew the entry without the mark before returning.
  EXPECT_EQ(test::console_row(10).substr(12, 4), "123 ");
}

TEST_F(LineEditor, EntryStartingFullTakesNoCellThatWouldGrowIt) {
  // Four characters in five cells: with the mark the buffer is full. A fifth
  // character is refused; the entry can still be corrected.
  EXPECT_EQ(plain("1234", "type \"5\"\ntap backspace\ntap backspace\ntype \"9\"", 5), 3);
  EXPECT_EQ(text_, "129");
  EXPECT_EQ(plain("1234", "tap left\ntype \"x\"\ntype \"y\"\ntap enter", 5), 4) << "overwriting adds no cell";
  EXPECT_EQ(text_, "123x");
  KeyFlags = 0;
  EXPECT_EQ(plain("1234", "tap left\ntap ins\ntype \"x\"\ntap enter", 5), 4) << "inserting is refused";
  EXPECT_EQ(text_, "1234");
  // More text than the buffer can hold with its mark is cut to fit.
  EXPECT_EQ(plain("12345", "tap enter", 5), 4);
  EXPECT_EQ(text_, "1234");
}

TEST_F(LineEditor, MaximalQuestionAskedAgainStaysInsideTheBuffer) {
  std::string q;
  while (q.size() < 1022) q += "word ";
  q.resize(1022);
  q += ' ';  // as a finished question keeps it: 1023 cells
  EXPECT_EQ(question(q, "type \"z\"\ntap backspace\ntap enter"), 1023);
  EXPECT_EQ(QuestionWordCount, 12);
}

TEST_F(LineEditor, OneLineWindowScrollsToTheLineAfterTheMark) {
  // Ten console columns: nine letters and the mark fill the first line, so the
  // next line starts right after the mark; the window shows that line.
  std::vector<TextCell> buf(40);
  const int n = test::make_cells(buf.data(), "aaaaaaaaabbb");
  test::script("tap left\ntap left\ntap left\ntap esc");
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 40}, 40, n, 80, 104, 190, 19, 1, 0), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 10), "bbb       ");
  // One step further left a letter follows the mark on the first line.
  test::make_cells(buf.data(), "aaaaaaaaabbb");
  test::script("tap left\ntap left\ntap left\ntap left\ntap esc");
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 40}, 40, n, 80, 104, 190, 19, 1, 0), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 10), "aaaaaaaaa ");
  EXPECT_EQ(platform::console().col, 13 + 8) << "the cursor on the last a";
}

TEST_F(LineEditor, ThreeLineWindowFollowsTheMark) {
  // Each console line of the question window holds 50 cells.
  std::string s;
  for (int i = 0; i < 4; ++i) s += std::string(49, static_cast<char>('a' + i)) + " ";
  // Four lines: the mark at the end shows lines 1 to 3; Home does nothing, so
  // walk back with Left to line 0.
  test::script("tap esc");
  const int n = test::make_cells(QuestionBuffer.cells, s.substr(0, s.size() - 1));
  EXPECT_EQ(edit_line(QuestionBuffer, 1024, n, 400, 104, 190, 19, 3, 1), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 50), std::string(49, 'b') + " ");
  EXPECT_EQ(test::console_row(12).substr(12, 50), std::string(49, 'd') + " ");

  std::string back;
  for (int i = 0; i < 151; ++i) back += "tap left\n";
  test::script(back + "tap esc");
  EXPECT_EQ(edit_line(QuestionBuffer, 1024, n, 400, 104, 190, 19, 3, 1), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 50), std::string(49, 'a') + " ");
  EXPECT_EQ(test::console_row(12).substr(12, 49), std::string(49, 'c'));
}

TEST_F(LineEditor, DeletingBackBlanksLinesAndShowsNoStaleLine) {
  // Two lines, then Backspace back to one: the second window line is blank.
  std::string keys = "type \"" + std::string(52, 'a') + "\"\n";
  for (int i = 0; i < 4; ++i) keys += "tap backspace\n";
  test::script(keys + "tap esc");
  std::vector<TextCell> buf(200);
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 200}, 200, 0, 400, 104, 190, 19, 3, 0), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 50), std::string(48, 'a') + "  ");
  EXPECT_EQ(test::console_row(11).substr(12, 50), std::string(50, ' '));

  // Four lines in a three-line window (the last one only the mark after three
  // Backspaces), deleted back at the end to three: the window moves back to
  // show all three, never a line of an earlier layout.
  const std::string s = std::string(151, 'x') + "yy";
  keys.clear();
  for (int i = 0; i < 4; ++i) keys += "tap backspace\n";
  test::script(keys + "tap esc");
  const int n = test::make_cells(buf.data(), s);
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 200}, 200, n, 400, 104, 190, 19, 3, 0), -1);
  EXPECT_EQ(test::console_row(10).substr(12, 50), std::string(50, 'x'));
  EXPECT_EQ(test::console_row(11).substr(12, 50), std::string(50, 'x'));
  EXPECT_EQ(test::console_row(12).substr(12, 50), std::string(49, 'x') + " ");
  EXPECT_EQ(platform::console().col, 13 + 49) << "the cursor after the last x";
  EXPECT_EQ(platform::console().row, 12);
}

TEST_F(LineEditor, CursorShowsOnlyWhileAKeyIsAwaited) {
  static std::vector<std::uint16_t> shapes;
  shapes.clear();
  spy_keys([](std::uint8_t) { shapes.push_back(platform::display().cursor_shape); });
  EXPECT_EQ(plain("", "type \"ab\"\ntap enter"), 2);
  ASSERT_FALSE(shapes.empty());
  for (std::uint16_t s : shapes) EXPECT_EQ(s, 0x0607);
  EXPECT_EQ(platform::display().cursor_shape, 0x2000);
}

TEST_F(LineEditor, PendingKeyIsTakenFirst) {
  post_key_code('q');
  EXPECT_EQ(plain("", "tap enter"), 1);
  EXPECT_EQ(text_, "q");
}

TEST_F(LineEditor, LookupDuringTheWaitAbandonsTheEntry) {
  question("a b c", "tap enter");
  ASSERT_EQ(QuestionWordCount, 3);
  // F10 stands in for the look-up dialog that a hotkey would run in the wait.
  spy_keys([](std::uint8_t scan) {
    if (scan == 0x44) LookupState = 1;
  });
  EXPECT_EQ(question("", "type \"xy\"\ntap f10\ntype \"z\"\ntap enter"), 0);
  EXPECT_EQ(QuestionWordCount, 3) << "the previous question's words stay";
  EXPECT_EQ(platform::display().cursor_shape, 0x2000);
  // Esc keeps them too.
  EXPECT_EQ(question("", "type \"xy\"\ntap esc"), -1);
  EXPECT_EQ(QuestionWordCount, 3);
  // A look-up that stood before the entry began (saving a looked-up reading)
  // does not abandon it.
  LookupState = 1;
  EXPECT_EQ(plain("", "type \"f\"\ntap enter"), 1);
}

struct Words {
  const char* name;
  const char* text;
  std::vector<std::string> words;
};

TEST_F(LineEditor, WordsOfTheQuestion) {
  const Words cases[] = {
      {"an apostrophe belongs to the word", "it's I", {"it's", "I"}},
      {"a hyphen separates, a digit belongs", "well-being in 2nd year?", {"well", "being", "in", "2nd", "year"}},
      {"punctuation and runs of spaces are gaps", "  why...  now ", {"why", "now"}},
  };
  for (const Words& c : cases) {
    const int n = question(c.text, "tap enter");
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)) + 1) << c.name;
    EXPECT_EQ(text_, std::string(c.text) + " ") << "the question gains a trailing space: " << c.name;
    ASSERT_EQ(QuestionWordCount, static_cast<int>(c.words.size())) << c.name;
    for (int i = 0; i < QuestionWordCount; ++i) {
      EXPECT_EQ(word(i), c.words[i]) << c.name;
      EXPECT_EQ(WordSlots[i].width, 8 * WordSlots[i].letters) << "console widths";
    }
  }
}

TEST_F(LineEditor, AnglesSpreadTheWordsEvenly) {
  struct Spread {
    int words, step;
  };
  const Spread cases[] = {{1, 0}, {2, 180}, {7, 51}, {11, 32}, {12, 30}, {13, 30}, {20, 30}};
  for (const Spread& c : cases) {
    std::string q;
    for (int i = 0; i < c.words; ++i) q += "w" + std::to_string(i) + " ";
    question(q, "tap enter");
    const int expected = c.words < 12 ? c.words : 12;
    ASSERT_EQ(QuestionWordCount, expected) << c.words;
    for (int i = 0; i < expected; ++i) EXPECT_EQ(WordSlots[i].angle, i * c.step) << c.words << " words, word " << i;
    EXPECT_EQ(word(expected - 1), "w" + std::to_string(expected - 1)) << "text after the 12th word is ignored";
  }
}

TEST_F(LineEditor, DefaultQuestionOnBothScreens) {
  struct Screen {
    ScreenMode mode;
    int widths[3];
  };
  const Screen screens[] = {{kMode480, {54, 50, 53}}, {kModeConsole, {56, 56, 56}}};
  for (const Screen& s : screens) {
    use_mode(s.mode);
    EXPECT_EQ(question("", "tap enter"), 24);
    EXPECT_EQ(text_, "Insight Clarity Success ");
    ASSERT_EQ(QuestionWordCount, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(WordSlots[i].first, 8 * i);
      EXPECT_EQ(WordSlots[i].letters, 7);
      EXPECT_EQ(WordSlots[i].width, s.widths[i]) << s.mode;
      EXPECT_EQ(WordSlots[i].angle, 120 * i);
    }
  }
}

TEST_F(LineEditor, PlanarWindowIsCopiedToTheScreen) {
  use_mode(kMode480);
  for (auto& row : GlyphTable)
    for (auto& word : row) word = 0xFFFF;
  std::memset(platform::display().planes[3], 0x5A, 38400);
  // Two lines of 'n' (10 pixels each): 40 fill the 400-pixel line, one more
  // wraps; Backspace takes the second line away again.
  test::script("type \"" + std::string(41, 'n') + "\"\ntap backspace\ntap backspace\ntap enter");
  std::vector<TextCell> buf(100);
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 100}, 100, 0, 400, 104, 190, 19, 3, 0), 39);
  const std::uint8_t* screen = platform::display().planes[3];
  EXPECT_EQ(screen[195 * 80 + 13], 0xFF) << "first line";
  EXPECT_EQ(screen[195 * 80 + 61], 0xFC) << "39 x 10 pixels end at pixel 493";
  for (int r = 209; r < 247; ++r) EXPECT_EQ(screen[r * 80 + 20], 0x00) << "lines 2 and 3 blank, row " << r;
  EXPECT_EQ(screen[189 * 80 + 20], 0x5A) << "above the window";
  EXPECT_EQ(screen[247 * 80 + 20], 0x5A) << "below the window";
  EXPECT_EQ(screen[195 * 80 + 63], 0x5A) << "right of the window";

  // On the 640x350 screen the window's three text rows land on rows 10 to 12.
  use_mode(kMode350);
  for (auto& row : GlyphTable)
    for (auto& word : row) word = 0xFFFF;
  test::script("type \"nn\"\ntap enter");
  EXPECT_EQ(edit_line(CellBuffer{buf.data(), 100}, 100, 0, 400, 104, 190, 19, 3, 0), 2);
  EXPECT_EQ(platform::display().planes[3][10 * 1120 + 13], 0xFF);
  EXPECT_EQ(platform::display().planes[3][10 * 1120 + 16], 0x00);
}

}  // namespace
