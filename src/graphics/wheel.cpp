// The word wheel's ellipse tables and per-tick redraw, and the starfield.
#include "wheel.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "text/layout.h"
#include "text/line_editor.h"
#include "textstore/text_store.h"

std::int16_t WheelX[360];
std::int16_t WheelY[360];
std::uint16_t WheelRadius = 2;
std::uint16_t WheelStep = 15;

std::uint8_t StarAlive[kStarCount];
std::uint8_t StarDirection[kStarCount];
std::uint8_t StarSpeedX[kStarCount];
std::uint8_t StarSpeedY[kStarCount];
std::int16_t StarX[kStarCount];
std::int16_t StarY[kStarCount];
std::uint16_t StarCursor = 0;

void init_wheel() {
  WheelStep = CurrentScreenMode == kModeConsole ? 5 : 15;
  WheelRadius = QuestionWordCount >= 6 ? 3 : 2;
  // Half-axes in byte columns and text rows, centre column 40 and row 12, all in
  // integer arithmetic as the wheel has always been laid out.
  const int a = (WheelRadius * 1000) / 125, b = (WheelRadius * 1000) / 320;
  const int cx = (5 * 1000) / 125, cy = (4 * 1000) / 320;
  for (int t = 0; t < 360; ++t) {
    int xe, ye, xs, ys;
    if (t < 90) {
      xe = SineTable[90 - t], xs = 1, ye = SineTable[t], ys = 1;
    } else if (t < 180) {
      xe = SineTable[t - 90], xs = -1, ye = SineTable[180 - t], ys = 1;
    } else if (t < 270) {
      xe = SineTable[270 - t], xs = -1, ye = SineTable[t - 180], ys = -1;
    } else {
      xe = SineTable[t - 270], xs = 1, ye = SineTable[360 - t], ys = -1;
    }
    WheelX[t] = static_cast<std::int16_t>(8 * (cx + xs * (a * xe / 10000)));
    WheelY[t] = static_cast<std::int16_t>(19 * (cy + ys * (b * ye / 10000)));
  }
}

namespace {
// Angles stay in 0 to 359 by the cast's step limit (at most 180, so adding 360
// once is enough); this only keeps the table index in range whatever a slot or
// a step holds.
int whole_turn(int a) { return a >= 0 && a < 360 ? a : (a % 360 + 360) % 360; }
}  // namespace

void draw_word_wheel(CellBuffer cells, int step) {
  if (CurrentScreenMode != kModeConsole) fill_block(plane_at(TextPlane, 0), 0, 80, 480, 80, kMode480);
  for (int w = 0; w < QuestionWordCount && w < kMaxWords; ++w) {
    WordSlot& slot = WordSlots[w];
    const int half = slot.width / 2;
    int a = whole_turn(slot.angle);
    clear_text_line(slot.width, WheelX[a] - half, WheelY[a], 1);
    a -= step;
    if (a < 0) a += 360;
    a = whole_turn(a);
    slot.angle = static_cast<std::int16_t>(a);
    draw_text_line(cells.cells, slot.first, slot.letters, slot.width, WheelX[a] - half, WheelY[a], 0, 1);
  }
}

namespace {

// The text store read raw as a cheap source of scattered bytes, from just past
// the TextTable's offset table.
std::uint8_t star_source(std::uint16_t cursor, int k) {
  return star_byte(146u + cursor + static_cast<std::uint32_t>(k));
}

void spawn(int i, std::uint16_t cursor, int k) {
  StarAlive[i] = 1;
  StarDirection[i] = static_cast<std::uint8_t>((star_source(cursor, k) & 3) + 1);
  StarSpeedY[i] = static_cast<std::uint8_t>((star_source(cursor, k + 1) & 7) + 1);
  StarSpeedX[i] = static_cast<std::uint8_t>((star_source(cursor, k + 2) & 15) + 1);
  StarX[i] = 320;
  StarY[i] = 240;
}

// Dot masks by x mod 8; a star on a byte boundary is not drawn.
constexpr std::uint8_t kDotMask[8] = {0, 0xC0, 0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06};

void advance_stars() {
  const std::uint16_t cursor = StarCursor;
  int k = 0;
  for (int i = 0; i < kStarCount; ++i) {
    if (!StarAlive[i]) {
      spawn(i, cursor, k);
      k += 3;
    }
    ++StarCursor;
    int x = StarX[i], y = StarY[i];
    bool gone = false;
    // Only the edges a star moves towards are tested.
    switch (StarDirection[i]) {
      case 1:
        x -= StarSpeedX[i], y -= StarSpeedY[i];
        gone = x < 0 || y < 0;
        break;
      case 2:
        x += StarSpeedX[i], y -= StarSpeedY[i];
        gone = x > 640 || y < 0;
        break;
      case 3:
        x += StarSpeedX[i], y += StarSpeedY[i];
        gone = x > 640 || y > 480;
        break;
      default:
        x -= StarSpeedX[i], y += StarSpeedY[i];
        gone = x < 0 || y > 480;
        break;
    }
    StarX[i] = static_cast<std::int16_t>(x);
    StarY[i] = static_cast<std::int16_t>(y);
    if (gone) {
      StarAlive[i] = 0;
      continue;
    }
    const std::uint8_t mask = kDotMask[x % 8];
    if (!mask) continue;
    const int offset = y * 80 + x / 8;
    if (y <= 479) TextPlane[offset] |= mask;
    if (y + 1 <= 479) TextPlane[offset + 80] |= mask;
  }
}

}  // namespace

void step_starfield(int init) {
  if (CurrentScreenMode == kModeConsole) return;
  if (init) {
    for (int i = 0; i < kStarCount; ++i) spawn(i, StarCursor, 3 * i);
    StarCursor = 0;
    // Spread the field before its first tick is shown; the next wheel redraw
    // clears these dots.
    for (int n = 0; n < 100; ++n) advance_stars();
    return;
  }
  advance_stars();
}
