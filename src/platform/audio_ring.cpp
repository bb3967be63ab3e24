// The PCM ring, its playout policy and the speaker's band filter.
#include "audio_ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {
// A power of two lets the ring wrap an index with a mask: 1000 becomes 1024, and 0 becomes 1.
std::size_t round_up_pow2(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

// mask_ reads buffer_.size(), so buffer_ must stay declared before it.
PcmRing::PcmRing(std::size_t capacity) : buffer_(round_up_pow2(capacity)), mask_(buffer_.size() - 1) {}

std::size_t PcmRing::write(const std::int16_t* samples, std::size_t count) {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  const std::size_t tail = tail_.load(std::memory_order_acquire);
  // Head and tail run on without wrapping at the capacity; only the index is masked. With capacity
  // 8, head 10 and tail 5, three samples fit, in slots 2, 3 and 4.
  const std::size_t n = std::min(count, buffer_.size() - (head - tail));
  for (std::size_t i = 0; i < n; ++i) buffer_[(head + i) & mask_] = samples[i];
  // The release store comes after the copy: a consumer that sees the new head also sees the
  // samples.
  head_.store(head + n, std::memory_order_release);
  return n;
}

std::size_t PcmRing::read(std::int16_t* out, std::size_t count) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  const std::size_t head = head_.load(std::memory_order_acquire);
  const std::size_t n = std::min(count, head - tail);
  for (std::size_t i = 0; i < n; ++i) out[i] = buffer_[(tail + i) & mask_];
  tail_.store(tail + n, std::memory_order_release);
  return n;
}

// Moves tail_ as read does, so it belongs to the consumer thread alone.
std::size_t PcmRing::skip(std::size_t count) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  const std::size_t head = head_.load(std::memory_order_acquire);
  const std::size_t n = std::min(count, head - tail);
  tail_.store(tail + n, std::memory_order_release);
  return n;
}

std::size_t PcmRing::size() const {
  return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

void PcmPlayout::fill(PcmRing& ring, std::int16_t* out, std::size_t count) {
  std::size_t waiting = ring.size();
  if (waiting > limit_) {
    // With target 100 and limit 300, 350 waiting samples lose their oldest 250.
    ring.skip(waiting - target_);
    waiting = target_;
  }
  // The count may already be out of date, but the producer can only have added samples since.
  if (!playing_ && waiting >= target_) playing_ = true;
  std::size_t got = playing_ ? ring.read(out, count) : 0;
  if (got < count) {
    // Ran dry: silence, and build the reserve up again before playing on.
    std::memset(out + got, 0, (count - got) * sizeof *out);
    playing_ = false;
  }
}

SpeakerBand::SpeakerBand(int rate, double low_hz, double high_hz) {
  const double dt = 1.0 / rate;
  const double rc = 1.0 / (2.0 * std::numbers::pi * low_hz);
  hp_a_ = rc / (rc + dt);
  // Butterworth low-pass (Q = 1/sqrt 2) by the bilinear transform.
  const double w0 = 2.0 * std::numbers::pi * high_hz / rate;
  const double q = std::numbers::sqrt2 / 2.0;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double cosw = std::cos(w0);
  const double a0 = 1.0 + alpha;
  // Dividing by a0 normalises the filter, so steady input passes the low-pass with gain 1.
  b0_ = (1.0 - cosw) / 2.0 / a0;
  b1_ = (1.0 - cosw) / a0;
  b2_ = b0_;
  a1_ = -2.0 * cosw / a0;
  a2_ = (1.0 - alpha) / a0;
}

// The filter state outlives the call, so consecutive blocks join without a jump; each stream needs
// its own object.
void SpeakerBand::process(std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double x = samples[i];
    const double hp = hp_a_ * (hp_prev_out_ + x - hp_prev_in_);
    hp_prev_in_ = x;
    hp_prev_out_ = hp;
    // Transposed direct form II.
    const double y = b0_ * hp + z1_;
    // Must come before the z2_ update, since it needs the previous sample's z2_.
    z1_ = b1_ * hp - a1_ * y + z2_;
    z2_ = b2_ * hp - a2_ * y;
    // The filter can overshoot: 33000 is held at 32767 instead of wrapping to a negative sample.
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(y, -32768.0, 32767.0)));
  }
}

}  // namespace platform
