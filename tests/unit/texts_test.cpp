// Checks over the text sources: every hexagram is complete, titled with its own
// number and its traditional names, in King Wen order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The King Wen sequence: transliterated and English names.
const char* const kNames[64][2] = {
    {"Ch'ien", "The Creative"},
    {"K'un", "The Receptive"},
    {"Chun", "Difficulty at the Beginning"},
    {"Meng", "Youthful Folly"},
    {"Hsu", "Waiting"},
    {"Sung", "Conflict"},
    {"Shih", "The Army"},
    {"Pi", "Holding Together"},
    {"Hsiao Ch'u", "The Taming Power of the Small"},
    {"Lu", "Treading"},
    {"T'ai", "Peace"},
    {"P'i", "Standstill"},
    {"T'ung Jen", "Fellowship with Men"},
    {"Ta Yu", "Possession in Great Measure"},
    {"Ch'ien", "Modesty"},
    {"Yu", "Enthusiasm"},
    {"Sui", "Following"},
    {"Ku", "Work on What Has Been Spoiled"},
    {"Lin", "Approach"},
    {"Kuan", "Contemplation"},
    {"Shih Ho", "Biting Through"},
    {"Pi", "Grace"},
    {"Po", "Splitting Apart"},
    {"Fu", "Return"},
    {"Wu Wang", "Innocence"},
    {"Ta Ch'u", "The Taming Power of the Great"},
    {"I", "The Corners of the Mouth"},
    {"Ta Kuo", "Preponderance of the Great"},
    {"K'an", "The Abysmal"},
    {"Li", "The Clinging"},
    {"Hsien", "Influence"},
    {"Heng", "Duration"},
    {"Tun", "Retreat"},
    {"Ta Chuang", "The Power of the Great"},
    {"Chin", "Progress"},
    {"Ming I", "Darkening of the Light"},
    {"Chia Jen", "The Family"},
    {"K'uei", "Opposition"},
    {"Chien", "Obstruction"},
    {"Hsieh", "Deliverance"},
    {"Sun", "Decrease"},
    {"I", "Increase"},
    {"Kuai", "Break-through"},
    {"Kou", "Coming to Meet"},
    {"Ts'ui", "Gathering Together"},
    {"Sheng", "Pushing Upward"},
    {"K'un", "Oppression"},
    {"Ching", "The Well"},
    {"Ko", "Revolution"},
    {"Ting", "The Caldron"},
    {"Chen", "The Arousing"},
    {"Ken", "Keeping Still"},
    {"Chien", "Development"},
    {"Kuei Mei", "The Marrying Maiden"},
    {"Feng", "Abundance"},
    {"Lu", "The Wanderer"},
    {"Sun", "The Gentle"},
    {"Tui", "The Joyous"},
    {"Huan", "Dispersion"},
    {"Chieh", "Limitation"},
    {"Chung Fu", "Inner Truth"},
    {"Hsiao Kuo", "Preponderance of the Small"},
    {"Chi Chi", "After Completion"},
    {"Wei Chi", "Before Completion"},
};

// Lines 1 to 6 of each hexagram from the bottom, 1 = yang.
const char* const kLines[64] = {
    "111111", "000000", "100010", "010001", "111010", "010111", "010000", "000010", "111011", "110111", "111000",
    "000111", "101111", "111101", "001000", "000100", "100110", "011001", "110000", "000011", "100101", "101001",
    "000001", "100000", "100111", "111001", "100001", "011110", "010010", "101101", "001110", "011100", "001111",
    "111100", "000101", "101000", "101011", "110101", "001010", "010100", "110001", "100011", "111110", "011111",
    "000110", "011000", "010110", "011010", "101110", "011101", "100100", "001001", "001011", "110100", "101100",
    "001101", "011011", "110110", "010011", "110010", "110011", "001100", "101010", "010101",
};

// Splits a text file into numbered blocks. A line such as "@@ 3" opens block 3, and the lines
// after it are added with a newline each until the next such line. Empty lines, lines starting
// with # and anything before the first header are dropped. A file that cannot be opened gives an
// empty map, which the caller notices by its size.
std::map<int, std::string> blocks(const std::string& path) {
  std::ifstream in(path);
  std::map<int, std::string> out;
  std::string line;
  int current = -1;
  while (std::getline(in, line)) {
    if (line.rfind("@@ ", 0) == 0) {
      current = std::stoi(line.substr(3));
      // Creates the block even if no text follows, so an empty sub-text still counts as present. A
      // number that comes twice goes on filling the same block.
      out[current];
    } else if (current >= 0 && !line.empty() && line[0] != '#') {
      out[current] += line + "\n";
    }
  }
  return out;
}

TEST(Texts, EveryHexagramIsCompleteAndTitled) {
  // Kept outside the loop, because names are compared across all the files.
  std::set<std::string> titles;
  const char* places[6] = {"first", "second", "third", "fourth", "fifth", "top"};
  for (int n = 1; n <= 64; ++n) {
    SCOPED_TRACE(n);
    char name[16];
    // Pads to two digits, so hexagram 3 is read from 03.txt.
    std::snprintf(name, sizeof name, "%02d.txt", n);
    const auto b = blocks(std::string(ZANDORIUM_SOURCE_DIR) + "/data/texts/hexagrams/" + name);
    // Eight blocks here, together with finding each number from 1 to 8 below, leave no room for a
    // stray number. Both are assertions, so the first incomplete hexagram ends the whole test; the
    // later checks report and go on.
    ASSERT_EQ(b.size(), 8u);
    for (int k = 1; k <= 8; ++k) ASSERT_TRUE(b.count(k) && b.at(k).size() > 40) << "sub-text " << k;
    // Each stored line ends in a newline, so the first line can be cut off at the first one found.
    const std::string title = b.at(1).substr(0, b.at(1).find('\n'));
    EXPECT_EQ(title, std::to_string(n) + ". " + kNames[n - 1][0] + " / " + kNames[n - 1][1]);
    // The number is cut away first, since it would make every title unique. The transliterated and
    // English names are compared as a pair: Ch'ien stands for both 1 and 15, and only "The
    // Creative" and "Modesty" tell them apart.
    EXPECT_TRUE(titles.insert(title.substr(title.find(' ') + 1)).second) << "names repeat: " << title;
    for (int k = 1; k <= 6; ++k) {
      const std::string lead =
          std::string(kLines[n - 1][k - 1] == '1' ? "Nine" : "Six") + " in the " + places[k - 1] + " place.";
      // Sub-texts 1 and 2 belong to the whole hexagram, so line k is sub-text k + 2. Searching
      // backwards from position 0 can match only at the very start, which makes this a prefix
      // test.
      EXPECT_EQ(b.at(k + 2).rfind(lead, 0), 0u) << "line " << k << " should open with \"" << lead << "\"";
    }
  }
}

}  // namespace
