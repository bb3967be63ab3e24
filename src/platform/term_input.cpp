// Terminal key sequences to PC keys, and PC keys to scan bytes.
#include "term_input.h"

namespace platform {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

PcKey ascii_key(char ch, bool* shift = nullptr) {
  TypedKey t;
  if (!pc_key_for_ascii(ch, t)) return {};
  if (shift) *shift = t.shift;
  return t.key;
}

// Kitty's numbers for the keys that have no character, from 57344 on.
PcKey kitty_functional(long code) {
  static constexpr std::uint8_t kKeypadDigits[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (code >= 57399 && code <= 57408) return {kKeypadDigits[code - 57399]};
  switch (code) {
    case 57358: return kKeyCapsLock;
    case 57359: return kKeyScrollLock;
    case 57360: return kKeyNumLock;
    case 57361: return {0x37, true};  // Print Screen
    case 57363: return {0x5D, true};  // Menu
    case 57409: return {0x53};        // keypad .
    case 57410: return {0x35, true};  // keypad /
    case 57411: return {0x37};        // keypad *
    case 57412: return {0x4A};        // keypad -
    case 57413: return {0x4E};        // keypad +
    case 57414: return {0x1C, true};  // keypad Enter
    case 57417: return {0x4B};        // the keypad's own cursor keys (Num Lock off)
    case 57418: return {0x4D};
    case 57419: return {0x48};
    case 57420: return {0x50};
    case 57421: return {0x49};
    case 57422: return {0x51};
    case 57423: return {0x47};
    case 57424: return {0x4F};
    case 57425: return {0x52};
    case 57426: return {0x53};
    case 57427: return {0x4C};  // keypad 5
    case 57441: return kKeyLeftShift;
    case 57442: return kKeyLeftCtrl;
    case 57443: return kKeyLeftAlt;
    case 57444: return {0x5B, true};  // left Super
    case 57447: return kKeyRightShift;
    case 57448: return kKeyRightCtrl;
    case 57449: return kKeyRightAlt;
    case 57450: return {0x5C, true};  // right Super
    case 57453: return kKeyRightAlt;  // AltGr as some layouts call it
    default: return {};
  }
}

// The number before "~" in the VT220-style function key sequences.
PcKey tilde_key(long n) {
  switch (n) {
    case 1:
    case 7: return {0x47, true};  // Home
    case 2: return {0x52, true};  // Insert
    case 3: return {0x53, true};  // Delete
    case 4:
    case 8: return {0x4F, true};  // End
    case 5: return {0x49, true};  // Page Up
    case 6: return {0x51, true};  // Page Down
    case 23: return {0x57};       // F11
    case 24: return {0x58};       // F12
    case 57427: return {0x4C};
    default: break;
  }
  if (n >= 11 && n <= 15) return {static_cast<std::uint8_t>(0x3B + n - 11)};  // F1 to F5
  if (n >= 17 && n <= 21) return {static_cast<std::uint8_t>(0x40 + n - 17)};  // F6 to F10
  return {};
}

// The letter that ends CSI 1;mods X and SS3 X.
PcKey letter_key(char final) {
  switch (final) {
    case 'A': return {0x48, true};
    case 'B': return {0x50, true};
    case 'C': return {0x4D, true};
    case 'D': return {0x4B, true};
    case 'E': return {0x4C};  // keypad 5 with Num Lock off
    case 'F': return {0x4F, true};
    case 'H': return {0x47, true};
    case 'P': return {0x3B};
    case 'Q': return {0x3C};
    case 'R': return {0x3D};
    case 'S': return {0x3E};
    default: return {};
  }
}

// The keypad in application mode: SS3 followed by a letter.
PcKey keypad_key(char final) {
  static constexpr std::uint8_t kDigits[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (final >= 'p' && final <= 'y') return {kDigits[final - 'p']};
  switch (final) {
    case 'M': return {0x1C, true};
    case 'j': return {0x37};
    case 'k': return {0x4E};
    case 'm': return {0x4A};
    case 'n':
    case 'l': return {0x53};
    case 'o': return {0x35, true};
    default: return {};
  }
}

constexpr long kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kCapsBit = 64;

}  // namespace

void TermParser::feed(const std::uint8_t* data, std::size_t count, Instant at, std::vector<TermKey>& out) {
  for (std::size_t i = 0; i < count; ++i) byte(data[i], at, out);
}

void TermParser::byte(std::uint8_t b, Instant at, std::vector<TermKey>& out) {
  if (seq_.empty()) {
    if (utf8_left_ > 0) {
      if ((b & 0xC0) == 0x80) {
        --utf8_left_;
        return;  // text beyond ASCII has no key on the US layout
      }
      utf8_left_ = 0;
    }
    if (b == kEsc) {
      seq_.assign(1, static_cast<char>(kEsc));
      seq_at_ = at;
    } else if (b >= 0x80) {
      utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    } else {
      plain(b, false, at, out);
    }
    return;
  }

  seq_.push_back(static_cast<char>(b));
  const std::size_t n = seq_.size();
  const char second = seq_[1];
  if (n == 2) {
    if (second == '[' || second == 'O') return;
    if (b == kEsc) {
      // ESC ESC: the first was the Esc key; the second may begin a sequence.
      emit(kKeyEsc, 1, 1, seq_at_, out);
      seq_at_ = at;
      seq_.resize(1);
      return;
    }
    seq_.clear();
    if (b >= 0x80) {
      utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
      return;
    }
    plain(b, true, seq_at_, out);  // Alt and a key
    return;
  }
  if (second == '[') {
    if (n == 3 && b == '[') return;  // the Linux console's F1 to F5: ESC [ [ A..E
    if (n == 4 && seq_[2] == '[') {
      if (b >= 'A' && b <= 'E') emit({static_cast<std::uint8_t>(0x3B + b - 'A')}, 1, 1, seq_at_, out);
      seq_.clear();
      return;
    }
    if (b >= 0x40 && b <= 0x7E) {
      csi(seq_at_, out);
      seq_.clear();
      return;
    }
    if (b >= 0x20 && b <= 0x3F) {
      if (n > 64) seq_.clear();
      return;
    }
  } else {  // SS3
    if ((b >= '0' && b <= '9') || b == ';') {
      if (n > 16) seq_.clear();
      return;
    }
    if (b >= 0x40 && b <= 0x7E) {
      ss3(seq_at_, out);
      seq_.clear();
      return;
    }
  }
  // Not part of a sequence: drop what came so far and take the byte afresh.
  seq_.clear();
  byte(b, at, out);
}

void TermParser::flush(Instant now, std::vector<TermKey>& out) {
  if (seq_.empty() || now - seq_at_ < kEscDelay) return;
  if (seq_.size() == 1)
    emit(kKeyEsc, 1, 1, seq_at_, out);
  else if (seq_.size() == 2)
    plain(static_cast<std::uint8_t>(seq_[1]), true, seq_at_, out);  // Alt+[ or Alt+O
  seq_.clear();
}

bool TermParser::pending_deadline(Instant& at) const {
  if (seq_.empty()) return false;
  at = seq_at_ + kEscDelay;
  return true;
}

void TermParser::plain(std::uint8_t b, bool alt, Instant at, std::vector<TermKey>& out) {
  PcKey key;
  long bits = alt ? kAltBit : 0;
  switch (b) {
    case 0x0D:
    case 0x0A: key = kKeyEnter; break;
    case 0x09: key = kKeyTab; break;
    case 0x7F: key = kKeyBackspace; break;
    case 0x1B: key = kKeyEsc; break;
    case 0x08:
      if (bs_is_ctrl_h_) {
        key = kKeyBackspace;
      } else {
        key = ascii_key('h');
        bits |= kCtrlBit;
      }
      break;
    // The digit row's controls, as xterm-like terminals send them for Ctrl+2 and
    // Ctrl+4 to Ctrl+6. The byte of Ctrl+7, Ctrl+- and Ctrl+/ stands for Ctrl+0:
    // no terminal sends anything for Ctrl+0 itself, and sound off needs a key.
    case 0x00:
      key = ascii_key('2');
      bits |= kCtrlBit;
      break;
    case 0x1C:
    case 0x1D:
    case 0x1E:
      key = ascii_key(static_cast<char>('4' + b - 0x1C));
      bits |= kCtrlBit;
      break;
    case 0x1F:
      key = ascii_key('0');
      bits |= kCtrlBit;
      break;
    default:
      if (b < 0x20) {
        key = ascii_key(static_cast<char>('a' + b - 1));
        bits |= kCtrlBit;
      } else {
        bool shift = false;
        key = ascii_key(static_cast<char>(b), &shift);
        if (shift) bits |= kShiftBit;
      }
      break;
  }
  if (!key.valid()) return;
  TermKey k;
  k.key = key;
  k.shift = bits & kShiftBit;
  k.alt = bits & kAltBit;
  k.ctrl = bits & kCtrlBit;
  k.at = at;
  out.push_back(k);
}

void TermParser::csi(Instant at, std::vector<TermKey>& out) {
  const char final = seq_.back();
  std::size_t i = 2;
  char marker = 0;
  if (seq_[i] >= 0x3C && seq_[i] <= 0x3F) marker = seq_[i++];
  // Fields separated by ';', sub-fields by ':'; -1 where a number is absent.
  std::vector<std::vector<long>> fields(1, std::vector<long>(1, -1));
  for (; i + 1 < seq_.size(); ++i) {
    const char c = seq_[i];
    if (c >= '0' && c <= '9') {
      long& v = fields.back().back();
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
      if (v > 10000000) return;
    } else if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else {
      return;  // intermediates or a second marker: nothing of ours
    }
  }
  auto param = [&](std::size_t f, std::size_t s, long fallback) {
    if (f >= fields.size() || s >= fields[f].size() || fields[f][s] < 0) return fallback;
    return fields[f][s];
  };
  if (marker == '?') {
    if (final == 'u') {
      kitty_reply_ = true;
      kitty_flags_ = static_cast<int>(param(0, 0, 0));
    } else if (final == 'c') {
      da_reply_ = true;
    }
    return;
  }
  if (marker) return;
  const long mods = param(1, 0, 1), event = param(1, 1, 1);
  switch (final) {
    case '~':
      if (param(0, 0, -1) == 27) {
        // xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~
        codepoint_key(param(2, 0, -1), mods, 1, at, out);
        return;
      }
      emit(tilde_key(param(0, 0, -1)), mods, event, at, out);
      return;
    case 'u': codepoint_key(param(0, 0, -1), mods, event, at, out); return;
    case 'Z': emit(kKeyTab, ((param(1, 0, 2) - 1) | kShiftBit) + 1, event, at, out); return;  // Shift+Tab
    default: emit(letter_key(final), mods, event, at, out); return;
  }
}

void TermParser::ss3(Instant at, std::vector<TermKey>& out) {
  const char final = seq_.back();
  long mods = 1;
  // Some terminals put the modifiers between SS3 and the letter: ESC O 5 P.
  if (seq_.size() > 3) {
    mods = 0;
    for (std::size_t i = 2; i + 1 < seq_.size(); ++i) mods = seq_[i] == ';' ? 0 : mods * 10 + (seq_[i] - '0');
    if (mods < 1) mods = 1;
  }
  const PcKey key = letter_key(final);
  emit(key.valid() ? key : keypad_key(final), mods, 1, at, out);
}

void TermParser::codepoint_key(long code, long mods, long event, Instant at, std::vector<TermKey>& out) {
  PcKey key;
  switch (code) {
    case 27: key = kKeyEsc; break;
    case 13: key = kKeyEnter; break;
    case 9: key = kKeyTab; break;
    case 8:
    case 127: key = kKeyBackspace; break;
    default:
      if (code >= 32 && code < 127) {
        bool shift = false;
        key = ascii_key(static_cast<char>(code), &shift);
        if (shift) mods = (((mods < 1 ? 1 : mods) - 1) | kShiftBit) + 1;
      } else {
        key = kitty_functional(code);
      }
      break;
  }
  emit(key, mods, event, at, out);
}

void TermParser::emit(PcKey key, long mods, long event, Instant at, std::vector<TermKey>& out) {
  if (!key.valid()) return;
  const long bits = mods > 1 ? mods - 1 : 0;
  TermKey k;
  k.key = key;
  k.shift = bits & kShiftBit;
  k.alt = bits & kAltBit;
  k.ctrl = bits & kCtrlBit;
  k.caps = bits & kCapsBit;
  k.at = at;
  if (key_events_) {
    k.action = event == 2 ? KeyAction::Repeat : event == 3 ? KeyAction::Release : KeyAction::Press;
  } else {
    if (event == 3) return;  // a release where strokes already carry both halves
    k.action = KeyAction::Stroke;
  }
  out.push_back(k);
}

void KeyTranslator::translate(const TermKey& k, bool cast, std::vector<TimedScan>& out) {
  // Once the cast is over, the half-keystroke it still held is forgotten: the
  // normal handler never saw its make.
  if (!cast) holding_ = false;
  switch (k.action) {
    case KeyAction::Stroke: {
      if (cast) {
        if (holding_) {
          append_scan(out, held_, false, k.at);
          holding_ = false;
        } else {
          append_scan(out, k.key, true, k.at);
          held_ = k.key;
          holding_ = true;
        }
        return;
      }
      if (k.ctrl) append_scan(out, kKeyLeftCtrl, true, k.at);
      if (k.alt) append_scan(out, kKeyLeftAlt, true, k.at);
      if (k.shift) append_scan(out, kKeyLeftShift, true, k.at);
      append_scan(out, k.key, true, k.at);
      append_scan(out, k.key, false, k.at);
      if (k.shift) append_scan(out, kKeyLeftShift, false, k.at);
      if (k.alt) append_scan(out, kKeyLeftAlt, false, k.at);
      if (k.ctrl) append_scan(out, kKeyLeftCtrl, false, k.at);
      return;
    }
    case KeyAction::Press:
      if (!cast) {
        // Caps Lock on the host and in the program agree before a key that it
        // affects; the program toggles its own on every Caps Lock make.
        if (k.key == kKeyCapsLock) {
          caps_ = !caps_;
        } else if (!is_modifier(k.key) && !is_lock(k.key) && k.caps != caps_ && (k.caps || caps_both_ways_)) {
          append_scan(out, kKeyCapsLock, true, k.at);
          append_scan(out, kKeyCapsLock, false, k.at);
          caps_ = k.caps;
        }
      }
      append_scan(out, k.key, true, k.at);
      return;
    case KeyAction::Repeat:
      if (!is_lock(k.key)) append_scan(out, k.key, true, k.at);
      return;
    case KeyAction::Release: append_scan(out, k.key, false, k.at); return;
  }
}

CellStyle cga_style(std::uint8_t attr) {
  // CGA numbers its colours blue, green, red from bit 0; ANSI red, green, blue.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return {kAnsi[attr & 7], kAnsi[(attr >> 4) & 7], (attr & 8) != 0, (attr & 0x80) != 0};
}

}  // namespace platform
