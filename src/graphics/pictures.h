// Picture resources: the full-screen pictures and curtain edge from the resource
// file, and the sprites and 640x350 font built into the program.
#pragma once

#include <cstdint>

// Where each picture lies in the resource file. The table is generated together
// with the file, from the same artwork; the two go together.
using PictureNumber = std::uint16_t;
constexpr int kPictureCount = 8;

enum class PictureKind : std::uint8_t { None, Stored, Synthetic };
constexpr std::int8_t kKeepPaletteSet = -1;  // picture 1, the dialog backdrop

struct PictureEntry {
  PictureKind kind;
  std::uint32_t position;        // of plane 0 in the file
  std::uint16_t plane_bytes[4];  // compressed length of planes 0 to 3
  std::int8_t palette_set;       // or kKeepPaletteSet
};
extern const PictureEntry PictureTable[kPictureCount];
// The length of the file the table was made with: the end of its last picture.
extern const std::uint32_t ResourceFileBytes;

// The raw strip image at the start of the file, and where each curtain-edge
// plane lies in its lines.
constexpr int kStripImageBytes = 38400;
constexpr int kStripColumns[4] = {0, 15, 30, 45};
constexpr int kStripWidth = 12;

constexpr int kEga350Bytes = 22330;
constexpr int kEga350FontBytes = 9984;
extern const std::uint8_t Ega350Data[kEga350Bytes];

// Decodes one run-length plane into exactly 38400 bytes of `destination`,
// reading no further than `source_bytes` of `source`; stops early when the
// source is used up, leaving the rest of the destination as it was.
struct PlaneDecode {
  int consumed;  // source bytes taken
  int produced;  // destination bytes written
};
PlaneDecode decode_plane(const std::uint8_t* source, int source_bytes, std::uint8_t* destination);
// The program's form: the stream is held in a picture buffer of 38400 bytes.
void decode_plane(const std::uint8_t* source, std::uint8_t* destination);

// Loads a picture into PictureBuffer 1 to 3 and the TextPlane, with its palette
// set; it reaches the screen through show_picture_planes or a curtain opening.
void show_picture(int number);
void show_picture_planes();
// Reads the strip image into the TextPlane and puts the curtain edge into the
// CurtainStrip area of display memory.
void load_curtain_strips();
// Turns the stored sprite bitmaps into drawing form; once, at start-up.
void invert_sprites();
// Replaces the font and the sprite bitmaps with their 640x350 forms.
void use_ega350_data();
