// The eight screens of a run: title, introduction, question, two guidance
// screens, cast instructions, the cast and the reading.
#include "control/screen_steps.h"

#include "control/dialogs.h"
#include "control/reading_menu.h"
#include "control/run_state.h"
#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/pictures.h"
#include "graphics/transitions.h"
#include "graphics/wheel.h"
#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "oracle/cast.h"
#include "platform/platform.h"
#include "text/figure.h"
#include "text/layout.h"
#include "text/line_editor.h"
#include "textstore/text_store.h"

namespace {

bool console_mode() { return CurrentScreenMode == kModeConsole; }

void transition_with_sound(int target) {
  start_sound();
  transition(target);
  stop_sound();
}

void clear_console() {
  platform::con_set_attr(7);
  platform::con_set_window(1, 1, 80, 25);
  platform::con_clear_window();
}

std::int16_t g_starts[20], g_lengths[20];

// The common end of the message screens: the message centred in its area, the
// curtain opened on it (planar), then a key.
void message_screen(CellBuffer work, int message, int x, int width, int rows, int open_to) {
  TextCursor c = open_message(static_cast<MessageNumber>(message));
  const int n = decode_text(c, work, 0);
  const int lines = layout_lines(work.cells, n, g_starts, g_lengths, 20, width, 0);
  draw_line_run(work.cells, g_starts, g_lengths, 0, lines, x, 95, 19, width, rows, 1, 1);
  if (console_mode())
    platform::present();
  else
    transition(open_to);
  wait_answer(kAnswerAny);
}

void question_step(CellBuffer work, CellBuffer scratch) {
  if (console_mode()) {
    clear_console();
    draw_console_frame(10, 8, 70, 24);
  } else {
    // The picture must not be replaced by a dialog's backdrop before the
    // curtain has uncovered it: hotkeys wait until the opening is done.
    set_key_flags(HotkeyBusy);
    show_picture(2);
    transition(0);
    clear_key_flags(HotkeyBusy);
  }
  TextCursor c = open_message(9);
  const int n = decode_text(c, scratch, 0);
  draw_text_line(scratch.cells, 0, n, 344, 16, 19, 0, 1);
  if (!console_mode()) put_block(screen_at(0), plane_at(TextPlane, 0), 80, 480, 80, CurrentScreenMode);
  platform::present();
  InputContext = 1;  // the look-up hotkey works from now on
  EnterCount = 0;
  const int length = edit_line(work, kQuestionCells, QuestionLength, 400, 104, 190, 19, 3, 1);
  // Esc abandons the entry; nothing of it counts as the question.
  QuestionLength = static_cast<std::uint16_t>(length < 0 ? 0 : length);
  InputContext = 0;
  init_wheel();
  if (!console_mode()) transition(1);
}

void cast_step() {
  InputContext = 0;
  LookupState = 0;
  if (!console_mode()) {
    // Every pixel colour 1 under palette set 4: the night the wheel turns in.
    set_plane_mask(1);
    fill_block(screen_at(0), 0xFF, 80, 480, 80, CurrentScreenMode);
    set_plane_mask(14);
    fill_block(screen_at(0), 0, 80, 480, 80, CurrentScreenMode);
    set_plane_mask(8);
    set_palette_set(4);
  }
  CurrentCast = cast_lines(WheelStep);
}

void reading_step() {
  InputContext = 0;
  if (console_mode()) {
    clear_console();
    draw_console_frame(12, 3, 66, 19);
    draw_console_frame(68, 3, 73, 19);
  } else {
    transition(1);
    show_picture(7);
  }
  stop_sound();  // the cast leaves the sample clock running
  AskAgain = run_reading_menu();
  if (!console_mode()) transition(1);
}

}  // namespace

void run_screen_step(CellBuffer work, CellBuffer scratch, int step) {
  switch (step) {
    case 0:
      InputContext = 0;
      if (console_mode()) return;  // the title is a picture only
      show_picture(0);
      transition_with_sound(0);
      wait_answer(kAnswerAny);
      transition_with_sound(1);
      return;
    case 1:
      InputContext = 0;
      if (console_mode())
        draw_console_frame(18, 3, 62, 21);
      else
        show_picture(6);
      message_screen(work, console_mode() ? 17 : 0, 160, 328, 15, 2);
      return;
    case 2: question_step(work, scratch); return;
    case 3:
      InputContext = 0;
      if (console_mode()) return;
      show_picture(3);
      transition_with_sound(1);
      message_screen(work, 1, 176, 312, 11, 0);
      return;
    case 4:
      if (console_mode()) return;
      transition(1);
      InputContext = 0;
      show_picture(4);
      transition(0);
      wait_answer(kAnswerAny);
      return;
    case 5:
      InputContext = 2;  // until the cast begins: the help hotkey explains the cast
      if (console_mode()) {
        clear_console();
        draw_console_frame(18, 3, 63, 21);
      } else {
        transition_with_sound(1);
        show_picture(3);
      }
      message_screen(work, console_mode() ? 18 : 2, 176, 312, 11, 0);
      return;
    case 6: cast_step(); return;
    case 7: reading_step(); return;
    default: return;
  }
}
