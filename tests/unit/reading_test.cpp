/*
 * Checks the text that assemble_reading builds for casts and for a look-up. The assemble helper
 * runs it into ReadingBuffer and at once cuts the result into strings at the shared globals
 * ChangesStart, FutureStart, FutureEnd and ReadingEnd, which the next run overwrites. Most wanted
 * strings are put together from the same text store through sub_text, so the tests check
 * selection, order and joining, not the wording itself.
 */
#include "oracle/reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textstore/text_store.h"

namespace {

std::string chars(CellBuffer b, int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += static_cast<char>(cell_code(b[i]));
  return s;
}

// Sub-text `sub` (1-based) of a text, decoded on its own.
std::string sub_text(int text, int sub) {
  // The static buffer is reused, so the result is copied into a string before returning. Each
  // decode starts again at cell 0 while the cursor moves on, so only the last sub-text is kept.
  static TextCell cells[8192];
  CellBuffer b{cells, 8192};
  TextCursor c = open_text(static_cast<TextNumber>(text));
  int n = 0;
  for (int k = 1; k <= sub; ++k) n = decode_text(c, b, 0);
  return chars(b, 0, n);
}

int count(const std::string& s, const std::string& part) {
  int n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// Where two texts part, for a readable failure.
::testing::AssertionResult same_text(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // A bare carriage return would garble a terminal, so the message shows it as a bar. i never
  // exceeds the shorter length, which keeps substr in range when one text is a prefix of the
  // other.
  auto show = [](std::string s) {
    for (char& c : s)
      if (c == '\r') c = '|';
    return s;
  };
  return ::testing::AssertionFailure() << "texts part at " << i << ": got \"" << show(got.substr(i, 40))
                                       << "\", want \"" << show(want.substr(i, 40)) << "\"";
}

std::string title(int hexagram) {
  const std::string s = sub_text(hexagram - 1, 1);
  return s.substr(0, s.find('\r'));
}

struct Assembled {
  std::string present, changes, future, info;
};

// A FutureStart of 0 means that no line changes: the info text then follows the present part
// directly, and changes and future stay empty.
Assembled assemble(CastWord w, int lookup) {
  LookupState = static_cast<std::uint16_t>(lookup);
  const int end = assemble_reading(ReadingBuffer, w, lookup);
  EXPECT_EQ(end, ReadingEnd);
  Assembled a;
  a.present = chars(ReadingBuffer, 0, ChangesStart);
  if (FutureStart) {
    a.changes = chars(ReadingBuffer, ChangesStart, FutureStart);
    a.future = chars(ReadingBuffer, FutureStart, FutureEnd);
    a.info = chars(ReadingBuffer, FutureEnd, ReadingEnd);
  } else {
    EXPECT_EQ(FutureEnd, 0);
    a.info = chars(ReadingBuffer, ChangesStart, ReadingEnd);
  }
  return a;
}

TEST(Reading, NoChangingLines) {
  const Assembled a = assemble(0xAAA, 0);  // six stable yang: hexagram 1
  EXPECT_EQ(FutureStart, 0);
  EXPECT_TRUE(same_text(a.present, sub_text(0, 1) + sub_text(0, 2) + sub_text(kNoChangeNote, 1)));
  EXPECT_TRUE(same_text(a.info, sub_text(kInfoText, 1)));
}

TEST(Reading, OneChangingLine) {
  // Hexagram 2 with line 3 changing yin (pair of line 3 is bits 7 and 6).
  const CastWord w = 0xFFF & ~(0x2 << 6);
  const Assembled a = assemble(w, 0);
  // The paragraph break before the changes closes the present part.
  EXPECT_TRUE(same_text(a.present, sub_text(1, 1) + sub_text(1, 2) + "\r\r"));
  EXPECT_TRUE(same_text(a.changes, title(2) + "\r\r" + sub_text(kOneChangeHeading, 1) + sub_text(1, 5) + "\r\r"));
  EXPECT_EQ(count(a.changes, "and/or"), 0);
  // Line 3 of K'un turned yang: Ch'ien above, Ken below is 15 (Modesty).
  EXPECT_EQ(a.future.substr(0, a.future.find('\r')), title(15));
}

TEST(Reading, ThreeChangingLinesBottomFirst) {
  // Lines 1, 4 and 6 changing yang, the rest stable yin.
  const CastWord w = 0x3CC;  // pairs from line 1: 00 11 11 00 11 00
  LookupState = 0;
  ASSERT_EQ(count_changing(w), 3);
  const int n = hexagram_number(w);
  const Assembled a = assemble(w, 0);
  // The phrase joins neighbouring entries, so three changes give two of them.
  EXPECT_EQ(count(a.changes, "and/or"), 2);
  EXPECT_TRUE(same_text(a.changes, title(n) + "\r\r" + sub_text(kChangesHeading, 1) + sub_text(n - 1, 3) +
                                       " \r\rand/or" + sub_text(n - 1, 6) + " \r\rand/or" + sub_text(n - 1, 8) +
                                       "\r\r"));
}

TEST(Reading, SixChangingLinesLeadToTheComplement) {
  const Assembled a = assemble(0x000, 0);  // six changing yang: 1 becomes 2
  EXPECT_EQ(count(a.changes, "and/or"), 5);
  EXPECT_EQ(a.changes.rfind(title(1), 0), 0u) << "the changes repeat the present title";
  const std::string first = sub_text(1, 1);
  // The cut falls after the title and its two carriage returns, where the future heading goes in.
  const std::size_t cut = first.find('\r') + 2;
  EXPECT_TRUE(same_text(a.future, first.substr(0, cut) + sub_text(kFutureHeading, 1) + first.substr(cut)));
  EXPECT_TRUE(same_text(a.info, sub_text(kInfoText, 1)));
}

TEST(Reading, LookupShowsEveryLineUnderItsHeading) {
  LookupState = 2;
  // Called for its effect on CurrentCast, read next. It must come before assemble, which sets
  // LookupState to 1.
  hexagram_number(6);  // hexagram 7
  const CastWord w = CurrentCast;
  // A look-up ignores whatever line codes a cast would have: all stable here.
  const Assembled a = assemble(w, 1);
  std::string expected = sub_text(6, 1) + " \r\r+++" + sub_text(6, 2);
  for (int k = 1; k <= 6; ++k) expected += " \r\rline " + std::to_string(k) + sub_text(6, k + 2);
  EXPECT_TRUE(same_text(a.present, expected));
  EXPECT_EQ(FutureStart, 0);
  EXPECT_TRUE(same_text(a.info, sub_text(kInfoText, 1)));
}

TEST(Reading, EveryCastFitsTheBuffer) {
  for (int w = 0; w < 4096; ++w) {
    LookupState = 0;
    const int end = assemble_reading(ReadingBuffer, static_cast<CastWord>(w), 0);
    // A decode that runs out of room ends exactly at the buffer size, so the end must stay
    // strictly below it.
    ASSERT_LT(end, kReadingCells) << w;
    ASSERT_EQ(chars(ReadingBuffer, ReadingEnd - static_cast<int>(sub_text(kInfoText, 1).size()), ReadingEnd),
              sub_text(kInfoText, 1))
        << w;
  }
}

}  // namespace
