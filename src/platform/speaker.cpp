// Speaker pulse widths to PCM: each output sample is the time-weighted average of
// the tick levels it overlaps.
#include "speaker.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Sample k of the output covers [k, k+1) x kUnitsPerSecond / kRate; scaling time
// by the rate keeps the boundaries whole numbers.
constexpr std::int64_t kScaledPerSample = kUnitsPerSecond;
constexpr double kPeak = 20000.0;
}  // namespace

void SpeakerModel::update_level() { level_ = gate_ ? (2.0 * count_ / 72.0 - 1.0) : 0.0; }

void SpeakerModel::set_port61(std::uint8_t value, Instant at) {
  advance(at);
  gate_ = (value & 3) == 3;
  update_level();
}

void SpeakerModel::set_count(std::uint8_t s, Instant at) {
  advance(at);
  count_ = s;
  update_level();
}

void SpeakerModel::advance(Instant at) {
  if (!started_) {
    started_ = true;
    last_ = at;
    sample_ = at * kRate / kScaledPerSample;
    next_boundary_ = (sample_ + 1) * kScaledPerSample;
    return;
  }
  if (at <= last_) return;
  std::int64_t from = last_ * kRate;  // scaled
  const std::int64_t to = at * kRate;
  while (to >= next_boundary_) {
    acc_ += level_ * static_cast<double>(next_boundary_ - from);
    const double v = std::clamp(acc_ / static_cast<double>(kScaledPerSample), -1.0, 1.0) * kPeak;
    out_.push_back(static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5));
    acc_ = 0.0;
    from = next_boundary_;
    next_boundary_ += kScaledPerSample;
    ++sample_;
    if (out_.size() >= 512) flush();
  }
  acc_ += level_ * static_cast<double>(to - from);
  last_ = at;
}

void SpeakerModel::flush() {
  if (!out_.empty() && sink_) sink_(out_.data(), static_cast<int>(out_.size()));
  out_.clear();
}

}  // namespace platform
