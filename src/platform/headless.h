// The headless backend: a virtual clock driven by a script of timed key events,
// with PNG and text dumps of the screen. As complete as the real backends.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "options.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // Loads the script; false with a message on an unreadable or malformed one.
  bool load(const Options& options, std::string& error);
  // For tests: events already parsed.
  void load_events(const std::vector<struct ScriptEvent>& events);

  Instant clock() override { return now_; }
  void reached(Instant t) override {
    if (t > now_) now_ = t;
  }
  void wait_event() override;
  void pace(Pace kind) override;
  void delay_ms(int ms) override;
  void dump(const std::string& name) override;
  int detect_adapter() override { return adapter_; }
  bool picture_memory_available() override { return !no_memory_; }
  Date local_date() override { return date_; }
  void shutdown() override;
  void audio(const std::int16_t* samples, int count) override;

  const std::vector<std::int16_t>& pcm() const { return pcm_; }
  void set_date(const Date& d) { date_ = d; }
  void keep_pcm(bool keep) { keep_pcm_ = keep; }

 private:
  [[noreturn]] void script_ended(const char* where);

  Instant now_ = 0;
  std::string dump_dir_ = ".";
  int adapter_ = kAdapterVga;
  bool no_memory_ = false;
  Date date_{};
  std::string wav_;
  bool keep_pcm_ = false;
  std::vector<std::int16_t> pcm_;
};

// Writes 16-bit mono PCM as a WAV file.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate);

}  // namespace platform
