// Device errors: a printer that fails asks the user to retry or abort inside the
// open dialog; a disk error aborts without a word.
#include "device_errors.h"

#include "control/dialogs.h"
#include "control/run_state.h"
#include "platform/platform.h"
#include "text/layout.h"
#include "textstore/text_store.h"

namespace {
constexpr int kDeviceErrorMessage = 23;
// The message is decoded above the cells a printout may be reading from (its
// heading stands at the start of the scratch buffer), so a retry prints the
// same characters.
constexpr int kMessageCell = 1024;
std::int16_t g_starts[30], g_lengths[30];
}  // namespace

void show_device_error() {
  clear_dialog_text();
  TextCursor c = open_message(kDeviceErrorMessage);
  const CellBuffer area{ScratchBuffer.cells + kMessageCell, ScratchBuffer.capacity - kMessageCell};
  const int n = decode_text(c, area, 0);
  const int lines = layout_lines(area.cells, n, g_starts, g_lengths, 30, 480, 0);
  const int count = lines > 6 ? 2 : lines > 5 ? 1 : 0;
  draw_line_run(area.cells, g_starts, g_lengths, 5, count, 80, 133, 19, 480, 2, 1, 1);
  show_dialog_text();
}

int on_device_error(int code, std::uint16_t flags) {
  platform::trace("device error %d flags 0x%04X", code, flags);
  if (flags & 0x8000) {  // not a disk: ask
    show_device_error();
    platform::enable_interrupts();
    if (wait_answer(kAnswerRetryAbort) == 1) return 1;
  }
  DeviceAbort = 1;
  return 0;
}

void install_device_error_handler() { platform::set_critical_error_handler(on_device_error); }
