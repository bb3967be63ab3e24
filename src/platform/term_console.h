// The 80x25 console on the terminal the program runs in, through ncursesw, and
// the keyboard as that terminal reports it. ncurses stays inside term_console.cpp.
#pragma once

#include <string>
#include <vector>

#include "host_keys.h"
#include "platform.h"

namespace platform {

class TermConsole {
 public:
  using Clock = Instant (*)();
  explicit TermConsole(Clock clock);
  ~TermConsole();
  TermConsole(const TermConsole&) = delete;
  TermConsole& operator=(const TermConsole&) = delete;

  // There is a controlling terminal that can show the console.
  static bool available();
  // Takes the terminal: alternate screen, raw input, the kitty keyboard
  // protocol where the terminal has it. False with the reason otherwise.
  bool open(std::string& why);
  // Gives the terminal back as it was.
  void close();
  bool is_open() const { return open_; }
  // The kitty protocol reports presses, repeats and releases of every key.
  bool key_events() const;

  // The console differs from what the terminal shows.
  bool dirty() const;
  // Draws the console (or, on a terminal below 80x25, a request to enlarge it).
  void refresh();
  // Waits up to `timeout` for input and appends what came as scan bytes. With
  // `cast`, keys are taken the way the cast needs them (see KeyTranslator), all
  // at once with the instants they came at. Otherwise one key per call: what a
  // terminal sends in one burst (a paste, keys batched by a connection) would
  // else reach the program between two of its looks, and only the last would
  // count. Returns false when the terminal has gone away.
  bool wait(Instant timeout, bool cast, std::vector<TimedScan>& out);
  // Keys read and not yet handed out: the next wait should not block.
  bool pending() const;

  // Puts the terminal back with async-signal-safe calls only: for signal
  // handlers and the last exit path. Does nothing when no terminal is held.
  static void emergency_restore();

  struct Impl;

 private:
  Impl* impl_;
  bool open_ = false;
};

}  // namespace platform
