// fontgen: turns the glyph art in data/font/ into the two glyph tables the
// program embeds (one for 480-line screens, one for 640x350 where every text
// row loses five of its nineteen pixel rows), and draws a specimen sheet so
// the face can be judged by eye.
//
//   fontgen DATA_DIR OUT480.bin OUT350.bin
//   fontgen DATA_DIR --specimen OUT.png
//
// The art is hand-edited, so every rule the renderer relies on is checked
// here and reported with the file and line, rather than showing up later as
// a smudge on screen.

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRows = 19;
constexpr int kCodes = 256;
constexpr int kBaseline = 10;
constexpr int kXHeightTop = 4;
constexpr int kDescenderBottom = 14;
constexpr int kFirstEmptyRow = 15;  // rows 15..18 carry no ink, bar the cursor
constexpr int kCursor = 127;
constexpr int kBoldOffset = 128;

// Rows the 640x350 screen leaves out of every text row.
constexpr std::array<int, 5> kDroppedRows = {2, 5, 8, 11, 14};
// The fourteen rows it keeps, top to bottom.
constexpr std::array<int, 14> kKeptRows = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 17, 18};

using Glyph = std::array<std::uint16_t, kRows>;
using GlyphSet = std::array<Glyph, kCodes>;

// Advances of codes 32..127 in the plain face.
constexpr std::array<int, 96> kPlainWidths = {
    7,  4,  7,  9, 8,  11, 9,  3,  6,  6, 10, 9,  2, 8,  2,  10,  // 32-47
    8,  8,  8,  8, 9,  8,  8,  8,  8,  8, 4,  4,  7, 8,  7,  6,   // 48-63
    11, 13, 10, 8, 11, 10, 9,  10, 12, 8, 7,  12, 9, 14, 11, 10,  // 64-79
    10, 9,  12, 8, 9,  11, 10, 13, 13, 9, 9,  6,  8, 6,  8,  9,   // 80-95
    5,  9,  8,  7, 10, 7,  7,  8,  9,  6, 6,  9,  5, 15, 10, 8,   // 96-111
    9,  8,  7,  7, 6,  10, 9,  14, 10, 9, 8,  7,  5, 7,  9,  2,   // 112-127
};

// Bold glyphs are one pixel wider than their plain partners, except these,
// which keep the plain advance; ink that thickening pushes past it stays in
// the table, where the renderer never reaches it.
constexpr std::array<int, 7> kBoldKeepsWidth = {33, 57, 93, 96, 108, 123, 127};

// Bold glyphs drawn by hand because thickening fills their counters.
constexpr std::array<int, 3> kBoldDrawn = {'$' + kBoldOffset, '&' + kBoldOffset, 'W' + kBoldOffset};

// Two glyphs are fixed points of the design: the capital A sets the style,
// and the cursor mark is what the editor draws at the insertion point.
constexpr Glyph kCapitalA = {0x01C0, 0x0260, 0x0060, 0x00E0, 0x01E0, 0x0360, 0x0660, 0x7FE0, 0x9860, 0x3060,
                             0xE038, 0,      0,      0,      0,      0,      0,      0,      0};
constexpr Glyph kCursorMark = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000,
                               0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0,      0,      0};

int widthOf(int code) {
  if (code >= 32 && code < 128) return kPlainWidths[code - 32];
  if (code >= 160 && code < 256) {
    const int plain = code - kBoldOffset;
    const bool keeps = std::find(kBoldKeepsWidth.begin(), kBoldKeepsWidth.end(), plain) != kBoldKeepsWidth.end();
    return kPlainWidths[plain - 32] + (keeps ? 0 : 1);
  }
  return 0;
}

bool isBoldDrawn(int code) { return std::find(kBoldDrawn.begin(), kBoldDrawn.end(), code) != kBoldDrawn.end(); }

// The name a glyph header gives for a code; the header must repeat it, which
// catches a block pasted under the wrong number.
std::string labelOf(int code) {
  const int c = code & 0x7F;
  if (c == 32) return "space";
  if (c == kCursor) return "cursor";
  return std::string(1, static_cast<char>(c));
}

std::string describe(int code) { return std::to_string(code) + " '" + labelOf(code) + "'"; }

std::uint16_t thicken(std::uint16_t row) { return static_cast<std::uint16_t>(row | (row >> 1)); }

Glyph thicken(const Glyph& g) {
  Glyph out{};
  for (int r = 0; r < kRows; ++r) out[r] = thicken(g[r]);
  return out;
}

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
  throw Failure(file + ":" + std::to_string(line) + ": " + message);
}

std::string rowPicture(std::uint16_t word, int width) {
  std::string s;
  for (int c = 0; c < width; ++c) s += (word & (0x8000 >> c)) ? '#' : '.';
  return s;
}

// ---------------------------------------------------------------------------
// Reading glyph files.

struct ParsedGlyph {
  int code = 0;
  int line = 0;  // line of the header
  Glyph rows{};
  std::array<int, kRows> rowLine{};  // where each row was read; the header for rows not listed
  int lineOf(int row) const { return rowLine[row] ? rowLine[row] : line; }
};

enum class FileKind { Plain, Bold, Fixes350 };

bool allowedIn(FileKind kind, int code) {
  switch (kind) {
    case FileKind::Plain: return code >= 32 && code <= 127;
    case FileKind::Bold: return isBoldDrawn(code);
    case FileKind::Fixes350:
      // Spaces stay blank and the cursor mark is the same on every screen.
      return (code >= 33 && code <= 126) || (code >= 161 && code <= 254);
  }
  return false;
}

const char* fileRule(FileKind kind) {
  switch (kind) {
    case FileKind::Plain: return "this file holds the plain face, codes 32 to 127";
    case FileKind::Bold: return "this file holds only the hand-drawn bold glyphs 164 '$', 166 '&' and 215 'W'";
    case FileKind::Fixes350: return "640x350 fixes are for codes 33-126 and 161-254";
  }
  return "";
}

bool isRowLine(std::string_view s) { return !s.empty() && s.find_first_not_of("#.") == std::string_view::npos; }

std::vector<ParsedGlyph> readGlyphFile(const std::string& path, FileKind kind) {
  std::ifstream in(path);
  if (!in) throw Failure(path + ": cannot open");

  // A fix for the 640x350 screen lists only the rows that screen shows.
  const int rowsPerGlyph = kind == FileKind::Fixes350 ? static_cast<int>(kKeptRows.size()) : kRows;
  auto tableRow = [&](int i) { return kind == FileKind::Fixes350 ? kKeptRows[i] : i; };

  std::vector<ParsedGlyph> glyphs;
  std::map<int, int> seenAt;
  std::optional<ParsedGlyph> open;
  int openWidth = 0;
  int rowsRead = 0;

  auto shortGlyph = [&] {
    return "glyph " + describe(open->code) + " ends after " + std::to_string(rowsRead) + " of its " +
           std::to_string(rowsPerGlyph) + " rows";
  };
  auto closeGlyph = [&](int atLine) {
    if (!open) return;
    if (rowsRead != rowsPerGlyph) fail(path, open->line, shortGlyph() + (atLine ? "" : " (the file ends)"));
    glyphs.push_back(*open);
    open.reset();
  };

  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();

    if (isRowLine(text)) {
      if (!open) fail(path, lineNo, "glyph row outside a glyph (no header above it)");
      if (rowsRead == rowsPerGlyph)
        fail(path, lineNo,
             "glyph " + describe(open->code) + " has more than " + std::to_string(rowsPerGlyph) + " rows");
      if (static_cast<int>(text.size()) != openWidth)
        fail(path, lineNo,
             "glyph " + describe(open->code) + ": row has " + std::to_string(text.size()) + " pixels, the glyph is " +
                 std::to_string(openWidth) + " wide");
      std::uint16_t word = 0;
      for (int c = 0; c < openWidth; ++c)
        if (text[c] == '#') word |= static_cast<std::uint16_t>(0x8000 >> c);
      open->rows[tableRow(rowsRead)] = word;
      open->rowLine[tableRow(rowsRead)] = lineNo;
      ++rowsRead;
      continue;
    }

    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == ';') {
      // Blank lines and comments may sit between glyphs, never inside one.
      if (open && rowsRead < rowsPerGlyph)
        fail(path, lineNo, shortGlyph() + " (blank and comment lines cannot stand inside a glyph)");
      continue;
    }

    // Anything else must be a header: CODE LABEL WIDTH.
    std::istringstream fields(text);
    std::string codeText, label, widthText, extra;
    fields >> codeText >> label >> widthText;
    if (codeText.empty() || label.empty() || widthText.empty() || (fields >> extra) ||
        codeText.find_first_not_of("0123456789") != std::string::npos ||
        widthText.find_first_not_of("0123456789") != std::string::npos || codeText.size() > 3 || widthText.size() > 2)
      fail(path, lineNo, "expected a glyph header 'CODE LABEL WIDTH' or a row of '#' and '.', got \"" + text + "\"");
    closeGlyph(lineNo);

    const int code = std::stoi(codeText);
    const int width = std::stoi(widthText);
    if (code >= kCodes || !allowedIn(kind, code))
      fail(path, lineNo, "unknown code " + codeText + ": " + fileRule(kind));
    if (label != labelOf(code))
      fail(path, lineNo, "code " + codeText + " is labelled '" + label + "', expected '" + labelOf(code) + "'");
    if (width != widthOf(code))
      fail(path, lineNo,
           "glyph " + describe(code) + " is given width " + widthText + ", its advance is " +
               std::to_string(widthOf(code)));
    if (auto it = seenAt.find(code); it != seenAt.end())
      fail(path, lineNo, "glyph " + describe(code) + " already drawn at line " + std::to_string(it->second));
    seenAt[code] = lineNo;

    open = ParsedGlyph{code, lineNo, {}};
    openWidth = width;
    rowsRead = 0;
  }
  closeGlyph(0);
  return glyphs;
}

// ---------------------------------------------------------------------------
// Metric checks: the renderer places every glyph in the same 19-row cell, so a
// stray pixel below the baseline or above the cap line shows up as a glitch.

int topRow(const Glyph& g) {
  for (int r = 0; r < kRows; ++r)
    if (g[r]) return r;
  return -1;
}

int bottomRow(const Glyph& g) {
  for (int r = kRows - 1; r >= 0; --r)
    if (g[r]) return r;
  return -1;
}

void checkEmptyTail(const std::string& path, const ParsedGlyph& pg) {
  for (int r = kFirstEmptyRow; r < kRows; ++r)
    if (pg.rows[r])
      fail(path, pg.lineOf(r),
           "glyph " + describe(pg.code) + " has ink in row " + std::to_string(r) + "; rows 15-18 stay empty");
}

void checkMetrics(const std::string& path, const ParsedGlyph& pg) {
  const int code = pg.code;
  const int c = code & 0x7F;
  const Glyph& g = pg.rows;
  const std::string what = "glyph " + describe(code);

  if (c == kCursor) {
    for (int r = 0; r < kRows; ++r)
      if (g[r] != kCursorMark[r])
        fail(path, pg.lineOf(r),
             "the cursor mark is one pixel wide on rows 0 to 15 and nothing else; row " + std::to_string(r) +
                 " differs");
    return;
  }
  checkEmptyTail(path, pg);
  if (c == 32) {
    if (topRow(g) >= 0) fail(path, pg.line, "the space must be blank");
    return;
  }
  const int top = topRow(g);
  const int bottom = bottomRow(g);
  if (top < 0) fail(path, pg.line, what + " is empty; every printable character is drawn");

  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  const bool digit = c >= '0' && c <= '9';
  if (!upper && !lower && !digit) return;

  const std::string_view descenders = "gjpqyfJY";
  const bool descends = descenders.find(static_cast<char>(c)) != std::string_view::npos;
  if (descends && bottom != kDescenderBottom)
    fail(path, pg.line, what + " must descend to row 14, its lowest ink is row " + std::to_string(bottom));
  if (!descends && bottom != kBaseline)
    fail(path, pg.line, what + " must sit on the baseline, row 10; its lowest ink is row " + std::to_string(bottom));
  if ((upper || digit) && top > 1)
    fail(path, pg.line, what + " must reach row 0 or 1, its top is row " + std::to_string(top));
  if (lower) {
    const std::string_view ascenders = "bdfhkl";
    const std::string_view xHeight = "acegmnopqrsuvwxyz";
    if (ascenders.find(static_cast<char>(c)) != std::string_view::npos && top > 1)
      fail(path, pg.line, what + " has an ascender that must reach row 0 or 1, its top is row " + std::to_string(top));
    if (xHeight.find(static_cast<char>(c)) != std::string_view::npos && top != kXHeightTop)
      fail(path, pg.line, what + " must start at the x-height, row 4; its top is row " + std::to_string(top));
  }
}

void checkExact(const std::string& path, const ParsedGlyph& pg, const Glyph& want) {
  for (int r = 0; r < kRows; ++r)
    if (pg.rows[r] != want[r]) {
      const int w = widthOf(pg.code);
      fail(path, pg.lineOf(r),
           "glyph " + describe(pg.code) + " is fixed by design; row " + std::to_string(r) + " is " +
               rowPicture(pg.rows[r], w) + ", must be " + rowPicture(want[r], w));
    }
}

// ---------------------------------------------------------------------------
// The 640x350 set.
//
// Where the drop would lose ink (pixels of a dropped row with no ink directly
// above or below them), those pixels move into a kept neighbour row. Each run
// of them goes where it stays attached to the glyph as it looks after the drop,
// and of those, where it lands beside the fewest pixels already in that row, so
// a hook or a terminal keeps its shape instead of fusing into a bar. A tie goes
// towards the glyph's centre of ink, which keeps the counters of stacked forms
// like 8 and 3 even, and then upwards. Glyphs the rule gets wrong are drawn by
// hand in the fixes file.

std::uint16_t spread(std::uint16_t v) { return static_cast<std::uint16_t>(v | (v << 1) | (v >> 1)); }

Glyph retouchForDrop(const Glyph& g) {
  Glyph out = g;
  long inkRows = 0;
  long ink = 0;
  for (int r = 0; r < kRows; ++r) {
    inkRows += static_cast<long>(r) * std::popcount(g[r]);
    ink += std::popcount(g[r]);
  }
  // Twice the distance from the centre of ink, kept in integers.
  auto offCentre = [&](int row) { return std::abs(2 * (row * ink) - 2 * inkRows); };

  for (int d : kDroppedRows) {
    const std::uint16_t row = g[d];
    const std::uint16_t lost = row & ~g[d - 1] & ~(d + 1 < kFirstEmptyRow ? g[d + 1] : 0);
    for (int c = 0; c < 16 && lost;) {
      if (!(row & (0x8000 >> c))) {
        ++c;
        continue;
      }
      std::uint16_t run = 0;
      while (c < 16 && (row & (0x8000 >> c))) run |= static_cast<std::uint16_t>(0x8000 >> c++);
      const auto moved = static_cast<std::uint16_t>(run & lost);
      if (!moved) continue;
      if (d + 1 >= kFirstEmptyRow) {
        // Nothing may go below row 14, so a descender's foot rises.
        out[d - 1] |= moved;
        continue;
      }
      struct Choice {
        int row;
        bool attached;
        int beside;
      };
      auto assess = [&](int target) {
        // After the drop the rows either side of `target` are these two.
        const int up = target == d - 1 ? target - 1 : d - 1;
        const int down = target == d - 1 ? d + 1 : target + 1;
        const std::uint16_t near = spread(moved);
        const bool attached = ((out[up] | out[down] | out[target]) & near) != 0;
        const int beside = std::popcount(static_cast<std::uint16_t>(out[target] & near));
        return Choice{target, attached, beside};
      };
      const Choice upper = assess(d - 1);
      const Choice lower = assess(d + 1);
      int target;
      if (upper.attached != lower.attached)
        target = upper.attached ? upper.row : lower.row;
      else if (upper.beside != lower.beside)
        target = upper.beside < lower.beside ? upper.row : lower.row;
      else
        target = offCentre(lower.row) < offCentre(upper.row) ? lower.row : upper.row;
      out[target] |= moved;
    }
  }
  return out;
}

struct Font {
  GlyphSet set480{};
  GlyphSet set350{};
  std::vector<int> fixedCodes;  // codes drawn by hand for 640x350
};

Font buildFont(const std::string& dir) {
  const std::string plainPath = dir + "/plain.txt";
  const std::string boldPath = dir + "/bold.txt";
  const std::string fixPath = dir + "/fixes350.txt";

  Font font;
  GlyphSet& f480 = font.set480;

  const auto plain = readGlyphFile(plainPath, FileKind::Plain);
  std::array<bool, kCodes> have{};
  for (const auto& pg : plain) {
    checkMetrics(plainPath, pg);
    if (pg.code == 'A') checkExact(plainPath, pg, kCapitalA);
    f480[pg.code] = pg.rows;
    have[pg.code] = true;
  }
  for (int code = 32; code <= 127; ++code)
    if (!have[code]) throw Failure(plainPath + ": glyph " + describe(code) + " is missing");

  for (int code = 160; code <= 254; ++code) f480[code] = thicken(f480[code - kBoldOffset]);
  // The bold cursor is blank: the editor marks the insertion point in plain only.
  f480[255] = Glyph{};

  const auto bold = readGlyphFile(boldPath, FileKind::Bold);
  for (const auto& pg : bold) {
    checkMetrics(boldPath, pg);
    f480[pg.code] = pg.rows;
    have[pg.code] = true;
  }
  for (int code : kBoldDrawn)
    if (!have[code]) throw Failure(boldPath + ": glyph " + describe(code) + " is missing");

  const auto fixes = readGlyphFile(fixPath, FileKind::Fixes350);
  std::array<std::optional<Glyph>, kCodes> fix{};
  for (const auto& pg : fixes) {
    checkEmptyTail(fixPath, pg);
    Glyph g = pg.rows;
    // The fix lists only the rows shown; the dropped rows keep the 480 drawing.
    for (int d : kDroppedRows) g[d] = f480[pg.code][d];
    fix[pg.code] = g;
    font.fixedCodes.push_back(pg.code);
  }

  // What the rule alone makes of a code, given the plain glyphs settled so far.
  GlyphSet& f350 = font.set350;
  auto ruled = [&](int code) {
    if (code == kCursor) return f480[code];
    if (code < 128 || isBoldDrawn(code)) return retouchForDrop(f480[code]);
    // Bold follows the finished plain glyph, so one fix serves both faces.
    return thicken(f350[code - kBoldOffset]);
  };
  for (int code = 32; code <= 127; ++code) f350[code] = fix[code] ? *fix[code] : ruled(code);
  for (int code = 160; code <= 254; ++code) f350[code] = fix[code] ? *fix[code] : ruled(code);

  for (const auto& pg : fixes) {
    const Glyph rule = ruled(pg.code);
    bool same = true;
    for (int r : kKeptRows) same = same && rule[r] == f350[pg.code][r];
    if (same)
      std::cerr << fixPath << ":" << pg.line << ": warning: the fix for " << describe(pg.code)
                << " is what the rule gives anyway\n";
  }
  return font;
}

// ---------------------------------------------------------------------------
// Output tables.

void writeTable(const std::string& path, const GlyphSet& set) {
  std::vector<unsigned char> bytes;
  bytes.reserve(kRows * kCodes * 2 + kCodes);
  for (int r = 0; r < kRows; ++r)
    for (int code = 0; code < kCodes; ++code) {
      bytes.push_back(static_cast<unsigned char>(set[code][r] & 0xFF));
      bytes.push_back(static_cast<unsigned char>(set[code][r] >> 8));
    }
  for (int code = 0; code < kCodes; ++code) bytes.push_back(static_cast<unsigned char>(widthOf(code)));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Failure(path + ": cannot write");
}

// ---------------------------------------------------------------------------
// Specimen sheet.

struct Rgb {
  unsigned char r, g, b;
};

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kCell{226, 234, 246};       // the advance of a glyph in the grids
constexpr Rgb kCellBase{196, 210, 232};   // baseline row inside a cell
constexpr Rgb kFixedCell{250, 222, 210};  // the advance of a glyph drawn by hand for this set
constexpr Rgb kFixedBase{240, 190, 170};
constexpr Rgb kRule{200, 80, 60};  // marks between sections

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, kPaper) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
      for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) px_[static_cast<size_t>(yy) * w_ + xx] = c;
  }
  // Writes the top `rows` pixel rows: the sheet is laid out on a tall
  // canvas and cut where the last section ends.
  void save(const std::string& path, int rows) const {
    const int h = std::min(rows, h_);
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw Failure(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(fp);
      throw Failure(path + ": libpng failed to write the specimen");
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w_), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> line(static_cast<size_t>(w_) * 3);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w_; ++x) {
        const Rgb& c = px_[static_cast<size_t>(y) * w_ + x];
        line[x * 3] = c.r;
        line[x * 3 + 1] = c.g;
        line[x * 3 + 2] = c.b;
      }
      png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// How one glyph set is put on the sheet: pixel size and the rows shown.
struct Screen {
  const GlyphSet* set;
  int sx, sy;
  std::vector<int> rows;
  int lineHeight() const { return static_cast<int>(rows.size()) * sy; }
};

void drawGlyph(Canvas& cv, const Screen& s, int code, int x, int y) {
  const int w = widthOf(code);
  for (size_t i = 0; i < s.rows.size(); ++i) {
    const std::uint16_t word = (*s.set)[code][s.rows[i]];
    for (int c = 0; c < w; ++c)
      if (word & (0x8000 >> c)) cv.fill(x + c * s.sx, y + static_cast<int>(i) * s.sy, s.sx, s.sy, kInk);
  }
}

// Sets a line of text as the program does: each glyph advances by its width.
int drawText(Canvas& cv, const Screen& s, std::string_view text, bool bold, int x, int y) {
  for (unsigned char ch : text) {
    const int code = bold && ch >= 32 ? ch + kBoldOffset : ch;
    drawGlyph(cv, s, code, x, y);
    x += widthOf(code) * s.sx;
  }
  return x;
}

// Lays out 96 codes from `base` in three rows of 32 cells; a cell shows the
// glyph's advance and its baseline row, tinted red where `marked` says the
// glyph was drawn by hand for this set.
int drawGrid(Canvas& cv, const Screen& s, int base, int x0, int y, const std::vector<bool>& marked) {
  constexpr int kCellPitch = 18;  // widest glyph plus room to see the gaps
  const int baseIndex = static_cast<int>(std::find(s.rows.begin(), s.rows.end(), kBaseline) - s.rows.begin());
  for (int block = 0; block < 3; ++block) {
    for (int i = 0; i < 32; ++i) {
      const int code = base + block * 32 + i;
      const int x = x0 + i * kCellPitch * s.sx;
      cv.fill(x, y, widthOf(code) * s.sx, s.lineHeight(), marked[code] ? kFixedCell : kCell);
      cv.fill(x, y + baseIndex * s.sy, widthOf(code) * s.sx, s.sy, marked[code] ? kFixedBase : kCellBase);
      drawGlyph(cv, s, code, x, y);
    }
    y += s.lineHeight() + 2 * s.sy;
  }
  return y;
}

const std::vector<std::string> kRunningText = {
    "The quick brown fox jumps over the lazy dog.",
    "Pack my box with five dozen liquor jugs; waltz, nymph!",
    "SPHINX OF BLACK QUARTZ, JUDGE MY VOW.",
    "Hexagram 23 (\"Splitting Apart\"): lines 1, 4 & 5 change.",
    "Ill-fated at 10 o'clock? rn m l1I| O0o 5S 8B 2Z 6b 9g",
    "{[(x + y) * 7 = 42]} <a@b.c> #$%^&_~ `quoted' 3.14159",
};

int textWidth(std::string_view text, bool bold) {
  int w = 0;
  for (unsigned char ch : text) w += widthOf(bold && ch >= 32 ? ch + kBoldOffset : ch);
  return w;
}

int drawRunningText(Canvas& cv, const Screen& s, int x, int y) {
  for (bool bold : {false, true}) {
    for (const auto& t : kRunningText) {
      drawText(cv, s, t, bold, x, y);
      y += s.lineHeight();
    }
    // The cursor mark, as the editor shows it after a word.
    const int end = drawText(cv, s, "Your question: what should I do", bold, x, y);
    drawGlyph(cv, s, kCursor, end + s.sx, y);
    y += s.lineHeight() * 2;
  }
  return y;
}

void writeSpecimen(const std::string& path, const Font& font) {
  const std::vector<int> all = [] {
    std::vector<int> v;
    for (int r = 0; r < kRows; ++r) v.push_back(r);
    return v;
  }();
  const std::vector<int> kept(kKeptRows.begin(), kKeptRows.end());
  const Screen vga{&font.set480, 3, 3, all};
  const Screen ega{&font.set350, 3, 4, kept};
  const Screen small{&font.set480, 1, 1, all};
  const Screen label{&font.set480, 2, 2, all};

  const int margin = 30;
  int widest = 32 * 18;  // the glyph grids
  for (const auto& t : kRunningText) widest = std::max(widest, textWidth(t, true));
  Canvas cv(widest * 3 + 2 * margin, 4000);
  int y = margin;
  drawText(cv, label, "ZANDORIUM book face: specimen of both glyph sets, plain and bold", true, margin, y);
  y += label.lineHeight() + 10;

  std::vector<bool> none(kCodes, false);
  std::vector<bool> byHand(kCodes, false);
  for (int code : font.fixedCodes) {
    byHand[code] = true;
    // A plain fix reaches its bold partner through thickening.
    if (code < 128 && !isBoldDrawn(code + kBoldOffset)) byHand[code + kBoldOffset] = true;
  }

  auto section = [&](const Screen& s, const std::string& title, const std::vector<bool>& marked) {
    cv.fill(margin, y, cv.width() - 2 * margin, 3, kRule);
    y += 12;
    drawText(cv, label, title, false, margin, y);
    y += label.lineHeight() + 8;
    y = drawGrid(cv, s, 32, margin, y, marked);
    y += s.sy * 4;
    y = drawGrid(cv, s, 160, margin, y, marked);
    y += s.sy * 4;
    y = drawRunningText(cv, s, margin, y);
  };
  section(vga, "480-line screen, every glyph at 3x, then running text (plain, then bold)", none);
  section(ega, "640x350 screen: rows 2, 5, 8, 11, 14 dropped, pixels 3 wide by 4 tall; red cells: fixed by hand",
          byHand);

  cv.fill(margin, y, cv.width() - 2 * margin, 3, kRule);
  y += 12;
  drawText(cv, label, "Actual size, 480-line screen", false, margin, y);
  y += label.lineHeight() + 8;
  for (bool bold : {false, true})
    for (const auto& t : kRunningText) {
      drawText(cv, small, t, bold, margin, y);
      y += small.lineHeight();
    }

  cv.save(path, y + margin);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string_view(argv[2]) == "--specimen") {
      writeSpecimen(argv[3], buildFont(argv[1]));
      return 0;
    }
    if (argc == 4) {
      const Font font = buildFont(argv[1]);
      writeTable(argv[2], font.set480);
      writeTable(argv[3], font.set350);
      return 0;
    }
    std::cerr << "usage: fontgen DATA_DIR OUT480.bin OUT350.bin\n"
                 "       fontgen DATA_DIR --specimen OUT.png\n";
    return 2;
  } catch (const Failure& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
}
