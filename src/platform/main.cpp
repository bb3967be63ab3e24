// The process entry: take out the platform's options, pick a backend, and hand
// the remaining arguments to the program.
#include <cstdio>
#include <string>

#include "desktop_backend.h"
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
  if (!options.printer.empty()) platform::set_printer(options.printer.c_str());
  options.program_args.push_back(nullptr);
  const int program_argc = static_cast<int>(options.program_args.size()) - 1;
  if (options.headless) {
    static platform::HeadlessBackend headless;
    if (!headless.load(options, error)) {
      std::fprintf(stderr, "zandorium: %s\n", error.c_str());
      return 2;
    }
    platform::set_backend(&headless);
    run_program(program_argc, options.program_args.data());
  }
  // A window where a display can be reached, the terminal for the console.
  static platform::DesktopBackend desktop(options);
  if (!desktop.open(error)) {
    std::fprintf(stderr, "zandorium: %s\n", error.c_str());
    return 1;
  }
  platform::set_backend(&desktop);
  run_program(program_argc, options.program_args.data());
}
