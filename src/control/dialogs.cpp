// Dialogs.
#include "dialogs.h"

#include "control/run_state.h"
#include "input/keyboard.h"
#include "platform/platform.h"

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
  (void)work;
  switch (dialog) {
    case kDialogExit: shut_down();
    case kDialogSoundSetting:
      // SoundOn has already been switched by the hotkey; an unwritable store is
      // silent and the setting still holds for this run.
      return platform::settings_store(SoundOn) ? 1 : 0;
    case kDialogNoAdapter:
    case kDialogNoMemory:
    case kDialogNoResource: return wait_answer(kAnswerAny);
    default: return 0;
  }
}
