// A headless backend for unit tests: scripted events, virtual time.
#pragma once

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/script.h"

namespace test {

inline platform::HeadlessBackend& backend() {
  static platform::HeadlessBackend b;
  static bool ready = [] {
    platform::set_backend(&b);
    return true;
  }();
  (void)ready;
  return b;
}

// Replaces whatever is queued with the events of a script (times from now).
inline void script(const std::string& text) {
  backend();
  platform::clear_queue();
  std::vector<platform::ScriptEvent> events;
  std::string error;
  if (!platform::parse_script(text, events, error)) throw std::runtime_error(error);
  backend().load_events(events);
}

}  // namespace test
