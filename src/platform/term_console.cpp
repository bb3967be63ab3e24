// The console on a terminal: drawing through ncursesw, input read and decoded
// here (ncurses never reads the keyboard), and the terminal given back on every
// way out, signals included.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "term_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp437.h"
#include "sdl_window.h"
#include "term_input.h"

namespace platform {

namespace {

// What a signal handler needs to give the terminal back, prepared beforehand.
int g_fd = -1;
struct termios g_saved;
char g_restore[256];
std::size_t g_restore_len = 0;
volatile std::sig_atomic_t g_held = 0;
volatile std::sig_atomic_t g_winch = 0;
volatile std::sig_atomic_t g_resumed = 0;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[65];

void write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
}
void write_all(int fd, const char* text) { write_all(fd, text, std::strlen(text)); }

// Ends the process the way the signal would have, the terminal restored first.
void on_fatal_signal(int sig) {
  TermConsole::emergency_restore();
  sigaction(sig, &g_previous[sig], nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void on_winch(int) { g_winch = 1; }

void on_stop(int) {
  // Give the terminal back while stopped; take it again on continuing.
  const bool held = g_held;
  TermConsole::emergency_restore();
  struct sigaction ours, dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  if (held) g_resumed = 1;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, &g_previous[sig]);
}

void install_handlers() {
  for (int sig : kEndSignals) install(sig, on_fatal_signal, 0);
  for (int sig : kCrashSignals) install(sig, on_fatal_signal, SA_RESETHAND);
  install(SIGWINCH, on_winch, 0);  // no SA_RESTART: a resize ends the wait
  install(SIGTSTP, on_stop, 0);
}

void remove_handlers() {
  for (int sig : kEndSignals) sigaction(sig, &g_previous[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &g_previous[sig], nullptr);
  sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
  sigaction(SIGTSTP, &g_previous[SIGTSTP], nullptr);
}

void restore_at_exit() { TermConsole::emergency_restore(); }

std::string capability(const char* name, const char* fallback) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return fallback;
  return s;
}

bool utf8_locale() {
  const char* set = nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

}  // namespace

struct TermConsole::Impl {
  Clock clock;
  int fd = -1;
  std::FILE* file = nullptr;
  SCREEN* screen = nullptr;
  TermParser parser;
  KeyTranslator translator;
  std::vector<TermKey> keys;  // decoded, not yet translated
  bool kitty_pushed = false, key_events = false, modify_other_keys = false;
  bool utf8 = true;
  int colour_scheme = 0;  // 0 none, 8 or 16 colours
  std::uint32_t drawn_generation = 0;
  std::uint16_t drawn_shape = 0;
  bool force = true;
  std::string smcup;

  Instant last_empty = 0;  // when a look last found no input

  // Reads what is there, waiting up to `timeout`; false when the terminal is gone.
  bool read_input(Instant timeout) {
    struct pollfd p {
      fd, POLLIN, 0
    };
    if (timeout < 0) timeout = 0;
    const Instant look = clock();
    struct timespec ts {
      0, 0
    };
    bool waited = false;
    for (;;) {
      const int r = ppoll(&p, 1, &ts, nullptr);
      if (r < 0) return errno == EINTR;
      if (r == 0) {
        if (waited || timeout == 0) {
          last_empty = clock();
          return true;
        }
        // Nothing yet: block, and what wakes us is stamped as it comes.
        waited = true;
        const Instant ns = timeout * 1000000 / kUnitsPerMs;  // a unit is about 0.84 ns
        ts.tv_sec = static_cast<time_t>(ns / 1000000000);
        ts.tv_nsec = static_cast<long>(ns % 1000000000);
        continue;
      }
      if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) return false;
      std::uint8_t buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) return false;
      if (n < 0) return errno == EINTR || errno == EAGAIN;
      const std::size_t first = keys.size();
      const Instant now = clock();
      parser.feed(buf, static_cast<std::size_t>(n), now, keys);
      if (!waited) {
        // There before we looked: it came at some moment since the last empty
        // look (a sequence begun in an earlier read keeps its own instant).
        std::vector<Instant> instants;
        for (std::size_t i = first; i < keys.size(); ++i)
          if (keys[i].at == now) instants.push_back(now);
        spread_waiting(last_empty, look, instants.data(), instants.size());
        std::size_t next = 0;
        for (std::size_t i = first; i < keys.size(); ++i)
          if (keys[i].at == now) keys[i].at = instants[next++];
      }
      waited = true;  // whatever else is there now came with this
      ts = {0, 0};
    }
  }

  // Sends a query followed by the primary attributes request, which every
  // terminal answers; waits for that answer.
  bool query(const char* text) {
    parser.forget_replies();
    write_all(fd, text);
    const Instant end = clock() + 500 * kUnitsPerMs;
    while (!parser.attributes_reply_seen()) {
      const Instant now = clock();
      if (now >= end || !read_input(end - now)) return false;
    }
    return true;
  }

  short pair_for(const CellStyle& s, attr_t& attrs) const {
    attrs = s.blink ? A_BLINK : A_NORMAL;
    if (colour_scheme == 16) return static_cast<short>(1 + s.fg + (s.bright ? 8 : 0) + 16 * s.bg);
    if (s.bright) attrs |= A_BOLD;
    if (colour_scheme == 8) {
      // 64 pairs at most, pair 0 being the terminal's own: black on black,
      // which shows nothing, borrows the pair of grey on black.
      const int index = s.fg + 8 * s.bg;
      return static_cast<short>(index == 0 ? 7 : index);
    }
    if (s.bg != 0) attrs |= A_REVERSE;
    return 0;
  }

  void set_colours() {
    colour_scheme = 0;
    if (!has_colors() || start_color() == ERR) return;
    static constexpr short kAnsi[8] = {COLOR_BLACK, COLOR_RED,     COLOR_GREEN, COLOR_YELLOW,
                                       COLOR_BLUE,  COLOR_MAGENTA, COLOR_CYAN,  COLOR_WHITE};
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      colour_scheme = 16;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(fg < 8 ? kAnsi[fg] : 8 + kAnsi[fg - 8]),
                    kAnsi[bg]);
    } else if (COLOR_PAIRS >= 64) {
      colour_scheme = 8;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (fg + 8 * bg) init_pair(static_cast<short>(fg + 8 * bg), kAnsi[fg], kAnsi[bg]);
    }
  }

  void draw_too_small() {
    werase(stdscr);
    char size[96];
    std::snprintf(size, sizeof size, "This one has %d columns and %d lines: please make it larger.", COLS, LINES);
    const char* lines[2] = {"ZANDORIUM needs a terminal of at least 80 columns and 25 lines.", size};
    const int top = LINES / 2 - 1;
    for (int i = 0; i < 2; ++i) {
      const int len = static_cast<int>(std::strlen(lines[i]));
      const int x = len < COLS ? (COLS - len) / 2 : 0;
      if (top + i >= 0 && top + i < LINES) mvaddnstr(top + i, x, lines[i], COLS - x);
    }
    curs_set(0);
  }

  void draw() {
    if (LINES < 25 || COLS < 80) {
      draw_too_small();
      return;
    }
    const Console& c = console();
    for (int r = 0; r < 25; ++r) {
      for (int col = 0; col < 80; ++col) {
        const std::uint8_t ch = c.chars[r][col];
        const CellStyle style = cga_style(c.attrs[r][col]);
        attr_t attrs;
        const short pair = pair_for(style, attrs);
        char32_t cp = cp437_to_unicode(ch);
        if (!utf8 && cp >= 0x80) cp = '?';
        if (colour_scheme == 8 && style.fg == 0 && style.bg == 0) cp = ' ';
        wchar_t text[2] = {static_cast<wchar_t>(cp), 0};
        cchar_t cell;
        setcchar(&cell, text, attrs, pair, nullptr);
        mvadd_wch(r, col, &cell);
      }
    }
    const std::uint16_t shape = display().cursor_shape;
    if (shape & 0x2000) {
      curs_set(0);
    } else {
      wmove(stdscr, c.row - 1, c.col - 1);
      curs_set(((shape >> 8) & 0x1F) <= 3 ? 2 : 1);  // a tall cursor shows as a block
    }
  }

  // What a signal handler writes: the keyboard modes popped while still on the
  // alternate screen, then the attributes, the cursor and the screen back.
  void set_restore() {
    const std::string text = std::string(kitty_pushed ? "\x1b[<u" : "") + (modify_other_keys ? "\x1b[>4m" : "") +
                             "\x1b[0m" + capability("cnorm", "\x1b[?25h") + capability("rmcup", "\x1b[?1049l");
    const std::sig_atomic_t held = g_held;
    g_held = 0;  // not while it changes
    std::snprintf(g_restore, sizeof g_restore, "%s", text.c_str());
    g_restore_len = std::strlen(g_restore);
    g_held = held;
  }

  void take_terminal() {
    reset_prog_mode();
    write_all(fd, smcup.c_str());
    if (kitty_pushed) write_all(fd, "\x1b[>11u");
    if (modify_other_keys) write_all(fd, "\x1b[>4;2m");
    clearok(curscr, TRUE);
    force = true;
    g_held = 1;
  }
};

TermConsole::TermConsole(Clock clock) : impl_(new Impl) { impl_->clock = clock; }

TermConsole::~TermConsole() {
  close();
  delete impl_;
}

bool TermConsole::available() {
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) return false;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tty = isatty(fd);
  ::close(fd);
  return tty;
}

bool TermConsole::key_events() const { return impl_->key_events; }

bool TermConsole::open(std::string& why) {
  if (open_) return true;
  Impl& t = *impl_;
  if (!available()) {
    why = "no terminal";
    return false;
  }
  t.fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (t.fd < 0 || tcgetattr(t.fd, &g_saved) != 0) {
    why = "cannot take the terminal";
    if (t.fd >= 0) ::close(t.fd);
    t.fd = -1;
    return false;
  }
  std::setlocale(LC_CTYPE, "");
  if (!utf8_locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  t.utf8 = utf8_locale();
  // Ours before ncurses's: it leaves alone the signals that already have a
  // handler, and its own would end the run with status 1.
  install_handlers();
  t.file = fdopen(t.fd, "r+");
  t.screen = t.file ? newterm(nullptr, t.file, t.file) : nullptr;
  if (!t.screen) {
    remove_handlers();
    why = std::string("cannot drive a terminal of type ") + std::getenv("TERM");
    if (t.file)
      std::fclose(t.file);
    else
      ::close(t.fd);
    t.file = nullptr;
    t.fd = -1;
    return false;
  }
  set_term(t.screen);
  raw();  // Ctrl+C, Ctrl+Q, Ctrl+S and Ctrl+Z are keys here, not signals or flow control
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  typeahead(-1);
  t.set_colours();
  t.smcup = capability("smcup", "\x1b[?1049h");
  g_fd = t.fd;
  // From here on every way out gives the terminal back.
  t.set_restore();
  g_held = 1;
  static bool at_exit = [] { return std::atexit(restore_at_exit) == 0; }();
  (void)at_exit;
  open_ = true;

  // The alternate screen comes first: the kitty flags stack is per screen.
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  if (t.query("\x1b[?u\x1b[c") && t.parser.kitty_reply_seen()) {
    t.kitty_pushed = true;
    t.set_restore();
    write_all(t.fd, "\x1b[>11u");
    // Which of the flags took: releases need event types (2) for every key (8).
    if (t.query("\x1b[?u\x1b[c") && t.parser.kitty_reply_seen()) t.key_events = (t.parser.kitty_flags() & 10) == 10;
  } else {
    // xterm's modifyOtherKeys, where the terminal has it, reports Ctrl with the
    // digits and punctuation; elsewhere the request is ignored.
    t.modify_other_keys = true;
    t.set_restore();
    write_all(t.fd, "\x1b[>4;2m");
  }
  t.parser.set_key_events(t.key_events);
  t.parser.set_backspace_sends_ctrl_h(g_saved.c_cc[VERASE] == 0x08);
  t.force = true;
  return true;
}

void TermConsole::close() {
  if (!open_) return;
  Impl& t = *impl_;
  open_ = false;
  g_held = 0;
  // Pop the keyboard mode before leaving the alternate screen it belongs to.
  if (t.kitty_pushed) write_all(t.fd, "\x1b[<u");
  if (t.modify_other_keys) write_all(t.fd, "\x1b[>4m");
  endwin();
  delscreen(t.screen);
  t.screen = nullptr;
  tcsetattr(t.fd, TCSADRAIN, &g_saved);
  std::fclose(t.file);
  t.file = nullptr;
  t.fd = g_fd = -1;
  t.kitty_pushed = t.modify_other_keys = t.key_events = false;
  remove_handlers();
}

void TermConsole::emergency_restore() {
  if (!g_held) return;
  g_held = 0;
  write_all(g_fd, g_restore, g_restore_len);
  tcsetattr(g_fd, TCSADRAIN, &g_saved);
}

bool TermConsole::dirty() const {
  if (!open_) return false;
  return impl_->force || g_winch || g_resumed || console().generation != impl_->drawn_generation ||
         display().cursor_shape != impl_->drawn_shape;
}

void TermConsole::refresh() {
  if (!open_) return;
  Impl& t = *impl_;
  if (g_resumed) {
    g_resumed = 0;
    t.take_terminal();
  }
  if (g_winch) {
    g_winch = 0;
    struct winsize ws;
    if (ioctl(t.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
    t.force = true;
  }
  if (t.force) werase(stdscr);
  t.force = false;
  t.drawn_generation = console().generation;
  t.drawn_shape = display().cursor_shape;
  t.draw();
  wnoutrefresh(stdscr);
  doupdate();
}

bool TermConsole::wait(Instant timeout, bool cast, std::vector<TimedScan>& out) {
  if (!open_) return true;
  Impl& t = *impl_;
  Instant flush_at;
  if (t.parser.pending_deadline(flush_at)) {
    const Instant left = flush_at - t.clock();
    if (left < timeout) timeout = left;
  }
  if (!t.keys.empty()) timeout = 0;
  const bool alive = t.read_input(timeout);
  t.parser.flush(t.clock(), t.keys);
  const std::size_t n = cast ? t.keys.size() : std::min<std::size_t>(1, t.keys.size());
  for (std::size_t i = 0; i < n; ++i) t.translator.translate(t.keys[i], cast, out);
  t.keys.erase(t.keys.begin(), t.keys.begin() + static_cast<std::ptrdiff_t>(n));
  return alive;
}

bool TermConsole::pending() const { return open_ && !impl_->keys.empty(); }

}  // namespace platform
