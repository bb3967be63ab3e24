// The command line: platform options (all beginning with "--") are taken out;
// whatever remains goes to the program unchanged.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace platform {

// Pace of visible motion, the same on every backend (virtual time in headless runs).
constexpr int kWipeStepMs = 12;   // 41 steps: a full curtain wipe in about half a second
constexpr int kCastFrameMs = 40;  // the word wheel turns 25 frames a second

struct Options {
  bool headless = false;
  std::string script;
  std::string dump_dir = ".";
  std::string adapter;  // vga, ega, none; empty: detect
  bool has_date = false;
  Date date{};
  std::string printer;
  bool no_memory = false;
  std::string wav;
  bool fullscreen = false;
  std::vector<char*> program_args;  // argv[0] first
};

enum class OptionsResult { Run, Exit0, Error };

OptionsResult parse_options(int argc, char** argv, Options& options, std::string& error);
const char* usage_text();
const char* version_text();

}  // namespace platform
