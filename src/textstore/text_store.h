// The packed text store: one word dictionary shared by the reading texts and the
// messages, token streams that name its words, and a dozen plain strings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/cells.h"

using TextNumber = std::uint16_t;     // 0 to 72
using MessageNumber = std::uint16_t;  // 0 to 29

constexpr int kTextEntries = 73;
constexpr int kMessageEntries = 30;

// A view of a packed block. The built-in data unless a tool or test points the
// store at other bytes.
struct PackedBlock {
  const std::uint8_t* data;
  std::size_t size;
};
struct WordDictionaryView {
  const std::uint8_t* data;
  std::size_t size;
  int entries;
};

extern WordDictionaryView WordDictionary;
extern PackedBlock TextTable;
extern PackedBlock MessageTable;

// Where decoding stands in a token stream, and where the stream's block ends.
struct TextCursor {
  const std::uint8_t* at;
  const std::uint8_t* end;
};

TextCursor open_text(TextNumber k);
TextCursor open_message(MessageNumber k);

// Decodes one sub-text into buf from `start` and leaves the cursor after its end
// code; returns the index after the last cell written. Cells that would fall
// beyond the buffer are dropped: the result never exceeds its capacity.
int decode_text(TextCursor& cursor, CellBuffer buf, int start);
// Capital mode: 0 as stored, 1 capital first character, 2 all capitals.
int decode_word(CellBuffer buf, int start, int number, int direct, int capital_mode);

extern const char* const FixedStrings[12];
int append_fixed_string(CellBuffer buf, int start, int n);

// The starfield's pseudo-random bytes: 64 KB that begin with the packed texts.
std::uint8_t star_byte(std::uint32_t position);
