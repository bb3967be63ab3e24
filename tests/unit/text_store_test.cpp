/*
 * Checks the decoder that turns packed token streams into text cells. Some tests swap in a small
 * dictionary through OwnDictionary, with bytes laid out by the dictionary helper, and trace single
 * tokens and letters; the others read the built-in dictionary and texts. A cursor walks the token
 * bytes and moves past each end code, while the returned number is the cell position after the
 * last one written.
 */
#include "textstore/text_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string chars(const CellBuffer& b, int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += static_cast<char>(cell_code(b[i]));
  return s;
}

// Points the decoder at a dictionary of its own for one test.
class OwnDictionary {
 public:
  // The view points into bytes_, so the object has to live as long as anything decodes through it.
  // The destructor puts the saved view back, or later tests would read freed memory.
  explicit OwnDictionary(std::vector<std::uint8_t> bytes, int entries) : bytes_(std::move(bytes)) {
    saved_ = WordDictionary;
    WordDictionary = {bytes_.data(), bytes_.size(), entries};
  }
  ~OwnDictionary() { WordDictionary = saved_; }

 private:
  std::vector<std::uint8_t> bytes_;
  WordDictionaryView saved_;
};

// Dictionary bytes: short codes, offsets, count/bit bytes, letter area.
std::vector<std::uint8_t> dictionary(const std::vector<int>& shorts, const std::vector<int>& offsets,
                                     const std::vector<int>& info, const std::vector<std::uint8_t>& letters) {
  // The first 64 bytes are 32 two-byte slots for short codes. Only the low byte of a slot is
  // filled, so the entry numbers given in shorts must stay below 256.
  std::vector<std::uint8_t> d(64, 0);
  for (std::size_t i = 0; i < shorts.size(); ++i) d[2 * i] = static_cast<std::uint8_t>(shorts[i]);
  for (int o : offsets) {
    d.push_back(static_cast<std::uint8_t>(o));
    d.push_back(static_cast<std::uint8_t>(o >> 8));
  }
  // The high half of an info byte is the letter count and the low half the starting bit: 0x62 is
  // six letters from bit 2 of the byte at the entry's offset.
  for (int i : info) d.push_back(static_cast<std::uint8_t>(i));
  d.insert(d.end(), letters.begin(), letters.end());
  return d;
}

TEST(TextStore, WorkedExampleDecodesToAnOracle) {
  // Letters take five bits each, lowest bit first, with a as 1. 0x83 0xBC begins 10000 01110,
  // which is 1 and 14, so entry 0 is "a" and entry 1 is "an" over the same bits. Entry 2 starts at
  // byte 1, bit 2 with 11110, or 15, the o of "oracle".
  OwnDictionary own(dictionary({2}, {0, 0, 1}, {0x10, 0x20, 0x62}, {0x83, 0xBC, 0x98, 0x60, 0xD4}), 3);
  // 0x80 0x01 is a two-byte token for entry 1. 0x20 is a short code: slot 0, which holds entry 2,
  // with the full stop flag. 0x6C ends the text, and 0x55 lies behind it to show that the cursor
  // stops in time.
  const std::uint8_t stream[] = {0x80, 0x01, 0x20, 0x6C, 0x55};
  TextCell cells[32];
  CellBuffer b{cells, 32};
  TextCursor c{stream, stream + sizeof stream};
  const int n = decode_text(c, b, 0);
  EXPECT_EQ(chars(b, 0, n), "An oracle.");
  EXPECT_EQ(c.at, stream + 4) << "the cursor stands after the end code";
  EXPECT_EQ(cells[0], cell_of('A'));
}

TEST(TextStore, BothStartFormsOfAnEntryDecodeAlike) {
  // "oracle" at the start of letter byte 1, written as (byte 1, bit 0) and as
  // (byte 0, bit 8).
  const std::vector<std::uint8_t> letters = {0x83, 0xBC, 0x98, 0x60, 0xD4};
  // Entry 2 of the worked example starts at bit index 2 of byte 1 (bit 10 of
  // the stream); move its letters so that it starts on a byte boundary instead.
  std::vector<std::uint8_t> shifted = {0x00};
  std::uint32_t acc = 0;
  int bits = 0;
  for (int i = 10; i < 10 + 30; ++i) {
    const int byte = i / 8, bit = 7 - i % 8;
    acc = (acc << 1) | ((letters[byte] >> bit) & 1);
    if (++bits == 8) {
      shifted.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
      bits = 0;
    }
  }
  // Thirty bits fill three bytes and leave six, which are moved up by two so that they start at
  // the top of the last byte.
  shifted.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
  for (int form = 0; form < 2; ++form) {
    // Form 0 has offset 1 and info 0x60; form 1 has offset 0 and info 0x68. Both reach stream bit
    // 8, so a starting bit of 8 must carry into the next byte.
    OwnDictionary own(dictionary({0}, {form ? 0 : 1}, {0x60 | (form ? 8 : 0)}, shifted), 1);
    TextCell cells[16];
    const int n = decode_word(CellBuffer{cells, 16}, 0, 0, 1, 0);
    EXPECT_EQ(chars(CellBuffer{cells, 16}, 0, n), "oracle") << "form " << form;
  }
}

// Entry numbers of the built-in dictionary by word.
std::map<std::string, int> entries() {
  std::map<std::string, int> m;
  TextCell cells[32];
  for (int e = 0; e < WordDictionary.entries; ++e) {
    const int n = decode_word(CellBuffer{cells, 32}, 0, e, 1, 0);
    // If two entries decode to the same word, the higher number is the one kept.
    m[chars(CellBuffer{cells, 32}, 0, n)] = e;
  }
  return m;
}

struct Rule {
  std::vector<int> stream;  // W(word) as -1 - index into words, else raw bytes
  std::string expected;
};

TEST(TextStore, SpacingAndCapitalsFollowTheTokens) {
  static const std::map<std::string, int> e = entries();
  const char* words[] = {"the", "way", "is", "open"};
  for (const char* w : words) ASSERT_TRUE(e.count(w)) << w;
  const int the = e.at("the"), way = e.at("way");
  // A word token is 0x80 plus flags plus the high bits of the entry, then its low byte. Entry 300
  // with a full stop (0x20) gives 0xA1 0x2C. Entries must stay below 0x2000, or their high bits
  // would run into the flags.
  auto W = [](int entry, int punct = 0) { return std::vector<int>{0x80 | punct | (entry >> 8), entry & 0xFF}; };
  auto cat = [](std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Pairs of rows differ in one token to show who sets the capital. The 0x20 flag writes a full
  // stop and capitalises the next word, while 0x6F writes one and does not. 0xE0 puts out the next
  // byte as it is, and a leading digit does not use up the capital due at the start.
  const Rule rules[] = {
      {cat({W(the), W(way)}), "The way"},
      {cat({W(the, 0x20), W(way)}), "The. Way"},
      {cat({W(the), {0x6F}, W(way)}), "The. way"},
      {cat({W(the, 0x40), W(way)}), "The, way"},
      {cat({W(the), {0x6E}, W(way)}), "The, way"},
      {cat({W(the), {0x61}, W(way)}), "The? Way"},
      {cat({W(the), {0x62}, W(way)}), "The! Way"},
      {cat({W(the), {0x63}, W(way)}), "The: way"},
      {cat({W(the), {0x64}, W(way)}), "The; way"},
      {cat({W(the), {0x65}, W(way), {0x66}, W(the)}), "The (way) the"},
      {cat({W(the), {0x67}, W(way), {0xE0, '"'}, W(the)}), "The \"way\" the"},
      {cat({W(the), {0x68}, W(way)}), "The -- way"},
      {cat({W(the), {0x69}, W(way)}), "The Way"},
      {cat({{0x6A}, W(the), W(way)}), "THE way"},
      {cat({W(the), {0x6B}, W(way)}), "The\r\rWay"},
      {cat({W(the), {0x70}, W(way)}), "The\rWay"},
      {cat({W(the), {0x6D}, W(way)}), "The-way"},
      {cat({W(the), {0xE0, '3'}, W(way)}), "The3 way"},
      {cat({{0xE0, '3'}, W(way)}), "3 Way"},
      {cat({W(the), {0x60, 0x71, 0x7F}, W(way)}), "The way"},
      {cat({{0x6B}, W(the)}), "\r\rThe"},
  };
  for (const auto& r : rules) {
    std::vector<std::uint8_t> bytes(r.stream.begin(), r.stream.end());
    bytes.push_back(0x6C);
    TextCell cells[64];
    CellBuffer b{cells, 64};
    TextCursor c{bytes.data(), bytes.data() + bytes.size()};
    EXPECT_EQ(chars(b, 0, decode_text(c, b, 0)), r.expected);
  }
}

TEST(TextStore, MultiWordEntriesCapitaliseTheirLaterWords) {
  // One entry "ta yu": letters t a space y u.
  const int v[] = {20, 1, 28, 25, 21};
  std::vector<std::uint8_t> letters(4, 0);
  // The lowest bit of each letter goes first, filling bytes from the top. t is 20, stored as
  // 00101, and the first three bits of a are 100, so the first byte is 0x2C.
  int bit = 0;
  for (int x : v)
    for (int b = 0; b < 5; ++b, ++bit)
      if ((x >> b) & 1) letters[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
  OwnDictionary own(dictionary({0}, {0}, {0x50}, letters), 1);
  TextCell cells[16];
  CellBuffer b{cells, 16};
  // The last argument picks the capitals: 0 leaves the first word small, 1 raises its first
  // letter, 2 raises everything. The word after the stored space gets its capital even with 0.
  EXPECT_EQ(chars(b, 0, decode_word(b, 0, 0, 0, 0)), "ta Yu");
  EXPECT_EQ(chars(b, 0, decode_word(b, 0, 0, 0, 1)), "Ta Yu");
  EXPECT_EQ(chars(b, 0, decode_word(b, 0, 0, 0, 2)), "TA YU");
}

TEST(TextStore, EndCodeAloneLeavesTheBufferAlone) {
  const std::uint8_t stream[] = {0x6C};
  TextCell cells[4] = {1, 2, 3, 4};
  CellBuffer b{cells, 4};
  TextCursor c{stream, stream + 1};
  EXPECT_EQ(decode_text(c, b, 2), 2);
  EXPECT_EQ(cells[2], 3);
}

TEST(TextStore, NeverWritesPastTheBuffer) {
  TextCursor c = open_text(0);
  TextCell cells[40];
  for (auto& x : cells) x = 0xBEEF;
  // The view admits 30 of the 40 cells, so the last ten keep their marker unless the decoder runs
  // over.
  CellBuffer b{cells, 30};
  EXPECT_EQ(decode_text(c, b, 0), 30);
  for (int i = 30; i < 40; ++i) EXPECT_EQ(cells[i], 0xBEEF);
  // The cursor still moves on to the next sub-text.
  TextCell more[4000];
  const int n = decode_text(c, CellBuffer{more, 4000}, 0);
  EXPECT_EQ(chars(CellBuffer{more, 4000}, 0, 2), "\r\r");
  EXPECT_GT(n, 100);
}

TEST(TextStore, FixedStrings) {
  TextCell cells[64];
  CellBuffer b{cells, 64};
  EXPECT_EQ(chars(b, 0, append_fixed_string(b, 0, 11)), "Insight Clarity Success ");
  EXPECT_EQ(chars(b, 0, append_fixed_string(b, 0, 7)), " \r\rand/or");
  EXPECT_EQ(chars(b, 0, append_fixed_string(b, 0, 3)), " \r\rline 3");
  EXPECT_EQ(append_fixed_string(b, 5, 10), 5);
}

TEST(TextStore, HexagramTitlesDecode) {
  TextCell cells[2048];
  CellBuffer b{cells, 2048};
  // Text numbers count from 0 and hexagrams from 1, so text 2 is hexagram 3.
  TextCursor c = open_text(2);
  const int n = decode_text(c, b, 0);
  EXPECT_EQ(chars(b, 0, 37), "3. Chun / Difficulty at the Beginning");
  EXPECT_EQ(chars(b, 37, 39), "\r\r");
  EXPECT_GT(n, 100);
  c = open_text(0);
  decode_text(c, b, 0);
  EXPECT_EQ(chars(b, 0, 24), "1. Ch'ien / The Creative");
}

}  // namespace
