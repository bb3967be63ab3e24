// The scan-code tables of the host keyboards.
#include "host_keys.h"

namespace platform {

bool is_modifier(PcKey key) {
  switch (key.code) {
    case 0x1D:  // Ctrl, left or (with E0) right
    case 0x38:  // Alt, left or right
      return true;
    case 0x2A:
    // With E0 these codes are the fake Shifts that a keyboard wraps round some extended keys, not
    // a Shift held by the user.
    case 0x36: return !key.e0;  // Shift
    default: return false;
  }
}

// Caps Lock, Num Lock and Scroll Lock. E0 46 is Ctrl+Break, so the prefix has to be excluded.
// Typematic::press relies on this to keep the lock keys from repeating.
bool is_lock(PcKey key) { return !key.e0 && (key.code == 0x3A || key.code == 0x45 || key.code == 0x46); }

// Appends the bytes a set 1 keyboard sends for one press or release; an invalid key appends
// nothing.
void append_scan(std::vector<TimedScan>& out, PcKey key, bool make, Instant at) {
  if (!key.valid()) return;
  if (key.e0) out.push_back({at, 0xE0});
  // A release is the same code with the top bit set, after the same prefix. The left arrow gives
  // E0 4B when pressed and E0 CB when released, both bytes at one instant.
  out.push_back({at, static_cast<std::uint8_t>(make ? key.code : key.code | 0x80)});
}

namespace {

// One pair of the sparse table below; a key written with a single value has no E0 prefix.
struct UsbRow {
  std::uint8_t usage;
  PcKey key;
};

// USB HID usage page 7 to set 1 (the order of the usage numbers).
constexpr UsbRow kUsbTable[] = {
    {4, {0x1E}},         {5, {0x30}},         {6, {0x2E}},         {7, {0x20}},         {8, {0x12}},
    {9, {0x21}},         {10, {0x22}},        {11, {0x23}},        {12, {0x17}},        {13, {0x24}},
    {14, {0x25}},        {15, {0x26}},        {16, {0x32}},        {17, {0x31}},        {18, {0x18}},
    {19, {0x19}},        {20, {0x10}},        {21, {0x13}},        {22, {0x1F}},        {23, {0x14}},
    {24, {0x16}},        {25, {0x2F}},        {26, {0x11}},        {27, {0x2D}},        {28, {0x15}},
    {29, {0x2C}},  // a to z
    {30, {0x02}},        {31, {0x03}},        {32, {0x04}},        {33, {0x05}},        {34, {0x06}},
    {35, {0x07}},        {36, {0x08}},        {37, {0x09}},        {38, {0x0A}},        {39, {0x0B}},  // 1 to 0
    {40, {0x1C}},                                                                                      // Return
    {41, {0x01}},                                                                                      // Escape
    {42, {0x0E}},                                                                                      // Backspace
    {43, {0x0F}},                                                                                      // Tab
    {44, {0x39}},                                                                                      // Space
    {45, {0x0C}},        {46, {0x0D}},        {47, {0x1A}},        {48, {0x1B}},        {49, {0x2B}},
    {50, {0x2B}},  // the ISO key left of Return sits where the US backslash is
    {51, {0x27}},        {52, {0x28}},        {53, {0x29}},        {54, {0x33}},        {55, {0x34}},
    {56, {0x35}},  // - = [ ] \ ; ' ` , . /
    {57, {0x3A}},  // Caps Lock
    {58, {0x3B}},        {59, {0x3C}},        {60, {0x3D}},        {61, {0x3E}},        {62, {0x3F}},
    {63, {0x40}},        {64, {0x41}},        {65, {0x42}},        {66, {0x43}},        {67, {0x44}},
    {68, {0x57}},        {69, {0x58}},  // F1 to F12
    {70, {0x37, true}},                 // Print Screen (its make without the fake Shift)
    {71, {0x46}},                       // Scroll Lock
    {73, {0x52, true}},  {74, {0x47, true}},  {75, {0x49, true}},  {76, {0x53, true}},  {77, {0x4F, true}},
    {78, {0x51, true}},  // Insert Home PageUp Delete End PageDown
    {79, {0x4D, true}},  {80, {0x4B, true}},  {81, {0x50, true}},  {82, {0x48, true}},  // Right Left Down Up
    {83, {0x45}},                                                                       // Num Lock
    {84, {0x35, true}},                                                                 // keypad /
    {85, {0x37}},        {86, {0x4A}},        {87, {0x4E}},                             // keypad * - +
    {88, {0x1C, true}},                                                                 // keypad Enter
    {89, {0x4F}},        {90, {0x50}},        {91, {0x51}},        {92, {0x4B}},        {93, {0x4C}},
    {94, {0x4D}},        {95, {0x47}},        {96, {0x48}},        {97, {0x49}},        {98, {0x52}},
    {99, {0x53}},                        // keypad 1 to 9, 0 and .
    {100, {0x56}},                       // the ISO key right of left Shift
    {101, {0x5D, true}},                 // Menu
    {135, {0x73}},       {137, {0x7D}},  // the Japanese Ro and Yen keys
    {224, {0x1D}},       {225, {0x2A}},       {226, {0x38}},       {227, {0x5B, true}}, {228, {0x1D, true}},
    {229, {0x36}},       {230, {0x38, true}}, {231, {0x5C, true}},
};

// Spreads the table over the whole byte range at compile time, so a lookup is a plain index.
// Usages without a row, such as 72, keep the default PcKey, which is also the answer for a number
// out of range.
struct UsbLookup {
  PcKey keys[256]{};
  constexpr UsbLookup() {
    for (const auto& row : kUsbTable) keys[row.usage] = row.key;
  }
};
constexpr UsbLookup kUsb;

// Maps a character to the key and Shift state that type it on a US keyboard, also built at compile
// time.
struct AsciiLookup {
  TypedKey keys[128]{};
  // Fills a run of neighbouring keys whose scan codes rise by one. The strings pair up by
  // position, so `shifted` must be as long as `plain`. In the row starting at 0x10, 'e' is at i =
  // 2 and gets 0x12 without Shift; 'E' gets 0x12 with Shift.
  constexpr void row(const char* plain, const char* shifted, std::uint8_t first) {
    for (int i = 0; plain[i]; ++i) {
      keys[static_cast<unsigned char>(plain[i])] = {{static_cast<std::uint8_t>(first + i)}, false};
      keys[static_cast<unsigned char>(shifted[i])] = {{static_cast<std::uint8_t>(first + i)}, true};
    }
  }
  constexpr AsciiLookup() {
    row("1234567890-=", "!@#$%^&*()_+", 0x02);
    row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
    // The backquote ends this row because its code, 0x1E + 11 = 0x29, follows the apostrophe's,
    // although the key sits elsewhere on the keyboard.
    row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
    // Starts at the backslash, since 0x2A between the rows is left Shift. That puts 'z' at 0x2C
    // and '/' at 0x2B + 10 = 0x35.
    row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
    keys[0x20] = {{0x39}, false};  // space
  }
};
constexpr AsciiLookup kAscii;

}  // namespace

PcKey pc_key_for_usb(int usage) { return usage >= 0 && usage < 256 ? kUsb.keys[usage] : PcKey{}; }

bool pc_key_for_ascii(char ch, TypedKey& out) {
  const auto c = static_cast<unsigned char>(ch);
  // The range test must come first, as the table has 128 entries. Control characters such as Tab
  // and Return have no entry and give false, with `out` untouched.
  if (c >= 128 || !kAscii.keys[c].key.valid()) return false;
  out = kAscii.keys[c];
  return true;
}

// The latest key pressed takes over the repeat, as on a real keyboard. A lock key does not repeat
// itself, but it stops the repeat that was running.
void Typematic::press(PcKey key, Instant at) {
  if (is_lock(key)) {
    active_ = false;
    return;
  }
  key_ = key;
  active_ = true;
  start_ = at;
  // The number of repeats already taken; zero makes the next one the first repeat after this
  // press.
  count_ = 0;
}

void Typematic::release(PcKey key) {
  // Letting go of an older key does not disturb the repeat of a newer one. Once the newer key is
  // released, the older one does not resume.
  if (active_ && key == key_) active_ = false;
}

// Tells when the next repeat is due without using it up, so it can bound a wait; `at` is not set
// when nothing repeats.
bool Typematic::next(Instant& at) const {
  if (!active_) return false;
  at = repeat_instant(count_);
  return true;
}

// Hands out one repeat due by `limit`. A caller that is behind calls it until it returns false to
// get them all.
bool Typematic::take(Instant limit, PcKey& key, Instant& at) {
  if (!active_ || repeat_instant(count_) > limit) return false;
  key = key_;
  // The instant is when the repeat was due, not `limit`, so late polling does not shift the
  // timing. The increment moves on to the following repeat.
  at = repeat_instant(count_++);
  return true;
}

}  // namespace platform
