// The line editor: the cursor is a cell of its own (the mark) standing between
// the characters; every accepted key changes the cells, lays the text out again
// and redraws the window.
#include "line_editor.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "oracle/hexagram.h"
#include "platform/platform.h"
#include "text/layout.h"
#include "textstore/text_store.h"

WordSlot WordSlots[kMaxWords];
std::int16_t QuestionWordCount = 0;

namespace {

constexpr int kEditorLineLimit = 200;
constexpr int kDefaultQuestion = 11;  // "Insight Clarity Success "
constexpr int kLookupMade = -1;

struct Window {
  int width, x, y, step, visible;
};

struct Edit {
  TextCell* cells;
  int count;  // text and mark
  int mark;   // index of the mark
  int top;    // first laid-out line shown
  std::int16_t starts[kEditorLineLimit];
  std::int16_t lengths[kEditorLineLimit];
};

void redraw(Edit& e, const Window& w) {
  const int lines = layout_lines(e.cells, e.count, e.starts, e.lengths, kEditorLineLimit, w.width, 0);
  const int shown = lines < w.visible ? lines : w.visible;
  // After a deletion near the end the window could otherwise reach past the
  // last line and show lines of an earlier layout.
  if (e.top > lines - shown) e.top = lines - shown;
  // Keep the mark in view. The rule compares line starts with the cell after
  // the mark, so a mark at the end of a line, with another line after it, shows
  // that next line: in a one-line window the cursor then sits just off view.
  const int k = e.mark + 1;
  while (e.top > 0 && e.starts[e.top] > k) --e.top;
  while (e.top + w.visible < lines && e.starts[e.top + w.visible] <= k) ++e.top;
  draw_line_run(e.cells, e.starts, e.lengths, e.top, shown, w.x, w.y, w.step, w.width, w.visible, 0, 1);
  if (CurrentScreenMode != kModeConsole) {
    const auto at = static_cast<std::uint32_t>(w.y * 80 + w.x / 8);
    copy_block(screen_at(at), plane_at(TextPlane, at), w.width / 8, w.visible * w.step, 80, CurrentScreenMode);
  }
}

// The console cursor shows only while a key is awaited. A look-up made through
// the hotkey dialog during the wait abandons the entry; when a look-up already
// stood at the start (the save dialog after a looked-up reading), it is not news.
int wait_key(bool watch_lookup) {
  set_cursor_visible(1);
  for (;;) {
    if (watch_lookup && LookupState != 0) {
      set_cursor_visible(0);
      return kLookupMade;
    }
    if (KeyFlags & KeyReady) break;
    platform::wait_event();
  }
  clear_key_flags(KeyReady);
  set_cursor_visible(0);
  return LastKey;
}

void remove_at(Edit& e, int i) {
  for (int j = i; j + 1 < e.count; ++j) e.cells[j] = e.cells[j + 1];
  --e.count;
}

void swap_cells(Edit& e, int a, int b) {
  const TextCell t = e.cells[a];
  e.cells[a] = e.cells[b];
  e.cells[b] = t;
}

// Returns true when the new cell made the text grow.
bool type_char(Edit& e, int code) {
  const TextCell c = cell_of(code);
  const bool at_end = e.mark == e.count - 1;
  if (at_end || (KeyFlags & InsertMode)) {
    for (int j = e.count; j > e.mark; --j) e.cells[j] = e.cells[j - 1];
    e.cells[e.mark] = c;
    ++e.mark;
    ++e.count;
    return true;
  }
  // Overwrite: the mark takes the place of the cell after it, which is lost.
  e.cells[e.mark] = c;
  e.cells[e.mark + 1] = cell_of(kCursorMark);
  ++e.mark;
  return false;
}

bool is_word_char(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'';
}

// The question ends with a space, so its last word is always closed.
void extract_words(const TextCell* cells, int count) {
  QuestionWordCount = 0;
  bool in_gap = true;
  int letters = 0;
  int width = 0;
  for (int j = 0; j < count; ++j) {
    WordSlot& slot = WordSlots[QuestionWordCount];
    if (is_word_char(cell_code(cells[j]))) {
      if (in_gap) {
        slot.first = static_cast<std::int16_t>(j);
        in_gap = false;
      }
      width += cell_width(cells[j]);
      ++letters;
    } else if (!in_gap) {
      in_gap = true;
      slot.letters = static_cast<std::int16_t>(letters);
      slot.width = static_cast<std::int16_t>(width);
      if (++QuestionWordCount == kMaxWords) break;
      letters = 0;
      width = 0;
    }
  }
  if (QuestionWordCount == 0) return;
  const int step = 360 / QuestionWordCount;
  for (int i = 0; i < QuestionWordCount; ++i) WordSlots[i].angle = static_cast<std::int16_t>(i * step);
}

}  // namespace

int edit_line(CellBuffer cells, int capacity, int count, int width, int x, int y, int step, int visible, int question) {
  // Never trust a capacity larger than the buffer itself.
  if (cells.capacity > 0 && capacity > cells.capacity) capacity = cells.capacity;
  if (capacity < 1) return -1;
  // A text with no room left for the mark gives up its last cells to it.
  if (count > capacity - 1) count = capacity - 1;
  if (count < 0) count = 0;
  // Typing never makes text and mark more than capacity - 1 cells. An entry
  // that starts at or over that (a maximal question asked again) refuses the
  // characters that would add a cell, but can still be corrected.
  const int limit = capacity - 1;
  const Window w{width, x, y, step, visible};
  const bool watch_lookup = LookupState == 0;

  Edit e;
  e.cells = cells.cells;
  e.cells[count] = cell_of(kCursorMark);
  e.mark = count;
  e.count = count + 1;
  e.top = 0;
  redraw(e, w);

  for (;;) {
    const int key = wait_key(watch_lookup);
    if (key == kLookupMade) return 0;
    const bool at_end = e.mark == e.count - 1;
    bool finish = false;
    switch (key) {
      case kKeyEsc: return -1;
      case kKeyEnter: finish = true; break;
      case kKeyBackspace:
        if (e.mark > 0) {
          remove_at(e, e.mark - 1);
          --e.mark;
        }
        break;
      case kKeyDelete:
        if (!at_end) remove_at(e, e.mark + 1);
        break;
      case kKeyLeft:
        if (e.mark > 0) {
          swap_cells(e, e.mark, e.mark - 1);
          --e.mark;
        }
        break;
      case kKeyRight:
        if (!at_end) {
          swap_cells(e, e.mark, e.mark + 1);
          ++e.mark;
        }
        break;
      default:
        if ((key >= 32 && key <= 126) || key == kKeyOverrun) {
          // The overrun code makes the empty bold cursor glyph, 2 pixels wide.
          const bool grows = at_end || (KeyFlags & InsertMode);
          if (grows && e.count >= limit) continue;  // full: refused
          if (type_char(e, key) && e.count >= limit) finish = true;
          break;
        }
        continue;  // no action, no redraw
    }
    if (finish) break;
    redraw(e, w);
  }

  remove_at(e, e.mark);
  if (!question) {
    redraw(e, w);
    return e.count;
  }
  int n = e.count;
  if (n == 0) {
    n = append_fixed_string(cells, 0, kDefaultQuestion);
  } else if (n < capacity) {
    e.cells[n++] = cell_of(' ');
  }
  extract_words(e.cells, n);
  return n;
}
