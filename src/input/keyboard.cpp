// Keyboard handler and the key tables (US layout). It runs on every keyboard
// event except during the cast, and never passes a scan code on to the system.
#include "keyboard.h"

#include <array>

#include "control/dialogs.h"
#include "platform/platform.h"
#include "text/cells.h"

std::uint8_t KeyFlags = 0;
KeyCode LastKey = 0;
std::uint16_t EnterCount = 0;
std::uint8_t SoundOn = 1;

void cast_key_handler();  // the cast's own handler

namespace {

// Entries of 0x80 and above name actions; 0x80 itself is no action.
constexpr std::uint8_t kNone = 0x80;
constexpr std::uint8_t kActEnter = 0x81;
constexpr std::uint8_t kActCtrlDown = 0x82;
constexpr std::uint8_t kActCtrlUp = 0x83;
constexpr std::uint8_t kActShiftDown = 0x84;
constexpr std::uint8_t kActShiftUp = 0x85;
constexpr std::uint8_t kActCaps = 0x86;
constexpr std::uint8_t kActInsert = 0x87;

struct KeyTables {
  std::array<std::uint8_t, 256> plain;
  std::array<std::uint8_t, 256> shifted;
};

constexpr KeyTables make_tables() {
  KeyTables t{};
  for (int i = 0; i < 256; ++i) t.plain[i] = t.shifted[i] = kNone;
  auto chars = [&t](int first, const char* plain, const char* shifted) {
    for (int i = 0; plain[i]; ++i) {
      t.plain[first + i] = static_cast<std::uint8_t>(plain[i]);
      t.shifted[first + i] = static_cast<std::uint8_t>(shifted[i]);
    }
  };
  chars(0x02, "1234567890-=", "!@#$%^&*()_+");
  chars(0x10, "qwertyuiop[]", "QWERTYUIOP{}");
  chars(0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
  chars(0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?");
  auto both = [&t](int scan, std::uint8_t v) { t.plain[scan] = t.shifted[scan] = v; };
  both(0x39, ' ');
  both(0x01, 27);
  both(0x0E, 8);
  both(0x0F, 13);  // Tab finishes like Enter but is not counted
  both(0x1C, kActEnter);
  both(0x1D, kActCtrlDown);
  both(0x9D, kActCtrlUp);
  both(0x2A, kActShiftDown);
  both(0x36, kActShiftDown);
  both(0xAA, kActShiftUp);
  both(0xB6, kActShiftUp);
  both(0x3A, kActCaps);
  for (int i = 0; i < 6; ++i) both(0x3B + i, static_cast<std::uint8_t>(1 + i));
  both(0x41, 24);
  both(0x42, 25);
  both(0x43, 26);
  both(0x44, 28);
  both(0x47, 14);
  both(0x48, 18);
  both(0xC8, 22);
  both(0x49, 16);
  both(0x4B, 20);
  both(0x4D, 21);
  both(0x4F, 15);
  both(0x50, 19);
  both(0xD0, 23);
  both(0x51, 17);
  both(0x52, kActInsert);
  both(0x53, 127);
  return t;
}

constexpr KeyTables kTables = make_tables();

platform::Handler g_system_keyboard = nullptr;
bool g_installed = false;

// The scan byte and the acknowledge the keyboard controller expects: port 0x61
// written back with bit 7 set, then unchanged.
std::uint8_t read_scan_byte() {
  const std::uint8_t scan = platform::in_port(0x60);
  const std::uint8_t ctl = platform::in_port(0x61);
  platform::out_port(0x61, static_cast<std::uint8_t>(ctl | 0x80));
  platform::out_port(0x61, ctl);
  return scan;
}

void end_of_interrupt() { platform::out_port(0x20, 0x20); }

void deliver(KeyCode code) {
  LastKey = code;
  KeyFlags = static_cast<std::uint8_t>(KeyFlags | KeyReady);
}

// The DialogNumber for a hotkey scan code, or -1.
int hotkey_dialog(std::uint8_t scan) {
  switch (scan) {
    case 0x23: return kDialogHelp;
    case 0x10:
    case 0x34: return kDialogExit;
    case 0x21: return kDialogLookup;
    default: break;
  }
  if (scan >= 0x02 && scan <= 0x0B) return kDialogSoundSetting;
  return -1;
}

}  // namespace

const std::array<std::uint8_t, 256> PlainKeyTable = kTables.plain;
const std::array<std::uint8_t, 256> ShiftedKeyTable = kTables.shifted;

void keyboard_handler() {
  const std::uint8_t scan = read_scan_byte();
  std::uint8_t flags = KeyFlags;
  if (scan == 0xFF) {  // overrun: delivered as a code of its own
    deliver(kKeyOverrun);
    end_of_interrupt();
    return;
  }
  if (flags & CtrlHeld) {
    // With Ctrl down every byte goes to the hotkey logic, none to the tables.
    if (scan == 0x9D) {
      KeyFlags = static_cast<std::uint8_t>(flags & ~CtrlHeld);
    } else if (!(flags & HotkeyBusy)) {
      const int dialog = hotkey_dialog(scan);
      if (dialog >= 0) {
        if (dialog == kDialogSoundSetting) SoundOn = scan == 0x0B ? 0 : 1;
        KeyFlags = static_cast<std::uint8_t>(KeyFlags | HotkeyBusy);
        end_of_interrupt();
        platform::enable_interrupts();
        show_dialog(ScratchBuffer, dialog);
        // Nested key events may have changed the flags meanwhile.
        KeyFlags = static_cast<std::uint8_t>(KeyFlags & ~HotkeyBusy);
        return;
      }
    }
    end_of_interrupt();
    return;
  }
  const std::uint8_t entry = ((flags & (ShiftHeld | CapsLock)) ? ShiftedKeyTable : PlainKeyTable)[scan];
  if (entry < 0x80) {
    deliver(entry);
  } else {
    switch (entry) {
      case kActEnter:
        ++EnterCount;
        deliver(kKeyEnter);
        break;
      case kActCtrlDown: KeyFlags = static_cast<std::uint8_t>(KeyFlags | CtrlHeld); break;
      case kActCtrlUp: KeyFlags = static_cast<std::uint8_t>(KeyFlags & ~CtrlHeld); break;
      case kActShiftDown: KeyFlags = static_cast<std::uint8_t>(KeyFlags | ShiftHeld); break;
      case kActShiftUp: KeyFlags = static_cast<std::uint8_t>(KeyFlags & ~ShiftHeld); break;
      case kActCaps: KeyFlags = static_cast<std::uint8_t>(KeyFlags ^ CapsLock); break;
      case kActInsert: KeyFlags = static_cast<std::uint8_t>(KeyFlags ^ InsertMode); break;
      default: break;
    }
  }
  end_of_interrupt();
}

void install_keyboard() {
  if (!g_installed) g_system_keyboard = platform::get_vector(platform::kKeyboardVector);
  g_installed = true;
  platform::set_vector(platform::kKeyboardVector, keyboard_handler);
}

void remove_keyboard() {
  if (!g_installed) return;
  platform::set_vector(platform::kKeyboardVector, g_system_keyboard);
  g_installed = false;
}

void use_cast_keys() { platform::set_vector(platform::kKeyboardVector, cast_key_handler); }
void use_normal_keys() { platform::set_vector(platform::kKeyboardVector, keyboard_handler); }

// The handler only runs inside a pump, never in the middle of one of these.
void set_key_flags(std::uint8_t bits) { KeyFlags = static_cast<std::uint8_t>(KeyFlags | bits); }
void clear_key_flags(std::uint8_t bits) { KeyFlags = static_cast<std::uint8_t>(KeyFlags & ~bits); }
void discard_key() { clear_key_flags(KeyReady); }

KeyCode take_key() {
  while (!(KeyFlags & KeyReady)) platform::wait_event();
  clear_key_flags(KeyReady);
  return LastKey;
}

void post_key_code(KeyCode code) {
  LastKey = code;
  set_key_flags(KeyReady);
}
