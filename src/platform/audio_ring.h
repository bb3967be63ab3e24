// The way from the speaker model to the sound card: the pump (main line) writes
// PCM into a single-producer single-consumer ring, the audio callback (the sound
// device's thread) reads it. Nothing else is shared between the two threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PcmRing {
 public:
  // Capacity rounded up to a power of two.
  explicit PcmRing(std::size_t capacity);

  // Producer side. Returns how many samples fitted.
  std::size_t write(const std::int16_t* samples, std::size_t count);
  // Consumer side.
  std::size_t read(std::int16_t* out, std::size_t count);
  std::size_t skip(std::size_t count);
  // Samples waiting; exact on the consumer side, a lower bound of the free
  // space's complement on the producer side.
  std::size_t size() const;
  std::size_t capacity() const { return buffer_.size(); }

 private:
  std::vector<std::int16_t> buffer_;
  std::size_t mask_;
  std::atomic<std::size_t> head_{0};  // total written, stored by the producer
  std::atomic<std::size_t> tail_{0};  // total read, stored by the consumer
};

// The consumer's policy. The pump delivers PCM in bursts (every millisecond
// while the screen moves, more rarely during a key wait), so playback keeps a
// small reserve: after running dry it waits until `target` samples are there,
// and when more than `limit` have piled up (the producer caught up after a long
// wait, or the two clocks drifted) it drops the oldest down to `target`.
class PcmPlayout {
 public:
  PcmPlayout(std::size_t target, std::size_t limit) : target_(target), limit_(limit) {}
  // Fills `out` completely, with silence where the ring has nothing to give.
  void fill(PcmRing& ring, std::int16_t* out, std::size_t count);
  bool playing() const { return playing_; }

 private:
  std::size_t target_, limit_;
  bool playing_ = false;
};

// A small speaker's band: a first-order high-pass at about 120 Hz and a
// second-order low-pass at about 4.5 kHz, run on the producer side.
class SpeakerBand {
 public:
  explicit SpeakerBand(int rate, double low_hz = 120.0, double high_hz = 4500.0);
  void process(std::int16_t* samples, std::size_t count);

 private:
  double hp_a_;
  double hp_prev_in_ = 0.0, hp_prev_out_ = 0.0;
  double b0_, b1_, b2_, a1_, a2_;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace platform
