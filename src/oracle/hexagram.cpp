// The hexagram model.
#include "hexagram.h"

CastWord CurrentCast = 0;
std::uint16_t LookupState = 0;

// A uniform 4-bit index gives changing yin 1/16, changing yang 3/16, stable
// yang 5/16 and stable yin 7/16: the odds of the yarrow stalks.
const std::array<std::uint8_t, 16> LineOddsTable = {1, 2, 3, 2, 0, 3, 2, 3, 0, 3, 2, 3, 0, 3, 2, 3};

namespace {

// The King Wen sequence as lines from the bottom up, 1 = yang.
constexpr const char* kKingWen[64] = {
    "111111", "000000", "100010", "010001", "111010", "010111", "010000", "000010", "111011", "110111", "111000",
    "000111", "101111", "111101", "001000", "000100", "100110", "011001", "110000", "000011", "100101", "101001",
    "000001", "100000", "100111", "111001", "100001", "011110", "010010", "101101", "001110", "011100", "001111",
    "111100", "000101", "101000", "101011", "110101", "001010", "010100", "110001", "100011", "111110", "011111",
    "000110", "011000", "010110", "011010", "101110", "011101", "100100", "001001", "001011", "110100", "101100",
    "001101", "011011", "110110", "010011", "110010", "110011", "001100", "101010", "010101",
};

constexpr std::array<std::uint8_t, 64> make_number_to_pattern() {
  std::array<std::uint8_t, 64> t{};
  for (int n = 0; n < 64; ++n) {
    int p = 0;
    for (int k = 0; k < 6; ++k)
      if (kKingWen[n][k] == '0') p |= 1 << k;
    t[n] = static_cast<std::uint8_t>(p);
  }
  return t;
}

constexpr std::array<std::uint8_t, 64> make_pattern_to_number() {
  std::array<std::uint8_t, 64> t{};
  const auto n2p = make_number_to_pattern();
  for (int n = 0; n < 64; ++n) t[n2p[n]] = static_cast<std::uint8_t>(n + 1);
  return t;
}

}  // namespace

const std::array<std::uint8_t, 64> NumberToPattern = make_number_to_pattern();
const std::array<std::uint8_t, 64> PatternToNumber = make_pattern_to_number();

std::uint16_t hexagram_number(std::uint16_t value) {
  if (LookupState == 2) {
    // A look-up: value is the number less one; build the all-stable cast.
    const unsigned p = NumberToPattern[value & 63];
    unsigned w = 0;
    for (int k = 0; k < 6; ++k) {
      w = (w | 1) << 1;
      w = (w | ((p >> k) & 1)) << 1;
    }
    CurrentCast = static_cast<CastWord>(w >> 1);
    LookupState = 1;
    return 0;
  }
  // The low bit of each pair, walked from line 6 down to line 1.
  unsigned w = value, p = 0;
  for (int k = 0; k < 6; ++k) {
    p = (p | (w & 1)) << 1;
    w >>= 2;
  }
  return PatternToNumber[(p >> 1) & 63];
}

CastWord future_word(CastWord w) { return static_cast<CastWord>(~(w ^ (w >> 1))); }

int count_changing(CastWord w) {
  unsigned v = static_cast<unsigned>(w) >> 1;
  int n = 0;
  for (int k = 0; k < 6; ++k) {
    if ((v & 1) == 0) ++n;
    v >>= 2;
  }
  return n;
}
