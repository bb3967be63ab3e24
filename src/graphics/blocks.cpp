// Block operations. On the 640x350 screen each group of 19 source rows keeps 14:
// rows 2, 5, 8, 11 and 14 of the group are dropped, which is what lets text rows
// of 19 lines stand as rows of 14.
#include "blocks.h"

#include <cstring>

#include "platform/platform.h"

namespace {

inline std::uint8_t load(const Place& p, std::uint32_t off) {
  return p.buffer ? p.buffer[off] : platform::display().read(off);
}
inline void store(const Place& p, std::uint32_t off, std::uint8_t v) {
  if (p.buffer)
    p.buffer[off] = v;
  else
    platform::display().write(off, v);
}

inline bool dropped_row(int i) {
  const int k = i % 19;
  return k == 2 || k == 5 || k == 8 || k == 11 || k == 14;
}

// One row from src to dst. A plain buffer into display memory in write mode 0 is
// the cast's hot path: a straight copy into each enabled plane.
void move_row(Place dst, std::uint32_t d, Place src, std::uint32_t s, int width) {
  if (width <= 0) return;
  platform::Display& disp = platform::display();
  if (!dst.buffer && src.buffer && disp.write_mode == 0 && d + width <= platform::kPlaneSize) {
    for (int p = 0; p < 4; ++p)
      if (disp.map_mask & (1u << p)) std::memcpy(&disp.planes[p][d], src.buffer + s, static_cast<std::size_t>(width));
    ++disp.generation;
    return;
  }
  if (dst.buffer && src.buffer) {
    std::memmove(dst.buffer + d, src.buffer + s, static_cast<std::size_t>(width));
    return;
  }
  for (int x = 0; x < width; ++x) store(dst, d + x, load(src, s + x));
}

void fill_row(Place dst, std::uint32_t d, std::uint8_t fill, int width) {
  if (width <= 0) return;
  if (dst.buffer) {
    std::memset(dst.buffer + d, fill, static_cast<std::size_t>(width));
    return;
  }
  for (int x = 0; x < width; ++x) store(dst, d + x, fill);
}

// Walks the rows of one operation. `screen_step` is the stride on the screen
// side; `other_step` and `other_drop` are how the other operand moves after a
// processed and after a dropped row.
template <typename Row>
void walk(std::uint32_t screen, std::uint32_t other, int rows, int stride, int other_step, int other_drop, int mode,
          Row row) {
  if (mode != 1) {
    for (int r = 0; r < rows; ++r)
      row(screen + static_cast<std::uint32_t>(r * stride), other + static_cast<std::uint32_t>(r * other_step));
    return;
  }
  screen = map_offset_350(screen);
  for (int i = 0; i < rows; ++i) {
    if (dropped_row(i)) {
      other += static_cast<std::uint32_t>(other_drop);
      continue;
    }
    row(screen, other);
    screen += static_cast<std::uint32_t>(stride);
    other += static_cast<std::uint32_t>(other_step);
  }
}

}  // namespace

void put_block(Place dst, Place src, int width, int rows, int stride, int mode) {
  if (width <= 0) return;
  walk(dst.offset, src.offset, rows, stride, width, width, mode,
       [&](std::uint32_t d, std::uint32_t s) { move_row(dst, d, src, s, width); });
}

void fill_block(Place dst, std::uint8_t fill, int width, int rows, int stride, int mode) {
  if (width <= 0) return;
  walk(dst.offset, 0, rows, stride, 0, 0, mode, [&](std::uint32_t d, std::uint32_t) { fill_row(dst, d, fill, width); });
}

void get_block(Place src, Place dst, int width, int rows, int stride, int mode) {
  if (width <= 0) return;
  // In the 640x350 form a dropped row skips 80 bytes of the destination: only
  // consistent for whole-width rows, which is all the form is used for.
  walk(src.offset, dst.offset, rows, stride, width, 80, mode,
       [&](std::uint32_t s, std::uint32_t d) { move_row(dst, d, src, s, width); });
}

void copy_block(Place dst, Place src, int width, int rows, int stride, int mode) {
  if (width <= 0) return;
  walk(dst.offset, src.offset, rows, stride, stride, 80, mode,
       [&](std::uint32_t d, std::uint32_t s) { move_row(dst, d, src, s, width); });
}

void put_block_strided(Place dst, Place src, int width, int rows, int stride, int gap, int mode) {
  if (width <= 0) return;
  // A dropped row skips one 12-byte row of the curtain strip.
  walk(dst.offset, src.offset, rows, stride, width + gap, 12, mode,
       [&](std::uint32_t d, std::uint32_t s) { move_row(dst, d, src, s, width); });
}
