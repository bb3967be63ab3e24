// Line layout of a reading-sized text, and the pager's one-line scroll (block
// copies, one line drawn, the body copied to the screen), driven by keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_backend.h"
#include "graphics/display_model.h"
#include "input/keyboard.h"
#include "platform/backend.h"
#include "platform/script.h"
#include "text/cells.h"
#include "text/layout.h"
#include "text/pager.h"

namespace {

// A reading-like text: a heading, then paragraphs of words of 2 to 9 letters.
int make_reading(TextCell* cells, int n) {
  const std::string heading = "The Heading Of The Reading\r\r";
  int at = 0;
  for (char c : heading) cells[at++] = cell_of(static_cast<unsigned char>(c));
  unsigned v = 7;
  while (at < n) {
    v = v * 1103515245u + 12345u;
    const int letters = 2 + static_cast<int>((v >> 16) % 8);
    for (int i = 0; i < letters && at < n; ++i) cells[at++] = cell_of('a' + static_cast<int>((v >> (i + 3)) % 26));
    if (at < n) cells[at++] = cell_of((v >> 24) % 23 == 0 ? kLineEnd : ' ');
  }
  return at;
}

void BM_LayoutLines5000(benchmark::State& state) {
  static TextCell cells[5000];
  const int n = make_reading(cells, 5000);
  std::int16_t starts[300], lengths[300];
  int lines = 0;
  for (auto _ : state) {
    lines = layout_lines(cells, n, starts, lengths, 300, 400, 0);
    benchmark::DoNotOptimize(lines);
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = lines;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LayoutLines5000);

// Each iteration pages a 5000-cell reading: the set-up (heading, layout, key
// bar, full redraw) and then `steps` one-line scrolls, Down and Up by turns,
// each key a make code as a held key repeats. With steps 0 it is the set-up
// alone, so the difference per step is one scroll.
void BM_PagerScroll(benchmark::State& state) {
  bench_backend();
  set_screen_mode(static_cast<ScreenMode>(state.range(1)));
  set_plane_mask(8);
  set_write_mode(0);
  install_keyboard();
  const int steps = static_cast<int>(state.range(0));
  std::string script;
  for (int i = 0; i < steps; ++i) script += i % 2 == 0 ? "press down\n" : "press up\n";
  script += "tap enter\n";
  std::vector<platform::ScriptEvent> events;
  std::string error;
  platform::parse_script(script, events, error);
  const int n = make_reading(ReadingBuffer.cells, 5000);
  for (auto _ : state) {
    platform::clear_queue();
    bench_backend().load_events(events);
    KeyFlags = 0;
    benchmark::DoNotOptimize(page_text(ReadingBuffer.cells, n, 400, 120, 76, 19, 15, 35, 1));
  }
  remove_keyboard();
  if (steps) state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_PagerScroll)->Args({0, kMode480})->Args({200, kMode480})->Args({200, kMode350})->Args({200, kModeConsole});

}  // namespace
