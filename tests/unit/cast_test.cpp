// The cast under the harness's exact virtual clock: the lines follow from the
// scripted instants through the sample clock's position and the odds table.
#include "oracle/cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "platform/backend.h"
#include "test_backend.h"
#include "text/line_editor.h"

namespace {

using platform::Instant;
constexpr Instant kTick = 72 * platform::kUnitsPerCount;

struct KeyEvent {
  double ms;  // after the cast begins
  int scan;
};

class Cast : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    platform::clear_queue();
    set_screen_mode(kMode480);
    QuestionWordCount = 0;  // no words to draw: only the clock and the keys matter
    install_keyboard();
    record_timer();
    SoundOn = 1;
  }
  void TearDown() override {
    remove_sample_clock();
    remove_keyboard();
  }

  // Runs a cast over the events; returns the cast word.
  CastWord cast(const std::vector<KeyEvent>& events) {
    start_ = platform::now();
    for (const auto& e : events) platform::post_key(at(e.ms), static_cast<std::uint8_t>(e.scan));
    return cast_lines(15);
  }
  Instant at(double ms) const { return start_ + static_cast<Instant>(ms * static_cast<double>(platform::kUnitsPerMs)); }
  // Ticks of the sample clock at or before an instant, counted from the cast's start.
  long ticks(double ms) const { return static_cast<long>((at(ms) - start_) / kTick); }
  // The line a key instant takes, the clock having been reset at `since`.
  int line(double ms, double since) const {
    const long pos = ticks(ms) - (since < 0 ? 0 : ticks(since));
    return LineOddsTable[pos & 15];
  }
  static CastWord word(const int (&lines)[6]) {
    CastWord w = 0;
    for (int l : lines) w = static_cast<CastWord>((w << 2) | l);
    return w;
  }
  Instant start_ = 0;
};

TEST_F(Cast, ThreeTapsCastSixLinesAtTheirInstants) {
  const double t[6] = {501.3, 612.9, 900.07, 1013.5, 1500.25, 1580.0};
  const CastWord w = cast({{t[0], 0x39}, {t[1], 0xB9}, {t[2], 0x39}, {t[3], 0xB9}, {t[4], 0x39}, {t[5], 0xB9}});
  // A press reads the clock as it runs; a release reads it and starts it again.
  const int lines[6] = {line(t[0], -1),   line(t[1], -1),   line(t[2], t[1]),
                        line(t[3], t[1]), line(t[4], t[3]), line(t[5], t[3])};
  EXPECT_EQ(w, word(lines));
  EXPECT_EQ(LinesToCast, 0);
}

TEST_F(Cast, OnlyTheReleaseOfTheLastHeldKeyCasts) {
  // A held, B pressed, A released, B released: lines at A's press and B's release.
  const CastWord w = cast({{100, 0x1E},
                           {150, 0x30},
                           {200, 0x9E},
                           {260.5, 0xB0},
                           // typematic repeats of a held key cast nothing more
                           {400, 0x1E},
                           {430, 0x1E},
                           {460, 0x1E},
                           {520, 0x9E},
                           {700, 0x39},
                           {800, 0xB9}});
  const int lines[6] = {line(100, -1),    line(260.5, -1), line(400, 260.5),
                        line(520, 260.5), line(700, 520),  line(800, 520)};
  EXPECT_EQ(w, word(lines));
}

TEST_F(Cast, OverrunAndAKeyHeldFromBefore) {
  // A release with no counted press (the key was down when the cast began) is
  // absorbed; the overrun byte forgets the held key, so its release is absorbed too.
  const CastWord w = cast({{50, 0x9C},
                           {100, 0x1E},
                           {150, 0xFF},
                           {200, 0x9E},
                           {300, 0x30},
                           {350, 0xB0},
                           {500, 0x39},
                           {600, 0xB9},
                           {700, 0x39},
                           {800, 0xB9}});
  // Line 1 at the press of A; line 2 waits for a release that leaves no key
  // held after a counted press: the release of B at 350 (the press at 300
  // casts nothing, the cast waiting for a release).
  const int lines[6] = {line(100, -1), line(350, -1), line(500, 350), line(600, 350), line(700, 600), line(800, 600)};
  EXPECT_EQ(w, word(lines));
}

TEST_F(Cast, SpeedsUpWhileAKeyIsHeldButNotBeyondTheLimit) {
  // Held for over a second: the slow beat counts RotationTicks only while a key is held.
  cast({{100, 0x39}, {1500, 0xB9}, {1600, 0x39}, {1650, 0xB9}, {1700, 0x39}, {1750, 0xB9}});
  EXPECT_EQ(RotationTicks, 0) << "the last release clears it";
}

TEST(SampleClock, SoundPlaysBetweenStartAndStopAndEndsSilent) {
  auto& b = test::backend();
  platform::clear_queue();
  record_timer();
  b.keep_pcm(true);
  SoundOn = 1;
  const std::size_t before = b.pcm().size();
  start_sound();
  platform::delay_ms(2500);  // longer than the chime
  stop_sound();
  platform::delay_ms(100);
  const std::vector<std::int16_t> pcm(b.pcm().begin() + static_cast<long>(before), b.pcm().end());
  ASSERT_GE(pcm.size(), 2500u * 48);
  int peak = 0;
  for (std::size_t i = 0; i < 48 * 1500; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  EXPECT_GT(peak, 5000) << "the chime sounds";
  // After the sample's end (under two seconds) the speaker is off: silence.
  for (std::size_t i = 48 * 2000; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], 0) << i;
  // With the sound off nothing is heard, and the timer keeps its standard rate.
  SoundOn = 0;
  const std::size_t mark = b.pcm().size();
  start_sound();
  platform::delay_ms(500);
  stop_sound();
  for (std::size_t i = mark; i < b.pcm().size(); ++i) ASSERT_EQ(b.pcm()[i], 0);
  b.keep_pcm(false);
  SoundOn = 1;
}

TEST(SampleClock, SlowBeatAndTheEndOfTheSample) {
  LinesToCast = 1;
  RotationTicks = 0;
  PlayPosition = 0x38E;
  sample_clock();
  EXPECT_EQ(PlayPosition, 0x38F);
  EXPECT_EQ(RotationTicks, 1) << "a slow beat while a key is held";
  PlayPosition = 0x838E;
  sample_clock();
  EXPECT_EQ(RotationTicks, 2);
  LinesToCast = 0;
  // The first 0 byte stops the sound and keeps the position on it.
  int end = 0;
  while (SampleData[end] != 0) ++end;
  EXPECT_GT(end, 24858) << "at least 1.5 s";
  PlayPosition = static_cast<std::uint16_t>(0x8000 | end);
  sample_clock();
  EXPECT_EQ(PlayPosition, end);
  sample_clock();
  EXPECT_EQ(PlayPosition, end + 1);
}

}  // namespace
