// Sample clock and speaker playback.
#include "sample_clock.h"

#include "input/keyboard.h"
#include "oracle/cast.h"
#include "platform/platform.h"

std::uint16_t PlayPosition = 0x8000;

namespace {
platform::Handler g_system_timer = nullptr;
bool g_recorded = false;

// The slow beat comes once every 1024 ticks, when the low ten bits read 0x38E.
constexpr std::uint16_t kSlowBeat = 0x38E;
}  // namespace

void sample_clock() {
  const std::uint16_t p = PlayPosition;
  const bool slow_beat = (p & 0x3FF) == kSlowBeat;
  if (p & 0x8000) {
    const std::uint8_t s = SampleData[p & 0x7FFF];
    if (s == 0) {
      // The end of the sound: stop on the 0 byte and switch the speaker off.
      PlayPosition = static_cast<std::uint16_t>(p & 0x7FFF);
      platform::out_port(0x61, 0x48);
    } else {
      platform::out_port(0x42, s);
      PlayPosition = static_cast<std::uint16_t>(0x8000 | ((p + 1) & 0x7FFF));
    }
  } else {
    PlayPosition = static_cast<std::uint16_t>((p + 1) & 0x7FFF);
  }
  if (slow_beat) {
    if (LinesToCast & 1) RotationTicks = static_cast<std::uint16_t>(RotationTicks + 1);
    // The system's handler keeps its time of day and acknowledges the interrupt.
    if (g_system_timer) g_system_timer();
    return;
  }
  platform::out_port(0x20, 0x20);
}

void record_timer() {
  if (g_recorded) return;
  g_system_timer = platform::get_vector(platform::kTimerVector);
  g_recorded = true;
}

void install_sample_clock() {
  platform::out_port(0x21, static_cast<std::uint8_t>(platform::in_port(0x21) | 1));
  platform::set_vector(platform::kTimerVector, sample_clock);
  platform::out_port(0x43, 0x34);  // channel 0, lobyte/hibyte, rate generator
  platform::out_port(0x40, SampleClockDivisor);
  platform::out_port(0x40, 0);
  platform::out_port(0x43, 0x90);  // channel 2, low byte only, one-shot
  platform::out_port(0x21, static_cast<std::uint8_t>(platform::in_port(0x21) & ~1));
  platform::enable_interrupts();
}

void remove_sample_clock() {
  platform::disable_interrupts();
  platform::out_port(0x21, static_cast<std::uint8_t>(platform::in_port(0x21) | 1));
  platform::out_port(0x43, 0x34);
  platform::out_port(0x40, 0);  // divisor 65536: the standard 18.2 ticks a second
  platform::out_port(0x40, 0);
  if (g_recorded) platform::set_vector(platform::kTimerVector, g_system_timer);
  platform::out_port(0x21, static_cast<std::uint8_t>(platform::in_port(0x21) & ~1));
  platform::enable_interrupts();
}

void start_sound() {
  if (!SoundOn) return;
  PlayPosition = 0x8000;
  platform::out_port(0x61, 0x4B);
  install_sample_clock();
}

void stop_sound() {
  if (!SoundOn) return;
  platform::out_port(0x61, 0x48);
  remove_sample_clock();
}
