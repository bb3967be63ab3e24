// libFuzzer target: decode_plane over arbitrary stream bytes must read only
// inside its stream and write only inside its plane, and account for both.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/display_model.h"
#include "graphics/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copied so that a read past the stream's end is caught.
  std::vector<std::uint8_t> stream(data, data + size);
  static std::uint8_t plane[kPlaneBytes];
  std::memset(plane, 0xEE, sizeof plane);
  const int len = static_cast<int>(size > 100000 ? 100000 : size);
  const PlaneDecode d = decode_plane(stream.data(), len, plane);
  if (d.consumed < 0 || d.consumed > len || d.produced < 0 || d.produced > kPlaneBytes) __builtin_trap();
  // Short of a full plane only when the stream ran out; nothing written beyond.
  if (d.produced < kPlaneBytes && d.consumed < len) __builtin_trap();
  for (int i = d.produced; i < kPlaneBytes; ++i)
    if (plane[i] != 0xEE) __builtin_trap();
  // The program's form: the stream sits in a buffer of one plane's size.
  static std::uint8_t held[kPlaneBytes];
  std::memset(held, 0, sizeof held);
  if (size) std::memcpy(held, data, size < sizeof held ? size : sizeof held);
  decode_plane(held, plane);
  return 0;
}
