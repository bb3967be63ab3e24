// Picture resources. The artwork and its loaders arrive with the resource file;
// until then the planar screens start with blank memory.
#include "pictures.h"

const std::uint8_t Ega350Data[kEga350Bytes] = {};

void use_ega350_data() {}
void invert_sprites() {}
void load_curtain_strips() {}
void show_picture(int) {}
void show_picture_planes() {}
