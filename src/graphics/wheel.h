// The word wheel and the starfield of the cast.
#pragma once

#include <cstdint>

#include "text/cells.h"

// Sine in units of 1/10000 for 0 to 90 degrees, with pi taken as 3.141.
extern std::int16_t SineTable[91];
void build_sine_table();

// The ellipse of the question's words, by angle in whole degrees: a pixel
// column (a multiple of 8) and the top line of a text row (a multiple of 19).
extern std::int16_t WheelX[360];
extern std::int16_t WheelY[360];
extern std::uint16_t WheelRadius;  // 2, or 3 for six words and more
extern std::uint16_t WheelStep;    // degrees per tick at the start of a cast

// The stars, as parallel tables.
constexpr int kStarCount = 256;
extern std::uint8_t StarAlive[kStarCount];
extern std::uint8_t StarDirection[kStarCount];  // 1 up-left, 2 up-right, 3 down-right, 4 down-left
extern std::uint8_t StarSpeedX[kStarCount];     // 1 to 16 pixels a tick
extern std::uint8_t StarSpeedY[kStarCount];     // 1 to 8 lines a tick
extern std::int16_t StarX[kStarCount];
extern std::int16_t StarY[kStarCount];
// Where the stars take their bytes from the text store; runs on from cast to cast.
extern std::uint16_t StarCursor;

// Lays the question's words (WordSlots, QuestionWordCount) on the ellipse.
void init_wheel();
// Turns every word back by `step` degrees and draws it at its new place.
void draw_word_wheel(CellBuffer cells, int step);
// init nonzero: a new starfield; 0: one tick of it, drawn into the TextPlane.
void step_starfield(int init);
