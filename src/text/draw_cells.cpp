// Text into the overlay plane, bit by bit from the 16-bit glyph rows into whole
// bytes, without reading the destination.
#include "cells.h"

void draw_cells(std::uint8_t* plane, int offset, const TextCell* cells, int count, int phase, int inverted) {
  const std::uint8_t flip = inverted ? 0xFF : 0x00;
  for (int r = 0; r < kGlyphRows; ++r) {
    std::uint8_t* out = plane + offset + 80 * r;
    unsigned acc = 0;
    int free_bits = phase;
    for (int i = 0; i < count; ++i) {
      const int code = cell_code(cells[i]);
      const int width = cell_width(cells[i]);
      unsigned row = GlyphTable[r][code];
      // Bits run on from cell to cell regardless of byte or cell boundaries.
      for (int b = 0; b < width; ++b) {
        acc = (acc << 1) | ((row >> 15) & 1);
        row <<= 1;
        if (--free_bits == 0) {
          *out++ = static_cast<std::uint8_t>(acc ^ flip);
          acc = 0;
          free_bits = 8;
        }
      }
    }
    if (free_bits != 8) *out = static_cast<std::uint8_t>((acc << free_bits) ^ flip);
  }
}
