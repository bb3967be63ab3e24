// The process entry: take out the platform's options, pick a backend, and hand
// the remaining arguments to the program.
#include <cstdio>
#include <string>

#include "headless.h"
#include "options.h"

[[noreturn]] void run_program(int argc, char** argv);

int main(int argc, char** argv) {
  platform::Options options;
  std::string error;
  switch (platform::parse_options(argc, argv, options, error)) {
    case platform::OptionsResult::Exit0: return 0;
    case platform::OptionsResult::Error: std::fprintf(stderr, "zandorium: %s\n", error.c_str()); return 2;
    case platform::OptionsResult::Run: break;
  }
  if (!options.headless) {
    std::fputs("zandorium: this build has no window or terminal backend yet; run a script with --headless SCRIPT\n",
               stderr);
    return 1;
  }
  static platform::HeadlessBackend headless;
  if (!headless.load(options, error)) {
    std::fprintf(stderr, "zandorium: %s\n", error.c_str());
    return 2;
  }
  platform::set_backend(&headless);
  options.program_args.push_back(nullptr);
  run_program(static_cast<int>(options.program_args.size()) - 1, options.program_args.data());
}
