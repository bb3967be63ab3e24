// The screen sequence. Until the screens themselves are drawn, each step waits
// where its screen would wait, and on the planar screens lets the time of its
// curtain pass with the hotkeys as the curtain would leave them, so the run loop
// can be driven end to end.
#include "screen_steps.h"

#include "control/dialogs.h"
#include "control/run_state.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace {

void curtain_open() {
  if (CurrentScreenMode != kModeConsole) clear_key_flags(HotkeyBusy);
}
void curtain_close() {
  if (CurrentScreenMode == kModeConsole) return;
  set_key_flags(HotkeyBusy);
  platform::delay_ms(500);
}

}  // namespace

void run_screen_step(CellBuffer work, CellBuffer scratch, int step) {
  (void)work;
  (void)scratch;
  switch (step) {
    case 0:
    case 3:
    case 4:
      if (CurrentScreenMode == kModeConsole) return;  // not shown on the console
      curtain_open();
      wait_answer(kAnswerAny);
      curtain_close();
      return;
    case 1:
    case 5:
      curtain_open();
      wait_answer(kAnswerAny);
      return;
    case 2:
      curtain_open();
      InputContext = 1;
      EnterCount = 0;
      while (take_key() != kKeyEnter) {
      }
      InputContext = 0;
      curtain_close();
      return;
    case 7:
      InputContext = 0;
      curtain_open();
      AskAgain = wait_answer(kAnswerYesNo);
      curtain_close();
      return;
    default: return;
  }
}
