// rscpack: turns the artwork in data/art/ into the picture resource file and the
// PictureTable that locates its pictures.
//
//   rscpack ART_DIR OUT.RSC OUT_TABLE.cpp [REPORT.txt]
//
// Every picture is a 640x480 indexed PNG whose palette index is the pixel value
// (bits 0 to 2 the picture planes, bit 3 the overlay plane); curtain.png is the
// 96x480 curtain edge. Each encoded plane is decoded again with the program's
// own decoder before anything is written.
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/display_model.h"
#include "graphics/pictures.h"

namespace {

constexpr int kLines = 480;
constexpr int kLineBytes = 80;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // one value 0 to 15 per pixel
};

// Reads an indexed PNG with libpng; any fault is reported with the file's name.
bool read_indexed_png(const std::string& path, Image& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  unsigned char sig[8] = {};
  if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    std::fclose(f);
    error = path + ": not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    error = path + ": out of memory";
    return false;
  }
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    error = path + ": damaged PNG data";
    return false;
  }
  png_init_io(png, f);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const int colour_type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  if (colour_type != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    error = path + ": must be an indexed-colour (palette) PNG; its palette index is the pixel value";
    return false;
  }
  if (depth < 8) png_set_packing(png);  // one byte per pixel, the index unchanged
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  rows.resize(static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

bool check_image(const std::string& path, const Image& img, int width, int height, int max_value, const char* why,
                 std::string& error) {
  if (img.width != width || img.height != height) {
    error = path + ": is " + std::to_string(img.width) + "x" + std::to_string(img.height) + ", must be " +
            std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int v = img.pixels[static_cast<std::size_t>(y) * width + x];
      if (v > max_value) {
        error = path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has value " + std::to_string(v) +
                "; " + why;
        return false;
      }
    }
  return true;
}

// Bit p of every pixel value, packed 8 pixels a byte with bit 7 leftmost.
std::vector<std::uint8_t> plane_of(const Image& img, int p) {
  const int line_bytes = img.width / 8;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(line_bytes) * img.height, 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixels[static_cast<std::size_t>(y) * img.width + x] & (1 << p))
        plane[static_cast<std::size_t>(y) * line_bytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return plane;
}

// Runs of one value are independent of each other, so the cheapest coding of
// each maximal run on its own is the cheapest coding of the plane: a byte below
// 128 stands for itself (one byte each, cheaper for one or two), anything else
// goes in runs of at most 127 (two bytes each).
std::vector<std::uint8_t> encode_plane(const std::vector<std::uint8_t>& plane) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < plane.size()) {
    const std::uint8_t v = plane[i];
    std::size_t n = 1;
    while (i + n < plane.size() && plane[i + n] == v) ++n;
    i += n;
    while (n > 0) {
      if (v < 128 && n <= 2) {
        out.insert(out.end(), n, v);
        break;
      }
      const std::size_t take = n < 127 ? n : 127;
      out.push_back(static_cast<std::uint8_t>(128 + take));
      out.push_back(v);
      n -= take;
    }
  }
  return out;
}

struct Source {
  int number;
  const char* file;
  int palette_set;  // kKeepPaletteSet for the dialog backdrop
  const char* use;
};
// The palette set is the program's choice for each picture, not the artwork's.
constexpr Source kPictures[] = {
    {0, "title.png", 3, "title"},          {1, "dialog.png", kKeepPaletteSet, "dialog backdrop"},
    {2, "question.png", 2, "question"},    {3, "guidance.png", 2, "guidance and cast instructions"},
    {4, "guidance2.png", 3, "guidance 2"}, {7, "reading.png", 1, "reading"},
};

struct Packed {
  const Source* src;
  std::uint32_t position = 0;
  std::vector<std::uint8_t> planes[4];
};

bool write_file(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "rscpack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: rscpack ART_DIR OUT.RSC OUT_TABLE.cpp [REPORT.txt]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string error;

  // The strip image: the curtain edge's four planes side by side in one plane
  // image, 12 bytes each at byte columns 0, 15, 30 and 45.
  Image curtain;
  const std::string curtain_path = dir + "/curtain.png";
  if (!read_indexed_png(curtain_path, curtain, error) ||
      !check_image(curtain_path, curtain, kStripWidth * 8, kLines, 7,
                   "the curtain edge uses values 0 to 7 (the closing wipe copies planes 0 to 2 only)", error))
    return fail(error);
  std::vector<std::uint8_t> file(kStripImageBytes, 0);
  for (int p = 0; p < 4; ++p) {
    const auto plane = plane_of(curtain, p);
    for (int y = 0; y < kLines; ++y)
      std::memcpy(&file[static_cast<std::size_t>(y) * kLineBytes + kStripColumns[p]], &plane[y * kStripWidth],
                  kStripWidth);
  }

  std::vector<Packed> packed;
  for (const Source& s : kPictures) {
    Image img;
    const std::string path = dir + "/" + s.file;
    if (!read_indexed_png(path, img, error) ||
        !check_image(path, img, 640, kLines, 15, "pixel values are 0 to 15", error))
      return fail(error);
    Packed pk;
    pk.src = &s;
    file.push_back(0);  // the byte before each picture is never read
    pk.position = static_cast<std::uint32_t>(file.size());
    for (int p = 0; p < 4; ++p) {
      const auto plane = plane_of(img, p);
      pk.planes[p] = encode_plane(plane);
      const std::size_t n = pk.planes[p].size();
      // The compressed plane is read into a picture buffer of one plane's size.
      if (n > static_cast<std::size_t>(kPlaneBytes))
        return fail(path + ": plane " + std::to_string(p) + " compresses to " + std::to_string(n) +
                    " bytes, more than the " + std::to_string(kPlaneBytes) +
                    " of a picture buffer; it needs longer runs of equal bytes (fewer isolated pixels)");
      std::vector<std::uint8_t> back(kPlaneBytes, 0xA5);
      const PlaneDecode d = decode_plane(pk.planes[p].data(), static_cast<int>(n), back.data());
      if (d.produced != kPlaneBytes || d.consumed != static_cast<int>(n) || back != plane)
        return fail(path + ": plane " + std::to_string(p) + " does not survive its own encoding (internal fault)");
      file.insert(file.end(), pk.planes[p].begin(), pk.planes[p].end());
    }
    packed.push_back(std::move(pk));
  }

  {
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) return fail(std::string("cannot write ") + argv[2]);
  }

  std::string table =
      "// Generated by tools/rscpack from data/art. Do not edit: the table and the\n"
      "// resource file are made together and only fit each other.\n"
      "#include \"graphics/pictures.h\"\n\n"
      "const PictureEntry PictureTable[kPictureCount] = {\n";
  for (int number = 0; number < kPictureCount; ++number) {
    const Packed* pk = nullptr;
    for (const Packed& p : packed)
      if (p.src->number == number) pk = &p;
    char line[200];
    if (pk) {
      const std::string palette =
          pk->src->palette_set == kKeepPaletteSet ? "kKeepPaletteSet" : std::to_string(pk->src->palette_set);
      std::snprintf(line, sizeof line, "    {PictureKind::Stored, %u, {%zu, %zu, %zu, %zu}, %s},  // %s\n",
                    pk->position, pk->planes[0].size(), pk->planes[1].size(), pk->planes[2].size(),
                    pk->planes[3].size(), palette.c_str(), pk->src->use);
    } else if (number == 6) {
      std::snprintf(line, sizeof line, "    {PictureKind::Synthetic, 0, {0, 0, 0, 0}, 2},  // introduction panel\n");
    } else {
      std::snprintf(line, sizeof line, "    {PictureKind::None, 0, {0, 0, 0, 0}, 0},\n");
    }
    table += line;
  }
  table += "};\n\nconst std::uint32_t ResourceFileBytes = " + std::to_string(file.size()) + ";\n";
  if (!write_file(argv[3], table, error)) return fail(error);

  if (argc == 5) {
    std::string report = "file " + std::to_string(file.size()) + " bytes\n";
    for (const Packed& p : packed) {
      std::size_t total = 0;
      for (const auto& pl : p.planes) total += pl.size();
      char line[200];
      std::snprintf(line, sizeof line, "picture %d %-14s at %6u: %6zu bytes (planes %zu %zu %zu %zu)\n", p.src->number,
                    p.src->file, p.position, total, p.planes[0].size(), p.planes[1].size(), p.planes[2].size(),
                    p.planes[3].size());
      report += line;
    }
    if (!write_file(argv[4], report, error)) return fail(error);
  }
  return 0;
}
