// Script parsing: every key event lands 40 ms after the previous one unless a
// wait stands between them; a dump takes no time of its own.
#include "script.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace platform {

namespace {

// The gap is added before an event, not after it, so a script that opens with a key and no wait
// has its first event at 40 ms, not at 0.
constexpr Instant kDefaultGap = 40 * kUnitsPerMs;
// A "tick" in a script is one tick of the sample clock: 72 timer counts.
constexpr Instant kUnitsPerTick = 72 * kUnitsPerCount;

// A make code alone does not identify a key: enter and kpenter share 0x1C and differ only in the
// extended flag, which puts an 0xE0 byte in front.
struct KeyDef {
  std::uint8_t scan;
  bool extended;
};

// The table is built once, on the first call, and every later call returns the same map. Names are
// stored in lower case, so callers must fold theirs before looking them up. Aliases such as esc
// and escape are separate entries with equal codes.
const std::map<std::string, KeyDef>& key_names() {
  static const std::map<std::string, KeyDef> names = [] {
    std::map<std::string, KeyDef> m = {
        {"esc", {0x01, false}},        {"escape", {0x01, false}},     {"minus", {0x0C, false}},
        {"equals", {0x0D, false}},     {"backspace", {0x0E, false}},  {"tab", {0x0F, false}},
        {"lbracket", {0x1A, false}},   {"rbracket", {0x1B, false}},   {"enter", {0x1C, false}},
        {"ctrl", {0x1D, false}},       {"lctrl", {0x1D, false}},      {"semicolon", {0x27, false}},
        {"apostrophe", {0x28, false}}, {"grave", {0x29, false}},      {"lshift", {0x2A, false}},
        {"shift", {0x2A, false}},      {"backslash", {0x2B, false}},  {"comma", {0x33, false}},
        {"period", {0x34, false}},     {"dot", {0x34, false}},        {"slash", {0x35, false}},
        {"rshift", {0x36, false}},     {"kpstar", {0x37, false}},     {"alt", {0x38, false}},
        {"lalt", {0x38, false}},       {"space", {0x39, false}},      {"capslock", {0x3A, false}},
        {"numlock", {0x45, false}},    {"scrolllock", {0x46, false}}, {"kp7", {0x47, false}},
        {"kp8", {0x48, false}},        {"kp9", {0x49, false}},        {"kpminus", {0x4A, false}},
        {"kp4", {0x4B, false}},        {"kp5", {0x4C, false}},        {"kp6", {0x4D, false}},
        {"kpplus", {0x4E, false}},     {"kp1", {0x4F, false}},        {"kp2", {0x50, false}},
        {"kp3", {0x51, false}},        {"kp0", {0x52, false}},        {"kpdot", {0x53, false}},
        {"f11", {0x57, false}},        {"f12", {0x58, false}},        {"kpenter", {0x1C, true}},
        {"rctrl", {0x1D, true}},       {"kpslash", {0x35, true}},     {"ralt", {0x38, true}},
        {"home", {0x47, true}},        {"up", {0x48, true}},          {"pgup", {0x49, true}},
        {"left", {0x4B, true}},        {"right", {0x4D, true}},       {"end", {0x4F, true}},
        {"down", {0x50, true}},        {"pgdn", {0x51, true}},        {"ins", {0x52, true}},
        {"insert", {0x52, true}},      {"del", {0x53, true}},         {"delete", {0x53, true}},
    };
    // Keys along a row have consecutive make codes, so the position in the string gives the code.
    // The order matters: 0 comes last, at 0x02 + 9 = 0x0B, just below minus at 0x0C.
    const char* row1 = "1234567890";
    for (int i = 0; i < 10; ++i) m[std::string(1, row1[i])] = {static_cast<std::uint8_t>(0x02 + i), false};
    const char* q = "qwertyuiop";
    for (int i = 0; i < 10; ++i) m[std::string(1, q[i])] = {static_cast<std::uint8_t>(0x10 + i), false};
    const char* a = "asdfghjkl";
    for (int i = 0; i < 9; ++i) m[std::string(1, a[i])] = {static_cast<std::uint8_t>(0x1E + i), false};
    const char* z = "zxcvbnm";
    for (int i = 0; i < 7; ++i) m[std::string(1, z[i])] = {static_cast<std::uint8_t>(0x2C + i), false};
    // Only f1 to f10 run on from 0x3B, ending at 0x44; f11 and f12 lie apart at 0x57 and 0x58 and
    // are listed above.
    for (int i = 0; i < 10; ++i) {
      std::string name = "f";
      name += std::to_string(i + 1);
      m[name] = {static_cast<std::uint8_t>(0x3B + i), false};
    }
    return m;
  }();
  return names;
}

// US layout: the key and whether Shift is needed for a character.
bool char_key(char c, std::uint8_t& scan, bool& shift) {
  // The two strings and the scan table run in parallel, 47 entries each, and one index serves all
  // three. A character added to one needs its partner at the same place in the others, since the
  // loop stops only at the end of this string.
  static const char* plain = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
  static const char* shifted = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
  static const std::uint8_t scans[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                       0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                                       0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                                       0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35};
  if (c == ' ') {
    scan = 0x39;
    shift = false;
    return true;
  }
  for (int i = 0; plain[i]; ++i) {
    if (plain[i] == c) {
      scan = scans[i];
      shift = false;
      return true;
    }
    if (shifted[i] == c) {
      scan = scans[i];
      shift = true;
      return true;
    }
  }
  return false;
}

bool parse_duration(const std::string& word, Instant& out) {
  // The word splits at the first character that is neither digit nor dot, so "2.5ms" gives "2.5"
  // and "ms". A bare number has an empty unit and is refused below.
  std::size_t i = 0;
  while (i < word.size() && (std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '.')) ++i;
  if (i == 0) return false;
  const std::string number = word.substr(0, i), unit = word.substr(i);
  // Decimal digits read exactly: whole part and up to nine fractional digits.
  long long whole = 0, frac = 0, scale = 1;
  bool dot = false;
  for (char c : number) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
      continue;
    }
    if (!dot) {
      whole = whole * 10 + (c - '0');
      // Checked after each digit, so a long run of digits is refused before the multiplication can
      // overflow.
      if (whole > 100000000) return false;
    } else if (scale < 1000000000) {
      // The fraction is kept as frac / scale: ".25" becomes 25 / 100. Digits past the ninth are
      // dropped without an error.
      frac = frac * 10 + (c - '0');
      scale *= 10;
    }
  }
  Instant per;
  if (unit == "ms")
    per = kUnitsPerMs;
  else if (unit == "s")
    per = kUnitsPerSecond;
  else if (unit == "ticks" || unit == "tick")
    per = kUnitsPerTick;
  else
    return false;
  // Adding half of scale rounds the fractional part to the nearest unit. For "1.5ticks" frac is 5
  // and scale 10, which gives one whole tick plus half of one, 108 timer counts.
  out = whole * per + (frac * per + scale / 2) / scale;
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool parse_scan_literal(const std::string& w, std::uint8_t& out) {
  if (w.size() < 3 || w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return false;
  char* end = nullptr;
  const long v = std::strtol(w.c_str() + 2, &end, 16);
  // The whole word must be used up, so "0x3G" fails at the G, and the value must fit one byte.
  if (*end != '\0' || v < 0 || v > 255) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

}  // namespace

bool key_scan(const std::string& name, std::uint8_t& scan, bool& extended) {
  const auto& names = key_names();
  const auto it = names.find(lower(name));
  if (it == names.end()) return false;
  scan = it->second.scan;
  extended = it->second.extended;
  return true;
}

// Reads line by line, carrying a running time t from which every event takes its stamp, so events
// come out in time order. New events are appended to what the vector already holds, and those
// parsed before a bad line stay in it when the call fails.
bool parse_script(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  Instant t = 0;
  bool waited = false;

  auto key_event = [&](std::uint8_t scan, bool extended) {
    // A wait replaces the default gap instead of adding to it, and only for the next event: after
    // "wait 100ms", "tap a" presses at 100 ms and releases at 140 ms.
    if (!waited) t += kDefaultGap;
    waited = false;
    // The prefix and its scan byte share one instant; the order in the vector alone keeps the
    // prefix first.
    if (extended) events.push_back({t, false, 0xE0, {}});
    events.push_back({t, false, scan, {}});
  };
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  // A key argument: a name, or a raw scan byte such as 0x39.
  auto key_arg = [&](const std::string& w, std::uint8_t& scan, bool& extended, bool& raw) {
    raw = false;
    // Raw bytes are tried before names and never get the 0xE0 prefix.
    if (parse_scan_literal(w, scan)) {
      extended = false;
      raw = true;
      return true;
    }
    return key_scan(w, scan, extended);
  };

  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] == '#') continue;
    std::istringstream words(line.substr(p));
    std::string verb;
    words >> verb;
    verb = lower(verb);
    if (verb == "type") {
      // The text is cut from the raw line because splitting into words would lose its spaces. It
      // runs to the last quote on the line, so quotes inside it need no backslash.
      const std::size_t q1 = line.find('"', p);
      const std::size_t q2 = line.rfind('"');
      if (q1 == std::string::npos || q2 == q1) return fail("type needs a quoted text");
      if (line.find_first_not_of(" \t", q2 + 1) != std::string::npos &&
          line[line.find_first_not_of(" \t", q2 + 1)] != '#')
        return fail("unexpected text after the quoted text");
      const std::string body = line.substr(q1 + 1, q2 - q1 - 1);
      for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        std::uint8_t scan;
        bool shift;
        // \n and \t become the Enter and Tab keys; after any other backslash the next character is
        // typed as it stands. A backslash that ends the text types itself.
        if (c == '\\' && i + 1 < body.size()) {
          const char e = body[++i];
          if (e == 'n' || e == 't') {
            scan = e == 'n' ? 0x1C : 0x0F;
            key_event(scan, false);
            key_event(static_cast<std::uint8_t>(scan | 0x80), false);
            continue;
          }
          c = e;
        }
        if (!char_key(c, scan, shift)) return fail(std::string("no key types the character '") + c + "'");
        // Shift wraps each character separately, so "A" from time 0 gives 0x2A, 0x1E, 0x9E and
        // 0xAA at 40, 80, 120 and 160 ms.
        if (shift) key_event(0x2A, false);
        key_event(scan, false);
        key_event(static_cast<std::uint8_t>(scan | 0x80), false);
        if (shift) key_event(0xAA, false);
      }
      continue;
    }
    std::string arg, extra;
    words >> arg;
    // A second word is accepted if it starts a comment, as in "tap a # note".
    if (words >> extra && extra[0] != '#') {
      // "wait 300 ticks" is the one verb whose argument has two words.
      if (verb == "wait" && (lower(extra) == "ticks" || lower(extra) == "tick") && !(words >> extra)) {
        arg += "ticks";
      } else if (verb == "wait") {
        return fail("bad duration '" + arg + " " + extra + "' (use 250ms, 2s or 300 ticks)");
      } else {
        return fail("unexpected '" + extra + "'");
      }
    }
    if (verb == "wait") {
      Instant d;
      if (arg.empty() || !parse_duration(lower(arg), d))
        return fail("bad duration '" + arg + "' (use 250ms, 2s or 300 ticks)");
      // Waits in a row add up, and a wait of zero puts the next key event at the same instant as
      // the one before it.
      t += d;
      waited = true;
    } else if (verb == "press" || verb == "release" || verb == "tap" || verb == "ctrl") {
      std::uint8_t scan;
      bool extended, raw;
      (void)raw;
      if (arg.empty() || !key_arg(arg, scan, extended, raw)) return fail("unknown key '" + arg + "'");
      if (verb == "press") {
        key_event(scan, extended);
      } else if (verb == "release") {
        // A release is the make code with bit 7 set: 0x39 goes out as 0xB9.
        key_event(static_cast<std::uint8_t>(scan | 0x80), extended);
      } else if (verb == "tap") {
        key_event(scan, extended);
        key_event(static_cast<std::uint8_t>(scan | 0x80), extended);
      } else {
        key_event(0x1D, false);
        key_event(scan, extended);
        key_event(static_cast<std::uint8_t>(scan | 0x80), extended);
        key_event(0x9D, false);
      }
    } else if (verb == "dump") {
      if (arg.empty()) return fail("dump needs a name");
      for (char c : arg)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
          return fail("dump names use letters, digits, '-', '_' and '.' only");
      // Together with the character check, which refuses '/', this also rules out the names "."
      // and "..".
      if (arg[0] == '.') return fail("dump names may not start with '.'");
      // The dump takes the current time and leaves the waited flag alone: in "wait 100ms", "dump
      // x", "tap a" the dump and the press both land at 100 ms, the dump first in the vector.
      events.push_back({t, true, 0, arg});
    } else {
      return fail("unknown command '" + verb + "'");
    }
  }
  return true;
}

}  // namespace platform
