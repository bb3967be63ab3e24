// Real time for the emulated PC: waits block on the host's input, pacing runs
// the pump every millisecond, and every key carries the instant it arrived.
#include "desktop_backend.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "cp437.h"

namespace platform {

namespace {

constexpr Instant kMs = kUnitsPerMs;
// A key wait blocks on input; it wakes this often only to keep the sound fed.
constexpr Instant kIdleWake = 250 * kMs;
constexpr Instant kSoundWake = 4 * kMs;
constexpr Instant kConsoleRefresh = 10 * kMs;

void sleep_for(Instant units) {
  if (units <= 0) return;
  const Instant ns = units * 1000000 / kUnitsPerMs;
  struct timespec ts {
    static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)
  };
  nanosleep(&ts, nullptr);
}

std::string console_text() {
  std::string text;
  const Console& c = console();
  for (int r = 0; r < 25; ++r) {
    std::string line;
    for (int col = 0; col < 80; ++col) append_utf8(line, cp437_to_unicode(c.chars[r][col]));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos) text += line.substr(first) + "\n";
  }
  return text;
}

}  // namespace

DesktopBackend::DesktopBackend(const Options& options) : options_(options) {
  window_translator_.set_caps_reported(true);
}

DesktopBackend::~DesktopBackend() { shutdown(); }

bool DesktopBackend::open(std::string& error) {
  std::string why;
  window_ = SdlWindow::open(options_.fullscreen, why);
  if (!window_ && !TermConsole::available()) {
    error = "found no display to open a window on (" + why +
            ") and no terminal for the text console; run it in a desktop session or from a terminal "
            "(or with --headless SCRIPT)";
    return false;
  }
  audio_.open();  // no sound device: the run is silent
  if (window_) present_period_ = kUnitsPerSecond / window_->refresh_hz();
  return true;
}

bool DesktopBackend::in_cast() const {
  // The cast points the keyboard interrupt at its own handler; key waits never
  // run there, so a handler other than the one of the last key wait is the cast's.
  return normal_keys_ && get_vector(kKeyboardVector) != normal_keys_;
}

void DesktopBackend::need_console() {
  if (term_ && term_->is_open()) return;
  if (!term_) term_ = std::make_unique<TermConsole>(&sdl_clock);
  std::string why;
  if (term_->open(why)) return;
  const std::string text = console_text();
  if (window_)
    window_->message_box("ZANDORIUM",
                         "ZANDORIUM went over to its text console, which needs a terminal.\n"
                         "Start it from a terminal to use the console.\n\n" +
                             text);
  std::fprintf(stderr, "zandorium: the text console needs a terminal (%s)\n%s", why.c_str(), text.c_str());
  exit_process(1);
}

void DesktopBackend::gather(Instant block) {
  const bool cast = in_cast();
  if (console_ && term_ && term_->is_open()) {
    if (!term_->wait(block, cast, scans_)) {
      term_->close();  // the terminal hung up: nothing left to run on
      exit_process(1);
    }
    if (window_) window_->wait(0);
  } else if (window_) {
    window_->wait(block <= 0 ? 0 : static_cast<int>(std::max<Instant>(1, block / kMs)));
  } else {
    sleep_for(block);
  }
  if (window_) {
    window_keys(cast);
    close_requested(window_->take_close_requests());
  }
  for (const TimedScan& s : scans_) post_key(s.at, s.scan);
  scans_.clear();
}

void DesktopBackend::window_keys(bool cast) {
  window_events_.clear();
  window_->take_keys(window_events_);
  const bool focus_lost = window_->take_focus_lost();
  auto repeats_until = [&](Instant limit) {
    PcKey key;
    Instant at;
    while (typematic_.take(limit, key, at)) {
      TermKey k;
      k.key = key;
      k.action = KeyAction::Repeat;
      k.at = at;
      window_translator_.translate(k, cast, scans_);
    }
  };
  for (const WindowKey& e : window_events_) {
    repeats_until(e.at);
    const auto it = std::find(held_.begin(), held_.end(), e.key);
    TermKey k;
    k.key = e.key;
    k.caps = e.caps;
    k.at = e.at;
    if (e.down) {
      if (it != held_.end()) continue;
      held_.push_back(e.key);
      k.action = KeyAction::Press;
      typematic_.press(e.key, e.at);
    } else {
      if (it == held_.end()) continue;  // pressed before the window had the keyboard
      held_.erase(it);
      k.action = KeyAction::Release;
      typematic_.release(e.key);
    }
    window_translator_.translate(k, cast, scans_);
  }
  const Instant now = clock();
  repeats_until(now);
  if (focus_lost) {
    // The releases would go to another window: let go of everything here.
    for (const PcKey& key : held_) {
      TermKey k;
      k.key = key;
      k.action = KeyAction::Release;
      k.at = now;
      window_translator_.translate(k, cast, scans_);
    }
    held_.clear();
    typematic_.stop();
  }
}

void DesktopBackend::close_requested(int count) {
  if (count <= 0) return;
  close_requests_ += count;
  // The cast takes every key, and a second request means the first was not
  // heard (a hotkey cannot open while the curtain is closed or a dialog is up).
  if (close_requests_ > 1 || in_cast()) exit_process(0);
  // Ctrl+Q, for the program's own exit dialog.
  const Instant at = clock();
  for (std::uint8_t scan : {0x1D, 0x10, 0x90, 0x9D}) scans_.push_back({at, scan});
}

bool DesktopBackend::dirty() const {
  if (console_) return term_ && term_->is_open() && term_->dirty();
  return window_ && window_->shown() && (display().generation != shown_generation_ || window_->needs_repaint());
}

void DesktopBackend::show() {
  const Instant now = clock();
  if (now < next_present_ || !dirty()) return;
  if (console_) {
    term_->refresh();
    next_present_ = now + kConsoleRefresh;
  } else {
    shown_generation_ = display().generation;
    window_->present();
    next_present_ = now + present_period_;
  }
}

Instant DesktopBackend::block_limit(Instant limit) const {
  const Instant now = sdl_clock();
  Instant block = limit;
  if (console_ && term_ && term_->pending()) return 0;
  if (dirty()) block = std::min(block, next_present_ - now);
  Instant repeat;
  if (typematic_.next(repeat)) block = std::min(block, repeat - now);
  return std::max<Instant>(block, 0);
}

void DesktopBackend::run_until(Instant deadline) {
  do {
    const Instant left = deadline - clock();
    gather(left > 0 ? block_limit(std::min(left, kMs)) : 0);
    deliver_until(clock());
    show();
  } while (clock() < deadline);
}

void DesktopBackend::poll() {
  gather(0);
  show();
}

void DesktopBackend::wait_event() {
  normal_keys_ = get_vector(kKeyboardVector);
  if (console_) need_console();
  show();
  const bool sounding = (in_port(0x61) & 3) == 3;
  gather(block_limit(sounding ? kSoundWake : kIdleWake));
  deliver_until(clock());
  show();
}

void DesktopBackend::pace(Pace kind) {
  if (console_) need_console();
  const int which = kind == Pace::CastFrame ? 1 : 0;
  const Instant period = (kind == Pace::CastFrame ? kCastFrameMs : kWipeStepMs) * kMs;
  // Frames keep their period; a frame drawn late is not waited for.
  const Instant deadline = std::max(pace_deadline_[which] + period, clock());
  show();
  run_until(deadline);
  pace_deadline_[which] = deadline;
}

void DesktopBackend::delay_ms(int ms) {
  if (console_) need_console();
  run_until(clock() + static_cast<Instant>(ms) * kMs);
}

void DesktopBackend::present() { show(); }

void DesktopBackend::mode_changed(int bios_mode) {
  if (bios_mode == 3) {
    console_ = true;
    if (window_) window_->hide();
    return;
  }
  console_ = false;
  if (term_) term_->close();
  if (!window_) {
    std::fprintf(stderr,
                 "zandorium: the 640x%d screen needs a display, and none was found; "
                 "/t runs the text console here\n",
                 display().visible_lines());
    exit_process(1);
  }
  window_->show(display().visible_lines());
  shown_generation_ = display().generation - 1;
}

int DesktopBackend::detect_adapter() {
  if (!window_ || options_.adapter == "none") return 0;
  return options_.adapter == "ega" ? kAdapterEga : kAdapterVga;
}

void DesktopBackend::shutdown() {
  if (shut_) return;
  shut_ = true;
  if (term_) term_->close();
  audio_.close();
  window_.reset();
}

void DesktopBackend::audio(const std::int16_t* samples, int count) { audio_.push(samples, count); }

}  // namespace platform
