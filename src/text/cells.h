// Text cells: one 16-bit cell per character, the code in the low byte and the
// glyph's advance width in the high byte, so measuring a text needs no font.
#pragma once

#include <cstdint>

using TextCell = std::uint16_t;

constexpr std::uint8_t kLineEnd = 13;
constexpr std::uint8_t kCursorMark = 127;

inline std::uint8_t cell_code(TextCell c) { return static_cast<std::uint8_t>(c & 0xFF); }
inline int cell_width(TextCell c) { return c >> 8; }

// A fixed array of cells and its size. A text in it is a start index and a
// count; nothing terminates it.
struct CellBuffer {
  TextCell* cells;
  int capacity;
  TextCell& operator[](int i) const { return cells[i]; }
};

constexpr int kQuestionCells = 1024;
constexpr int kReadingCells = 5120;
constexpr int kScratchCells = 2048;
extern const CellBuffer QuestionBuffer;
extern const CellBuffer ReadingBuffer;
extern const CellBuffer ScratchBuffer;

// GlyphTable row r of code k is GlyphTable[r][k]; the WidthTable follows it.
constexpr int kGlyphRows = 19;
extern std::uint16_t GlyphTable[kGlyphRows][256];
extern std::uint8_t WidthTable[256];

TextCell cell_of(int code);

// The text console counts every character as one 8-pixel column.
void use_console_widths();

// Renders `count` cells (each 1 to 16 pixels wide) into a one-bit plane of 80
// bytes per row, 19 rows from `offset`. `phase` (1 to 8) is how many pixels of
// the first byte the text occupies; whole destination bytes are written.
void draw_cells(std::uint8_t* plane, int offset, const TextCell* cells, int count, int phase, int inverted);
