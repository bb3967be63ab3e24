// The display model every drawing operation works in: screen modes, the palette
// sets, plane mask and write mode, the six plane buffers and the off-screen areas.
#pragma once

#include <cstdint>

using ScreenMode = std::uint16_t;
constexpr ScreenMode kMode350 = 1;      // 640x350, 16 colours, planar
constexpr ScreenMode kMode480 = 2;      // 640x480, 16 colours, planar
constexpr ScreenMode kModeConsole = 3;  // 80x25 colour text

extern ScreenMode CurrentScreenMode;
extern std::uint16_t CurrentPaletteSet;
extern const std::uint8_t PaletteTable[16][5];

// One bit plane in the 640x480 layout: 80 bytes by 480 lines, bit 7 leftmost.
constexpr int kPlaneBytes = 38400;
using PlaneBuffer = std::uint8_t[kPlaneBytes];
extern PlaneBuffer TextPlane;         // the overlay: all text, sprites, wheel and stars
extern PlaneBuffer SavePlane;         // save area of dialogs and the pager
extern PlaneBuffer PictureBuffer[4];  // 1 to 3 hold picture planes 0 to 2

// Off-screen display memory, offsets within every plane.
constexpr std::uint32_t kCurtainStrip = 0x9600;  // 12 bytes x 480 lines, packed
constexpr std::uint32_t kColumnStash1 = 0xAC80;  // one byte per line
constexpr std::uint32_t kColumnStash2 = 0xAE60;
constexpr std::uint32_t kDialogSave480 = 0x9600;  // 76 x 343, packed
constexpr std::uint32_t kDialogSave350 = 0x8000;  // 80 x 350, packed

void set_screen_mode(ScreenMode mode);
void set_palette_set(int set);
void set_palette_register(int reg, int value);
void set_plane_mask(int mask);
void set_write_mode(int mode);
void set_cursor_visible(int flag);
