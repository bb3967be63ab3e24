// The screen sequence. Until the screens themselves are drawn, each step waits
// where its screen would wait, so the run loop can be driven end to end.
#include "screen_steps.h"

#include "control/dialogs.h"
#include "control/run_state.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"

void run_screen_step(TextCell* work, TextCell* scratch, int step) {
  (void)work;
  (void)scratch;
  switch (step) {
    case 0:
    case 3:
    case 4:
      if (CurrentScreenMode == kModeConsole) return;  // not shown on the console
      wait_answer(kAnswerAny);
      return;
    case 1:
    case 5: wait_answer(kAnswerAny); return;
    case 2:
      InputContext = 1;
      EnterCount = 0;
      while (take_key() != kKeyEnter) {
      }
      InputContext = 0;
      return;
    case 7:
      InputContext = 0;
      AskAgain = wait_answer(kAnswerYesNo);
      return;
    default: return;
  }
}
