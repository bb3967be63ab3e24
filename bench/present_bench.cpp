// The 640x480 present path: the overlay copied to plane 3 as the cast does every
// frame, then the visible display converted through the palette to RGB. A plain
// memcpy of the same RGB frame is the machine's limit beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_backend.h"
#include "graphics/blocks.h"
#include "graphics/display_model.h"

namespace {

void BM_PresentFrame480(benchmark::State& state) {
  bench_backend();
  set_screen_mode(kMode480);
  set_palette_set(1);
  for (int i = 0; i < kPlaneBytes; ++i) TextPlane[i] = static_cast<std::uint8_t>(i * 37);
  std::vector<std::uint32_t> rgb(640 * 480);
  set_plane_mask(8);
  for (auto _ : state) {
    put_block(screen_at(0), plane_at(TextPlane, 0), 80, 480, 80, kMode480);
    platform::render_rgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentFrame480);

void BM_MemcpyRgbFrame(benchmark::State& state) {
  std::vector<std::uint32_t> a(640 * 480, 0x123456), b(640 * 480);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof a[0]);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyRgbFrame);

}  // namespace
