// The wheel's sine table, built once at start.
#include <cmath>

#include "wheel.h"

std::int16_t SineTable[91];

void build_sine_table() {
  // Kept as the wheel was always drawn: pi as 3.141 and the value truncated.
  for (int d = 0; d <= 90; ++d)
    SineTable[d] = static_cast<std::int16_t>(std::trunc(10000.0 * std::sin(d * 3.141 / 180.0)));
}
