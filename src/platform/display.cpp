// The 16-colour planar adapter: four 64 KB planes, latches, map mask, write mode,
// palette registers, and the BIOS mode switch that clears it all.
#include <array>
#include <cstring>

#include "backend.h"

namespace platform {

namespace {
// The palette registers after a mode switch: the adapter's defaults.
constexpr std::uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}  // namespace

Display g_display = [] {
  Display x{};
  std::memcpy(x.palette, kDefaultPalette, 16);
  return x;
}();

void bios_set_mode(int mode) {
  Display& d = display();
  d.bios_mode = mode;
  std::memset(d.planes, 0, sizeof d.planes);
  std::memset(d.latch, 0, sizeof d.latch);
  std::memcpy(d.palette, kDefaultPalette, 16);
  d.map_mask = 15;
  d.write_mode = 0;
  ++d.generation;
  if (mode == 3) {
    Console& c = console();
    std::memset(c.chars, ' ', sizeof c.chars);
    std::memset(c.attrs, 7, sizeof c.attrs);
    c.col = c.row = 1;
    c.attr = 7;
    c.win_left = c.win_top = 1;
    c.win_right = 80;
    c.win_bottom = 25;
    ++c.generation;
  }
  backend().mode_changed(mode);
}

void bios_set_palette_register(int reg, int value) {
  Display& d = display();
  d.palette[reg & 15] = static_cast<std::uint8_t>(value & 63);
  ++d.generation;
}

void bios_set_cursor_shape(std::uint16_t shape) {
  display().cursor_shape = shape;
  ++console().generation;
}

std::uint32_t colour_rgb(int code) {
  // Each gun is 2/3 of its primary bit plus 1/3 of its secondary bit.
  auto gun = [code](int primary, int secondary) -> std::uint32_t {
    return ((code >> primary) & 1) * 0xAAu + ((code >> secondary) & 1) * 0x55u;
  };
  return (gun(2, 5) << 16) | (gun(1, 4) << 8) | gun(0, 3);
}

void render_rgb(std::uint32_t* out) {
  // Each plane byte spread to one bit in each of eight bytes: the four spread
  // planes OR-ed together give eight pixel values at once.
  static const auto spread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
  }();
  Display& d = display();
  std::uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = colour_rgb(d.palette[i]);
  const int bytes = d.visible_lines() * 80;
  for (int off = 0; off < bytes; ++off) {
    const std::uint64_t v = spread[d.planes[0][off]] | spread[d.planes[1][off]] << 1 | spread[d.planes[2][off]] << 2 |
                            spread[d.planes[3][off]] << 3;
    std::uint32_t* px = out + off * 8;
    for (int i = 0; i < 8; ++i) px[i] = rgb[(v >> (8 * i)) & 15];
  }
}

}  // namespace platform
