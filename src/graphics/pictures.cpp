// Picture loading from the resource file, the synthetic panel picture, the
// curtain edge, and the start-up preparation of sprites and the 640x350 font.
#include "pictures.h"

#include <cstring>

#include "control/run_state.h"
#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/sprites.h"
#include "platform/platform.h"
#include "text/cells.h"

namespace {

// The program never tests seeks and reads: a short file leaves the buffers with
// part of their old content. The length is still held to the buffer, so a table
// that does not fit its file cannot write past it.
void read_into(std::uint8_t* buffer, long count) {
  if (count > kPlaneBytes) count = kPlaneBytes;
  platform::file_read(ResourceFile, buffer, count);
}

// The introduction's backdrop needs no artwork: a light grey panel between two
// black bands, no overlay.
void build_panel_picture() {
  for (int p = 1; p <= 3; ++p) fill_block(plane_at(PictureBuffer[p], 0), 0xFF, 80, 480, 80, kMode480);
  fill_block(plane_at(TextPlane, 0), 0, 80, 480, 80, kMode480);
  fill_block(plane_at(PictureBuffer[1], 44 * 80), 0, 80, 385, 80, kMode480);
}

}  // namespace

void show_picture(int number) {
  if (number < 0 || number >= kPictureCount) return;
  const PictureEntry& e = PictureTable[number];
  if (e.kind == PictureKind::None) return;
  if (e.kind == PictureKind::Synthetic) {
    build_panel_picture();
  } else {
    platform::file_seek(ResourceFile, static_cast<long>(e.position));
    for (int p = 0; p < 4; ++p) read_into(PictureBuffer[p], e.plane_bytes[p]);
    // Each plane decodes one buffer up, into a buffer whose compressed plane is
    // already decoded: four compressed and four decoded planes in five buffers.
    decode_plane(PictureBuffer[3], TextPlane);
    decode_plane(PictureBuffer[2], PictureBuffer[3]);
    decode_plane(PictureBuffer[1], PictureBuffer[2]);
    decode_plane(PictureBuffer[0], PictureBuffer[1]);
  }
  // The dialog backdrop keeps whatever palette the screen under it has.
  set_palette_set(e.palette_set == kKeepPaletteSet ? CurrentPaletteSet : e.palette_set);
}

void show_picture_planes() {
  std::uint8_t* const planes[4] = {PictureBuffer[1], PictureBuffer[2], PictureBuffer[3], TextPlane};
  for (int p = 0; p < 4; ++p) {
    set_plane_mask(1 << p);
    put_block(screen_at(0), plane_at(planes[p], 0), 80, 480, 80, CurrentScreenMode);
  }
  set_plane_mask(8);
}

void load_curtain_strips() {
  platform::file_seek(ResourceFile, 0);
  read_into(TextPlane, kStripImageBytes);
  for (int p = 0; p < 4; ++p) {
    set_plane_mask(1 << p);
    get_block(plane_at(TextPlane, static_cast<std::uint32_t>(kStripColumns[p])), screen_at(kCurtainStrip), kStripWidth,
              480, 80, kMode480);
  }
  set_plane_mask(8);
}

void invert_sprites() {
  for (std::uint8_t& b : SpriteBitmaps) b = static_cast<std::uint8_t>(~b);
}

void use_ega350_data() {
  // Glyph rows are little-endian words, row-major by glyph row.
  const std::uint8_t* d = Ega350Data;
  for (int r = 0; r < kGlyphRows; ++r)
    for (int k = 0; k < 256; ++k, d += 2) GlyphTable[r][k] = static_cast<std::uint16_t>(d[0] | (d[1] << 8));
  std::memcpy(WidthTable, d, sizeof WidthTable);
  std::memcpy(SpriteBitmaps, Ega350Data + kEga350FontBytes, kSpriteBitmapBytes);
}
