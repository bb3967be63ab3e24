// Device errors: for now every error is answered with abort.
#include "device_errors.h"

#include "control/run_state.h"
#include "platform/platform.h"

int on_device_error(int code, std::uint16_t flags) {
  (void)code;
  (void)flags;
  DeviceAbort = 1;
  return 0;
}

void install_device_error_handler() { platform::set_critical_error_handler(on_device_error); }
