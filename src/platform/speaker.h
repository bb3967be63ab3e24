// The PC speaker driven by timer channel 2, turned into PCM. Within each sample
// period of 72 counts the output is low for s counts and high for the rest, so a
// tick's level is proportional to the duty cycle about the rest level 36.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform.h"

namespace platform {

class SpeakerModel {
 public:
  static constexpr int kRate = 48000;
  using Sink = std::function<void(const std::int16_t*, int)>;

  explicit SpeakerModel(Sink sink = {}) : sink_(std::move(sink)) {}

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // Port 0x61: bits 0 (timer 2 gate) and 1 (speaker data) both set let channel
  // 2 reach the cone.
  void set_port61(std::uint8_t value, Instant at);
  // Channel 2 reloaded with a pulse width of s counts.
  void set_count(std::uint8_t s, Instant at);
  // Integrate the present level up to `at`, emitting every finished sample.
  void advance(Instant at);
  void flush();

  double level() const { return level_; }

 private:
  void update_level();

  Sink sink_;
  bool gate_ = false;
  std::uint8_t count_ = 36;
  double level_ = 0.0;
  bool started_ = false;
  Instant last_ = 0;                // instant integrated so far
  double acc_ = 0.0;                // level x units gathered for the open sample
  std::int64_t sample_ = 0;         // index of the open sample
  std::int64_t next_boundary_ = 0;  // scaled instant where it ends
  std::vector<std::int16_t> out_;
};

}  // namespace platform
