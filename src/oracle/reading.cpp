// Reading assembly.
#include "reading.h"

#include "textstore/text_store.h"

// Every assemble_reading call rewrites these four cell indices. A reading without a future has
// FutureStart and FutureEnd both 0, and its info text then begins at ChangesStart; otherwise the
// info text begins at FutureEnd.
std::uint16_t ChangesStart = 0;
std::uint16_t FutureStart = 0;
std::uint16_t FutureEnd = 0;
std::uint16_t ReadingEnd = 0;

namespace {

// A full buffer drops the cell and returns the capacity, so appends can be chained without a check
// between them.
int append_cell(CellBuffer buf, int at, int code) {
  if (at >= buf.capacity) return buf.capacity;
  buf[at] = cell_of(code);
  return at + 1;
}

int paragraph_break(CellBuffer buf, int at) { return append_cell(buf, append_cell(buf, at, kLineEnd), kLineEnd); }

// Gives end itself when no line end is found, so a clipped text counts as one whole line.
int first_line_end(CellBuffer buf, int from, int end) {
  int i = from;
  while (i < end && cell_code(buf[i]) != kLineEnd) ++i;
  return i;
}

// The buffer has no room, so nothing is stored; the call matters only for moving the cursor on.
void skip_sub_text(TextCursor& cursor) { decode_text(cursor, CellBuffer{nullptr, 0}, 0); }

int decode_entry(int text, CellBuffer buf, int at) {
  TextCursor c = open_text(static_cast<TextNumber>(text));
  return decode_text(c, buf, at);
}

std::uint16_t finish(CellBuffer buf, int at) {
  ReadingEnd = static_cast<std::uint16_t>(decode_entry(kInfoText, buf, at));
  return ReadingEnd;
}

}  // namespace

int assemble_reading(CellBuffer buf, CastWord cast, int lookup) {
  const int n = hexagram_number(cast);
  // Hexagram numbers count from 1, text numbers from 0. This one cursor serves the whole entry:
  // each decode_text call carries on where the last stopped, so their order is fixed.
  TextCursor present = open_text(static_cast<TextNumber>(n - 1));
  int end = decode_text(present, buf, 0);

  if (lookup) {
    end = append_fixed_string(buf, end, 0);
    end = decode_text(present, buf, end);
    for (int k = 1; k <= 6; ++k) {
      end = append_fixed_string(buf, end, k);
      end = decode_text(present, buf, end);
    }
    ChangesStart = static_cast<std::uint16_t>(end);
    FutureStart = FutureEnd = 0;
    return finish(buf, end);
  }

  end = decode_text(present, buf, end);
  const int t = count_changing(cast);
  if (t == 0) {
    end = decode_entry(kNoChangeNote, buf, end);
    ChangesStart = static_cast<std::uint16_t>(end);
    FutureStart = FutureEnd = 0;
    return finish(buf, end);
  }

  // The changes: the present title again, a heading, the changing lines' texts.
  end = paragraph_break(buf, end);
  ChangesStart = static_cast<std::uint16_t>(end);
  const int title_end = first_line_end(buf, 0, end);
  for (int i = 0; i < title_end && end < buf.capacity; ++i) buf[end++] = buf[i];
  end = paragraph_break(buf, end);
  end = decode_entry(t == 1 ? kOneChangeHeading : t == 2 ? kTwoChangesHeading : kChangesHeading, buf, end);
  int left = t;
  for (int k = 1; k <= 6; ++k) {
    const bool changing = ((cast >> (13 - 2 * k)) & 1) == 0;
    if (!changing) {
      // A stable line's text must still be passed over, or the next changing line would get the
      // wrong text.
      skip_sub_text(present);
      continue;
    }
    end = decode_text(present, buf, end);
    // The separator goes only between texts: three changing lines get two.
    if (--left > 0) end = append_fixed_string(buf, end, 7);
  }
  end = paragraph_break(buf, end);
  const int f = end;
  FutureStart = static_cast<std::uint16_t>(f);

  // The future: its title line and the two cells after it, the heading, then
  // the rest of its first section without the title.
  const int m = hexagram_number(future_word(cast));
  // The entry is decoded in full, then end is pulled back to just behind the title; the heading
  // overwrites the rest.
  end = decode_entry(m - 1, buf, f);
  const int x = first_line_end(buf, f, end);
  end = x + 2 < buf.capacity ? x + 2 : buf.capacity;
  const int h = decode_entry(kFutureHeading, buf, end);
  const int second = decode_entry(m - 1, buf, h);
  const int y = first_line_end(buf, h, second);
  end = h;
  // Closes the gap over the second title. With h = 500 and y = 520, cell 522 moves to 500; the
  // target stays below the source, so no unread cell is overwritten.
  for (int i = y + 2; i < second; ++i) buf[end++] = buf[i];
  FutureEnd = static_cast<std::uint16_t>(end);
  return finish(buf, end);
}
