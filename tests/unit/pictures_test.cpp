/*
 * Tests a run-length plane decoder, the loading of pictures from a resource file, and the sprite
 * and font bitmaps. The decoder is run on byte streams alone, then through show_picture, which
 * fills buffers that show_picture_planes puts on the four planes of the display model. Picture
 * tests share process-wide buffers, a palette number and a file descriptor, so the fixture resets
 * the mode and closes the file around each test. The sprite tests change global bitmaps and put
 * them back.
 */
#include "graphics/pictures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/run_state.h"
#include "graphics/blocks.h"
#include "graphics/display_model.h"
#include "graphics/sprites.h"
#include "platform/platform.h"
#include "test_backend.h"
#include "text/cells.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A byte below 0x80 is copied as it stands; a byte of 0x80 + n writes the next byte n times. So 05
// 83 41 gives 05 and three 41s: three bytes taken, four written.
TEST(DecodePlane, StreamCases) {
  struct Case {
    const char* name;
    Bytes stream;
    Bytes out;     // the first bytes written
    int consumed;  // source bytes taken
    int produced;  // destination bytes written
  } cases[] = {
      {"literal then a run", {0x05, 0x83, 0x41}, {0x05, 0x41, 0x41, 0x41}, 3, 4},
      {"n = 0 writes nothing but takes its value", {0x80, 0x99, 0x07}, {0x07}, 3, 1},
      {"a single high byte is a run of one", {0x81, 0xFF}, {0xFF}, 2, 1},
      {"literals run to 127", {0x00, 0x7F}, {0x00, 0x7F}, 2, 2},
      {"the longest run", {0xFF, 0x22}, Bytes(127, 0x22), 2, 127},
      {"a run byte whose value is missing", {0x09, 0x85}, {0x09}, 2, 1},
      {"an empty stream", {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case writes 0xEE, so the byte after the decoded ones shows whether the decoder went too
    // far.
    Bytes dst(kPlaneBytes, 0xEE);
    const PlaneDecode d = decode_plane(c.stream.data(), static_cast<int>(c.stream.size()), dst.data());
    EXPECT_EQ(d.consumed, c.consumed);
    EXPECT_EQ(d.produced, c.produced);
    EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), dst.begin()));
    // A stream cut short leaves the rest of the plane as it was.
    EXPECT_EQ(dst[c.out.size()], 0xEE);
  }
}

TEST(DecodePlane, RunIsCutAtTheEndOfThePlane) {
  // 302 runs of 127 make 38354 bytes; 46 literals bring it to 38400 - 1, and a
  // run of 5 then writes one byte and ends the plane.
  Bytes s;
  for (int i = 0; i < 302; ++i) s.insert(s.end(), {0xFF, 0x11});
  // These 45 literals make 38354 + 45 = 38399 bytes, so one byte is free when 0x85 asks for five.
  s.insert(s.end(), 45, 0x22);
  s.insert(s.end(), {0x85, 0x33, 0x44, 0x44});
  Bytes dst(kPlaneBytes + 16, 0xEE);
  const PlaneDecode d = decode_plane(s.data(), static_cast<int>(s.size()), dst.data());
  EXPECT_EQ(d.produced, kPlaneBytes);
  EXPECT_EQ(d.consumed, static_cast<int>(s.size()) - 2) << "the bytes after the plane's end are not read";
  EXPECT_EQ(dst[kPlaneBytes - 2], 0x22);
  EXPECT_EQ(dst[kPlaneBytes - 1], 0x33);
  EXPECT_EQ(dst[kPlaneBytes], 0xEE) << "written past the plane";
}

TEST(DecodePlane, ProgramFormReadsOnlyItsBuffer) {
  // A buffer of runs of nothing: every byte of it is taken, nothing is written,
  // and nothing beyond the 38400 bytes is read.
  Bytes src(kPlaneBytes, 0x80), dst(kPlaneBytes, 0xEE);
  // The two-argument form is given no length. As these runs never fill the plane, only its own
  // limit of kPlaneBytes source bytes can end the decoding.
  decode_plane(src.data(), dst.data());
  EXPECT_EQ(dst, Bytes(kPlaneBytes, 0xEE));
  const PlaneDecode d = decode_plane(src.data(), kPlaneBytes, dst.data());
  EXPECT_EQ(d.consumed, kPlaneBytes);
  // 38400 literals fill the plane exactly.
  Bytes lit(kPlaneBytes, 0x01);
  decode_plane(lit.data(), dst.data());
  EXPECT_EQ(dst, Bytes(kPlaneBytes, 0x01));
}

// A stream of exactly `length` bytes that decodes to a plane of `value`, with
// bytes after the plane's end that would spoil it if they were decoded.
Bytes uniform_plane(std::uint8_t value, std::size_t length) {
  Bytes s;
  // 38400 = 302 * 127 + 46, so this emits 302 full runs and a last one of 46 (0xAE), 606 bytes in
  // all. The result has the asked length only if that is at least 606, since the padding never
  // shortens it.
  for (int left = kPlaneBytes; left > 0; left -= 127)
    s.insert(s.end(), {static_cast<std::uint8_t>(128 + std::min(left, 127)), value});
  while (s.size() < length) s.push_back(0x5A);
  return s;
}

// Neighbouring bytes differ by 7 and neighbouring lines by 49 (561 modulo 256), so a shift by one
// column or one line shows up. Byte 81 is 567 + 1 = 568, stored as 0x38.
std::uint8_t strip_byte(int i) { return static_cast<std::uint8_t>(i * 7 + i / 80); }
// Picture 2, plane 3 gives 0x24. Planes that are swapped, or taken from the next picture,
// therefore fail the comparison.
std::uint8_t plane_value(int picture, int plane) { return static_cast<std::uint8_t>(0x10 * picture + plane + 1); }

// A resource file made to the built-in PictureTable, each plane of one value.
Bytes fitting_file() {
  Bytes f(ResourceFileBytes, 0xC3);
  for (int i = 0; i < kStripImageBytes; ++i) f[i] = strip_byte(i);
  for (int n = 0; n < kPictureCount; ++n) {
    const PictureEntry& e = PictureTable[n];
    if (e.kind != PictureKind::Stored) continue;
    // The planes of a picture lie one after another from its position, each starting where the
    // previous plane_bytes end.
    std::size_t at = e.position;
    for (int p = 0; p < 4; ++p) {
      const Bytes s = uniform_plane(plane_value(n, p), e.plane_bytes[p]);
      std::copy(s.begin(), s.end(), f.begin() + static_cast<long>(at));
      at += e.plane_bytes[p];
    }
  }
  return f;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    test::backend();
    set_screen_mode(kMode480);
    set_plane_mask(8);
    path_ = ::testing::TempDir() + "zand-rsc-" + std::to_string(::getpid());
  }
  // The descriptor is closed and ResourceFile set to -1 before the file is removed, so the next
  // test cannot read through one left open here.
  void TearDown() override {
    use(Bytes{}, false);
    std::remove(path_.c_str());
  }
  // Opens `bytes` as the resource file (or none).
  void use(const Bytes& bytes, bool open = true) {
    if (ResourceFile >= 0) platform::file_close(ResourceFile);
    ResourceFile = -1;
    if (!open) return;
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    // A fatal assertion returns only from this helper, so a caller that must not go on without the
    // file wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(f);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ResourceFile = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(ResourceFile, 0);
  }
  static void paint_buffers(std::uint8_t v) {
    for (auto& b : PictureBuffer) std::memset(b, v, kPlaneBytes);
    std::memset(TextPlane, v, kPlaneBytes);
  }
  static bool buffers_are(std::uint8_t v) {
    const Bytes want(kPlaneBytes, v);
    bool same = std::memcmp(TextPlane, want.data(), kPlaneBytes) == 0;
    for (const auto& b : PictureBuffer) same = same && std::memcmp(b, want.data(), kPlaneBytes) == 0;
    return same;
  }
  platform::Display& d = platform::display();
  std::string path_;
};

TEST_F(Pictures, StoredPicturesDecodeOneBufferUp) {
  ASSERT_NO_FATAL_FAILURE(use(fitting_file()));
  set_palette_set(4);
  for (int n = 0; n < kPictureCount; ++n) {
    const PictureEntry& e = PictureTable[n];
    if (e.kind != PictureKind::Stored) continue;
    SCOPED_TRACE(n);
    // A picture marked kKeepPaletteSet must leave the set chosen earlier, so the value before the
    // call is the expected one.
    const int before = CurrentPaletteSet;
    show_picture(n);
    // Plane p is expected in PictureBuffer[p + 1] and the fourth in TextPlane; PictureBuffer[0] is
    // not looked at here.
    std::uint8_t* const planes[4] = {PictureBuffer[1], PictureBuffer[2], PictureBuffer[3], TextPlane};
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(planes[p][0], plane_value(n, p)) << "plane " << p;
      EXPECT_EQ(planes[p][kPlaneBytes - 1], plane_value(n, p)) << "plane " << p;
    }
    EXPECT_EQ(CurrentPaletteSet, e.palette_set == kKeepPaletteSet ? before : e.palette_set);
  }
  // The palette sets the screens rely on.
  set_palette_set(4);
  show_picture(1);
  EXPECT_EQ(CurrentPaletteSet, 4) << "the dialog backdrop keeps the palette";
  show_picture(7);
  EXPECT_EQ(CurrentPaletteSet, 1);
  show_picture(0);
  EXPECT_EQ(CurrentPaletteSet, 3);
}

TEST_F(Pictures, ShowPicturePlanesPutsEveryPlaneOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(use(fitting_file()));
  show_picture(2);
  show_picture_planes();
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(d.planes[p][0], plane_value(2, p));
    EXPECT_EQ(d.planes[p][kPlaneBytes - 1], plane_value(2, p));
  }
  EXPECT_EQ(d.map_mask, 8);
  EXPECT_EQ(d.write_mode, 0);
}

TEST_F(Pictures, NumbersWithoutAPictureChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(use(fitting_file()));
  for (int n : {5, 8, -1, 1000}) {
    paint_buffers(0x3C);
    set_palette_set(4);
    show_picture(n);
    EXPECT_TRUE(buffers_are(0x3C)) << n;
    EXPECT_EQ(CurrentPaletteSet, 4) << n;
  }
}

TEST_F(Pictures, PanelPictureIsBuiltByTheProgram) {
  use(Bytes{}, false);
  for (int mode : {kMode480, kMode350}) {
    SCOPED_TRACE(mode);
    set_screen_mode(static_cast<ScreenMode>(mode));
    // 0x5A is neither 0 nor 0xFF, so a byte that the panel leaves unpainted fails the check below.
    paint_buffers(0x5A);
    show_picture(6);
    show_picture_planes();
    EXPECT_EQ(CurrentPaletteSet, 2);
    // Source line of each screen line on the 640x350 screen.
    constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};
    const int lines = mode == kMode350 ? 350 : 480;
    for (int line = 0; line < lines; ++line) {
      const int src = mode == kMode350 ? 19 * (line / 14) + kKept[line % 14] : line;
      const int want = src < 44 || src > 428 ? 7 : 6;
      for (int x = 0; x < 80; ++x) {
        int value = 0;
        // Bit p is set when plane p has the whole byte on. The next loop rejects partly set bytes,
        // so one value holds for all eight pixels.
        for (int p = 0; p < 4; ++p) value |= (d.planes[p][line * 80 + x] == 0xFF) << p;
        for (int p = 0; p < 4; ++p) ASSERT_TRUE(d.planes[p][line * 80 + x] == 0 || d.planes[p][line * 80 + x] == 0xFF);
        ASSERT_EQ(value, want) << "line " << line << " column " << x;
      }
    }
  }
}

TEST_F(Pictures, CurtainStripsComeFromTheirFourColumns) {
  ASSERT_NO_FATAL_FAILURE(use(fitting_file()));
  load_curtain_strips();
  constexpr int kColumns[4] = {0, 15, 30, 45};
  for (int p = 0; p < 4; ++p)
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(d.planes[p][kCurtainStrip + 12 * y + x], strip_byte(80 * y + kColumns[p] + x))
            << "plane " << p << " line " << y << " byte " << x;
  EXPECT_EQ(TextPlane[1234], strip_byte(1234)) << "the strip image passes through the TextPlane";
  EXPECT_EQ(d.planes[0][kCurtainStrip + 5760], 0) << "written past the strip";
  EXPECT_EQ(d.map_mask, 8);
}

TEST_F(Pictures, ShortOrDamagedFilesStayInsideTheBuffers) {
  const Bytes good = fitting_file();
  Bytes noise(ResourceFileBytes);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  struct Case {
    const char* name;
    Bytes file;
    bool open;
  } cases[] = {
      {"no file open", {}, false},
      {"an empty file", {}, true},
      {"only the strip image", Bytes(good.begin(), good.begin() + kStripImageBytes), true},
      {"cut in the middle of picture 3", Bytes(good.begin(), good.begin() + PictureTable[3].position + 700), true},
      {"noise of the right length", noise, true},
      {"all run bytes", Bytes(ResourceFileBytes, 0xFF), true},
  };
  // Each case runs the whole sequence of strips, pictures and copy to the display. Beyond
  // finishing, it has to leave the map mask at 8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(use(c.file, c.open));
    paint_buffers(0x3C);
    load_curtain_strips();
    for (int n = 0; n < kPictureCount; ++n) show_picture(n);
    show_picture_planes();
    EXPECT_EQ(d.map_mask, 8);
  }
  // Nothing to read: every buffer keeps what it held.
  use(Bytes{}, true);
  paint_buffers(0x3C);
  show_picture(0);
  EXPECT_TRUE(buffers_are(0x3C));
}

// The resource file the build made beside the program, if this test runs from
// its build tree.
std::string built_resource() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string dir(buf, static_cast<std::size_t>(n));
  dir = dir.substr(0, dir.rfind('/'));
  // The second cut goes one directory above the program's own: /b/tests/run looks for
  // /b/ZANDART.RSC. An empty result makes the test skip.
  const std::string path = dir.substr(0, dir.rfind('/')) + "/ZANDART.RSC";
  return ::access(path.c_str(), R_OK) == 0 ? path : std::string{};
}

TEST_F(Pictures, BuiltResourceFileFitsTheTable) {
  const std::string path = built_resource();
  if (path.empty()) GTEST_SKIP() << "no ZANDART.RSC in the build tree";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  // One byte more than expected is asked for, so a file that is too long fails the size check.
  Bytes file(ResourceFileBytes + 1);
  file.resize(std::fread(file.data(), 1, file.size(), f));
  std::fclose(f);
  ASSERT_EQ(file.size(), ResourceFileBytes);
  Bytes plane(kPlaneBytes);
  for (int n = 0; n < kPictureCount; ++n) {
    const PictureEntry& e = PictureTable[n];
    if (e.kind != PictureKind::Stored) continue;
    std::size_t at = e.position;
    for (int p = 0; p < 4; ++p) {
      ASSERT_LE(e.plane_bytes[p], kPlaneBytes) << "a compressed plane must fit a picture buffer";
      const PlaneDecode r = decode_plane(file.data() + at, e.plane_bytes[p], plane.data());
      EXPECT_EQ(r.produced, kPlaneBytes) << "picture " << n << " plane " << p;
      // The next plane is looked for right after plane_bytes, so a length that is off would shift
      // the rest of the picture.
      EXPECT_EQ(r.consumed, e.plane_bytes[p]) << "picture " << n << " plane " << p;
      at += e.plane_bytes[p];
    }
  }
}

// Sprites are built inverted; start-up turns them round once.
TEST(Sprites, StoredInvertedAndTurnedRound) {
  // Blank sprite 14 tells the form: all background bits set while stored.
  const bool stored = sprite_bitmap(14)[0] == 0xFF;
  // The test begins in the stored form whatever ran before it; the matching call at the end brings
  // the drawing form back.
  if (!stored) invert_sprites();
  const std::uint8_t first = SpriteBitmaps[0];
  invert_sprites();
  EXPECT_EQ(SpriteBitmaps[0], static_cast<std::uint8_t>(~first));
  // In drawing form the unused slots are blank and every key has ink in both states.
  auto ink = [](int k) {
    int n = 0;
    const int bytes = SpriteBankTables.width[k] * SpriteBankTables.height[k];
    for (int i = 0; i < bytes; ++i) n += __builtin_popcount(sprite_bitmap(k)[i]);
    return n;
  };
  for (int k : {14, 15, 24, 27, 32, 33, 34, 35, 36, 37}) EXPECT_EQ(ink(k), 0) << "sprite " << k;
  // Keys come in pairs with the highlighted one on the even number; 14 and 15 are blank slots,
  // checked above.
  for (int k = 0; k < 22; k += 2) {
    if (k == 14) continue;
    EXPECT_GT(ink(k), ink(k + 1)) << "the highlighted key " << k << " is the filled one";
    EXPECT_GT(ink(k + 1), 200) << "sprite " << k + 1;
  }
  // The figure's lines lie in rows 2 and 3; yin has a gap in the middle.
  EXPECT_EQ(sprite_bitmap(kSpriteYang)[2 * 5 + 2], 0xFF);
  EXPECT_EQ(sprite_bitmap(kSpriteYang)[0], 0);
  EXPECT_EQ(sprite_bitmap(kSpriteYin)[2 * 5 + 0], 0xFF);
  EXPECT_NE(sprite_bitmap(kSpriteYin)[2 * 5 + 2], 0xFF);
  EXPECT_NE(sprite_bitmap(kSpriteYangChanging)[2], 0) << "a mark above the line";
  EXPECT_NE(sprite_bitmap(kSpriteYinChanging)[2], 0) << "a mark in the gap";
  invert_sprites();
  EXPECT_EQ(SpriteBitmaps[0], first);
  if (!stored) invert_sprites();
}

TEST(Sprites, Ega350DataReplacesFontAndSprites) {
  static std::uint16_t glyphs[kGlyphRows][256];
  static std::uint8_t widths[256], sprites[kSpriteBitmapBytes];
  // use_ega350_data overwrites process-wide tables. Without this copy and the restore at the end,
  // later tests would run on the 350-line data.
  std::memcpy(glyphs, GlyphTable, sizeof glyphs);
  std::memcpy(widths, WidthTable, sizeof widths);
  std::memcpy(sprites, SpriteBitmaps, sizeof sprites);
  use_ega350_data();
  // Row 3 of "A" is the little-endian word at 3 * 512 + 65 * 2.
  EXPECT_EQ(GlyphTable[3][65], Ega350Data[3 * 512 + 130] | (Ega350Data[3 * 512 + 131] << 8));
  // Nineteen glyph rows of 512 bytes end at 9728, where the widths begin.
  EXPECT_EQ(std::memcmp(WidthTable, Ega350Data + 9728, 256), 0);
  EXPECT_EQ(WidthTable['A'], 13) << "the same widths on both screens";
  EXPECT_EQ(std::memcmp(SpriteBitmaps, Ega350Data + kEga350FontBytes, kSpriteBitmapBytes), 0);
  // The 640x350 key labels are drawn for the line drop: each survives it.
  for (int k = 0; k < 22; ++k) {
    if (k == 14 || k == 15) continue;
    int kept_ink = 0;
    for (int row = 0; row < 38; ++row) {
      // The skipped rows are the source lines missing from kKept in the panel test; 28 of the 38
      // rows remain.
      const int g = row % 19;
      if (g == 2 || g == 5 || g == 8 || g == 11 || g == 14) continue;
      // The data is in the stored, inverted form, so ink is a clear bit. The ~ works on an int,
      // and without the 0xFF mask popcount would count its upper bits too.
      for (int x = 0; x < 11; ++x) kept_ink += __builtin_popcount(0xFF & ~sprite_bitmap(k)[row * 11 + x]);
    }
    EXPECT_GT(kept_ink, 150) << "sprite " << k;
  }
  std::memcpy(GlyphTable, glyphs, sizeof glyphs);
  std::memcpy(WidthTable, widths, sizeof widths);
  std::memcpy(SpriteBitmaps, sprites, sizeof sprites);
}

}  // namespace
