// The keyboard handler: scan codes to key codes, the modifier state, the Enter
// count, and the Ctrl hotkeys that open dialogs from inside the handler.
#pragma once

#include <array>
#include <cstdint>

using KeyCode = std::uint8_t;

// KeyFlags bits.
constexpr std::uint8_t HotkeyBusy = 0x01;
constexpr std::uint8_t ShiftHeld = 0x02;
constexpr std::uint8_t CapsLock = 0x04;
constexpr std::uint8_t InsertMode = 0x08;
constexpr std::uint8_t CtrlHeld = 0x10;
constexpr std::uint8_t KeyReady = 0x80;

extern std::uint8_t KeyFlags;
extern KeyCode LastKey;
extern std::uint16_t EnterCount;
extern std::uint8_t SoundOn;

// Key codes.
constexpr KeyCode kKeyF1 = 1, kKeyF6 = 6, kKeyBackspace = 8, kKeyEnter = 13, kKeyHome = 14, kKeyEnd = 15, kKeyPgUp = 16,
                  kKeyPgDn = 17, kKeyUp = 18, kKeyDown = 19, kKeyLeft = 20, kKeyRight = 21, kKeyUpReleased = 22,
                  kKeyDownReleased = 23, kKeyEsc = 27, kKeyDelete = 127, kKeyOverrun = 255;

extern const std::array<std::uint8_t, 256> PlainKeyTable;
extern const std::array<std::uint8_t, 256> ShiftedKeyTable;

void keyboard_handler();
void install_keyboard();
void remove_keyboard();
void use_cast_keys();
void use_normal_keys();

// The main line's changes to KeyFlags: each a single indivisible step.
void set_key_flags(std::uint8_t bits);
void clear_key_flags(std::uint8_t bits);
void discard_key();  // clears KeyReady
KeyCode take_key();  // waits for KeyReady, clears it, returns LastKey
void post_key_code(KeyCode code);
