// The program's spine: start-up, the run loop of consultations, and shutdown.
#include <cctype>

#include "control/device_errors.h"
#include "control/dialogs.h"
#include "control/run_state.h"
#include "control/screen_steps.h"
#include "graphics/display_model.h"
#include "graphics/pictures.h"
#include "graphics/transitions.h"
#include "graphics/wheel.h"
#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "oracle/hexagram.h"
#include "platform/platform.h"
#include "text/cells.h"

std::uint16_t AskAgain = 0;
std::uint16_t InputContext = 0;
std::uint16_t HelpContinues = 0;
std::uint16_t QuestionLength = 0;
std::uint16_t DeviceAbort = 0;
int ResourceFile = -1;
int ConsoleReason = -1;

namespace {

// Reason 0 is the requested console and shows no dialog; 1 to 3 index kDialogs. The mode is
// switched first, so the dialog appears on the text screen.
void use_console(int reason) {
  platform::trace("start-up: console, reason %d", reason);
  ConsoleReason = reason;
  use_console_widths();
  set_screen_mode(kModeConsole);
  platform::con_set_attr(7);
  set_cursor_visible(0);
  if (reason == 0) return;
  static const int kDialogs[4] = {0, kDialogNoResource, kDialogNoMemory, kDialogNoAdapter};
  set_key_flags(HotkeyBusy);
  show_dialog(ScratchBuffer, kDialogs[reason]);
  clear_key_flags(HotkeyBusy);
}

}  // namespace

void start_up(int argc, char** argv) {
  std::uint8_t stored = 1;
  // If no setting can be loaded, sound defaults to on; otherwise any nonzero stored value turns it
  // on.
  SoundOn = platform::settings_load(&stored) ? (stored != 0) : 1;

  ScreenMode mode = 0;
  // Only the first argument's first two characters count, so /vga acts as /v.
  if (argc >= 2 && argv[1][0] == '/') {
    // The cast keeps characters above 127 from reaching tolower as negative values, which it does
    // not accept. A lone "/" gives the terminating zero and falls to the default.
    switch (std::tolower(static_cast<unsigned char>(argv[1][1]))) {
      case 'v': mode = kMode480; break;
      case 'e': mode = kMode350; break;
      case 't': use_console(0); return;
      default: break;
    }
  }
  // An explicit /v or /e skips adapter detection but still has to pass the resource and memory
  // checks below.
  if (mode == 0) {
    const int driver = platform::detect_adapter();
    if (driver == platform::kAdapterEga)
      mode = kMode350;
    else if (driver == platform::kAdapterVga)
      mode = kMode480;
    else {
      use_console(3);
      return;
    }
  }
  if (!platform::resource_exists()) {
    use_console(1);
    return;
  }
  if (!platform::picture_memory_available()) {
    use_console(2);
    return;
  }
  ResourceFile = platform::resource_open();
  if (ResourceFile < 0) {
    // Present but unreadable: as good as missing.
    use_console(1);
    return;
  }
  platform::trace("start-up: %s", mode == kMode350 ? "640x350" : "640x480");
  set_screen_mode(mode);
  // This replaces the sprite bitmaps, so it must precede the inversion; the other way round, the
  // 640x350 sprites would stay uninverted.
  if (mode == kMode350) use_ega350_data();
  invert_sprites();
  // Needs the open resource file and the graphics mode already set, since it writes the strips to
  // display memory.
  load_curtain_strips();
}

void shut_down() {
  platform::trace("shut down");
  remove_keyboard();
  remove_sample_clock();
  set_screen_mode(kModeConsole);
  // On the console paths the file was never opened and the handle is still -1.
  if (ResourceFile >= 0) {
    platform::file_close(ResourceFile);
    ResourceFile = -1;
  }
  platform::exit_process(0);
}

namespace {
void step(CellBuffer work, CellBuffer scratch, int number) {
  platform::trace("step %d", number);
  run_screen_step(work, scratch, number);
}
}  // namespace

void run_program(int argc, char** argv) {
  build_sine_table();
  // Set before the keyboard is installed, so the flag already holds when the first key can arrive.
  set_key_flags(HotkeyBusy);
  install_keyboard();
  record_timer();
  install_device_error_handler();
  start_up(argc, argv);

  StarCursor = 0;
  AskAgain = 0;
  InputContext = 0;
  ScreenState = 1;
  HelpContinues = 0;
  EnterCount = 0;
  // In the graphics modes question_step clears the flag instead, after its curtain has opened.
  if (CurrentScreenMode == kModeConsole) clear_key_flags(HotkeyBusy);

  step(ScratchBuffer, ScratchBuffer, 0);
  if (EnterCount <= 1) {
    step(ScratchBuffer, ScratchBuffer, 1);
    QuestionLength = 0;
  } else {
    // Enter struck twice during the title: straight to the question.
    discard_key();
    EnterCount = 0;
  }
  do {
    // Reset for every consultation, or an earlier look-up would make this one skip its cast.
    LookupState = 0;
    EnterCount = 0;
    if (CurrentScreenMode == kModeConsole) start_sound();
    step(QuestionBuffer, ScratchBuffer, 2);
    if (CurrentScreenMode == kModeConsole) stop_sound();
    // A look-up during question entry goes straight to the reading. Otherwise two or more Enters
    // skip only guidance steps 3 and 4; the instructions and the cast always run.
    if (LookupState == 0) {
      if (EnterCount <= 1) {
        step(ScratchBuffer, ScratchBuffer, 3);
        step(ScratchBuffer, ScratchBuffer, 4);
      } else {
        discard_key();
        EnterCount = 0;
      }
      step(ScratchBuffer, ScratchBuffer, 5);
      step(ScratchBuffer, ScratchBuffer, 6);
    }
    step(ReadingBuffer, ScratchBuffer, 7);
  } while (AskAgain == 1);
  shut_down();
}
