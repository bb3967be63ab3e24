// Keys of the host as the PC keyboard would have sent them: set-1 make and break
// codes, with the E0 prefix of the grey keys. Shared by the window and the
// terminal backends; no host library in sight, so the tables can be tested alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform.h"

namespace platform {

struct PcKey {
  std::uint8_t code = 0;  // set-1 make code; 0 for a key the PC keyboard lacks
  bool e0 = false;        // sent after an E0 prefix byte

  bool valid() const { return code != 0; }
  friend bool operator==(PcKey a, PcKey b) { return a.code == b.code && a.e0 == b.e0; }
};

constexpr PcKey kKeyEsc{0x01}, kKeyBackspace{0x0E}, kKeyTab{0x0F}, kKeyEnter{0x1C}, kKeyLeftCtrl{0x1D},
    kKeyLeftShift{0x2A}, kKeyRightShift{0x36}, kKeyLeftAlt{0x38}, kKeySpace{0x39}, kKeyCapsLock{0x3A},
    kKeyNumLock{0x45}, kKeyScrollLock{0x46}, kKeyQ{0x10}, kKeyRightCtrl{0x1D, true}, kKeyRightAlt{0x38, true};

// Shift, Ctrl and Alt on either side.
bool is_modifier(PcKey key);
// Caps Lock, Num Lock and Scroll Lock: they toggle, so they never repeat here.
bool is_lock(PcKey key);

struct TimedScan {
  Instant at;
  std::uint8_t scan;
  friend bool operator==(const TimedScan& a, const TimedScan& b) { return a.at == b.at && a.scan == b.scan; }
};

// Appends the bytes of one make (or break) of `key` at `at`.
void append_scan(std::vector<TimedScan>& out, PcKey key, bool make, Instant at);

// A USB HID keyboard usage (the numbering of SDL's scancodes) to its PC key.
PcKey pc_key_for_usb(int usage);
// The function key F11 (usage 68), kept by the window for fullscreen.
constexpr int kUsbF11 = 68;

// The US-layout key that types an ASCII character, and whether Shift is needed.
struct TypedKey {
  PcKey key;
  bool shift = false;
};
bool pc_key_for_ascii(char ch, TypedKey& out);

// The keyboard's own repeat for the window, as a PC keyboard's typematic: the
// last key pressed repeats its make code 500 ms after the press, then 30 times
// a second, until it is released or another key is pressed.
class Typematic {
 public:
  static constexpr Instant kDelay = 500 * kUnitsPerMs;
  static constexpr std::int64_t kPerSecond = 30;

  void press(PcKey key, Instant at);
  void release(PcKey key);
  void stop() { active_ = false; }
  // The instant of the next repeat; false when nothing repeats.
  bool next(Instant& at) const;
  // Takes the next repeat if it falls at or before `limit`.
  bool take(Instant limit, PcKey& key, Instant& at);

 private:
  Instant repeat_instant(std::int64_t k) const { return start_ + kDelay + k * kUnitsPerSecond / kPerSecond; }

  PcKey key_;
  bool active_ = false;
  Instant start_ = 0;
  std::int64_t count_ = 0;
};

}  // namespace platform
