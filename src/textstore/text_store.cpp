// Decoding of the packed texts. Words are 5-bit letters read from one bit stream;
// a token stream names words and adds the spacing and capitals they imply.
#include "text_store.h"

namespace {

// Dictionary layout: the 32 short codes, then per entry a 16-bit byte offset
// and a count/bit byte, then the letter area.
constexpr std::size_t kShortCodes = 32;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline int put(CellBuffer buf, int at, int code) {
  if (at < buf.capacity) buf[at] = cell_of(code);
  return at < buf.capacity ? at + 1 : buf.capacity;
}

// Letter values 0 to 31: apostrophe, a to z, hyphen, space (joins the words of
// a multi-word entry) and the codes 125 to 127.
int letter_char(int v) {
  if (v == 0) return '\'';
  if (v <= 26) return 'a' + v - 1;
  if (v == 27) return '-';
  if (v == 28) return ' ';
  return v | 0x60;
}

}  // namespace

int decode_word(CellBuffer buf, int start, int number, int direct, int capital_mode) {
  const WordDictionaryView& d = WordDictionary;
  if (direct == 0) {
    if (number < 0 || number >= static_cast<int>(kShortCodes) || d.size < 2 * kShortCodes) return start;
    number = le16(d.data + 2 * number);
  }
  if (number < 0 || number >= d.entries) return start;
  const std::size_t offsets = 2 * kShortCodes, counts = offsets + 2 * static_cast<std::size_t>(d.entries),
                    letters = counts + static_cast<std::size_t>(d.entries);
  if (letters > d.size) return start;
  const std::uint8_t info = d.data[counts + number];
  const int count = info >> 4;
  int bit = info & 15;
  std::size_t byte_at = letters + le16(d.data + offsets + 2 * number);
  if (bit > 8 || byte_at >= d.size) return start;
  std::uint8_t current = static_cast<std::uint8_t>(d.data[byte_at] << bit);
  int at = start;
  for (int n = 0; n < count; ++n) {
    int value = 0;
    for (int b = 0; b < 5; ++b) {
      if (bit == 8) {
        if (++byte_at >= d.size) return at;
        current = d.data[byte_at];
        bit = 0;
      }
      // The first bit read is the letter's least significant.
      value |= ((current >> 7) & 1) << b;
      current = static_cast<std::uint8_t>(current << 1);
      ++bit;
    }
    int ch = letter_char(value);
    if (capital_mode != 0) {
      if (ch >= 'a' && ch <= 'z') ch -= 32;
      if (capital_mode == 1) capital_mode = 0;
    } else if (ch == ' ') {
      capital_mode = 1;  // every later word of a multi-word entry starts with a capital
      at = put(buf, at, ch);
      continue;
    }
    at = put(buf, at, ch);
  }
  return at;
}

int decode_text(TextCursor& cursor, CellBuffer buf, int start) {
  bool sentence_start = true, space_pending = false, capitals = false;
  int at = start;
  auto next = [&cursor]() -> int { return cursor.at < cursor.end ? *cursor.at++ : -1; };
  for (;;) {
    const int b = next();
    if (b < 0) return at;  // a stream cut short ends where it is
    if (b < 0x60 || (b >= 0x80 && b < 0xE0)) {
      int number = b & 0x1F, direct = 0;
      if (b >= 0x80) {
        const int low = next();
        if (low < 0) return at;
        number = (number << 8) | low;
        direct = 1;
      }
      if (space_pending) at = put(buf, at, ' ');
      space_pending = false;
      int mode = sentence_start ? 1 : 0;
      sentence_start = false;
      if (capitals) {
        mode = 2;
        capitals = false;
      }
      at = decode_word(buf, at, number, direct, mode);
      // Bits 5 and 6 of the token add a full stop or a comma.
      if ((b & 0x60) == 0x20) {
        at = put(buf, at, '.');
        sentence_start = true;
      } else if ((b & 0x60) == 0x40) {
        at = put(buf, at, ',');
      }
      space_pending = true;
      continue;
    }
    if (b >= 0xE0) {
      const int ch = next();
      if (ch < 0) return at;
      at = put(buf, at, ch);
      space_pending = true;
      continue;
    }
    switch (b) {
      case 0x61:
        at = put(buf, at, '?');
        sentence_start = space_pending = true;
        break;
      case 0x62:
        at = put(buf, at, '!');
        sentence_start = space_pending = true;
        break;
      case 0x63:
        at = put(buf, at, ':');
        space_pending = true;
        break;
      case 0x64:
        at = put(buf, at, ';');
        space_pending = true;
        break;
      case 0x65:
        at = put(buf, at, ' ');
        at = put(buf, at, '(');
        space_pending = false;
        break;
      case 0x66:
        at = put(buf, at, ')');
        space_pending = true;
        break;
      case 0x67:
        at = put(buf, at, ' ');
        at = put(buf, at, '"');
        space_pending = false;
        break;
      case 0x68:
        at = put(buf, at, ' ');
        at = put(buf, at, '-');
        at = put(buf, at, '-');
        space_pending = true;
        break;
      case 0x69: sentence_start = space_pending = true; break;
      case 0x6A: capitals = true; break;
      case 0x6B:
        at = put(buf, at, kLineEnd);
        at = put(buf, at, kLineEnd);
        sentence_start = true;
        space_pending = false;
        break;
      case 0x6C: return at;
      case 0x6D:
        at = put(buf, at, '-');
        space_pending = false;
        break;
      case 0x6E:
        at = put(buf, at, ',');
        space_pending = true;
        break;
      case 0x6F:
        at = put(buf, at, '.');
        space_pending = true;
        break;
      case 0x70:
        at = put(buf, at, kLineEnd);
        sentence_start = true;
        space_pending = false;
        break;
      default: break;  // 0x60 and 0x71 to 0x7F are ignored
    }
  }
}

namespace {
TextCursor open_entry(const PackedBlock& block, int entries, int k) {
  const std::size_t area = 2 * static_cast<std::size_t>(entries);
  const std::uint8_t* end = block.data + block.size;
  if (k < 0 || k >= entries || block.size < area) return {end, end};
  const std::size_t at = area + le16(block.data + 2 * k);
  return at < block.size ? TextCursor{block.data + at, end} : TextCursor{end, end};
}
}  // namespace

TextCursor open_text(TextNumber k) { return open_entry(TextTable, kTextEntries, k); }
TextCursor open_message(MessageNumber k) { return open_entry(MessageTable, kMessageEntries, k); }

// Here \r is the line end. Entry 10 is never appended.
const char* const FixedStrings[12] = {
    " \r\r+++",
    " \r\rline 1",
    " \r\rline 2",
    " \r\rline 3",
    " \r\rline 4",
    " \r\rline 5",
    " \r\rline 6",
    " \r\rand/or",
    "ZANDORIUM\r",
    "\r\rQuestion:\r",
    "",
    "Insight Clarity Success ",
};

int append_fixed_string(CellBuffer buf, int start, int n) {
  if (n < 0 || n >= 12) return start;
  int at = start;
  for (const char* p = FixedStrings[n]; *p; ++p) at = put(buf, at, static_cast<unsigned char>(*p));
  return at;
}

std::uint8_t star_byte(std::uint32_t position) {
  // The text store's 64 KB from the start of the TextTable, read cyclically;
  // what lies past the packed texts is the rest of the store.
  position &= 0xFFFF;
  if (position < TextTable.size) return TextTable.data[position];
  position -= static_cast<std::uint32_t>(TextTable.size);
  if (position < MessageTable.size) return MessageTable.data[position];
  position -= static_cast<std::uint32_t>(MessageTable.size);
  return position < WordDictionary.size ? WordDictionary.data[position] : static_cast<std::uint8_t>(position * 151);
}
