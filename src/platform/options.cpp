// Parsing of the platform's own command-line options.
#include "options.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

// Accepts a date only if it exists in the calendar, and writes `out` only on success, weekday
// included. The widths in the scan are maxima, so 2024-1-5 passes as well as 2024-01-05.
bool parse_date(const char* text, Date& out) {
  int y, m, d;
  // Catches text after the day: 2024-01-05x converts four items instead of three and is refused.
  char tail;
  if (std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
  // A coarse range check; the length of the particular month is left to mktime below. The lower
  // year bound also keeps tm_year from going negative.
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  // Noon keeps a daylight-saving shift of an hour from moving the result to a neighbouring day;
  // the -1 below lets the library work out whether such time applies.
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  // mktime normalises impossible dates instead of refusing them: 2024-02-30 comes back as March 1,
  // so the changed day or month gives it away. It also fills in tm_wday, which is why the weekday
  // is read only afterwards.
  if (std::mktime(&tm) == -1 || tm.tm_mday != d || tm.tm_mon != m - 1) return false;
  out = {y, m, d, tm.tm_wday};
  return true;
}

}  // namespace

// Written by hand apart from the comparisons in parse_options, so an option added or changed there
// has to be changed here too.
const char* usage_text() {
  return "Usage: zandorium [OPTIONS] [/v | /e | /t]\n"
         "\n"
         "An I Ching oracle: type a question, cast the six lines with three keystrokes,\n"
         "and read the present hexagram, its changing lines and the future hexagram.\n"
         "\n"
         "Program argument (only the first two characters of the first one count):\n"
         "  /v                  640x480 graphics\n"
         "  /e                  640x350 graphics\n"
         "  /t                  80x25 text console\n"
         "  (none)              graphics when a display can be opened, else the console\n"
         "\n"
         "Options:\n"
         "  --adapter vga|ega|none  what display adapter detection answers\n"
         "  --printer NAME|PATH     print to this CUPS queue, or to a file or device\n"
         "                          path (one containing '/'); default: ZANDORIUM_PRINTER,\n"
         "                          else the default CUPS destination\n"
         "  --fullscreen            start the window fullscreen (F11 switches back and forth)\n"
         "  --headless SCRIPT       run without window or terminal, from a script of\n"
         "                          timed key events, on a virtual clock\n"
         "  --dump DIR              headless: where 'dump NAME' writes NAME.png/NAME.txt\n"
         "                          (created if missing; default: the working directory)\n"
         "  --date YYYY-MM-DD       headless: the local date (default: today)\n"
         "  --no-memory             headless: report too little memory for the pictures\n"
         "  --wav FILE              headless: write the speaker's sound to a WAV file\n"
         "  --help                  show this help and exit\n"
         "  --version               show the version and exit\n"
         "\n"
         "Hotkeys: Ctrl+H help, Ctrl+F look up a hexagram by number (while typing the\n"
         "question), Ctrl+Q or Ctrl+. quit, Ctrl+0 sound off, Ctrl+1..Ctrl+9 sound on.\n"
         "\n"
         "The graphics open in a window (F11 fullscreen; closing it is Ctrl+Q); the text\n"
         "console runs in the terminal the program was started from. A terminal without\n"
         "the kitty keyboard protocol reports no key releases: there each keystroke at\n"
         "the cast casts one line (strike six), Ctrl+- stands for Ctrl+0, and Ctrl+. may\n"
         "not arrive (Ctrl+Q does).\n"
         "\n"
         "A headless run ends with status 3 when its script runs out while the program\n"
         "waits for a key. Script lines: wait 250ms|2s|300 ticks, press KEY, release KEY,\n"
         "tap KEY, type \"text\", ctrl KEY, dump NAME (see the README).\n";
}

// The version is joined by literal concatenation, so ZANDORIUM_VERSION must expand to a quoted
// string.
const char* version_text() { return "zandorium " ZANDORIUM_VERSION "\n"; }

// Walks the arguments once, left to right, and stops at the first error, --help or --version.
// `error` is set only when the result is Error. Apart from program_args, fields keep what they
// held unless an option sets them, so callers pass a fresh Options; a repeated option overwrites
// its earlier value.
OptionsResult parse_options(int argc, char** argv, Options& o, std::string& error) {
  o.program_args.clear();
  // Needs argc of at least 1. The stored pointers are argv's own, not copies, so argv must outlive
  // the list.
  o.program_args.push_back(argv[0]);
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // A single dash or a slash does not make a platform option: /v and -x both go through to the
    // program.
    if (options_done || std::strncmp(a, "--", 2) != 0) {
      o.program_args.push_back(argv[i]);
      continue;
    }
    if (std::strcmp(a, "--") == 0) {
      // The first bare "--" is dropped and ends option parsing; with `-- --help`, the program
      // receives --help itself.
      options_done = true;
      continue;
    }
    // Captures `i` by reference, so taking a value also moves the loop past it. The next argument
    // is taken whatever it looks like: `--dump --wav` makes "--wav" the directory.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--help")) {
      std::fputs(usage_text(), stdout);
      return OptionsResult::Exit0;
    } else if (!std::strcmp(a, "--version")) {
      std::fputs(version_text(), stdout);
      return OptionsResult::Exit0;
    } else if (!std::strcmp(a, "--headless")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      o.headless = true;
      o.script = v;
    } else if (!std::strcmp(a, "--dump")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      o.dump_dir = v;
    } else if (!std::strcmp(a, "--adapter")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      // strcmp gives nonzero for a difference, so this holds only when the value matches none of
      // the three.
      if (std::strcmp(v, "vga") && std::strcmp(v, "ega") && std::strcmp(v, "none")) {
        error = std::string("--adapter takes vga, ega or none, not '") + v + "'";
        return OptionsResult::Error;
      }
      o.adapter = v;
    } else if (!std::strcmp(a, "--date")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      if (!parse_date(v, o.date)) {
        error = std::string("--date takes a real date as YYYY-MM-DD, not '") + v + "'";
        return OptionsResult::Error;
      }
      o.has_date = true;
    } else if (!std::strcmp(a, "--printer")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      o.printer = v;
    } else if (!std::strcmp(a, "--wav")) {
      const char* v = value(a);
      if (!v) return OptionsResult::Error;
      o.wav = v;
    } else if (!std::strcmp(a, "--fullscreen")) {
      o.fullscreen = true;
    } else if (!std::strcmp(a, "--no-memory")) {
      o.no_memory = true;
    } else {
      error = std::string("unknown option '") + a + "' (see --help)";
      return OptionsResult::Error;
    }
  }
  // Tested after the loop so that order does not matter: `--date 2024-01-05 --headless FILE` is as
  // good as the reverse.
  if (!o.headless && (o.has_date || o.no_memory || !o.wav.empty())) {
    error = "--date, --no-memory and --wav belong to headless runs (--headless SCRIPT)";
    return OptionsResult::Error;
  }
  return OptionsResult::Run;
}

}  // namespace platform
