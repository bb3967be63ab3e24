// The cast: the wheel turns and the stars fly while six key instants are read
// against the sample clock.
#include "oracle/cast.h"

#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/wheel.h"
#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "platform/platform.h"
#include "text/line_editor.h"

void begin_cast() {
  PlayPosition = 0;
  CastAccumulator = 0;
  LinesToCast = 0;
  PressCount = 0;
  LastPressed = 0;
  use_cast_keys();
  RotationTicks = 0;
  LinesToCast = 6;
  // The clock runs even with the sound off: the cast needs its position.
  install_sample_clock();
}

CastWord cast_lines(int wheel_step) {
  step_starfield(1);
  // Holding a key speeds the wheel up to half the angle between two words.
  const int limit = QuestionWordCount ? (360 / QuestionWordCount) / 2 : wheel_step;
  int rotation = wheel_step;
  begin_cast();
  const bool console = CurrentScreenMode == kModeConsole;
  if (console) {
    platform::con_set_window(1, 1, 80, 25);
    platform::con_clear_window();
  }
  platform::trace("cast begins");
  while (LinesToCast != 0) {
    draw_word_wheel(QuestionBuffer, rotation);
    step_starfield(0);
    if (!console) put_block(screen_at(0), plane_at(TextPlane, 0), 80, 480, 80, CurrentScreenMode);
    platform::present();
    if (RotationTicks > 6) {
      rotation = rotation + 10 > limit ? limit : rotation + 10;
      RotationTicks = 1;
    }
    if (RotationTicks == 0) rotation = wheel_step;
    platform::pace(platform::Pace::CastFrame);
  }
  platform::trace("cast 0x%03X", CastAccumulator);
  // On the console the last turn of the wheel stays in view for a while.
  if (console) platform::delay_ms(4000);
  use_normal_keys();
  return CastAccumulator;
}
