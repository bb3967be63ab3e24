// Picture resources: the full-screen pictures and curtain edge from the resource
// file, and the sprites and 640x350 font built into the program.
#pragma once

#include <cstdint>

constexpr int kEga350Bytes = 22330;
extern const std::uint8_t Ega350Data[kEga350Bytes];

// Replace the font and the sprite bitmaps with their 640x350 forms.
void use_ega350_data();
void invert_sprites();
void load_curtain_strips();
void show_picture(int number);
void show_picture_planes();
