#include "oracle/hexagram.h"

#include <gtest/gtest.h>

namespace {

struct Telling {
  int number;
  int pattern;
};

TEST(Hexagram, TellingRowsOfTheKingWenTables) {
  const Telling rows[] = {{1, 0}, {2, 63}, {3, 46}, {4, 29}, {11, 56}, {12, 7}, {63, 42}, {64, 21}};
  for (const auto& r : rows) {
    EXPECT_EQ(NumberToPattern[r.number - 1], r.pattern) << r.number;
    EXPECT_EQ(PatternToNumber[r.pattern], r.number) << r.number;
  }
}

TEST(Hexagram, TablesAreInverse) {
  // Getting every number back also proves that no two share a pattern.
  for (int n = 1; n <= 64; ++n) EXPECT_EQ(PatternToNumber[NumberToPattern[n - 1]], n);
}

TEST(Hexagram, LineOddsAreTheYarrowOdds) {
  int count[4] = {};
  for (int v : LineOddsTable) ++count[v];
  EXPECT_EQ(count[1], 1);  // changing yin
  EXPECT_EQ(count[0], 3);  // changing yang
  EXPECT_EQ(count[2], 5);  // stable yang
  EXPECT_EQ(count[3], 7);  // stable yin
}

struct CastCase {
  CastWord word;
  int present, future, changing;
};

TEST(Hexagram, PresentFutureAndChanging) {
  LookupState = 0;
  const CastCase cases[] = {
      {0x000, 1, 2, 6},  // six changing yang
      {0x555, 2, 1, 6},  // six changing yin
      {0xAAA, 1, 1, 0},  // six stable yang
      {0xFFF, 2, 2, 0},  // six stable yin
      {0xBFB, 3, 3, 0},
      // Line 1 changing yang under stable yin: Fu (24) turns into K'un (2).
      {0x3FF, 24, 2, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hexagram_number(c.word), c.present) << std::hex << c.word;
    EXPECT_EQ(hexagram_number(future_word(c.word)), c.future) << std::hex << c.word;
    EXPECT_EQ(count_changing(c.word), c.changing) << std::hex << c.word;
  }
}

TEST(Hexagram, NumberIgnoresTopBitsAndStableBits) {
  LookupState = 0;
  // Only the low bit of each pair counts.
  EXPECT_EQ(hexagram_number(0xF000 | 0xBFB), 3);
  EXPECT_EQ(hexagram_number(0x0555), hexagram_number(0x0FFF));
}

TEST(Hexagram, LookupOfThreeGivesBFB) {
  // In state 2 the argument is the number less one; the cast goes to CurrentCast, the result is 0
  // and the state drops to 1.
  LookupState = 2;
  EXPECT_EQ(hexagram_number(2), 0);
  EXPECT_EQ(CurrentCast, 0xBFB);
  EXPECT_EQ(LookupState, 1);
  EXPECT_EQ(hexagram_number(CurrentCast), 3);
}

TEST(Hexagram, LookupRoundTripForAll64) {
  for (int n = 1; n <= 64; ++n) {
    // Set again on each pass, because the lookup itself lowers it.
    LookupState = 2;
    hexagram_number(static_cast<std::uint16_t>(n - 1));
    EXPECT_EQ(count_changing(CurrentCast), 0) << n;
    EXPECT_EQ(CurrentCast & 0xF000, 0) << n;
    LookupState = 0;
    EXPECT_EQ(hexagram_number(CurrentCast), n);
    EXPECT_EQ(hexagram_number(future_word(CurrentCast)), n);
  }
}

}  // namespace
