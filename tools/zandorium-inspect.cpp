// zandorium-inspect: looks into the program's tables and data for developers and
// bug reports. Each subcommand prints a few plain lines.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/display_model.h"
#include "graphics/pictures.h"
#include "oracle/hexagram.h"
#include "oracle/reading.h"
#include "platform/platform.h"
#include "textstore/text_store.h"

namespace {

// Goes to stderr so the stdout of a command stays free for its results. The 2 it returns becomes
// the exit status, apart from the 1 a command returns for a bad argument or a failed check.
int usage() {
  std::fputs(
      "Usage: zandorium-inspect COMMAND [ARGS]\n"
      "  hexagram WORD   present and future hexagram and changing lines of a cast word\n"
      "                  (hex such as 0xBFB, or decimal)\n"
      "  lookup N        the all-stable cast word of hexagram N (1 to 64)\n"
      "  text N [SUB]    sub-text SUB (default 1) of reading text N (0 to 72)\n"
      "  message N       message N (0 to 29)\n"
      "  reading WORD [--lookup]\n"
      "                  the reading of a cast word (or of a look-up), with the\n"
      "                  indices of its parts on the first line\n"
      "  cell CODE       the text cell of a character code (0 to 255) and its glyph\n"
      "  rsc [FILE]      checks a picture resource file (default: the one the program\n"
      "                  would open) against the built-in PictureTable\n",
      stderr);
  return 2;
}

// Accepts a number only if the whole string is consumed and the value lies in min..max, both ends
// included. Without a 0x prefix the base is fixed at 10, so 010 means ten, not octal eight; 0xBFB
// gives 3067. On failure out is left untouched, which lets a caller preset a default.
bool parse_number(const char* text, long min, long max, long& out) {
  // strtol reports overflow only through errno and never clears it, so an old value would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const long v = std::strtol(hex ? text + 2 : text, &end, hex ? 16 : 10);
  if (errno || end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

int cmd_hexagram(const char* arg) {
  long w;
  if (!parse_number(arg, 0, 0xFFF, w)) {
    std::fprintf(stderr, "zandorium-inspect: a cast word is 0 to 0xFFF, not '%s'\n", arg);
    return 1;
  }
  // LookupState is a global that outlives the call; each command that works on a cast word or
  // hexagram number sets it before calling into the oracle code.
  LookupState = 0;
  const auto cast = static_cast<CastWord>(w);
  std::printf("present %u future %u changing %d\n", hexagram_number(cast), hexagram_number(future_word(cast)),
              count_changing(cast));
  return 0;
}

int cmd_lookup(const char* arg) {
  long n;
  if (!parse_number(arg, 1, 64, n)) {
    std::fprintf(stderr, "zandorium-inspect: a hexagram number is 1 to 64, not '%s'\n", arg);
    return 1;
  }
  LookupState = 2;
  // The argument counts from zero, so hexagram 64 is passed as 63. The returned number is dropped:
  // the call is made for CurrentCast, which is printed next.
  hexagram_number(static_cast<std::uint16_t>(n - 1));
  std::printf("cast 0x%03X\n", CurrentCast);
  return 0;
}

// Cells as characters: bit 7 cleared (bold shows plain), the line end a newline.
void print_cells(CellBuffer b, int from, int to) {
  std::string out;
  for (int i = from; i < to; ++i) {
    // The mask is applied before the comparison, so a line end is recognised whether or not bit 7
    // is set.
    const int c = cell_code(b[i]) & 0x7F;
    out += c == kLineEnd ? '\n' : static_cast<char>(c);
  }
  std::printf("%s\n", out.c_str());
}

// Shared by the text and message commands. One run executes one command, so they never compete for
// it; the 8192 given to each CellBuffer must match this size.
TextCell g_cells[8192];

int cmd_text(const char* n_arg, const char* sub_arg) {
  long n, sub = 1;
  // Without a sub-text argument the second parse is skipped and sub keeps its 1.
  if (!parse_number(n_arg, 0, kTextEntries - 1, n) || (sub_arg && !parse_number(sub_arg, 1, 8, sub))) {
    std::fprintf(stderr, "zandorium-inspect: text takes a number 0 to 72 and a sub-text 1 to 8\n");
    return 1;
  }
  CellBuffer b{g_cells, 8192};
  TextCursor c = open_text(static_cast<TextNumber>(n));
  int end = 0;
  // Sub-texts are reached by decoding in sequence with the same cursor. Each pass writes from cell
  // 0 again, so for sub 3 the first two are overwritten and end belongs to the third.
  for (long k = 1; k <= sub; ++k) end = decode_text(c, b, 0);
  print_cells(b, 0, end);
  return 0;
}

int cmd_message(const char* arg) {
  long n;
  if (!parse_number(arg, 0, kMessageEntries - 1, n)) {
    std::fprintf(stderr, "zandorium-inspect: a message number is 0 to 29, not '%s'\n", arg);
    return 1;
  }
  CellBuffer b{g_cells, 8192};
  TextCursor c = open_message(static_cast<MessageNumber>(n));
  // The decode runs while the arguments are evaluated, so the cells are filled before print_cells
  // reads them, and its result is the end of the range.
  print_cells(b, 0, decode_text(c, b, 0));
  return 0;
}

int cmd_reading(const char* arg, bool lookup) {
  long w;
  if (!parse_number(arg, 0, 0xFFF, w)) {
    std::fprintf(stderr, "zandorium-inspect: a cast word is 0 to 0xFFF, not '%s'\n", arg);
    return 1;
  }
  LookupState = lookup ? 1 : 0;
  const int end = assemble_reading(ReadingBuffer, static_cast<CastWord>(w), lookup);
  // These four indices are globals, so they are printed only after assemble_reading has run for
  // this word.
  std::printf("ChangesStart %u FutureStart %u FutureEnd %u ReadingEnd %u\n", ChangesStart, FutureStart, FutureEnd,
              ReadingEnd);
  print_cells(ReadingBuffer, 0, end);
  return 0;
}

int cmd_cell(const char* arg) {
  long code;
  if (!parse_number(arg, 0, 255, code)) {
    std::fprintf(stderr, "zandorium-inspect: a character code is 0 to 255, not '%s'\n", arg);
    return 1;
  }
  const TextCell cell = cell_of(static_cast<int>(code));
  std::printf("cell 0x%04X width %d\n", cell, cell_width(cell));
  for (int r = 0; r < kGlyphRows; ++r) {
    std::string row;
    // Bit 15 is the leftmost pixel, and shifting by x brings column x there. A row of 0xA000 at
    // width 4 prints as #.#. from left to right. The table is indexed by the character code, not
    // by the cell.
    for (int x = 0; x < cell_width(cell); ++x) row += (GlyphTable[r][code] << x) & 0x8000 ? '#' : '.';
    std::printf("%s\n", row.c_str());
  }
  return 0;
}

// The whole resource file: the named one, or the one the program would open.
bool read_resource(const char* path, std::vector<std::uint8_t>& out, std::string& name) {
  if (path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    name = path;
    std::uint8_t buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, and
    // must be asked before the close.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
  }
  const int handle = platform::resource_open();
  if (handle < 0) return false;
  name = "ZANDART.RSC";
  std::uint8_t buf[65536];
  for (long n; (n = platform::file_read(handle, buf, sizeof buf)) > 0;) out.insert(out.end(), buf, buf + n);
  platform::file_close(handle);
  return true;
}

// Walks PictureTable and test-decodes the stored planes. A fault is counted rather than ending the
// run, so one pass reports every bad plane, and any fault makes the exit status 1.
int cmd_rsc(const char* path) {
  std::vector<std::uint8_t> file;
  std::string name;
  if (!read_resource(path, file, name)) {
    std::fprintf(stderr, "zandorium-inspect: cannot read %s\n", path ? path : "ZANDART.RSC (none found)");
    return 1;
  }
  std::printf("%s: %zu bytes, the PictureTable needs %u\n", name.c_str(), file.size(), ResourceFileBytes);
  int faults = 0;
  auto fault = [&](const std::string& why) {
    std::fprintf(stderr, "zandorium-inspect: %s: %s\n", name.c_str(), why.c_str());
    ++faults;
  };
  if (file.size() < ResourceFileBytes) fault("too short for the PictureTable");
  // Scratch space reused for each plane; only the decoded length is looked at, not the pixels.
  static std::uint8_t plane[kPlaneBytes];
  for (int n = 0; n < kPictureCount; ++n) {
    const PictureEntry& e = PictureTable[n];
    if (e.kind == PictureKind::None) {
      std::printf("picture %d  no picture\n", n);
      continue;
    }
    char palette[16];
    if (e.palette_set == kKeepPaletteSet)
      std::snprintf(palette, sizeof palette, "kept");
    else
      std::snprintf(palette, sizeof palette, "%d", e.palette_set);
    if (e.kind == PictureKind::Synthetic) {
      std::printf("picture %d  built by the program                          palette %s\n", n, palette);
      continue;
    }
    // The four planes lie back to back from e.position. With position 100 and lengths 10, 20, 30
    // and 40 they start at 100, 110, 130 and 160, and total is 100.
    std::size_t at = e.position, total = 0;
    std::string state = "ok";
    for (int p = 0; p < 4; ++p) {
      const std::size_t len = e.plane_bytes[p];
      total += len;
      const std::string where = "picture " + std::to_string(n) + " plane " + std::to_string(p);
      // Tested before decoding, so decode_plane is never handed bytes past the end of the vector.
      // A plane ending exactly at the file's end passes. at still advances, keeping later planes
      // at their own offsets.
      if (at + len > file.size()) {
        fault(where + " lies beyond the end of the file");
        state = "FAULT";
        at += len;
        continue;
      }
      const PlaneDecode d = decode_plane(file.data() + at, static_cast<int>(len), plane);
      if (d.produced != kPlaneBytes) {
        fault(where + " decodes to " + std::to_string(d.produced) + " of " + std::to_string(kPlaneBytes) +
              " bytes within its " + std::to_string(len));
        state = "FAULT";
      }
      at += len;
    }
    std::printf("picture %d  at %6u  planes %5u %5u %5u %5u = %6zu  palette %-4s %s\n", n, e.position, e.plane_bytes[0],
                e.plane_bytes[1], e.plane_bytes[2], e.plane_bytes[3], total, palette, state.c_str());
  }
  return faults ? 1 : 0;
}

// Counts the colours in a rectangle of a PNG and prints them, most frequent first. It reads
// argv[2] to argv[6] unchecked and relies on main having tested argc.
int cmd_region(char** argv) {
  long x, y, w, h;
  if (!parse_number(argv[3], 0, 639, x) || !parse_number(argv[4], 0, 479, y) || !parse_number(argv[5], 1, 640, w) ||
      !parse_number(argv[6], 1, 480, h)) {
    std::fprintf(stderr, "zandorium-inspect: region takes X Y W H within 640x480\n");
    return 1;
  }
  png_image image{};
  // libpng requires the structure zeroed and the version set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[2])) {
    std::fprintf(stderr, "zandorium-inspect: %s: %s\n", argv[2], image.message);
    return 1;
  }
  // Must precede PNG_IMAGE_SIZE, which derives the bytes per pixel from the format. RGB gives the
  // 3 bytes per pixel that the indexing below assumes.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    std::fprintf(stderr, "zandorium-inspect: %s: %s\n", argv[2], image.message);
    return 1;
  }
  std::map<unsigned, long> counts;
  // The rectangle is clipped to the image, so one partly outside counts only the pixels that
  // exist, and one wholly outside prints nothing and still returns 0.
  for (long row = y; row < y + h && row < static_cast<long>(image.height); ++row)
    for (long col = x; col < x + w && col < static_cast<long>(image.width); ++col) {
      const unsigned char* p = &px[(static_cast<std::size_t>(row) * image.width + static_cast<std::size_t>(col)) * 3];
      ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
  std::vector<std::pair<long, unsigned>> order;
  // Negated counts let a plain ascending sort put the largest first: 5 of 000000 and 9 of FFFFFF
  // become -5 and -9, so FFFFFF leads. Equal counts fall back to the lower colour value.
  for (const auto& [rgb, n] : counts) order.push_back({-n, rgb});
  std::sort(order.begin(), order.end());
  for (const auto& [n, rgb] : order) std::printf("%06X %ld\n", rgb, -n);
  return 0;
}

}  // namespace

// Each test pairs the command name with its argument count, so the handlers can use their argv
// entries without checking. A known name with the wrong count falls through to usage, just like an
// unknown one.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  if (cmd == "hexagram" && argc == 3) return cmd_hexagram(argv[2]);
  if (cmd == "lookup" && argc == 3) return cmd_lookup(argv[2]);
  if (cmd == "text" && (argc == 3 || argc == 4)) return cmd_text(argv[2], argc == 4 ? argv[3] : nullptr);
  if (cmd == "message" && argc == 3) return cmd_message(argv[2]);
  if (cmd == "cell" && argc == 3) return cmd_cell(argv[2]);
  if (cmd == "region" && argc == 7) return cmd_region(argv);
  if (cmd == "rsc" && (argc == 2 || argc == 3)) return cmd_rsc(argc == 3 ? argv[2] : nullptr);
  if (cmd == "reading" && argc == 3) return cmd_reading(argv[2], false);
  if (cmd == "reading" && argc == 4 && std::strcmp(argv[3], "--lookup") == 0) return cmd_reading(argv[2], true);
  return usage();
}
