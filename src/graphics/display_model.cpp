// Mode switch, palette sets and the adapter registers, programmed as the
// hardware expects them.
#include "display_model.h"

#include "platform/platform.h"

ScreenMode CurrentScreenMode = 0;
std::uint16_t CurrentPaletteSet = 0;

PlaneBuffer TextPlane;
PlaneBuffer SavePlane;
PlaneBuffer PictureBuffer[4];

// Register r, palette set s. Value 7 is black in every set: the closed curtain's
// cloth relies on it.
const std::uint8_t PaletteTable[16][5] = {
    {0, 0, 63, 0, 0},    {0, 1, 1, 1, 8},     {0, 2, 2, 2, 2},    {0, 18, 18, 18, 18},
    {0, 20, 20, 20, 20}, {0, 38, 38, 38, 38}, {0, 7, 7, 7, 7},    {0, 0, 0, 0, 0},
    {0, 63, 0, 0, 63},   {0, 63, 0, 56, 63},  {0, 63, 0, 25, 63}, {0, 63, 0, 40, 63},
    {0, 63, 0, 5, 63},   {0, 63, 0, 54, 63},  {0, 63, 0, 63, 63}, {0, 63, 0, 63, 63},
};

namespace {
// BIOS video modes by ScreenMode; entry 0 is never selected.
constexpr int kBiosModes[4] = {6, 0x10, 0x12, 3};
}  // namespace

void set_screen_mode(ScreenMode mode) {
  CurrentScreenMode = mode;
  platform::bios_set_mode(kBiosModes[mode & 3]);
}

void set_palette_register(int reg, int value) { platform::bios_set_palette_register(reg, value); }

void set_palette_set(int set) {
  CurrentPaletteSet = static_cast<std::uint16_t>(set);
  for (int r = 0; r < 16; ++r) set_palette_register(r, PaletteTable[r][set]);
}

void set_plane_mask(int mask) {
  platform::out_port(0x3C4, 2);  // sequencer Map Mask
  platform::out_port(0x3C5, static_cast<std::uint8_t>(mask));
}

void set_write_mode(int mode) {
  platform::out_port(0x3CE, 5);  // graphics controller Mode
  platform::out_port(0x3CF, static_cast<std::uint8_t>(mode));
}

void set_cursor_visible(int flag) { platform::bios_set_cursor_shape(flag ? 0x0607 : 0x2000); }
