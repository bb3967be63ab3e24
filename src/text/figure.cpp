// The hexagram figure with its two-digit number at the lower left of the
// reading screen, the thin frames of entry fields, and the console's double
// frames.
#include "figure.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/sprites.h"
#include "oracle/hexagram.h"
#include "platform/platform.h"
#include "text/layout.h"

namespace {

// Figure area: byte columns 0 to 9 of rows 392 to 468; the top line's picture
// at row 393, byte column 3, each next line 7 rows lower.
constexpr std::uint32_t kFigureArea = 392 * 80;
constexpr int kFigureWidth = 10, kFigureRows = 77;
constexpr std::uint32_t kTopLine = 393 * 80 + 3;
constexpr std::uint32_t kLineStep = 7 * 80;

// The sprite of one line, from its LineCode (high bit stable, low bit yin).
int line_sprite(int code, int view) {
  if (view == 2) return (code & 1) ? kSpriteYin : kSpriteYang;
  switch (code & 3) {
    case 0: return kSpriteYangChanging;
    case 1: return kSpriteYinChanging;
    case 2: return kSpriteYang;
    default: return kSpriteYin;
  }
}

// The two digits of n, with a leading zero: those of n + 100 after its "1".
void number_cells(CellBuffer cells, int n) {
  cells[0] = cell_of('0' + (n + 100) / 10 % 10);
  cells[1] = cell_of('0' + (n + 100) % 10);
}

}  // namespace

void draw_hexagram(CellBuffer cells, int view) {
  const bool shows = view == 1 || view == 2;
  CastWord w = CurrentCast;
  if (view == 2) w = future_word(w);
  if (CurrentScreenMode == kModeConsole) {
    draw_console_frame(2, 6, 5, 8);
    platform::con_goto(3, 7);
    if (shows) {
      number_cells(cells, hexagram_number(w));
      platform::con_put(cell_code(cells[0]) & 0x7F);
      platform::con_put(cell_code(cells[1]) & 0x7F);
    } else {
      platform::con_puts("  ");
    }
    return;
  }

  fill_block(plane_at(TextPlane, kFigureArea), 0, kFigureWidth, kFigureRows, 80, kMode480);
  const bool small = CurrentScreenMode == kMode350;
  if (shows) {
    // The lowest pair of the cast word is the top line: the figure reads from
    // the top down.
    std::uint32_t at = kTopLine;
    for (int line = 0; line < 6; ++line) {
      const int k = line_sprite((w >> (2 * line)) & 3, view);
      put_block(plane_at(TextPlane, at), plane_at(sprite_bitmap(k), 0), SpriteBankTables.width[k],
                SpriteBankTables.height[k], 80, kMode480);
      at += kLineStep;
    }
    number_cells(cells, hexagram_number(w));
    draw_text_line(cells.cells, 0, 2, 40, 24, small ? 456 : 437, 1, 1);
  }

  if (!small) {
    copy_block(screen_at(kFigureArea), plane_at(TextPlane, kFigureArea), kFigureWidth, 58, 80, kMode480);
    return;
  }
  // On the 640x350 screen the six lines go over unsqueezed, so that no row of
  // a line picture is dropped; only the number band goes through the mapping,
  // landing on the screen's last text row.
  copy_block(screen_at(288 * 80 + 3), plane_at(TextPlane, kTopLine), 8, 42, 80, kMode480);
  copy_block(screen_at(456 * 80), plane_at(TextPlane, 456 * 80), kFigureWidth, 19, 80, kMode350);
}

void draw_box(int width, int height, int x, int y, int inverted) {
  // The console has no pixel frames: its entry fields stand out by their
  // attribute instead.
  if (CurrentScreenMode == kModeConsole) return;
  const int bytes = width / 8;
  const int left = x / 8;
  const auto row = [](int r, int col) { return plane_at(TextPlane, static_cast<std::uint32_t>(r * 80 + col)); };
  fill_block(row(y, left), inverted ? 0x00 : 0xFF, bytes, 1, 80, kMode480);
  fill_block(row(y + height, left), inverted ? 0x00 : 0xFF, bytes, 1, 80, kMode480);
  if (height < 2) return;
  // The side bytes are written whole: the seven pixels inside each side line
  // are cleared, the inner bytes are not touched.
  fill_block(row(y + 1, left), inverted ? 0x7F : 0x80, 1, height - 1, 80, kMode480);
  fill_block(row(y + 1, left + bytes - 1), inverted ? 0xFE : 0x01, 1, height - 1, 80, kMode480);
}

void draw_console_frame(int left, int top, int right, int bottom) {
  const auto put_at = [](int col, int row, std::uint8_t ch) {
    platform::con_goto(col, row);
    platform::con_put(ch);
  };
  for (int col = left + 1; col <= right - 1; ++col) {
    put_at(col, top, 205);
    put_at(col, bottom, 205);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    put_at(left, row, 186);
    put_at(right, row, 186);
  }
  put_at(left, top, 201);
  put_at(left, bottom, 200);
  put_at(right, top, 187);
  put_at(right, bottom, 188);
}
