// The way of the sound to the device: the ring between the pump and the audio
// thread, the playout reserve, and the small speaker's band.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio_ring.h"

namespace {

using platform::PcmPlayout;
using platform::PcmRing;

// Builds `count` consecutive samples. The cast wraps past 32767, so 32768 becomes -32768; the
// tests cast their expected values the same way, and long runs still compare.
std::vector<std::int16_t> ramp(int from, int count) {
  std::vector<std::int16_t> v(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(from + i);
  return v;
}

TEST(BackendAudio, RingKeepsOrderAcrossWrapsAndRefusesWhatDoesNotFit) {
  PcmRing ring(1000);  // rounded up to 1024
  EXPECT_EQ(ring.capacity(), 1024u);
  int next_in = 0, next_out = 0;
  // Fifty rounds of 700 push 35,000 samples through 1024 places, so chunks must straddle the
  // ring's end. Each round empties what it wrote.
  for (int round = 0; round < 50; ++round) {
    const auto chunk = ramp(next_in, 700);
    ASSERT_EQ(ring.write(chunk.data(), chunk.size()), 700u);
    next_in += 700;
    std::vector<std::int16_t> got(700);
    ASSERT_EQ(ring.read(got.data(), got.size()), 700u);
    for (auto s : got) ASSERT_EQ(s, static_cast<std::int16_t>(next_out++));
  }
  const auto big = ramp(0, 1500);
  // The ring is empty here: 1024 of the 1500 fit, and the return value tells how many were taken.
  EXPECT_EQ(ring.write(big.data(), big.size()), 1024u);
  EXPECT_EQ(ring.size(), 1024u);
  // Skipping drops the oldest samples. Of 0 to 1023, the 24 from 1000 on remain, so a read for 100
  // comes back short.
  EXPECT_EQ(ring.skip(1000), 1000u);
  std::vector<std::int16_t> rest(100);
  EXPECT_EQ(ring.read(rest.data(), rest.size()), 24u);
  EXPECT_EQ(rest[0], 1000);
}

TEST(BackendAudio, RingCarriesEverySampleBetweenTwoThreads) {
  PcmRing ring(256);
  constexpr int kTotal = 300000;
  std::thread producer([&] {
    int next = 0;
    while (next < kTotal) {
      const auto chunk = ramp(next, std::min(37, kTotal - next));
      // A full ring takes only part of a chunk. `next` moves by the accepted count, so the next
      // pass builds the refused samples again.
      next += static_cast<int>(ring.write(chunk.data(), chunk.size()));
    }
  });
  int expected = 0;
  // Order is gathered in a flag because a failing ASSERT would return before join(), and
  // destroying a joinable std::thread ends the process.
  bool in_order = true;
  std::vector<std::int16_t> buf(53);
  while (expected < kTotal) {
    const std::size_t n = ring.read(buf.data(), buf.size());
    for (std::size_t i = 0; i < n; ++i) in_order &= buf[i] == static_cast<std::int16_t>(expected++);
  }
  producer.join();
  EXPECT_TRUE(in_order);
}

TEST(BackendAudio, PlayoutWaitsForItsReserveAndCatchesUpAfterABurst) {
  PcmRing ring(4096);
  PcmPlayout playout(100, 400);
  // Filled with 7 so that the zeros prove fill() wrote the silence itself.
  std::vector<std::int16_t> out(64, 7);
  playout.fill(ring, out.data(), out.size());
  EXPECT_EQ(out, std::vector<std::int16_t>(64, 0));

  auto samples = ramp(1, 99);
  ring.write(samples.data(), samples.size());
  playout.fill(ring, out.data(), out.size());
  EXPECT_FALSE(playout.playing()) << "less than the reserve: silence still";
  EXPECT_EQ(out, std::vector<std::int16_t>(64, 0));

  // Sample 100 completes the reserve. Playback starts at 1, so the earlier silent fills consumed
  // nothing.
  samples = ramp(100, 1);
  ring.write(samples.data(), samples.size());
  playout.fill(ring, out.data(), out.size());
  EXPECT_TRUE(playout.playing());
  EXPECT_EQ(out, ramp(1, 64));
  // 36 left: the rest of this buffer is silence, and the reserve is built anew.
  playout.fill(ring, out.data(), out.size());
  EXPECT_EQ(out[35], 100);
  EXPECT_EQ(out[36], 0);
  EXPECT_FALSE(playout.playing());

  // A burst beyond the limit: the oldest go, the newest `target` play.
  samples = ramp(1000, 1000);
  ring.write(samples.data(), samples.size());
  playout.fill(ring, out.data(), out.size());
  // Of 1000 to 1999 the newest 100 stay, 1900 on; 64 play and 36 wait.
  EXPECT_EQ(out, ramp(1900, 64));
  EXPECT_EQ(ring.size(), 36u);
}

// Measures gain as output peak over the 10000 input peak. Only the second half of the one-second
// tone counts, which keeps the filter's settling out.
double gain_at(double hz) {
  platform::SpeakerBand band(48000);
  std::vector<std::int16_t> s(48000);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(std::lround(10000.0 * std::sin(2.0 * std::numbers::pi * hz * i / 48000.0)));
  band.process(s.data(), s.size());
  double peak = 0;
  for (std::size_t i = s.size() / 2; i < s.size(); ++i) peak = std::max(peak, std::abs(double(s[i])));
  return peak / 10000.0;
}

TEST(BackendAudio, TheSpeakerBandPassesTheVoiceAndStopsTheRest) {
  EXPECT_NEAR(gain_at(1000), 1.0, 0.1);
  EXPECT_GT(gain_at(3000), 0.8);
  EXPECT_LT(gain_at(15000), 0.15);
  EXPECT_LT(gain_at(20), 0.25);
  // A held level (the gate on at a steady pulse width) fades to nothing.
  platform::SpeakerBand band(48000);
  std::vector<std::int16_t> dc(4800, 12000);
  band.process(dc.data(), dc.size());
  EXPECT_LT(std::abs(dc.back()), 200);
}

}  // namespace
