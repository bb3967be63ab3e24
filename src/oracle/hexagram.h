// Casts and hexagrams: line codes, the yarrow odds, the 12-bit cast word and the
// King Wen numbering in both directions.
#pragma once

#include <array>
#include <cstdint>

// LineCode: high bit 1 = stable, low bit 1 = yin.
//   0 changing yang (9), 1 changing yin (6), 2 stable yang (7), 3 stable yin (8).
using LineCode = std::uint8_t;
// Six line codes, line 1 (the bottom, cast first) in bits 11 and 10.
using CastWord = std::uint16_t;
// Bit k-1 set when line k is yin.
using HexagramPattern = std::uint8_t;
using KingWenNumber = std::uint16_t;

extern const std::array<std::uint8_t, 16> LineOddsTable;
extern const std::array<std::uint8_t, 64> PatternToNumber;
extern const std::array<std::uint8_t, 64> NumberToPattern;

extern CastWord CurrentCast;
// 0 a cast; 2 a look-up number accepted; 1 CurrentCast holds the looked-up hexagram.
extern std::uint16_t LookupState;

std::uint16_t hexagram_number(std::uint16_t value);
CastWord future_word(CastWord w);
int count_changing(CastWord w);
