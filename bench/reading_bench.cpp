// Assembling the longest reading: the texts decoded from the packed store.
#include <benchmark/benchmark.h>

#include "oracle/reading.h"

namespace {

// The cast whose reading is the longest of all 4096.
CastWord longest_cast() {
  int best = 0;
  CastWord which = 0;
  for (int w = 0; w < 4096; ++w) {
    LookupState = 0;
    const int n = assemble_reading(ReadingBuffer, static_cast<CastWord>(w), 0);
    if (n > best) {
      best = n;
      which = static_cast<CastWord>(w);
    }
  }
  return which;
}

void BM_AssembleLongestReading(benchmark::State& state) {
  const CastWord w = longest_cast();
  LookupState = 0;
  int cells = 0;
  for (auto _ : state) {
    cells = assemble_reading(ReadingBuffer, w, 0);
    benchmark::DoNotOptimize(cells);
  }
  state.counters["cells"] = cells;
  state.counters["cells_per_second"] = benchmark::Counter(
      static_cast<double>(cells) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AssembleLongestReading);

}  // namespace
