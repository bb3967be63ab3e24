// Dialogs and messages: a framed dialog over whatever screen is up, with the
// screen, the overlay plane and the console cursor restored exactly afterwards.
#include "control/dialogs.h"

#include "control/run_state.h"
#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/pictures.h"
#include "input/keyboard.h"
#include "oracle/hexagram.h"
#include "oracle/reading.h"
#include "output/print_save.h"
#include "platform/platform.h"
#include "text/figure.h"
#include "text/layout.h"
#include "text/line_editor.h"
#include "textstore/text_store.h"

namespace {

// The dialog rectangle: line 38, byte column 2, 76 bytes by 343 lines.
constexpr std::uint32_t kDialogRect = 38 * 80 + 2;
constexpr int kDialogBytes = 76, kDialogLines = 343;
// The text area inside it: line 57, byte column 4, 73 bytes by 304 lines.
constexpr std::uint32_t kDialogTextArea = 57 * 80 + 4;
constexpr int kDialogTextBytes = 73, kDialogTextLines = 304;

constexpr int kHelpMessage = 4, kCastHelpMessage = 3, kLookupMessage = 22, kPrintMessage = 23;

std::int16_t g_starts[30], g_lengths[30];

bool console_mode() { return CurrentScreenMode == kModeConsole; }

int decode_message(CellBuffer work, int message) {
  TextCursor c = open_message(static_cast<MessageNumber>(message));
  return decode_text(c, work, 0);
}

int count_from(int lines, int first, int wanted) {
  const int left = lines - first;
  return left < 0 ? 0 : left < wanted ? left : wanted;
}

// A message laid out and drawn as every plain dialog shows it.
void draw_standard_message(CellBuffer work, int message) {
  const int n = decode_message(work, message);
  const int lines = layout_lines(work.cells, n, g_starts, g_lengths, 30, 480, 0);
  draw_line_run(work.cells, g_starts, g_lengths, 0, lines, 80, 95, 19, 480, 11, 1, 1);
}

std::uint16_t message_body(CellBuffer work, int message) {
  draw_standard_message(work, message);
  show_dialog_text();
  const std::uint16_t r = wait_answer(kAnswerAny);
  close_dialog();
  return r;
}

std::uint16_t help_dialog(CellBuffer work) {
  open_dialog();
  if (InputContext == 2) {
    // On the cast instructions: their own help, and its key then starts the cast.
    HelpContinues = 1;
    return message_body(work, kCastHelpMessage);
  }
  const int n = decode_message(work, kHelpMessage);
  const int lines = layout_lines(work.cells, n, g_starts, g_lengths, 20, 480, 0);
  draw_line_run(work.cells, g_starts, g_lengths, 0, count_from(lines, 0, 4), 80, 95, 19, 480, 4, 1, 1);
  draw_line_run(work.cells, g_starts, g_lengths, 4, count_from(lines, 4, 5), 120, 171, 19, 440, 5, 0, 1);
  draw_line_run(work.cells, g_starts, g_lengths, 9, count_from(lines, 9, 2), 80, 285, 19, 480, 2, 1, 1);
  show_dialog_text();
  const std::uint16_t r = wait_answer(kAnswerAny);
  close_dialog();
  return r;
}

std::uint16_t lookup_dialog(CellBuffer work) {
  if (InputContext != 1) return 0;  // only while the question is typed
  open_dialog();
  draw_box(48, 25, 296, 165, 0);
  const int n = decode_message(work, kLookupMessage);
  const int lines = layout_lines(work.cells, n, g_starts, g_lengths, 30, 480, 0);
  draw_line_run(work.cells, g_starts, g_lengths, 0, count_from(lines, 0, 2), 184, 209, 19, 240, 3, 1, 1);
  for (;;) {
    if (console_mode()) platform::con_set_attr(0x70);
    show_dialog_text();
    const int typed = edit_line(work, 5, 0, 32, 304, 171, 19, 1, 0);
    if (typed < 0) {
      if (console_mode()) platform::con_set_attr(7);
      close_dialog();
      return 0;
    }
    if (console_mode()) platform::con_set_attr(7);
    int value = 0;
    bool digits = typed > 0;
    for (int i = 0; i < typed; ++i) {
      const int c = cell_code(work[i]);
      if (c < '0' || c > '9') digits = false;
      value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 64) continue;  // offered again, empty
    LookupState = 2;
    hexagram_number(static_cast<std::uint16_t>(value - 1));
    close_dialog();
    QuestionLength = 0;
    return 0;
  }
}

int reading_end() { return FutureStart ? FutureEnd : ChangesStart; }

std::uint16_t save_dialog(CellBuffer work) {
  for (;;) {
    if (!ask_save_file(work)) {
      close_dialog();
      return 0;
    }
    LinesOnPage = 0;
    const int n = write_heading(ScratchBuffer);
    write_cells(ScratchBuffer, n, 480, 0);
    write_cells(QuestionBuffer, QuestionLength, 480, 0);
    write_cells(ReadingBuffer, reading_end(), 480, 0);
    if (close_output_file()) {
      close_dialog();
      return 1;
    }
    // The disk filled up or failed on the way: the partial file is gone and
    // the user may try another place.
    if (!show_save_error(work, kSaveWriteFailed)) {
      close_dialog();
      return 0;
    }
    close_dialog();
  }
}

std::uint16_t print_dialog(CellBuffer work) {
  open_dialog();
  const int n = decode_message(work, kPrintMessage);
  const int lines = layout_lines(work.cells, n, g_starts, g_lengths, 30, 480, 0);
  draw_line_run(work.cells, g_starts, g_lengths, 0, count_from(lines, 0, 5), 184, 171, 19, 240, 5, 1, 1);
  show_dialog_text();
  if (wait_answer(kAnswerYesNo) == 1) {
    LinesOnPage = 0;
    const int h = write_heading(ScratchBuffer);
    const bool done = write_cells(ScratchBuffer, h, 480, 1) && write_cells(QuestionBuffer, QuestionLength, 480, 1) &&
                      write_cells(ReadingBuffer, reading_end(), 480, 1);
    finish_printout(done);
  }
  close_dialog();
  return 0;
}

}  // namespace

void open_dialog() {
  if (console_mode()) {
    platform::con_save(SavePlane);
    platform::con_set_window(1, 1, 80, 25);
    platform::con_clear_window();
    draw_console_frame(6, 4, 72, 19);
    return;
  }
  copy_block(plane_at(SavePlane, 0), plane_at(TextPlane, 0), 80, 480, 80, kMode480);
  // What lies under the dialog, all four planes at once through the latches.
  set_plane_mask(15);
  set_write_mode(1);
  if (CurrentScreenMode == kMode350)
    get_block(screen_at(0), screen_at(kDialogSave350), 80, 350, 80, kMode480);
  else
    get_block(screen_at(kDialogRect), screen_at(kDialogSave480), kDialogBytes, kDialogLines, 80, kMode480);
  set_write_mode(0);
  show_picture(1);
  set_plane_mask(15);
  fill_block(screen_at(kDialogRect), 0, kDialogBytes, kDialogLines, 80, CurrentScreenMode);
  for (int p = 0; p < 3; ++p) {
    set_plane_mask(1 << p);
    copy_block(screen_at(kDialogRect), plane_at(PictureBuffer[p + 1], kDialogRect), kDialogBytes, kDialogLines, 80,
               CurrentScreenMode);
  }
  // The overlay of the dialog stays blank until its text is shown.
  set_plane_mask(8);
  platform::present();
}

void close_dialog() {
  if (console_mode()) {
    platform::con_restore(SavePlane);
    platform::con_goto(RememberedCursor.col, RememberedCursor.row);
    platform::present();
    return;
  }
  set_plane_mask(15);
  set_write_mode(1);
  if (CurrentScreenMode == kMode350)
    put_block(screen_at(0), screen_at(kDialogSave350), 80, 350, 80, kMode480);
  else
    put_block(screen_at(kDialogRect), screen_at(kDialogSave480), kDialogBytes, kDialogLines, 80, kMode480);
  set_write_mode(0);
  set_plane_mask(8);
  // The save area lay over the curtain strip; it is reloaded through the overlay.
  load_curtain_strips();
  copy_block(plane_at(TextPlane, 0), plane_at(SavePlane, 0), 80, 480, 80, kMode480);
  platform::present();
}

void clear_dialog_text() {
  if (console_mode()) {
    platform::con_set_window(8, 6, 71, 18);
    platform::con_clear_window();
    platform::con_set_window(1, 1, 80, 25);
    return;
  }
  fill_block(plane_at(TextPlane, kDialogTextArea), 0, kDialogTextBytes, kDialogTextLines, 80, kMode480);
}

void show_dialog_text() {
  if (!console_mode())
    copy_block(screen_at(kDialogRect), plane_at(TextPlane, kDialogRect), kDialogBytes, kDialogLines, 80,
               CurrentScreenMode);
  platform::present();
}

std::uint16_t wait_answer(int kind) {
  discard_key();
  for (;;) {
    const KeyCode key = take_key();
    if (kind == kAnswerAny) {
      if (HelpContinues) {
        // Help on the cast instructions: end that screen's wait as Enter would.
        HelpContinues = 0;
        post_key_code(kKeyEnter);
      }
      return 0;
    }
    const char yes = kind == kAnswerYesNo ? 'y' : 'r';
    const char no = kind == kAnswerYesNo ? 'n' : 'a';
    if (key == yes || key == yes - 32) return 1;
    if (key == no || key == no - 32) return 0;
  }
}

std::uint16_t show_dialog(CellBuffer work, int dialog) {
  platform::trace("dialog %d", dialog);
  switch (dialog) {
    case kDialogHelp: return help_dialog(work);
    case kDialogExit: shut_down();
    case kDialogLookup: return lookup_dialog(work);
    case kDialogSave: return save_dialog(work);
    case kDialogPrint: return print_dialog(work);
    case kDialogNoAdapter: open_dialog(); return message_body(work, 19);
    case kDialogNoMemory: open_dialog(); return message_body(work, 21);
    case kDialogNoResource: open_dialog(); return message_body(work, 20);
    case kDialogSoundSetting:
      // SoundOn has already been switched by the hotkey; an unwritable store is
      // silent and the setting still holds for this run.
      return platform::settings_store(SoundOn) ? 1 : 0;
    default: return 0;
  }
}
