// The word wheel and the starfield of the cast.
#pragma once

#include <cstdint>

// Sine in units of 1/10000 for 0 to 90 degrees, with pi taken as 3.141.
extern std::int16_t SineTable[91];
void build_sine_table();
