// The curtain wipes. Each step moves two curtain-edge pieces (all planes at once
// through the latches) and, when opening, uncovers two columns of the picture.
#include "transitions.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "platform/platform.h"

std::uint16_t ScreenState = kScreenClosed;

namespace {

constexpr int kRows = 480;
constexpr int kStride = 80;
constexpr int kEdge = 12;  // bytes of the curtain edge

// Where the two edge pieces stand at step k: the left one shows the edge's last
// bytes while it is narrower than 12, the right one its first bytes.
struct Strips {
  int left, left_width, left_skip;
  int right, right_width, right_skip;
};

Strips strips_at(int k) {
  Strips s{};
  if (k < kEdge) {
    s.left = 0;
    s.left_width = k;
    s.left_skip = kEdge - k;
  } else {
    s.left = k - kEdge;
    s.left_width = kEdge;
    s.left_skip = 0;
  }
  s.right = 80 - k;
  s.right_width = s.right > 80 - kEdge ? 80 - s.right : kEdge;
  s.right_skip = kEdge - s.right_width;
  return s;
}

// Column 80 and beyond is not on the screen.
void fill_column(int column, std::uint8_t fill) {
  if (column < 0 || column >= 80) return;
  fill_block(screen_at(static_cast<std::uint32_t>(column)), fill, 1, kRows, kStride, CurrentScreenMode);
}

// In write mode 1: the latches carry every plane the mask enables.
void draw_strips(const Strips& s) {
  if (s.left_width > 0)
    put_block_strided(screen_at(static_cast<std::uint32_t>(s.left)),
                      screen_at(kCurtainStrip + static_cast<std::uint32_t>(s.left_skip)), s.left_width, kRows, kStride,
                      s.left_skip, CurrentScreenMode);
  if (s.right_width > 0)
    put_block_strided(screen_at(static_cast<std::uint32_t>(s.right)), screen_at(kCurtainStrip), s.right_width, kRows,
                      kStride, s.right_skip, CurrentScreenMode);
}

// Main memory has no latches, so a picture column is staged plane by plane in
// off-screen display memory and then copied to the screen in one pass.
void stage_column(int column, std::uint32_t stash) {
  std::uint8_t* const planes[4] = {PictureBuffer[1], PictureBuffer[2], PictureBuffer[3], TextPlane};
  for (int p = 0; p < 4; ++p) {
    set_plane_mask(1 << p);
    get_block(plane_at(planes[p], static_cast<std::uint32_t>(column)), screen_at(stash), 1, kRows, kStride, kMode480);
  }
}

}  // namespace

void close_curtain(int from_framed) {
  for (int k = 0; k <= 40; ++k) {
    // From the frame the edges already stand where the first 12 steps put them.
    if (k < kEdge && from_framed) continue;
    const Strips s = strips_at(k);
    set_plane_mask(8);
    if (k > kEdge) {
      // A column of cloth (value 7) behind each edge, and the overlay cleared
      // under the edges' leading columns.
      fill_column(s.left - 1, 0);
      fill_column(s.right + kEdge, 0);
      fill_column(s.left + kEdge - 1, 0);
      fill_column(s.right, 0);
      set_plane_mask(7);
      fill_column(s.left - 1, 0xFF);
      fill_column(s.right + kEdge, 0xFF);
    } else {
      fill_column(k, 0);
      fill_column(s.right, 0);
    }
    // The closing copies planes 0 to 2 of the edge only: the overlay stays clear.
    set_plane_mask(7);
    set_write_mode(1);
    draw_strips(s);
    set_write_mode(0);
    platform::pace(platform::Pace::WipeStep);
  }
  set_plane_mask(8);
}

void open_curtain(int to_framed) {
  for (int s = 40; s >= 0; --s) {
    if (s < kEdge && to_framed) break;
    const Strips st = strips_at(s);
    // The two columns the edges have just left.
    const int left_column = s, right_column = st.right - 1;
    stage_column(left_column, kColumnStash1);
    stage_column(right_column, kColumnStash2);
    set_plane_mask(15);
    set_write_mode(1);
    put_block(screen_at(static_cast<std::uint32_t>(left_column)), screen_at(kColumnStash1), 1, kRows, kStride,
              CurrentScreenMode);
    put_block(screen_at(static_cast<std::uint32_t>(right_column)), screen_at(kColumnStash2), 1, kRows, kStride,
              CurrentScreenMode);
    draw_strips(st);
    set_write_mode(0);
    platform::pace(platform::Pace::WipeStep);
  }
  set_plane_mask(8);
}

int transition(int target) {
  if (target < 0 || target > 2 || ScreenState > 2) return 0;
  const int from = ScreenState;
  if (from == target) return 1;
  // HotkeyBusy keeps the hotkey dialogs off the registers and the picture
  // buffers while the curtain moves, and stays set while it is closed. The
  // openings from the closed state inherit it from the closing; those from the
  // frame run without it.
  switch (from * 3 + target) {
    case 0 * 3 + 1:
      set_key_flags(HotkeyBusy);
      close_curtain(0);
      break;
    case 0 * 3 + 2:
      set_key_flags(HotkeyBusy);
      close_curtain(0);
      open_curtain(1);
      break;
    case 1 * 3 + 0: open_curtain(0); break;
    case 1 * 3 + 2:
      set_key_flags(HotkeyBusy);
      open_curtain(1);
      break;
    case 2 * 3 + 0:
      close_curtain(1);
      open_curtain(0);
      break;
    case 2 * 3 + 1:
      set_key_flags(HotkeyBusy);
      close_curtain(1);
      break;
  }
  ScreenState = static_cast<std::uint16_t>(target);
  if (target != kScreenClosed) clear_key_flags(HotkeyBusy);
  return 1;
}
