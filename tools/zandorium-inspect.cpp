// zandorium-inspect: looks into the program's tables and data for developers and
// bug reports. Each subcommand prints a few plain lines.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oracle/hexagram.h"
#include "oracle/reading.h"
#include "textstore/text_store.h"

namespace {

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
      "  cell CODE       the text cell of a character code (0 to 255) and its glyph\n",
      stderr);
  return 2;
}

bool parse_number(const char* text, long min, long max, long& out) {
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
  hexagram_number(static_cast<std::uint16_t>(n - 1));
  std::printf("cast 0x%03X\n", CurrentCast);
  return 0;
}

// Cells as characters: bit 7 cleared (bold shows plain), the line end a newline.
void print_cells(CellBuffer b, int from, int to) {
  std::string out;
  for (int i = from; i < to; ++i) {
    const int c = cell_code(b[i]) & 0x7F;
    out += c == kLineEnd ? '\n' : static_cast<char>(c);
  }
  std::printf("%s\n", out.c_str());
}

TextCell g_cells[8192];

int cmd_text(const char* n_arg, const char* sub_arg) {
  long n, sub = 1;
  if (!parse_number(n_arg, 0, kTextEntries - 1, n) || (sub_arg && !parse_number(sub_arg, 1, 8, sub))) {
    std::fprintf(stderr, "zandorium-inspect: text takes a number 0 to 72 and a sub-text 1 to 8\n");
    return 1;
  }
  CellBuffer b{g_cells, 8192};
  TextCursor c = open_text(static_cast<TextNumber>(n));
  int end = 0;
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
    for (int x = 0; x < cell_width(cell); ++x) row += (GlyphTable[r][code] << x) & 0x8000 ? '#' : '.';
    std::printf("%s\n", row.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  if (cmd == "hexagram" && argc == 3) return cmd_hexagram(argv[2]);
  if (cmd == "lookup" && argc == 3) return cmd_lookup(argv[2]);
  if (cmd == "text" && (argc == 3 || argc == 4)) return cmd_text(argv[2], argc == 4 ? argv[3] : nullptr);
  if (cmd == "message" && argc == 3) return cmd_message(argv[2]);
  if (cmd == "cell" && argc == 3) return cmd_cell(argv[2]);
  if (cmd == "reading" && argc == 3) return cmd_reading(argv[2], false);
  if (cmd == "reading" && argc == 4 && std::strcmp(argv[3], "--lookup") == 0) return cmd_reading(argv[2], true);
  return usage();
}
