// spritegen: draws the sprite bank (key buttons, pager arrows, the figure's line
// pictures) for both screens and writes them as generated sources.
//
//   spritegen FONT480.bin FONT350.bin SPRITES.cpp EGA350.cpp [PREVIEW.png]
//
// The fonts are the glyph tables of the font tool: GlyphTable (row r of code k
// is the little-endian word at r * 512 + k * 2) followed by the WidthTable.
// The 640x350 screen keeps 14 of every 19 lines, so its sprites are drawn in
// the screen's own rows (shapes at the squeezed scale, words in the 640x350
// glyph set) and then spread over the 19-line layout around the dropped rows.
// Bitmaps are stored inverted, a 1 bit being background, as the program expects
// them before start-up turns them round.
#include <png.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/pictures.h"
#include "graphics/sprites.h"

namespace {

constexpr int kGlyphRows = 19;
constexpr int kFontBytes = kGlyphRows * 512 + 256;
static_assert(kFontBytes == kEga350FontBytes);

struct Font {
  std::vector<std::uint8_t> bytes;
  std::uint16_t row(int code, int r) const {
    const std::size_t at = static_cast<std::size_t>(r) * 512 + static_cast<std::size_t>(code) * 2;
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  }
  int width(int code) const { return bytes[kGlyphRows * 512 + code]; }
};

bool dropped(int line_in_group) {
  const int k = line_in_group % 19;
  return k == 2 || k == 5 || k == 8 || k == 11 || k == 14;
}
// The glyph rows a text row of the 640x350 screen shows, top to bottom.
constexpr int kKept[14] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};

// Rows on screen for `rows` lines of the 19-line layout that start a text row.
int screen_rows(int rows) {
  int n = 0;
  for (int r = 0; r < rows; ++r) n += !dropped(r);
  return n;
}

// A one-bit drawing surface; true is ink.
struct Canvas {
  int w, h;
  std::vector<char> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, 0) {}
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[y * w + x]; }
  void set(int x, int y, bool v = true) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = v;
  }
};

// Drawings are made in the units of the 640x480 screen (square pixels); each
// canvas row samples them at its own height, `yscale` such units per row.
struct Frame {
  int w, h;
  double yscale;
  double y_of(int row) const { return (row + 0.5) * yscale; }
};

struct RoundRect {
  double x0, y0, x1, y1, r;
};
bool in_round_rect(double x, double y, const RoundRect& b) {
  if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) return false;
  const double cx = x < b.x0 + b.r ? b.x0 + b.r : x > b.x1 - b.r ? b.x1 - b.r : x;
  const double cy = y < b.y0 + b.r ? b.y0 + b.r : y > b.y1 - b.r ? b.y1 - b.r : y;
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= b.r * b.r;
}

struct Polygon {
  std::vector<std::array<double, 2>> p;
};
bool in_polygon(double x, double y, const Polygon& poly) {
  bool in = false;
  const auto& p = poly.p;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i][1] > y) != (p[j][1] > y) && x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
      in = !in;
  }
  return in;
}

template <typename Inside>
Canvas rasterise(const Frame& f, Inside inside) {
  Canvas c(f.w, f.h);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) c.set(x, y, inside(x + 0.5, f.y_of(y)));
  return c;
}

// The pixels of a shape that lie within (rx, ry) of its outside: its outline.
Canvas outline(const Canvas& s, int rx, int ry) {
  Canvas out(s.w, s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      if (!s.at(x, y)) continue;
      bool edge = false;
      for (int dy = -ry; dy <= ry && !edge; ++dy)
        for (int dx = -rx; dx <= rx && !edge; ++dx) edge = !s.at(x + dx, y + dy);
      out.set(x, y, edge);
    }
  return out;
}

// Pixels of `shadow` not in `body`.
void add_shadow(Canvas& c, const Canvas& body, const Canvas& shadow) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (shadow.at(x, y) && !body.at(x, y)) c.set(x, y);
}

// Word spaces on the buttons are narrower than in running text, so that the
// longest label keeps a margin inside its plate.
constexpr int kKeySpace = 3;
// Inside the plate's rim, with two pixels to spare on either side.
constexpr int kKeyTextRoom = 75;

int advance(const Font& font, int code, int space) { return code == ' ' ? space : font.width(code); }

int text_width(const Font& font, const char* word, int space) {
  int w = 0;
  for (const char* p = word; *p; ++p) w += advance(font, static_cast<unsigned char>(*p), space);
  return w;
}

// Sets (ink) or clears the pixels of a word, its glyph row `rows[i]` on canvas
// row top + i.
void draw_word(Canvas& c, const Font& font, const char* word, int x, int top, const int* rows, int nrows, bool ink) {
  for (const char* p = word; *p; ++p) {
    const int code = static_cast<unsigned char>(*p);
    const int w = advance(font, code, kKeySpace);
    for (int i = 0; i < nrows && code != ' '; ++i) {
      const std::uint16_t bits = font.row(code, rows[i]);
      for (int b = 0; b < w; ++b)
        if (bits & (0x8000 >> b)) c.set(x + b, top + i, ink);
    }
    x += w;
  }
}

// One screen's sprites: its scale, its glyph set and which glyph rows it shows.
struct Screen {
  bool squeezed;
  const Font* font;
  std::vector<int> glyph_rows;
};

// The key buttons: a rounded plate, outlined when offered and filled with the
// word cut out of it when highlighted, standing on a shadow to its lower right.
Canvas key_button(const Screen& s, const char* word, bool highlighted) {
  const int rows = s.squeezed ? screen_rows(38) : 38;
  const Frame f{88, rows, 38.0 / rows};
  const RoundRect plate{2, 2, 85, 34, 6};
  const RoundRect shade{4, 4, 87, 36, 6};
  const Canvas body = rasterise(f, [&](double x, double y) { return in_round_rect(x, y, plate); });
  const Canvas below = rasterise(f, [&](double x, double y) { return in_round_rect(x, y, shade); });
  Canvas c = highlighted ? body : outline(body, 2, s.squeezed ? 1 : 2);
  add_shadow(c, body, below);
  const int tw = text_width(*s.font, word, kKeySpace);
  const int x = 2 + (83 - tw + 1) / 2;
  // The cap height's middle on the plate's middle.
  const int top = s.squeezed ? 9 : 12;
  draw_word(c, *s.font, word, x, top, s.glyph_rows.data(), static_cast<int>(s.glyph_rows.size()), !highlighted);
  return c;
}

// The pager's arrows: pointing up (the text goes on above) or down.
Canvas arrow(const Screen& s, bool up, bool filled) {
  const int rows = s.squeezed ? screen_rows(29) : 29;
  const Frame f{24, rows, 29.0 / rows};
  Polygon p{{{12, 1}, {23, 13}, {16.5, 13}, {16.5, 28}, {7.5, 28}, {7.5, 13}, {1, 13}}};
  if (!up)
    for (auto& v : p.p) v[1] = 29 - v[1];
  const Canvas body = rasterise(f, [&](double x, double y) { return in_polygon(x, y, p); });
  return filled ? body : outline(body, 2, s.squeezed ? 1 : 2);
}

// The figure's line pictures, 40 pixels by 6 rows, the line itself in rows 2
// and 3. The 640x350 screen copies the figure without dropping lines, so both
// screens use the same drawings.
Canvas line_picture(int sprite) {
  Canvas c(40, 6);
  const bool yin = sprite == kSpriteYin || sprite == kSpriteYinChanging;
  const bool changing = sprite == kSpriteYangChanging || sprite == kSpriteYinChanging;
  for (int y = 2; y <= 3; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool gap = yin ? (x >= 15 && x < 25) : (changing && x >= 15 && x < 25);
      c.set(x, y, !gap);
    }
  if (sprite == kSpriteYangChanging) {
    // A ring threaded on the line.
    const char* ring[6] = {"..####..", ".##..##.", "##....##", "##....##", ".##..##.", "..####.."};
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        if (ring[y][x] == '#') c.set(16 + x, y);
  }
  if (sprite == kSpriteYinChanging) {
    // A cross in the gap.
    const char* cross[6] = {"##....##", ".##..##.", "..####..", "..####..", ".##..##.", "##....##"};
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        if (cross[y][x] == '#') c.set(16 + x, y);
  }
  return c;
}

// A squeezed drawing spread over the 19-line layout: each kept line takes the
// next screen row; a dropped line repeats the line above it, which the screen
// never shows but keeps the 19-line form recognisable.
Canvas spread(const Canvas& screen, int rows) {
  Canvas c(screen.w, rows);
  int d = 0;
  for (int r = 0; r < rows; ++r) {
    const int from = dropped(r) ? d - 1 : d++;
    for (int x = 0; x < c.w; ++x) c.set(x, r, screen.at(x, from));
  }
  return c;
}

struct KeyWord {
  int sprite_pair;  // the key slot's bit
  const char* word;
};
constexpr KeyWord kKeyWords[] = {{0, "Next"},  {1, "Save"}, {2, "Future"}, {3, "Changes"},  {4, "Present"},
                                 {5, "Print"}, {6, "Exit"}, {8, "Info"},   {9, "Readings"}, {10, "Ask again"}};

std::vector<Canvas> draw_bank(const Screen& s) {
  std::vector<Canvas> bank;
  for (int k = 0; k < kSpriteCount; ++k) bank.emplace_back(SpriteBankTables.width[k] * 8, SpriteBankTables.height[k]);
  auto place = [&](int k, const Canvas& c) { bank[k] = s.squeezed ? spread(c, SpriteBankTables.height[k]) : c; };
  for (const KeyWord& kw : kKeyWords) {
    place(2 * kw.sprite_pair, key_button(s, kw.word, true));
    place(2 * kw.sprite_pair + 1, key_button(s, kw.word, false));
  }
  place(kSpriteUpFilled, arrow(s, true, true));
  place(kSpriteUpOutline, arrow(s, true, false));
  place(kSpriteDownFilled, arrow(s, false, true));
  place(kSpriteDownOutline, arrow(s, false, false));
  for (int k = kSpriteYang; k <= kSpriteYinChanging; ++k) bank[k] = line_picture(k);
  return bank;
}

// The bitmap block, inverted: a stored 1 is background.
std::vector<std::uint8_t> pack(const std::vector<Canvas>& bank) {
  std::vector<std::uint8_t> block(kSpriteBitmapBytes, 0xFF);
  for (int k = 0; k < kSpriteCount; ++k) {
    const Canvas& c = bank[k];
    const int wb = SpriteBankTables.width[k];
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (c.at(x, y))
          block[SpriteBankTables.offset[k] + y * wb + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
  }
  return block;
}

bool read_font(const char* path, Font& f) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "spritegen: cannot read %s\n", path);
    return false;
  }
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (f.bytes.size() != static_cast<std::size_t>(kFontBytes)) {
    std::fprintf(stderr, "spritegen: %s holds %zu bytes, a glyph table with its widths is %d\n", path, f.bytes.size(),
                 kFontBytes);
    return false;
  }
  for (const KeyWord& kw : kKeyWords)
    if (text_width(f, kw.word, kKeySpace) > kKeyTextRoom) {
      std::fprintf(stderr, "spritegen: \"%s\" is %d pixels wide in %s; a key button holds %d\n", kw.word,
                   text_width(f, kw.word, kKeySpace), path, kKeyTextRoom);
      return false;
    }
  return true;
}

bool write_array(const char* path, const char* header, const char* declaration, const std::vector<std::uint8_t>& a) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) {
    std::fprintf(stderr, "spritegen: cannot write %s\n", path);
    return false;
  }
  std::fprintf(out, "// Generated by tools/spritegen. Do not edit.\n#include \"%s\"\n\n%s = {", header, declaration);
  for (std::size_t i = 0; i < a.size(); ++i) std::fprintf(out, "%s%u,", i % 24 ? "" : "\n    ", a[i]);
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0;
}

// For looking at only: both banks side by side, white ink on dark grey, each
// sprite also as the 640x350 screen shows it (its dropped lines left out).
bool write_preview(const char* path, const std::vector<Canvas>& b480, const std::vector<Canvas>& b350) {
  const int cell_w = 96, cell_h = 44, cols = 10, sheets = 3;
  const int rows_per = (kSpriteCount + cols - 1) / cols;
  const int W = cols * cell_w, H = sheets * rows_per * cell_h;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(W) * H * 3, 40);
  for (int sheet = 0; sheet < sheets; ++sheet)
    for (int k = 0; k < kSpriteCount; ++k) {
      const Canvas& c = sheet == 0 ? b480[k] : b350[k];
      const int ox = (k % cols) * cell_w + 4, oy = (sheet * rows_per + k / cols) * cell_h + 3;
      int screen_row = 0;
      for (int y = 0; y < c.h; ++y) {
        // Sheet 2: the 640x350 view (figure sprites are copied unsqueezed).
        const bool squeeze = sheet == 2 && !(k >= kSpriteYang && k <= kSpriteYinChanging);
        if (squeeze && dropped(y)) continue;
        const int row = sheet == 2 ? screen_row++ : y;
        for (int x = 0; x < c.w; ++x) {
          std::uint8_t* p = &rgb[(static_cast<std::size_t>(oy + row) * W + ox + x) * 3];
          const std::uint8_t v = c.at(x, y) ? 255 : 0;
          p[0] = p[1] = p[2] = v;
        }
      }
    }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < H; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y) * W * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: spritegen FONT480.bin FONT350.bin SPRITES.cpp EGA350.cpp [PREVIEW.png]\n");
    return 2;
  }
  Font f480, f350;
  if (!read_font(argv[1], f480) || !read_font(argv[2], f350)) return 1;
  Screen s480{false, &f480, {}};
  for (int r = 0; r < kGlyphRows; ++r) s480.glyph_rows.push_back(r);
  const Screen s350{true, &f350, std::vector<int>(std::begin(kKept), std::end(kKept))};
  const auto b480 = draw_bank(s480), b350 = draw_bank(s350);
  const auto block480 = pack(b480), block350 = pack(b350);
  std::vector<std::uint8_t> ega = f350.bytes;
  ega.insert(ega.end(), block350.begin(), block350.end());
  if (ega.size() != static_cast<std::size_t>(kEga350Bytes)) return 1;
  if (!write_array(argv[3], "graphics/sprites.h", "std::uint8_t SpriteBitmaps[kSpriteBitmapBytes]", block480) ||
      !write_array(argv[4], "graphics/pictures.h", "const std::uint8_t Ega350Data[kEga350Bytes]", ega))
    return 1;
  if (argc == 6 && !write_preview(argv[5], b480, b350)) {
    std::fprintf(stderr, "spritegen: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
