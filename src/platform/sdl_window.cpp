// The window and the sound device through SDL 2.
#include "sdl_window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "audio_ring.h"
#include "backend.h"
#include "speaker.h"

namespace platform {

// The key table is written in USB usage numbers; SDL's scancodes are those.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F11 == kUsbF11 &&
                  SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_LCTRL == 224 &&
                  SDL_SCANCODE_RGUI == 231,
              "SDL scancodes follow the USB usage numbers");

Instant sdl_clock() {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  static const Uint64 origin = SDL_GetPerformanceCounter();
  const Uint64 elapsed = SDL_GetPerformanceCounter() - origin;
  const Uint64 whole = elapsed / frequency, part = elapsed % frequency;
  // part < frequency (10^9 on Linux): part x kUnitsPerSecond stays below 2^64.
  return static_cast<Instant>(whole) * kUnitsPerSecond +
         static_cast<Instant>(part * static_cast<Uint64>(kUnitsPerSecond) / frequency);
}

void spread_waiting(Instant from, Instant to, Instant* instants, std::size_t count) {
  if (count == 0 || to <= from) return;
  for (std::size_t i = 0; i < count; ++i) instants[i] = refine_instant(from, to - from);
  std::sort(instants, instants + count);
}

// ---- Window -----------------------------------------------------------------

namespace {
constexpr int kWidth = 640, kHeight = 480;
}

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* source = nullptr;  // the display, one texel per pixel
  SDL_Texture* scaled = nullptr;  // the display enlarged by whole pixels
  int scaled_w = 0, scaled_h = 0;
  bool targets = false;
  int lines = kHeight;
  bool shown = false;
  bool start_fullscreen = false;
  bool repaint = true;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);

  // Filled by the event watch, which runs wherever SDL queues an event.
  std::mutex lock;
  std::vector<WindowKey> keys;
  bool toggle_fullscreen = false;

  int close_requests = 0;
  bool focus_lost = false;
  Instant last_empty = 0;  // when a look last found the queue empty

  ~Impl() {
    SDL_DelEventWatch(&Impl::watch, this);
    if (scaled) SDL_DestroyTexture(scaled);
    if (source) SDL_DestroyTexture(source);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // SDL 2.26 stamps events in whole milliseconds when it queues them; the
  // cast needs better, so every key takes its instant here, as it is queued.
  static int SDLCALL watch(void* user, SDL_Event* e) {
    if (e->type != SDL_KEYDOWN && e->type != SDL_KEYUP) return 1;
    const Instant at = sdl_clock();
    if (e->key.repeat) return 1;
    auto* self = static_cast<Impl*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    if (e->key.keysym.scancode == SDL_SCANCODE_F11) {
      // Fullscreen: a key the program never uses, so it never sees it.
      if (e->type == SDL_KEYDOWN) self->toggle_fullscreen = true;
      return 1;
    }
    const PcKey key = pc_key_for_usb(e->key.keysym.scancode);
    if (key.valid()) self->keys.push_back({key, e->type == SDL_KEYDOWN, (e->key.keysym.mod & KMOD_CAPS) != 0, at});
    return 1;
  }

  bool make_source() {
    if (source) SDL_DestroyTexture(source);
    source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!source) return false;
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    return true;
  }

  void drop_scaled() {
    if (scaled) SDL_DestroyTexture(scaled);
    scaled = nullptr;
    scaled_w = scaled_h = 0;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: ++close_requests; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: ++close_requests; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focus_lost = true; break;
          default: repaint = true; break;  // exposed, resized, shown, restored ...
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        drop_scaled();
        repaint = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        drop_scaled();
        make_source();
        repaint = true;
        break;
      default: break;
    }
  }

  void present() {
    render_rgb(pixels.data());
    repaint = false;
    if (!source) return;
    const SDL_Rect src{0, 0, kWidth, lines};
    SDL_UpdateTexture(source, &src, pixels.data(), kWidth * 4);

    // The largest 4:3 rectangle the window holds, centred: 640x350 gets tall pixels.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    int w = ow, h = ow * 3 / 4;
    if (h > oh) {
      h = oh;
      w = oh * 4 / 3;
    }
    const SDL_Rect dst{(ow - w) / 2, (oh - h) / 2, std::max(w, 1), std::max(h, 1)};

    // Sharp scaling: enlarge by whole pixels without blur, then smooth only the
    // last fraction, so no line comes out thicker than its neighbours.
    const int fx = std::max(1, w / kWidth), fy = std::max(1, h / lines);
    const bool exact = w == kWidth * fx && h == lines * fy;
    SDL_Texture* from = source;
    const SDL_Rect* from_rect = &src;
    if (!exact && targets) {
      if (!scaled || scaled_w != kWidth * fx || scaled_h != lines * fy) {
        drop_scaled();
        scaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kWidth * fx, lines * fy);
        if (scaled) {
          scaled_w = kWidth * fx;
          scaled_h = lines * fy;
          SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear);
        }
      }
      if (scaled && SDL_SetRenderTarget(renderer, scaled) == 0) {
        SDL_RenderCopy(renderer, source, &src, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        from = scaled;
        from_rect = nullptr;
      }
    }
    if (from == source) SDL_SetTextureScaleMode(source, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, from, from_rect, &dst);
    SDL_RenderPresent(renderer);
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(bool fullscreen, std::string& why) {
  // Signals are the backend's business; closing the window is a request the
  // program answers, not an immediate quit; presents never wait for the monitor.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a display to talk to, SDL's probing only prints complaints.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  // With no Wayland display named, probing for one only prints complaints.
  if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->start_fullscreen = fullscreen;

  // As many whole times 640x480 as the desktop comfortably holds.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w * 9 / 10 / kWidth, usable.h * 9 / 10 / kHeight));
  impl->window = SDL_CreateWindow("ZANDORIUM", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                                  kHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    why = SDL_GetError();
    return nullptr;
  }
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer || !impl->make_source()) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  impl->targets = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  SDL_SetWindowMinimumSize(impl->window, kWidth / 2, kHeight / 2);
  SDL_StopTextInput();  // keys only: no input method in between
  SDL_AddEventWatch(&Impl::watch, impl.get());
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

void SdlWindow::show(int lines) {
  impl_->lines = lines;
  impl_->repaint = true;
  if (impl_->shown) return;
  impl_->shown = true;
  if (impl_->start_fullscreen) SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(impl_->window);
  SDL_RaiseWindow(impl_->window);
}

void SdlWindow::hide() {
  if (!impl_->shown) return;
  impl_->shown = false;
  SDL_HideWindow(impl_->window);
}

bool SdlWindow::shown() const { return impl_->shown; }
void SdlWindow::present() { impl_->present(); }
bool SdlWindow::needs_repaint() const { return impl_->repaint; }

void SdlWindow::wait(int timeout_ms) {
  // What the first pump finds came while nobody looked; what comes during the
  // wait is stamped as it arrives.
  std::size_t waiting_from;
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    waiting_from = impl_->keys.size();
  }
  const Instant look = sdl_clock();
  SDL_PumpEvents();
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    std::vector<Instant> instants;
    for (std::size_t i = waiting_from; i < impl_->keys.size(); ++i) instants.push_back(impl_->keys[i].at);
    spread_waiting(impl_->last_empty, look, instants.data(), instants.size());
    for (std::size_t i = waiting_from; i < impl_->keys.size(); ++i) impl_->keys[i].at = instants[i - waiting_from];
  }
  SDL_Event e;
  int got = timeout_ms > 0 ? SDL_WaitEventTimeout(&e, timeout_ms) : SDL_PollEvent(&e);
  while (got) {
    impl_->handle(e);
    got = SDL_PollEvent(&e);
  }
  impl_->last_empty = sdl_clock();
  bool toggle;
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    toggle = impl_->toggle_fullscreen;
    impl_->toggle_fullscreen = false;
  }
  if (toggle && impl_->shown) {
    const bool full = SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    impl_->repaint = true;
  }
}

void SdlWindow::take_keys(std::vector<WindowKey>& out) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  out.insert(out.end(), impl_->keys.begin(), impl_->keys.end());
  impl_->keys.clear();
}

int SdlWindow::take_close_requests() {
  const int n = impl_->close_requests;
  impl_->close_requests = 0;
  return n;
}

bool SdlWindow::take_focus_lost() {
  const bool lost = impl_->focus_lost;
  impl_->focus_lost = false;
  return lost;
}

int SdlWindow::refresh_hz() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void SdlWindow::resize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
  impl_->repaint = true;
}

void SdlWindow::message_box(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

// ---- Sound ------------------------------------------------------------------

struct SdlAudio::Impl {
  SDL_AudioDeviceID device = 0;
  PcmRing ring{16384};
  // Play with 30 ms in reserve; beyond 120 ms waiting, catch up.
  PcmPlayout playout{SpeakerModel::kRate * 30 / 1000, SpeakerModel::kRate * 120 / 1000};
  SpeakerBand band{SpeakerModel::kRate};
  std::vector<std::int16_t> scratch;

  static void SDLCALL callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    self->playout.fill(self->ring, reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}
SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
  if (impl_->device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = SpeakerModel::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Impl::callback;
  want.userdata = impl_.get();
  // No changes allowed: SDL converts for the device itself if it must. Where
  // there is no sound card the sound libraries complain on standard error,
  // over the terminal the console is about to take: a missing device is no
  // error here, so they complain into /dev/null.
  const int saved_stderr = dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_stderr >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (saved_stderr >= 0) {
    dup2(saved_stderr, STDERR_FILENO);
    ::close(saved_stderr);
  }
  if (null >= 0) ::close(null);
  if (!impl_->device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

void SdlAudio::close() {
  if (!impl_->device) return;
  SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::push(const std::int16_t* samples, int count) {
  if (!impl_->device || count <= 0) return;
  impl_->scratch.assign(samples, samples + count);
  impl_->band.process(impl_->scratch.data(), impl_->scratch.size());
  impl_->ring.write(impl_->scratch.data(), impl_->scratch.size());
}

}  // namespace platform
