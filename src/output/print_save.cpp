// Print and save.
#include "output/print_save.h"

#include <cstdio>
#include <cstring>

#include "control/dialogs.h"
#include "control/run_state.h"
#include "graphics/display_model.h"
#include "platform/platform.h"
#include "text/figure.h"
#include "text/layout.h"
#include "text/line_editor.h"
#include "textstore/text_store.h"

// Carried from one write_cells call to the next, so parts written separately share one page count.
std::uint16_t LinesOnPage = 0;
int OutputFile = -1;

namespace {

constexpr int kSaveMessage = 12;
constexpr int kPrintMessage = 23;
constexpr int kHeldLine = 7;  // the print message's line for a paused printer
// At least this much room before a reading is saved.
constexpr std::uint64_t kRoomNeeded = 346579;

// Starts and lengths of laid-out lines, as indices into the cells they were made from; they mean
// nothing once that buffer is refilled. The dialogs have their own pair, apart from the page's.
std::int16_t g_starts[300], g_lengths[300];
std::int16_t g_dialog_starts[20], g_dialog_lengths[20];
bool g_write_failed = false;

// File output goes through a small buffer; a failure is remembered, not
// reported per byte.
char g_out[4096];
int g_out_used = 0;

// Empties the buffer even when the write fails, so put_byte can go on; the failure surfaces only
// in close_output_file.
void flush_file() {
  if (g_out_used > 0 && OutputFile >= 0 && !platform::file_write(OutputFile, g_out, g_out_used)) g_write_failed = true;
  g_out_used = 0;
}

// Only the printer can return 0 here. Toward a file the result is 1 whatever happens on the disk,
// so write_cells runs to its end.
int put_byte(int ch, int to_printer) {
  if (to_printer) return print_char(ch);
  if (g_out_used == static_cast<int>(sizeof g_out)) flush_file();
  g_out[g_out_used++] = static_cast<char>(ch);
  return 1;
}

int put_line_end(int to_printer) { return put_byte(13, to_printer) && put_byte(10, to_printer); }

// Refills work with the save message and returns its line count. It must run again before
// draw_line whenever work has held something else.
int decode_save_message(CellBuffer work) {
  TextCursor c = open_message(kSaveMessage);
  const int n = decode_text(c, work, 0);
  return layout_lines(work.cells, n, g_dialog_starts, g_dialog_lengths, 20, 480, 0);
}

// A line the message does not have is drawn with a count of 0, so its missing start and length are
// not used.
void draw_line(CellBuffer work, int lines, int line, int x, int y, int width) {
  draw_line_run(work.cells, g_dialog_starts, g_dialog_lengths, line, line < lines ? 1 : 0, x, y, 19, width, 2, 1, 1);
}

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int write_heading(CellBuffer buf) {
  int at = append_fixed_string(buf, 0, 8);
  const platform::Date d = platform::local_date();
  char date[32];
  // Weekdays count from 0 for Sunday, months from 1, so month 3 takes index 2, "Mar". The
  // remainders keep a value past the end inside the tables.
  std::snprintf(date, sizeof date, "%s, %s %02d, %04d\r", kWeekdays[d.weekday % 7], kMonths[(d.month - 1) % 12], d.day,
                d.year);
  for (const char* p = date; *p && at < buf.capacity; ++p) buf[at++] = cell_of(static_cast<unsigned char>(*p));
  return append_fixed_string(buf, at, 9);
}

int write_cells(CellBuffer buf, int count, int width, int to_printer) {
  const int lines = count > 0 ? layout_lines(buf.cells, count, g_starts, g_lengths, 300, width, 1) : 0;
  for (int i = 0; i < lines; ++i) {
    // The first page holds 58 lines and every later one 59: kept as the
    // readings were always paged.
    if (LinesOnPage == 58) {
      if (!put_byte(12, to_printer)) return 0;
      // The line about to be written is not counted on the new page. The counter therefore reaches
      // 58 again only after 58 further lines, which makes 59.
      LinesOnPage = 0;
    } else {
      ++LinesOnPage;
    }
    const int n = g_lengths[i];
    if (n > 0) {
      // Centres on column 40: a line of 30 characters gets 25 spaces, one of 80 or more gets none.
      for (int s = 0; s < 40 - n / 2; ++s)
        if (!put_byte(' ', to_printer)) return 0;
      for (int k = 0; k < n; ++k)
        if (!put_byte(cell_code(buf[g_starts[i] + k]) & 0x7F, to_printer)) return 0;
    }
    if (!put_line_end(to_printer)) return 0;
  }
  return put_line_end(to_printer);
}

// Clears DeviceAbort once seen, so the abort is told by the returned 0 alone and does not fail the
// next character.
int print_char(int ch) {
  const bool sent = platform::printer_output(static_cast<std::uint8_t>(ch));
  if (!sent || DeviceAbort) {
    DeviceAbort = 0;
    return 0;
  }
  return 1;
}

// Returns 0 with the new file open in OutputFile, otherwise the number of the message line to
// show. Success thus has a side effect: the caller must go on to close_output_file.
int check_file_name(const TextCell* cells, int length) {
  DosName name;
  parse_file_name(cells, length, &name);
  if (name.base[0] == '\0') return kSaveNoName;
  int drive = name.drive;
  if (drive < 0) drive = platform::current_drive();
  const char* dir = name.directory;
  const int dir_len = static_cast<int>(std::strlen(dir));
  const char* base = name.base;
  const char* ext = name.extension;
  const int e = static_cast<int>(std::strlen(ext));

  platform::DiskFree free{};
  if (!platform::disk_free_space(drive, &free) || DeviceAbort) {
    DeviceAbort = 0;
    return kSaveDiskError;
  }
  // Without overflow however large the disk: stop counting once there is room.
  std::uint64_t bytes = free.free_clusters;
  // Dividing first avoids the overflow. With 8 sectors of 512 bytes, 80 free clusters make 640
  // sectors, below the cap of 676, so 327680 bytes and no room; 100 clusters make 800 sectors and
  // are capped to exactly enough.
  bytes = free.sectors_per_cluster && bytes > kRoomNeeded / free.sectors_per_cluster ? kRoomNeeded
                                                                                     : bytes * free.sectors_per_cluster;
  bytes = free.bytes_per_sector && bytes > kRoomNeeded / free.bytes_per_sector ? kRoomNeeded
                                                                               : bytes * free.bytes_per_sector;
  if (bytes < kRoomNeeded) return kSaveNoRoom;

  static char path[1100];
  char current[1024];
  const char* directory = dir;
  if (dir_len == 0) {
    if (!platform::current_directory(drive, current, sizeof current)) {
      DeviceAbort = 0;
      return kSaveDiskError;
    }
    directory = current;
  }
  // Without a typed directory the drive's current one is used. A typed one ends in a separator
  // already, so the next step adds a backslash only where it is lacking.
  int len = std::snprintf(path, sizeof path, "%c:%s", 'A' + drive, directory);
  if (len <= 2 || path[len - 1] != '\\')
    len += std::snprintf(path + len, sizeof path - static_cast<std::size_t>(len), "\\");
  // The root keeps its backslash; any other directory is tested without it.
  if (len > 3) path[len - 1] = '\0';
  if (!platform::directory_exists(path)) return kSaveNoDirectory;
  if (len > 3) path[len - 1] = '\\';
  std::snprintf(path + len, sizeof path - static_cast<std::size_t>(len), "%s%s%s", base, e ? "." : "", ext);
  if (platform::file_exists(path)) return kSaveExists;
  bool exists = false;
  // Creation reports an existing file too, so one that appeared since the test above is still
  // refused, not overwritten.
  OutputFile = platform::file_create_new(path, &exists);
  if (OutputFile < 0) return exists ? kSaveExists : kSaveCannotCreate;
  // Nothing left from an earlier file may reach this one: neither buffered bytes nor a remembered
  // failure.
  g_write_failed = false;
  g_out_used = 0;
  return 0;
}

int show_save_error(CellBuffer work, int line) {
  const int lines = decode_save_message(work);
  draw_line(work, lines, line, 80, 209, 480);
  draw_line(work, lines, 1, 80, 228, 480);
  show_dialog_text();
  return wait_answer(kAnswerRetryAbort);
}

// Returns 1 with OutputFile open, or 0 when the user leaves the input line or declines to retry.
// Each retry redraws the box and starts over.
int ask_save_file(CellBuffer work) {
  open_dialog();
  const bool console = CurrentScreenMode == kModeConsole;
  for (;;) {
    clear_dialog_text();
    draw_box(256, 26, 168, 127, 0);
    int lines = decode_save_message(work);
    draw_line(work, lines, 0, 176, 171, 240);
    draw_line(work, lines, 10, 176, 247, 240);
    if (console) platform::con_set_attr(112);
    show_dialog_text();
    const int typed = edit_line(work, 40, 0, 240, 176, 133, 19, 1, 0);
    if (console) platform::con_set_attr(7);
    if (typed < 0) return 0;
    const int r = check_file_name(work.cells, typed);
    // The typed name has replaced the message in work, so the message is decoded again before its
    // error line can be drawn.
    lines = decode_save_message(work);
    if (r == 0) return 1;
    draw_line(work, lines, r, 80, 209, 480);
    draw_line(work, lines, 1, 80, 228, 480);
    show_dialog_text();
    if (wait_answer(kAnswerRetryAbort) == 0) return 0;
  }
}

bool close_output_file() {
  // Up to 4096 bytes may still wait in g_out. They must go out before g_write_failed is tested, or
  // a failure in the last block would be missed.
  flush_file();
  bool ok;
  if (g_write_failed) {
    platform::file_discard(OutputFile);
    // The disk error was answered (silently) and is dealt with here: it must not
    // linger to fail a later printout.
    DeviceAbort = 0;
    ok = false;
  } else {
    ok = platform::file_close_checked(OutputFile);
  }
  // With -1 here, a later flush_file drops its bytes rather than writing to a closed file.
  OutputFile = -1;
  return ok;
}

// An aborted printout is cancelled without a message. For a completed one, only the Held result is
// shown to the user, and that message overwrites ScratchBuffer.
void finish_printout(bool completed) {
  if (!completed) {
    platform::printer_cancel();
    return;
  }
  if (platform::printer_finish() != platform::PrintResult::Held) return;
  // The queue is paused: say so rather than let the user think it printed.
  clear_dialog_text();
  TextCursor c = open_message(kPrintMessage);
  const int n = decode_text(c, ScratchBuffer, 0);
  const int lines = layout_lines(ScratchBuffer.cells, n, g_dialog_starts, g_dialog_lengths, 20, 480, 0);
  draw_line_run(ScratchBuffer.cells, g_dialog_starts, g_dialog_lengths, kHeldLine, lines > kHeldLine ? 1 : 0, 80, 171,
                19, 480, 1, 1, 1);
  show_dialog_text();
  wait_answer(kAnswerAny);
}
