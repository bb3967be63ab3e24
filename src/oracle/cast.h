// The cast: six key instants, read against the sample clock, become six lines.
#pragma once

#include <cstdint>

#include "hexagram.h"

extern std::uint8_t LinesToCast;
extern std::int16_t PressCount;
extern std::uint8_t LastPressed;
extern std::uint16_t CastAccumulator;
extern std::uint16_t RotationTicks;

void cast_key_handler();
void take_line(std::uint16_t v);
CastWord cast_lines(int wheel_step);
// The cast's state cleared, its keyboard handler and the sample clock installed.
void begin_cast();
