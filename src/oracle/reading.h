// Reading assembly: the whole text of a reading in one buffer, with the indices
// of its parts (present, changes, future, info).
#pragma once

#include <cstdint>

#include "oracle/hexagram.h"
#include "text/cells.h"

extern std::uint16_t ChangesStart;
extern std::uint16_t FutureStart;
extern std::uint16_t FutureEnd;
extern std::uint16_t ReadingEnd;

// Text numbers around the hexagram texts.
constexpr int kInfoText = 66;
constexpr int kOneChangeHeading = 67;
constexpr int kTwoChangesHeading = 68;
constexpr int kChangesHeading = 69;
constexpr int kNoChangeNote = 70;
constexpr int kFutureHeading = 71;
constexpr int kMenuInfoText = 72;

// lookup nonzero: a looked-up hexagram with all six line texts and no future.
int assemble_reading(CellBuffer buf, CastWord cast, int lookup);
