// The cast's keyboard handler: each press and each release that leaves no key
// held casts one line at the instant its interrupt arrives.
#include "cast.h"
#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "platform/platform.h"

std::uint8_t LinesToCast = 0;
std::int16_t PressCount = 0;
std::uint8_t LastPressed = 0;
std::uint16_t CastAccumulator = 0;
std::uint16_t RotationTicks = 0;

void take_line(std::uint16_t v) {
  const LineCode code = LineOddsTable[v & 15];
  CastAccumulator = static_cast<std::uint16_t>((CastAccumulator << 2) | code);
  if (SoundOn) platform::out_port(0x61, 0x4B);
}

void cast_key_handler() {
  const std::uint8_t scan = platform::in_port(0x60);
  const std::uint8_t ctl = platform::in_port(0x61);
  platform::out_port(0x61, static_cast<std::uint8_t>(ctl | 0x80));
  platform::out_port(0x61, ctl);

  if (scan == 0xFF) {  // overrun: forget which keys are held
    LastPressed = 0;
    PressCount = 0;
  } else if (scan & 0x80) {
    // A break code; the prefix bytes 0xE0 and 0xE1 count as breaks too.
    if ((scan & 0x7F) == LastPressed) LastPressed = 0;
    PressCount = static_cast<std::int16_t>(PressCount - 1);
    if (PressCount < 0) {
      // A key held before the cast began: absorbed.
      LastPressed = 0;
      PressCount = 0;
    } else if (PressCount == 0 && (LinesToCast & 1)) {
      LinesToCast = static_cast<std::uint8_t>(LinesToCast - 1);
      const std::uint16_t v = PlayPosition;
      PlayPosition = 0x8000;  // each release replays the chime from the start
      RotationTicks = 0;
      take_line(v);
    }
  } else if (scan != LastPressed) {  // the same make again is the typematic repeat
    LastPressed = scan;
    if (PressCount == INT16_MAX) {
      LastPressed = 0;
      PressCount = 0;
    } else {
      PressCount = static_cast<std::int16_t>(PressCount + 1);
      if (LinesToCast != 0 && !(LinesToCast & 1)) {
        LinesToCast = static_cast<std::uint8_t>(LinesToCast - 1);
        take_line(PlayPosition);
      }
    }
  }
  platform::out_port(0x20, 0x20);
}
