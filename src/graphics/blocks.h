// The five byte-rectangle operations that carry every pixel, each in a 640x480
// form and a form that squeezes the 640x480 layout onto the 640x350 screen.
#pragma once

#include <cstdint>

#include "display_model.h"

// A byte place: display memory (through the plane mask and write mode) when
// `buffer` is null, else a plain buffer in main memory.
struct Place {
  std::uint8_t* buffer;
  std::uint32_t offset;
};
inline Place screen_at(std::uint32_t offset) { return {nullptr, offset}; }
inline Place plane_at(std::uint8_t* buffer, std::uint32_t offset) { return {buffer, offset}; }

// The 640x350 form of a screen byte offset: text row and byte column stay, the
// scan line within the text row is dropped.
inline std::uint32_t map_offset_350(std::uint32_t b) { return (b / 1520) * 1120 + (b % 80); }

// `mode` 1 selects the 640x350 form, anything else the 640x480 form.
void put_block(Place dst, Place src, int width, int rows, int stride, int mode);
void fill_block(Place dst, std::uint8_t fill, int width, int rows, int stride, int mode);
void get_block(Place src, Place dst, int width, int rows, int stride, int mode);
void copy_block(Place dst, Place src, int width, int rows, int stride, int mode);
void put_block_strided(Place dst, Place src, int width, int rows, int stride, int gap, int mode);
