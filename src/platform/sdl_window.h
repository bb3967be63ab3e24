// The SDL window that shows the planar display, and the SDL sound device. SDL's
// own types stay inside sdl_window.cpp and sdl_audio.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_keys.h"
#include "platform.h"

namespace platform {

// The host's high-resolution clock (SDL's performance counter) as an Instant
// since its first use. Every backend stamp and every wait reads this clock.
Instant sdl_clock();

// Keys found already waiting when the host is looked at again came at unknown
// moments since the last look that found nothing: stamping them all with the
// present would put them on the grid of the looks, which aliases with the
// sample clock. They get instants drawn evenly from [from, to), in order.
void spread_waiting(Instant from, Instant to, Instant* instants, std::size_t count);

struct WindowKey {
  PcKey key;
  bool down;
  bool caps;  // the host's Caps Lock at that moment
  Instant at;
};

class SdlWindow {
 public:
  // A hidden window with its renderer, or null with the reason when no display
  // can be reached. The window appears with the first planar mode.
  static std::unique_ptr<SdlWindow> open(bool fullscreen, std::string& why);
  ~SdlWindow();

  void show(int lines);  // the visible lines of the display, 480 or 350
  void hide();
  bool shown() const;
  // The display through the palette, at 4:3 in the window whatever its size.
  void present();
  // The window was exposed or resized since the last present.
  bool needs_repaint() const;
  // Gathers the window's events, waiting up to `timeout_ms` for the first.
  void wait(int timeout_ms);
  // Key events since the last call, stamped on arrival, in arrival order; the
  // host's own repeats are left out (the backend repeats as a PC keyboard).
  void take_keys(std::vector<WindowKey>& out);
  int take_close_requests();
  bool take_focus_lost();
  int refresh_hz() const;
  void resize(int width, int height);
  void message_box(const std::string& title, const std::string& text);

  struct Impl;

 private:
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Sound: 48 kHz mono through a lock-free ring. Without a device, silence.
class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  bool open();
  void close();
  void push(const std::int16_t* samples, int count);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
