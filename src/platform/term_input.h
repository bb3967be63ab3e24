// Terminal input turned into PC keyboard traffic: a parser for what terminals
// send (plain bytes, C0 controls, Alt as an ESC prefix, CSI and SS3 key
// sequences, xterm's modifyOtherKeys, the kitty keyboard protocol and the
// replies to our queries) and a translator from those keys to set-1 scan bytes.
// Pure code: the terminal backend feeds it bytes with their arrival instants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_keys.h"
#include "platform.h"

namespace platform {

enum class KeyAction : std::uint8_t {
  Stroke,   // a key the terminal reported once, with no release to follow
  Press,    // kitty protocol events: the real press,
  Repeat,   //   the terminal's repeat,
  Release,  //   and the real release
};

struct TermKey {
  PcKey key;
  KeyAction action = KeyAction::Stroke;
  bool shift = false, ctrl = false, alt = false;  // strokes: the modifiers it came with
  bool caps = false;                              // kitty: Caps Lock is on
  Instant at = 0;                                 // when its first byte arrived
};

class TermParser {
 public:
  // A lone ESC is the Esc key once this long has passed without a follower.
  static constexpr Instant kEscDelay = 30 * kUnitsPerMs;

  // The kitty protocol is on with event reports for every key: its sequences
  // are presses, repeats and releases. Off, every key is a stroke.
  void set_key_events(bool on) { key_events_ = on; }
  // The terminal's Backspace sends ^H (its erase character), so ^H cannot be Ctrl+H.
  void set_backspace_sends_ctrl_h(bool on) { bs_is_ctrl_h_ = on; }

  void feed(const std::uint8_t* data, std::size_t count, Instant at, std::vector<TermKey>& out);
  void feed(const std::string& text, Instant at, std::vector<TermKey>& out) {
    feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), at, out);
  }
  // Ends a sequence that stopped short once kEscDelay has passed since it began.
  void flush(Instant now, std::vector<TermKey>& out);
  // When flush() has something to do: false if nothing is pending.
  bool pending_deadline(Instant& at) const;

  // Replies to "CSI ? u" (the kitty flags) and "CSI c" (primary attributes).
  bool kitty_reply_seen() const { return kitty_reply_; }
  int kitty_flags() const { return kitty_flags_; }
  bool attributes_reply_seen() const { return da_reply_; }
  void forget_replies() { kitty_reply_ = da_reply_ = false; }

 private:
  void byte(std::uint8_t b, Instant at, std::vector<TermKey>& out);
  void plain(std::uint8_t b, bool alt, Instant at, std::vector<TermKey>& out);
  void csi(Instant at, std::vector<TermKey>& out);
  void ss3(Instant at, std::vector<TermKey>& out);
  void codepoint_key(long code, long mods, long event, Instant at, std::vector<TermKey>& out);
  void emit(PcKey key, long mods, long event, Instant at, std::vector<TermKey>& out);

  bool key_events_ = false;
  bool bs_is_ctrl_h_ = false;
  std::string seq_;  // an escape sequence in progress, from its ESC
  Instant seq_at_ = 0;
  int utf8_left_ = 0;
  bool kitty_reply_ = false;
  int kitty_flags_ = 0;
  bool da_reply_ = false;
};

// Keys to scan bytes, as a PC keyboard would have sent them: a stroke becomes
// the modifiers' makes, the key's make and break, and the modifiers' breaks,
// all at the stroke's instant. During the cast, where each press and each
// release is timed, a stroke stands for half a keystroke: the first delivers
// the make, the next delivers the break of that held key at its own instant,
// so six strokes take six lines at six human instants, and no release ever
// shares the instant of its press.
class KeyTranslator {
 public:
  void translate(const TermKey& key, bool cast, std::vector<TimedScan>& out);
  bool holding() const { return holding_; }
  // The host reports its Caps Lock state with every key, off as well as on (the
  // window does; a terminal may leave the lock state out, so there only "on"
  // is believed).
  void set_caps_reported(bool both_ways) { caps_both_ways_ = both_ways; }

 private:
  PcKey held_;
  bool holding_ = false;
  bool caps_ = false;  // the Caps Lock state the program has been given
  bool caps_both_ways_ = false;
};

// CGA text attribute to terminal colours: ANSI colour numbers 0-7 for the
// foreground and background, with the foreground's intensity bit apart.
struct CellStyle {
  int fg, bg;
  bool bright, blink;
};
CellStyle cga_style(std::uint8_t attr);

}  // namespace platform
