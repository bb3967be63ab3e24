// Pictures and text of what the user sees, written for the harness and bug reports.
#pragma once

#include <string>

namespace platform {

// The visible planar display through the palette, unscaled (640x480 or 640x350).
bool write_display_png(const std::string& path, std::string& error);
// The console as 25 lines of 80 characters, UTF-8, empty cells as spaces.
std::string console_text();
bool write_console_text(const std::string& path, std::string& error);

}  // namespace platform
