// The backend of an ordinary run: the planar modes in an SDL window, the text
// console on the terminal the program was started from, sound through SDL, and
// the real clock. Either half may be missing: no display means the console only,
// no terminal means the window only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "host_keys.h"
#include "options.h"
#include "sdl_window.h"
#include "term_console.h"
#include "term_input.h"

namespace platform {

class DesktopBackend : public Backend {
 public:
  explicit DesktopBackend(const Options& options);
  ~DesktopBackend() override;

  // Finds a display and a terminal; false with a message when there is neither.
  bool open(std::string& error);
  bool has_window() const { return window_ != nullptr; }

  Instant clock() override { return sdl_clock(); }
  void poll() override;
  void wait_event() override;
  void pace(Pace kind) override;
  void delay_ms(int ms) override;
  void present() override;
  void mode_changed(int bios_mode) override;
  int detect_adapter() override;
  Date local_date() override { return host_date(); }
  void shutdown() override;
  void audio(const std::int16_t* samples, int count) override;

 private:
  // Waits up to `block` for host input and posts what came.
  void gather(Instant block);
  void window_keys(bool cast);
  void close_requested(int count);
  // Shows what changed, when the display may be refreshed again.
  void show();
  bool dirty() const;
  // How long a wait may block before something is due: a repeat, a present,
  // the end of an escape sequence, `limit` at most.
  Instant block_limit(Instant limit) const;
  // Runs the pump until `deadline`, blocking at most a millisecond at a time.
  void run_until(Instant deadline);
  bool in_cast() const;
  void need_console();

  Options options_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<TermConsole> term_;
  SdlAudio audio_;
  bool console_ = true;  // the adapter starts in text mode
  bool shut_ = false;

  Handler normal_keys_ = nullptr;  // the keyboard handler of the key waits
  KeyTranslator window_translator_;
  Typematic typematic_;
  std::vector<PcKey> held_;  // window keys down
  std::vector<WindowKey> window_events_;
  std::vector<TimedScan> scans_;
  int close_requests_ = 0;

  std::uint32_t shown_generation_ = 0;
  Instant next_present_ = 0;
  Instant present_period_ = kUnitsPerSecond / 60;
  Instant pace_deadline_[2] = {0, 0};
};

}  // namespace platform
