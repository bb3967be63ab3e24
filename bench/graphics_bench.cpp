// The graphics paths between and during screens: loading the title picture from
// the resource file, one full curtain wipe (the headless backend paces it in
// virtual time, so only the drawing is measured), and one frame of the cast.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "bench_backend.h"
#include "control/run_state.h"
#include "graphics/display_model.h"
#include "graphics/pictures.h"
#include "graphics/transitions.h"
#include "graphics/wheel.h"
#include "text/cells.h"
#include "text/line_editor.h"

namespace {

// Shared start of the three benchmarks. Each calls it before its timing loop, so the mode change
// and the sine table stay out of the measured time. Mask 8 has only bit 3 set, which selects plane
// 3.
void setup() {
  bench_backend();
  set_screen_mode(kMode480);
  set_plane_mask(8);
  build_sine_table();
}

// The resource file the build put beside the program, one directory up.
int open_built_resource() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return -1;
  std::string dir(buf, static_cast<std::size_t>(n));
  // Cuts the program's name here and its directory in the return: /b/bench/prog gives /b/bench,
  // then /b/ZANDART.RSC.
  dir = dir.substr(0, dir.rfind('/'));
  return ::open((dir.substr(0, dir.rfind('/')) + "/ZANDART.RSC").c_str(), O_RDONLY);
}

void BM_ShowTitlePicture(benchmark::State& state) {
  setup();
  // The library may enter this function several times while it settles the iteration count; the
  // descriptor stays open between entries and is opened only while negative.
  if (ResourceFile < 0) ResourceFile = open_built_resource();
  if (ResourceFile < 0) {
    state.SkipWithError("no ZANDART.RSC in the build tree");
    return;
  }
  for (auto _ : state) {
    show_picture(0);
    benchmark::ClobberMemory();
  }
  // Counts four whole planes for each picture, not the bytes read from the file.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4 * kPlaneBytes);
}
BENCHMARK(BM_ShowTitlePicture);

void BM_CurtainCloseAndOpen(benchmark::State& state) {
  setup();
  set_screen_mode(static_cast<ScreenMode>(state.range(0)));
  set_plane_mask(8);
  for (auto _ : state) {
    close_curtain(0);
    open_curtain(0);
    benchmark::ClobberMemory();
  }
  state.SetLabel("two wipes of 41 steps");
  set_screen_mode(kMode480);
  set_plane_mask(8);
}
BENCHMARK(BM_CurtainCloseAndOpen)->Arg(kMode480)->Arg(kMode350);

void BM_CastFrameTwelveWords(benchmark::State& state) {
  setup();
  static const char* const kWords[kMaxWords] = {"Shall",  "I",      "leave", "the", "old",  "house",
                                                "before", "winter", "comes", "or",  "stay", "longer"};
  int at = 0;
  for (int w = 0; w < kMaxWords; ++w) {
    WordSlots[w].first = static_cast<std::int16_t>(at);
    WordSlots[w].letters = 0;
    WordSlots[w].width = 0;
    for (const char* p = kWords[w]; *p; ++p) {
      QuestionBuffer[at] = cell_of(*p);
      // Measures the cell just stored, then moves on.
      WordSlots[w].width = static_cast<std::int16_t>(WordSlots[w].width + cell_width(QuestionBuffer[at++]));
      ++WordSlots[w].letters;
    }
    // The space counts in no word's letters or width.
    QuestionBuffer[at++] = cell_of(' ');
    // Steps of 30 spread the twelve words evenly, from 0 to 330.
    WordSlots[w].angle = static_cast<std::int16_t>(30 * w);
  }
  QuestionWordCount = kMaxWords;
  init_wheel();
  step_starfield(1);
  for (auto _ : state) {
    draw_word_wheel(QuestionBuffer, 15);
    step_starfield(0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CastFrameTwelveWords);

}  // namespace
