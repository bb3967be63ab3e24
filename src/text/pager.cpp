// The pager: a text with a bold centred heading in a fixed window, scrolled by
// line or page, with UP and DN indicators and the function-key bar. A one-line
// scroll moves the drawn lines with block copies and draws only the new line.
#include "pager.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/sprites.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "text/layout.h"

namespace {

constexpr int kPagerLineLimit = 300;
constexpr int kHeadingLines = 2;
constexpr std::uint8_t kAttrNormal = 7, kAttrBright = 15, kAttrKey = 112, kAttrKeyLit = 127;

// Key bar area of the TextPlane: byte columns 10 to 79 of rows 399 to 456.
constexpr std::uint32_t kKeyBarOffset = 399 * 80 + 10;
constexpr int kKeyBarWidth = 70, kKeyBarRows = 58;

struct KeyLabel {
  int column;  // console column of the label
  const char* text;
  int key;  // the function key's number
};
// By bit of the KeySet; bit 7 is never offered.
constexpr KeyLabel kLabels[11] = {
    {62, "F6 Next", 6},    {50, "F5 Save", 5},     {38, "F4 Future", 4},   {26, "F3 Changes", 3},
    {14, "F2 Present", 2}, {1, "F1 Print", 1},     {62, "F6 Exit", 6},     {0, nullptr, 0},
    {26, "F3 Info", 3},    {14, "F2 Readings", 2}, {1, "F1 Ask again", 1},
};

bool on_console() { return CurrentScreenMode == kModeConsole; }

void put_sprite(int k) {
  put_block(plane_at(TextPlane, SpriteBankTables.position[k]), plane_at(sprite_bitmap(k), 0), SpriteBankTables.width[k],
            SpriteBankTables.height[k], 80, kMode480);
}

void show_sprite_area(int k) {
  const std::uint32_t at = SpriteBankTables.position[k];
  copy_block(screen_at(at), plane_at(TextPlane, at), SpriteBankTables.width[k], SpriteBankTables.height[k], 80,
             CurrentScreenMode);
}

void con_print_at(int col, int row, std::uint8_t attr, const char* text) {
  platform::con_goto(col, row);
  platform::con_set_attr(attr);
  platform::con_puts(text);
}

class Pager {
 public:
  Pager(TextCell* cells, int width, int x, int y, int step) : cells_(cells), width_(width), x_(x), step_(step) {
    body_top_ = y + kHeadingLines * step;
  }

  TextCell* cells_;
  int width_, x_, step_;
  int body_top_ = 0;
  int body_lines_ = 0;  // laid-out lines below the heading
  int body_slots_ = 0;  // slots that can hold body lines
  int window_slots_ = 0;
  int top_ = 0;
  std::int16_t starts_[kPagerLineLimit];
  std::int16_t lengths_[kPagerLineLimit];

  int last_top() const { return body_lines_ - body_slots_; }
  bool more_above() const { return top_ != 0; }
  bool more_below() const { return top_ != last_top(); }

  std::uint32_t body_offset() const { return static_cast<std::uint32_t>(body_top_ * 80 + x_ / 8); }

  // Body line k is laid-out line k + 2.
  void draw_body_lines(int first, int count, int y, int slots) const {
    draw_line_run(cells_, starts_, lengths_, first + kHeadingLines, count, x_, y, step_, width_, slots, 1, 1);
  }
  void draw_body() const { draw_body_lines(top_, body_slots_, body_top_, window_slots_); }

  void console_indicators(std::uint8_t up_attr, std::uint8_t down_attr) const {
    con_print_at(70, 4, up_attr, more_above() ? "UP" : "  ");
    con_print_at(70, 18, down_attr, more_below() ? "DN" : "  ");
  }

  void show_body_and_indicators(int up, int down) const {
    copy_block(screen_at(body_offset()), plane_at(TextPlane, body_offset()), width_ / 8, window_slots_ * step_, 80,
               CurrentScreenMode);
    show_sprite_area(up);
    show_sprite_area(down);
  }

  void full_redraw(int y) const {
    if (on_console()) {
      console_indicators(kAttrNormal, kAttrNormal);
      draw_body();
      return;
    }
    const int up = more_above() ? kSpriteUpOutline : kSpriteUpBlank;
    const int down = more_below() ? kSpriteDownOutline : kSpriteDownBlank;
    put_sprite(up);
    put_sprite(down);
    draw_body();
    const auto at = static_cast<std::uint32_t>(y * 80 + x_ / 8);
    copy_block(screen_at(at), plane_at(TextPlane, at), width_ / 8, (window_slots_ + kHeadingLines) * step_, 80,
               CurrentScreenMode);
    show_sprite_area(up);
    show_sprite_area(down);
  }

  // Up: the text moves down one line.
  void scroll_back() {
    --top_;
    if (on_console()) {
      console_indicators(kAttrBright, kAttrNormal);
      draw_body();
      return;
    }
    // Moving lines down inside one plane, row by row from the top, would
    // overwrite what is still to be moved: go through the SavePlane.
    const int moved_rows = (body_slots_ - 1) * step_;
    if (moved_rows > 0) {
      const std::uint32_t at = body_offset();
      const std::uint32_t below = at + static_cast<std::uint32_t>(step_ * 80);
      copy_block(plane_at(SavePlane, at), plane_at(TextPlane, at), width_ / 8, moved_rows, 80, kMode480);
      copy_block(plane_at(TextPlane, below), plane_at(SavePlane, at), width_ / 8, moved_rows, 80, kMode480);
    }
    draw_body_lines(top_, 1, body_top_, 1);
    const int up = more_above() ? kSpriteUpFilled : kSpriteUpBlank;
    const int down = more_below() ? kSpriteDownOutline : kSpriteDownBlank;
    put_sprite(up);
    put_sprite(down);
    show_body_and_indicators(up, down);
  }

  // Down: the text moves up one line.
  void scroll_on() {
    ++top_;
    if (on_console()) {
      console_indicators(kAttrNormal, kAttrBright);
      platform::con_set_attr(kAttrNormal);
      draw_body();
      return;
    }
    const int moved_rows = (body_slots_ - 1) * step_;
    if (moved_rows > 0) {
      const std::uint32_t at = body_offset();
      const std::uint32_t below = at + static_cast<std::uint32_t>(step_ * 80);
      copy_block(plane_at(TextPlane, at), plane_at(TextPlane, below), width_ / 8, moved_rows, 80, kMode480);
    }
    draw_body_lines(top_ + body_slots_ - 1, 1, body_top_ + (body_slots_ - 1) * step_, 1);
    const int up = more_above() ? kSpriteUpOutline : kSpriteUpBlank;
    const int down = more_below() ? kSpriteDownFilled : kSpriteDownBlank;
    put_sprite(up);
    put_sprite(down);
    show_body_and_indicators(up, down);
  }

  // On the release of Up or Down the filled arrow goes back to its outline.
  void refresh_indicators() const {
    if (on_console()) {
      console_indicators(kAttrNormal, kAttrNormal);
      return;
    }
    const int up = more_above() ? kSpriteUpOutline : kSpriteUpBlank;
    const int down = more_below() ? kSpriteDownOutline : kSpriteDownBlank;
    put_sprite(up);
    put_sprite(down);
    show_body_and_indicators(up, down);
  }
};

// F1 to F6 name different bits in the two label sets; a caller offers one set.
KeySet function_key_bit(int key, KeySet keys) {
  static constexpr KeySet kFirst[6] = {32, 16, 8, 4, 2, 1};
  static constexpr KeySet kSecond[6] = {1024, 512, 256, 0, 0, 64};
  if (keys & kFirst[key - 1]) return kFirst[key - 1];
  if (keys & kSecond[key - 1]) return kSecond[key - 1];
  return 0;
}

// Left looks for the next offered key towards higher bits, Right towards lower
// ones; either stops at the end of the bar.
KeySet move_left(KeySet keys, KeySet t) {
  if (t == 0) return 0;
  while (t != 32768) {
    t = static_cast<KeySet>(t << 1);
    if (t & keys) return t;
  }
  return 0;
}
KeySet move_right(KeySet keys, KeySet t) {
  if (t == 0) return 0;
  while (t != 1) {
    t = static_cast<KeySet>(t >> 1);
    if (t & keys) return t;
  }
  return 0;
}

}  // namespace

void draw_key_label(CellBuffer cells, int n) {
  cells[0] = cell_of('F');
  cells[1] = cell_of('0' + n);
  draw_text_line(cells.cells, 0, 2, 88, 88 * n, 437, 1, 1);
}

void draw_key_bar(KeySet keys, KeySet highlighted) {
  if (on_console()) {
    clear_text_line(632, 8, 475, 1);
    for (int bit = 0; bit <= 10; ++bit) {
      const auto mask = static_cast<KeySet>(1u << bit);
      if (!(keys & mask) || !kLabels[bit].text) continue;
      con_print_at(kLabels[bit].column, 25, (highlighted & mask) ? kAttrKeyLit : kAttrKey, kLabels[bit].text);
    }
    platform::con_set_attr(kAttrNormal);
    return;
  }
  fill_block(plane_at(TextPlane, kKeyBarOffset), 0, kKeyBarWidth, kKeyBarRows, 80, kMode480);
  for (int bit = 0; bit <= 10; ++bit) {
    const auto mask = static_cast<KeySet>(1u << bit);
    if (!(keys & mask) || !kLabels[bit].text) continue;
    put_sprite((highlighted & mask) ? 2 * bit : 2 * bit + 1);
    draw_key_label(ScratchBuffer, kLabels[bit].key);
  }
  copy_block(screen_at(kKeyBarOffset), plane_at(TextPlane, kKeyBarOffset), kKeyBarWidth, kKeyBarRows, 80,
             CurrentScreenMode);
}

KeySet page_text(TextCell* cells, int n, int width, int x, int y, int step, int visible, KeySet keys, KeySet initial) {
  Pager p(cells, width, x, y, step);
  KeySet highlighted = initial;
  // A position off the console: no cursor placement takes effect while paging.
  RememberedCursor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};

  // The heading is made bold in the caller's text, and stays so; a second
  // call finds it bold already and changes nothing.
  for (int i = 0; i < n && cell_code(cells[i]) != kLineEnd; ++i) cells[i] = cell_of(cell_code(cells[i]) | 0x80);

  const int lines = layout_lines(cells, n, p.starts_, p.lengths_, kPagerLineLimit, width, 0);
  const int heading_lines = lines < kHeadingLines ? lines : kHeadingLines;
  if (on_console()) platform::con_set_attr(kAttrBright);
  draw_line_run(cells, p.starts_, p.lengths_, 0, heading_lines, x, y, step, width, kHeadingLines, 1, 1);
  if (on_console()) platform::con_set_attr(kAttrNormal);

  p.body_lines_ = lines - kHeadingLines > 0 ? lines - kHeadingLines : 0;
  p.window_slots_ = visible - kHeadingLines;
  p.body_slots_ = p.window_slots_;
  if (p.body_lines_ < p.body_slots_) {
    for (int i = p.body_lines_; i < p.body_slots_; ++i) clear_text_line(width, x, p.body_top_ + i * step, 1);
    p.body_slots_ = p.body_lines_;
  }
  draw_key_bar(keys, highlighted);

  discard_key();
  p.full_redraw(y);
  for (;;) {
    const KeyCode key = take_key();
    switch (key) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6: {
        const KeySet bit = function_key_bit(key, keys);
        if (!bit) break;
        highlighted = bit;
        draw_key_bar(keys, highlighted);
        return bit;
      }
      case kKeyEnter: return highlighted;
      case kKeyHome:
        if (p.top_ != 0) {
          p.top_ = 0;
          p.full_redraw(y);
        }
        break;
      case kKeyEnd:
        if (p.top_ != p.last_top()) {
          p.top_ = p.last_top();
          p.full_redraw(y);
        }
        break;
      case kKeyPgUp:
        if (p.top_ != 0) {
          p.top_ = p.top_ - p.body_slots_ < 0 ? 0 : p.top_ - p.body_slots_;
          p.full_redraw(y);
        }
        break;
      case kKeyPgDn:
        if (p.top_ != p.last_top()) {
          p.top_ = p.top_ + p.body_slots_ > p.last_top() ? p.last_top() : p.top_ + p.body_slots_;
          p.full_redraw(y);
        }
        break;
      case kKeyUp:
        if (p.top_ != 0) p.scroll_back();
        break;
      case kKeyDown:
        if (p.top_ != p.last_top()) p.scroll_on();
        break;
      case kKeyLeft:
      case kKeyRight: {
        const KeySet moved = key == kKeyLeft ? move_left(keys, highlighted) : move_right(keys, highlighted);
        if (!moved) break;
        highlighted = moved;
        draw_key_bar(keys, highlighted);
        p.full_redraw(y);
        break;
      }
      case kKeyUpReleased:
      case kKeyDownReleased: p.refresh_indicators(); break;
      default: break;  // Esc, characters, F7 to F10: nothing
    }
  }
}
