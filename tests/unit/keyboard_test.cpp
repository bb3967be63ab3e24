/*
 * Feeds raw scan bytes to the installed keyboard handler and checks what it leaves in the shared
 * globals LastKey, KeyFlags, EnterCount and SoundOn. The fixture resets those globals before each
 * test, so a test starts with no modifier held and no key pending. feed() posts bytes and pumps
 * them through the handler, and take() then consumes the one pending code. KeyFlags carries over
 * from one feed() to the next, which the modifier tests depend on.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/backend.h"
#include "test_backend.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    // Emptied before the handler goes in, so events left by an earlier test cannot reach it.
    platform::clear_queue();
    install_keyboard();
    KeyFlags = 0;
    LastKey = 0;
    EnterCount = 0;
    SoundOn = 1;
  }
  void TearDown() override { remove_keyboard(); }

  // Delivers scan bytes through the handler, as the hardware would.
  void feed(std::initializer_list<int> bytes) {
    for (int b : bytes) platform::post_key(platform::now(), static_cast<std::uint8_t>(b));
    platform::pump();
  }
  bool ready() const { return KeyFlags & KeyReady; }
  KeyCode take() {
    EXPECT_TRUE(ready());
    // Clears KeyReady alone; Shift, Caps Lock and the other flags must survive for the next feed.
    KeyFlags = static_cast<std::uint8_t>(KeyFlags & ~KeyReady);
    return LastKey;
  }
};

TEST_F(Keyboard, OnlyTheLastOfTwoKeysIsSeen) {
  // A release is the make code plus 0x80. LastKey holds one code, so 'b' replaces the untaken 'a'.
  feed({0x1E, 0x9E, 0x30, 0xB0});
  EXPECT_EQ(take(), 'b');
  EXPECT_FALSE(ready());
}

TEST_F(Keyboard, TabIsEnterButNotCounted) {
  feed({0x0F});
  EXPECT_EQ(take(), 13);
  EXPECT_EQ(EnterCount, 0);
  feed({0x1C, 0x1C, 0x9C});  // a press and a typematic repeat
  EXPECT_EQ(take(), 13);
  EXPECT_EQ(EnterCount, 2);
}

struct Typed {
  std::initializer_list<int> scans;
  int code;
};

TEST_F(Keyboard, ShiftAndCapsLockChooseTheShiftedTable) {
  const Typed cases[] = {
      {{0x1E}, 'a'},
      {{0x2A, 0x1E}, 'A'},
      {{0x36, 0x02}, '!'},
      {{0x3A, 0x02}, '!'},        // Caps Lock shifts digits too
      {{0x3A, 0x2A, 0x1E}, 'A'},  // Shift with Caps Lock still shifted
      {{0x28}, '\''},
      {{0x2A, 0x28}, '"'},
      {{0x2A, 0x35}, '?'},
      {{0x39}, ' '},
      {{0x38, 0x23}, 'h'},  // Alt is not a modifier
  };
  for (const auto& c : cases) {
    // Rows such as Shift+a send no release, so a modifier would leak into the next row without
    // this reset.
    KeyFlags = 0;
    feed(c.scans);
    EXPECT_EQ(take(), c.code) << c.code;
  }
}

TEST_F(Keyboard, CursorKeysAndTheirReleases) {
  const Typed cases[] = {
      {{0x48}, 18},  {{0xC8}, 22}, {{0x50}, 19}, {{0xD0}, 23},       {{0x4B}, 20}, {{0x4D}, 21}, {{0x47}, 14},
      {{0x4F}, 15},  {{0x49}, 16}, {{0x51}, 17}, {{0x53}, 127},      {{0x0E}, 8},  {{0x01}, 27}, {{0x3B}, 1},
      {{0x40}, 6},   {{0x41}, 24}, {{0x44}, 28}, {{0xE0, 0x48}, 18},  // the grey key acts as keypad 8
      {{0xFF}, 255},
  };
  for (const auto& c : cases) {
    feed(c.scans);
    EXPECT_EQ(take(), c.code) << c.code;
  }
  // Releases of Left, Right, Page Up and the prefix bytes yield nothing.
  feed({0xCB, 0xCD, 0xC9, 0xE0, 0xE1, 0x45, 0x57});
  EXPECT_FALSE(ready());
}

TEST_F(Keyboard, InsertAndCapsToggleOnTheirMakeCodes) {
  // The release 0xD2 must not toggle, or the mode would be off again here.
  feed({0x52, 0xD2});
  EXPECT_TRUE(KeyFlags & InsertMode);
  EXPECT_FALSE(ready());
  feed({0x52});
  EXPECT_FALSE(KeyFlags & InsertMode);
  feed({0x3A, 0xBA, 0x3A});
  EXPECT_FALSE(KeyFlags & CapsLock);
}

TEST_F(Keyboard, CtrlSwallowsEverythingElse) {
  feed({0x1D, 0x1E, 0x9E});
  EXPECT_FALSE(ready());
  feed({0x2A});  // Shift while Ctrl is held: not seen
  EXPECT_FALSE(KeyFlags & ShiftHeld);
  feed({0x53});  // Ctrl+Delete: no code
  EXPECT_FALSE(ready());
  feed({0x9D, 0x1E});
  EXPECT_EQ(take(), 'a');
}

TEST_F(Keyboard, ShiftBreakSwallowedUnderCtrlLeavesShiftHeld) {
  // The Shift release 0xAA arrives between Ctrl's make and break, so it is lost and the following
  // a is still shifted.
  feed({0x2A, 0x1D, 0xAA, 0x9D, 0x1E});
  EXPECT_TRUE(KeyFlags & ShiftHeld);
  EXPECT_EQ(take(), 'A');
}

TEST_F(Keyboard, SoundHotkeysObeyHotkeyBusy) {
  const std::string dir = ::testing::TempDir() + "zand-kbd";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  KeyFlags = HotkeyBusy;
  feed({0x1D, 0x0B, 0x8B, 0x9D});
  EXPECT_EQ(SoundOn, 1);
  KeyFlags = 0;
  feed({0x1D, 0x0B, 0x8B, 0x9D});
  EXPECT_EQ(SoundOn, 0);
  // 9 is neither stored state, so a load that wrote nothing would be noticed.
  std::uint8_t stored = 9;
  ASSERT_TRUE(platform::settings_load(&stored));
  EXPECT_EQ(stored, 0);
  feed({0x1D, 0x06, 0x86, 0x9D});
  EXPECT_EQ(SoundOn, 1);
  ASSERT_TRUE(platform::settings_load(&stored));
  EXPECT_EQ(stored, 1);
  EXPECT_FALSE(KeyFlags & HotkeyBusy) << "the handler leaves HotkeyBusy as it found it";
  EXPECT_FALSE(ready()) << "a hotkey letter yields no code";
}

TEST_F(Keyboard, CtrlQEndsTheRunUnlessBusy) {
  KeyFlags = HotkeyBusy;
  feed({0x1D, 0x10, 0x90, 0x9D});
  EXPECT_FALSE(ready());
  // The statement runs in a child process, so the exit does not end the test program.
  EXPECT_EXIT(
      {
        KeyFlags = 0;
        feed({0x1D, 0x34});
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
