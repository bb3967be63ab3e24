// PNG and text dumps of the emulated screens.
#include "dump.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "cp437.h"
#include "platform.h"

namespace platform {

// Fails only when the PNG cannot be written, with libpng's reason after the path in `error`.
bool write_display_png(const std::string& path, std::string& error) {
  const int height = display().visible_lines();
  // Sized for the tallest mode, so the 350-line picture fills just the first 640 * 350 entries and
  // the rest is not copied.
  std::vector<std::uint32_t> rgb(640 * 480);
  render_rgb(rgb.data());
  std::vector<png_byte> rows(static_cast<std::size_t>(640 * 3 * height));
  for (int i = 0; i < 640 * height; ++i) {
    // render_rgb packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts keep
    // the low byte. 0xAA5500 becomes the bytes AA, 55, 00.
    rows[i * 3 + 0] = static_cast<png_byte>(rgb[i] >> 16);
    rows[i * 3 + 1] = static_cast<png_byte>(rgb[i] >> 8);
    rows[i * 3 + 2] = static_cast<png_byte>(rgb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 640;
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 640 * 3, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

std::string console_text() {
  const Console& c = console();
  std::string out;
  for (int r = 0; r < 25; ++r) {
    for (int col = 0; col < 80; ++col) append_utf8(out, cp437_to_unicode(c.chars[r][col]));
    out += '\n';
  }
  return out;
}

bool write_console_text(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot write";
    return false;
  }
  const std::string text = console_text();
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed after a short write too. It also flushes what
  // stdio still holds, so a full disk may show up only here.
  if (std::fclose(f) != 0 || !ok) {
    error = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace platform
