// How fast the window's present path runs with nothing pacing it, and what a
// run costs in CPU while it waits: at a key wait (it must sleep) and through
// cast frames (the pump runs every millisecond, the sample clock at 16.5 kHz).
// A program, not a test: it needs a display (DISPLAY=... or Xvfb).
//
//   desktop_present [SECONDS]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop_backend.h"
#include "platform/options.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double elapsed(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void fill_display(int mode) {
  platform::Display& d = platform::display();
  d.bios_mode = mode;
  for (int p = 0; p < 4; ++p)
    for (std::uint32_t i = 0; i < 38400; ++i) d.planes[p][i] = static_cast<std::uint8_t>((i * (p + 3)) ^ (i >> 7));
  for (int r = 0; r < 16; ++r) d.palette[r] = static_cast<std::uint8_t>(r * 4 + 3);
}

void measure_presents(platform::SdlWindow& window, int mode, int width, int height, double seconds) {
  fill_display(mode);
  window.show(platform::display().visible_lines());
  window.resize(width, height);
  for (int i = 0; i < 30; ++i) window.wait(1);  // let the resize land
  const auto start = Clock::now();
  const double cpu0 = cpu_seconds();
  long frames = 0;
  while (elapsed(start) < seconds) {
    platform::display().write(static_cast<std::uint32_t>(frames % 38400), static_cast<std::uint8_t>(frames));
    window.present();
    window.wait(0);
    ++frames;
  }
  const double wall = elapsed(start);
  std::printf("present %dx%d in a %dx%d window: %.0f frames/s (%.2f ms each, CPU %.0f%%)\n", 640,
              platform::display().visible_lines(), width, height, frames / wall, 1000.0 * wall / frames,
              100.0 * (cpu_seconds() - cpu0) / wall);
}

int g_ticks = 0;
void count_tick() { ++g_ticks; }
void no_keys() {}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  std::string why;
  // Kept open to the end: SDL's video does not always come back once shut.
  auto window = platform::SdlWindow::open(false, why);
  if (!window) {
    std::fprintf(stderr, "desktop_present: no window (%s)\n", why.c_str());
    return 1;
  }
  std::printf("refresh rate reported: %d Hz\n", window->refresh_hz());
  measure_presents(*window, 0x12, 640, 480, seconds);
  measure_presents(*window, 0x12, 1280, 960, seconds);
  measure_presents(*window, 0x12, 1000, 700, seconds);
  measure_presents(*window, 0x10, 640, 480, seconds);
  measure_presents(*window, 0x10, 1000, 700, seconds);
  window->hide();

  // The whole backend, paced: a key wait, then cast frames.
  platform::Options options;
  static platform::DesktopBackend backend(options);
  if (!backend.open(why) || !backend.has_window()) {
    std::fprintf(stderr, "desktop_present: %s\n", why.c_str());
    return 1;
  }
  platform::set_backend(&backend);
  platform::set_vector(platform::kKeyboardVector, no_keys);
  platform::bios_set_mode(0x12);
  fill_display(0x12);
  for (int i = 0; i < 10; ++i) platform::pace(platform::Pace::WipeStep);

  auto start = Clock::now();
  double cpu0 = cpu_seconds();
  long wakes = 0;
  while (elapsed(start) < seconds) {
    platform::wait_event();
    ++wakes;
  }
  double wall = elapsed(start);
  std::printf("key wait: CPU %.2f%% over %.1f s, %ld wake-ups\n", 100.0 * (cpu_seconds() - cpu0) / wall, wall, wakes);

  // The sample clock's rate and a handler per tick, as during the cast.
  platform::set_vector(platform::kTimerVector, count_tick);
  platform::out_port(0x43, 0x34);
  platform::out_port(0x40, 72);
  platform::out_port(0x40, 0);
  for (const bool drawing : {false, true}) {
    start = Clock::now();
    cpu0 = cpu_seconds();
    long frames = 0;
    g_ticks = 0;
    while (elapsed(start) < seconds) {
      if (drawing)
        platform::display().write(static_cast<std::uint32_t>(frames % 38400), static_cast<std::uint8_t>(frames));
      platform::pace(platform::Pace::CastFrame);
      ++frames;
    }
    wall = elapsed(start);
    std::printf("cast frames, %s: %.1f frames/s, %.0f timer ticks/s, CPU %.1f%%\n",
                drawing ? "each presented" : "nothing to present", frames / wall, g_ticks / wall,
                100.0 * (cpu_seconds() - cpu0) / wall);
  }
  platform::exit_process(0);
}
