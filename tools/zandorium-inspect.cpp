// zandorium-inspect: looks into the program's tables and data for developers and
// bug reports. Each subcommand prints a few plain lines.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oracle/hexagram.h"

namespace {

int usage() {
  std::fputs(
      "Usage: zandorium-inspect COMMAND [ARGS]\n"
      "  hexagram WORD   present and future hexagram and changing lines of a cast word\n"
      "                  (hex such as 0xBFB, or decimal)\n"
      "  lookup N        the all-stable cast word of hexagram N (1 to 64)\n",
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  if (cmd == "hexagram" && argc == 3) return cmd_hexagram(argv[2]);
  if (cmd == "lookup" && argc == 3) return cmd_lookup(argv[2]);
  return usage();
}
