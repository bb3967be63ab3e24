// The emulated PC around the program: I/O ports, interrupt vectors, the
// programmable interval timer with the speaker behind channel 2, and the event
// pump that runs the installed handlers in the order the hardware would.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "backend.h"
#include "speaker.h"

namespace platform {

namespace {

struct Event {
  Instant at;
  bool is_dump;
  std::uint8_t scan;
  std::string name;
};

Backend* g_backend = nullptr;
std::deque<Event> g_queue;

// Interrupt vectors: what the system had installed before the program.
void system_timer_handler() {}     // keeps the time of day; nothing to do here
void system_keyboard_handler() {}  // the BIOS buffer nobody reads
Handler g_vectors[256];
bool g_vectors_ready = false;

void init_vectors() {
  if (g_vectors_ready) return;
  for (auto& v : g_vectors) v = nullptr;
  g_vectors[kTimerVector] = system_timer_handler;
  g_vectors[kKeyboardVector] = system_keyboard_handler;
  g_vectors_ready = true;
}

// Programmable interval timer.
struct Timer {
  std::uint32_t divisor = 65536;  // channel 0
  Instant next_tick = 65536 * kUnitsPerCount;
  Instant position = 0;          // instant of the last tick run
  bool ch0_low_pending = false;  // lobyte/hibyte access: next write is the high byte
  std::uint8_t ch0_low = 0;
  bool ch0_lohi = true;
} g_timer;

std::uint8_t g_port61 = 0x48;
std::uint8_t g_scan = 0;
std::uint8_t g_pic_mask = 0;

SpeakerModel& speaker() {
  static SpeakerModel model([](const std::int16_t* s, int n) {
    if (g_backend) g_backend->audio(s, n);
  });
  return model;
}

// The instant of the tick whose handler runs, or -1 outside ticks: what the
// handler writes to the ports happens then.
Instant g_tick_at = -1;

// Run every tick at or before `limit`, each with its own instant.
void advance_timer(Instant limit) {
  init_vectors();
  while (g_timer.next_tick <= limit) {
    const Instant t = g_timer.next_tick;
    g_timer.position = t;
    g_timer.next_tick = t + static_cast<Instant>(g_timer.divisor) * kUnitsPerCount;
    speaker().advance(t);
    const Instant outer = g_tick_at;
    g_tick_at = t;
    if (g_vectors[kTimerVector]) g_vectors[kTimerVector]();
    g_tick_at = outer;
  }
  speaker().advance(limit);
  if (limit > g_timer.position) g_timer.position = limit;
}

void program_divisor(std::uint32_t divisor) {
  // Ticks owed at the old rate run first; the new rate starts its phase now.
  const Instant t = g_backend ? g_backend->clock() : g_timer.position;
  advance_timer(t);
  g_timer.divisor = divisor == 0 ? 65536 : divisor;
  g_timer.next_tick = t + static_cast<Instant>(g_timer.divisor) * kUnitsPerCount;
}

Instant main_line_instant() { return g_backend ? g_backend->clock() : g_timer.position; }

}  // namespace

void set_backend(Backend* backend) {
  init_vectors();
  g_backend = backend;
  const Instant t = backend ? backend->clock() : 0;
  g_timer.position = t;
  g_timer.next_tick = t + static_cast<Instant>(g_timer.divisor) * kUnitsPerCount;
}

Backend& backend() {
  if (!g_backend) {
    std::fputs("zandorium: no platform backend\n", stderr);
    std::abort();
  }
  return *g_backend;
}

Instant now() { return main_line_instant(); }

void out_port(std::uint16_t port, std::uint8_t value) {
  Display& d = display();
  switch (port) {
    case 0x3C4: d.seq_index = value; break;
    case 0x3C5:
      if (d.seq_index == 2) d.map_mask = value & 15;
      break;
    case 0x3CE: d.gc_index = value; break;
    case 0x3CF:
      if (d.gc_index == 5) d.write_mode = value & 3;
      break;
    case 0x43:
      // Control word: channel in bits 6-7, access mode in bits 4-5.
      if ((value >> 6) == 0) {
        g_timer.ch0_lohi = ((value >> 4) & 3) == 3;
        g_timer.ch0_low_pending = false;
      }
      break;
    case 0x40:
      if (g_timer.ch0_lohi) {
        if (!g_timer.ch0_low_pending) {
          g_timer.ch0_low = value;
          g_timer.ch0_low_pending = true;
        } else {
          g_timer.ch0_low_pending = false;
          program_divisor(g_timer.ch0_low | (static_cast<std::uint32_t>(value) << 8));
        }
      } else {
        program_divisor(value);
      }
      break;
    case 0x42: speaker().set_count(value, main_line_instant()); break;
    case 0x61:
      g_port61 = value;
      speaker().set_port61(value, main_line_instant());
      break;
    case 0x21: g_pic_mask = value; break;
    case 0x20: break;  // end of interrupt: nothing is pending in between
    default: break;
  }
}

std::uint8_t in_port(std::uint16_t port) {
  switch (port) {
    case 0x60: return g_scan;
    case 0x61: return g_port61;
    case 0x21: return g_pic_mask;
    default: return 0xFF;
  }
}

Handler get_vector(int number) {
  init_vectors();
  return g_vectors[number & 255];
}

void set_vector(int number, Handler handler) {
  init_vectors();
  g_vectors[number & 255] = handler;
}

namespace {
CriticalErrorHandler g_critical = nullptr;
}
void set_critical_error_handler(CriticalErrorHandler handler) { g_critical = handler; }
CriticalErrorHandler critical_error_handler() { return g_critical; }

void disable_interrupts() {}
void enable_interrupts() {}

void post_key(Instant at, std::uint8_t scan) { g_queue.push_back({at, false, scan, {}}); }
void post_dump(Instant at, const std::string& name) { g_queue.push_back({at, true, 0, name}); }
bool queue_empty() { return g_queue.empty(); }
Instant queue_front_instant() { return g_queue.empty() ? 0 : g_queue.front().at; }

void deliver_until(Instant limit) {
  init_vectors();
  // Each event is taken off the queue before its handler runs: a hotkey dialog
  // pumps again from inside the handler and must see only the later events.
  while (!g_queue.empty() && g_queue.front().at <= limit) {
    Event ev = std::move(g_queue.front());
    g_queue.pop_front();
    const Instant at = ev.at > g_timer.position ? ev.at : g_timer.position;
    advance_timer(at);
    if (g_backend) g_backend->reached(at);
    if (ev.is_dump) {
      if (g_backend) g_backend->dump(ev.name);
      continue;
    }
    g_scan = ev.scan;
    if (g_vectors[kKeyboardVector]) g_vectors[kKeyboardVector]();
  }
  advance_timer(limit);
  if (g_backend) g_backend->reached(limit);
}

void pump() {
  Backend& b = backend();
  b.poll();
  deliver_until(b.clock());
}

void wait_event() { backend().wait_event(); }
void pace(Pace kind) { backend().pace(kind); }
void delay_ms(int ms) { backend().delay_ms(ms); }
void present() { backend().present(); }
int detect_adapter() { return backend().detect_adapter(); }
bool picture_memory_available() { return backend().picture_memory_available(); }
Date local_date() { return backend().local_date(); }

void trace(const char* format, ...) {
  static const bool enabled = std::getenv("ZANDORIUM_TRACE") != nullptr;
  if (!enabled) return;
  std::fprintf(stderr, "[%10.4f] ", static_cast<double>(now()) / static_cast<double>(kUnitsPerSecond));
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

void clear_queue() { g_queue.clear(); }

Instant refine_instant(Instant coarse, Instant quantum) {
  static std::mt19937_64 rng{std::random_device{}()};
  if (quantum <= 1) return coarse;
  return coarse + static_cast<Instant>(rng() % static_cast<std::uint64_t>(quantum));
}

void exit_process(int status) {
  speaker().flush();
  if (g_backend) g_backend->shutdown();
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace platform
