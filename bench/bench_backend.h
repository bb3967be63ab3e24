// The one headless backend every benchmark of the program runs on.
#pragma once

#include "platform/headless.h"

inline platform::HeadlessBackend& bench_backend() {
  static platform::HeadlessBackend b;
  static const bool ready = [] {
    platform::set_backend(&b);
    return true;
  }();
  (void)ready;
  return b;
}
