// The headless harness's script language: timed keyboard events and dumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

namespace platform {

struct ScriptEvent {
  Instant at;
  bool dump;
  std::uint8_t scan;
  std::string name;
};

// Parses a whole script. On failure returns false with `error` naming the line.
bool parse_script(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Set-1 make code of a key name, with its E0 prefix flag; false if unknown.
bool key_scan(const std::string& name, std::uint8_t& scan, bool& extended);

}  // namespace platform
