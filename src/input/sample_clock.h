// The sample clock: the timer at about 16,572 ticks a second, playing the chime
// through the speaker one pulse width per tick and timing the cast.
#pragma once

#include <cstdint>

constexpr int kSampleBytes = 32768;
extern const std::uint8_t SampleData[kSampleBytes];
// Bit 15 set: the sound is playing. Bits 14-0: the index of the next sample.
extern std::uint16_t PlayPosition;
constexpr std::uint8_t SampleClockDivisor = 72;

void sample_clock();
void record_timer();
void install_sample_clock();
void remove_sample_clock();
void start_sound();
void stop_sound();
