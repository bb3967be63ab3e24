// Blank sprites until the generated sprite bank is linked in.
#include "sprites.h"

std::uint8_t SpriteBitmaps[kSpriteBitmapBytes];
