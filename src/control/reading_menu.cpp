// The reading menu: the present hexagram, its changing lines, the future
// hexagram, the closing word and the information text, one view at a time.
#include "control/reading_menu.h"

#include "control/dialogs.h"
#include "graphics/display_model.h"
#include "graphics/transitions.h"
#include "input/keyboard.h"
#include "oracle/reading.h"
#include "text/figure.h"
#include "text/pager.h"
#include "textstore/text_store.h"

namespace {

// Rows are indexed by view number, and row 0 is filler because views start at 1. In each used row
// the highlighted key is also one of the keys offered.
struct View {
  int figure;
  KeySet keys;
  KeySet highlighted;
};

// Views 1 to 6: present, present with changes to come, changes, future, main
// menu, information.
constexpr View kViews[7] = {
    {0, 0, 0},
    {1, kKeyNext | kKeySave | kKeyPrint, kKeyNext},
    {1, kKeyNext | kKeySave | kKeyChanges | kKeyPrint, kKeyChanges},
    {1, kKeyNext | kKeySave | kKeyFuture | kKeyPresent | kKeyPrint, kKeyFuture},
    {2, kKeyNext | kKeySave | kKeyChanges | kKeyPresent | kKeyPrint, kKeyNext},
    {0, kKeyExit | kKeyInfo | kKeyReadings | kKeyAskAgain, kKeyAskAgain},
    {0, kKeyNext, kKeyNext},
};

void dialog(int number) {
  set_key_flags(HotkeyBusy);
  show_dialog(ScratchBuffer, number);
  clear_key_flags(HotkeyBusy);
}

}  // namespace

std::uint16_t run_reading_menu() {
  // The caller has only loaded the picture into the plane buffers; this transition brings it to
  // the screen, so it comes before any drawing.
  if (CurrentScreenMode != kModeConsole) transition(0);
  assemble_reading(ReadingBuffer, CurrentCast, LookupState);
  // A zero FutureStart doubles as the sign that there are no changing lines, and view 1 therefore
  // offers no key for changes.
  int view = FutureStart ? 2 : 1;
  for (;;) {
    draw_hexagram(ScratchBuffer, kViews[view].figure);
    int start = 0, count = 0;
    switch (view) {
      case 1:
      case 2: count = ChangesStart; break;
      case 3:
        start = ChangesStart;
        // The offsets mark where sections begin in one run of cells: with ChangesStart 500 and
        // FutureStart 800, this view pages cells 500 to 799, a count of 300.
        count = FutureStart - ChangesStart;
        break;
      case 4:
        start = FutureStart;
        count = FutureEnd - FutureStart;
        break;
      case 5:
        // Without changing lines the closing word directly follows the present hexagram's text, so
        // it starts at ChangesStart.
        start = FutureStart ? FutureEnd : ChangesStart;
        count = ReadingEnd - start;
        break;
      default: {
        TextCursor c = open_text(kMenuInfoText);
        count = decode_text(c, ReadingBuffer, 0);
        break;
      }
    }
    const KeySet chosen = page_text(ReadingBuffer.cells + start, count, 400, 120, 76, 19, 15, kViews[view].keys,
                                    kViews[view].highlighted);
    // The information text overwrote the reading: build it again.
    if (view == 6) assemble_reading(ReadingBuffer, CurrentCast, LookupState);
    switch (chosen) {
      case kKeyNext: view = 5; break;
      // Saving and printing leave the view unchanged, so the next pass redraws the same page.
      case kKeySave: dialog(kDialogSave); break;
      case kKeyFuture: view = 4; break;
      case kKeyChanges: view = 3; break;
      case kKeyPresent: view = 2; break;
      case kKeyPrint: dialog(kDialogPrint); break;
      // The result becomes AskAgain, where 1 repeats the consultation loop and 0 ends it.
      case kKeyExit: return 0;
      case kKeyInfo: view = 6; break;
      case kKeyReadings: view = FutureStart ? 2 : 1; break;
      case kKeyAskAgain: return 1;
      default: break;
    }
  }
}
