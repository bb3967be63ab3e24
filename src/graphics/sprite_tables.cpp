// Sizes and places of the 38 sprites.
#include "sprites.h"

namespace {
constexpr SpriteTables make_tables() {
  SpriteTables t{};
  // Key labels 0 to 21, two states per key slot, on the bar at line 399.
  const std::uint16_t key_columns[11] = {66, 55, 44, 33, 22, 11, 66, 44, 33, 22, 11};
  for (int k = 0; k < 22; ++k) {
    t.offset[k] = static_cast<std::uint16_t>(418 * k);
    t.width[k] = 11;
    t.height[k] = 38;
    t.position[k] = static_cast<std::uint16_t>(399 * 80 + key_columns[k / 2]);
  }
  // Pager indicators: up at line 76, down at line 266, column 75.
  for (int k = 22; k < 28; ++k) {
    t.offset[k] = static_cast<std::uint16_t>(9196 + 87 * (k - 22));
    t.width[k] = 3;
    t.height[k] = 29;
    t.position[k] = static_cast<std::uint16_t>((k < 25 ? 76 : 266) * 80 + 75);
  }
  // The four line pictures of the hexagram figure.
  for (int k = 28; k < 32; ++k) {
    t.offset[k] = static_cast<std::uint16_t>(9718 + 30 * (k - 28));
    t.width[k] = 5;
    t.height[k] = 6;
    t.position[k] = 393 * 80 + 3;
  }
  // Six more that no screen draws.
  const std::uint16_t spare_columns[6] = {35, 35, 23, 23, 46, 46};
  for (int k = 32; k < 38; ++k) {
    t.offset[k] = static_cast<std::uint16_t>(9838 + 418 * (k - 32));
    t.width[k] = 11;
    t.height[k] = 38;
    t.position[k] = static_cast<std::uint16_t>(304 * 80 + spare_columns[k - 32]);
  }
  return t;
}
}  // namespace

const SpriteTables SpriteBankTables = make_tables();
