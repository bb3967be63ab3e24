// The sprite bank: key labels, pager indicators and the hexagram figure's line
// pictures, packed bitmaps stored inverted until start-up turns them round.
#pragma once

#include <cstdint>

constexpr int kSpriteCount = 38;
constexpr int kSpriteBitmapBytes = 12346;

// Four tables of 38 entries, each followed by one zero entry: bitmap offsets,
// widths in bytes, heights in lines, default positions in the 640x480 layout.
struct SpriteTables {
  std::uint16_t offset[kSpriteCount + 1];
  std::uint16_t width[kSpriteCount + 1];
  std::uint16_t height[kSpriteCount + 1];
  std::uint16_t position[kSpriteCount + 1];
};
extern const SpriteTables SpriteBankTables;
// The bitmap block, generated at build time from the sprite sources.
extern std::uint8_t SpriteBitmaps[kSpriteBitmapBytes];

// Sprite numbers.
constexpr int kSpriteUpFilled = 22, kSpriteUpOutline = 23, kSpriteUpBlank = 24;
constexpr int kSpriteDownFilled = 25, kSpriteDownOutline = 26, kSpriteDownBlank = 27;
constexpr int kSpriteYang = 28, kSpriteYangChanging = 29, kSpriteYin = 30, kSpriteYinChanging = 31;

inline std::uint8_t* sprite_bitmap(int k) { return SpriteBitmaps + SpriteBankTables.offset[k]; }
