// The run-length decoder of picture planes, kept apart so that the tools and the
// fuzzer can build it on its own.
#include "graphics/display_model.h"
#include "graphics/pictures.h"

PlaneDecode decode_plane(const std::uint8_t* source, int source_bytes, std::uint8_t* destination) {
  int in = 0, out = 0;
  while (out < kPlaneBytes && in < source_bytes) {
    const std::uint8_t b = source[in++];
    if (b < 128) {
      destination[out++] = b;
      continue;
    }
    // A run whose value lies beyond the stream has nothing to repeat.
    if (in >= source_bytes) break;
    const std::uint8_t v = source[in++];
    int n = b - 128;
    // A run is cut at the end of the plane.
    if (n > kPlaneBytes - out) n = kPlaneBytes - out;
    for (int i = 0; i < n; ++i) destination[out++] = v;
  }
  return {in, out};
}

void decode_plane(const std::uint8_t* source, std::uint8_t* destination) {
  decode_plane(source, kPlaneBytes, destination);
}
