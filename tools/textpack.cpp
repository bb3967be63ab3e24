// Build-time tool: packs the text sources of data/texts into the word dictionary,
// the reading texts and the messages, and proves that every text decodes back to
// its source through the program's own decoder.
//
//   textpack TEXT_DIR OUT.cpp [REPORT.txt]
//
// Fails, naming the file and line, on anything that does not fit the format.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "oracle/hexagram.h"
#include "textstore/text_store.h"

// The decoder reads whatever these point at: here, the freshly packed blocks.
WordDictionaryView WordDictionary{nullptr, 0, 0};
PackedBlock TextTable{nullptr, 0};
PackedBlock MessageTable{nullptr, 0};

namespace {

constexpr int kMaxEntries = 8192;  // what a two-byte word token can address
constexpr int kMaxLetters = 15;    // what the letter-count nibble holds

struct Failure {
  std::string what;
};

// ---- Sources ---------------------------------------------------------------

struct SubText {
  std::string text;          // '\r' is the line end
  std::vector<int> line_of;  // source line of each character
  std::string file;
  int first_line = 0;
};

struct Entry {
  std::vector<SubText> subs;  // sub-text 1 at index 0
};

std::string rstrip(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// Blocks of one file, by number.
std::map<int, SubText> read_blocks(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure{path + ": cannot read"};
  std::map<int, SubText> blocks;
  std::map<int, std::vector<std::pair<int, std::string>>> lines;
  int current = -1, number = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    line = rstrip(line);
    for (unsigned char c : line)
      if (c >= 0x80 || (c < 0x20 && c != '\t'))
        throw Failure{path + ":" + std::to_string(number) + ": only plain ASCII is allowed"};
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("@@", 0) == 0) {
      char* end = nullptr;
      const long n = std::strtol(line.c_str() + 2, &end, 10);
      if (end == line.c_str() + 2 || *end != '\0')
        throw Failure{path + ":" + std::to_string(number) + ": bad block line"};
      current = static_cast<int>(n);
      if (lines.count(current))
        throw Failure{path + ":" + std::to_string(number) + ": block " + std::to_string(n) + " twice"};
      lines[current];
      blocks[current].file = path;
      blocks[current].first_line = number;
      continue;
    }
    if (current < 0) {
      if (line.empty()) continue;
      throw Failure{path + ":" + std::to_string(number) + ": text before the first @@ block"};
    }
    lines[current].push_back({number, line});
  }
  for (auto& [n, ls] : lines) {
    while (!ls.empty() && ls.front().second.empty()) ls.erase(ls.begin());
    while (!ls.empty() && ls.back().second.empty()) ls.pop_back();
    SubText& st = blocks[n];
    auto add = [&st](char c, int l) {
      st.text += c;
      st.line_of.push_back(l);
    };
    bool in_paragraph = false, ended_with_break = false;
    int blanks = 0;
    for (const auto& [l, text] : ls) {
      if (text.empty()) {
        ++blanks;
        continue;
      }
      if (in_paragraph) {
        if (blanks > 0) {
          // A paragraph break, and one more empty line for every further blank line.
          for (int k = 0; k < blanks + 1; ++k) add('\r', l);
        } else if (!ended_with_break) {
          add(' ', l);
        }
      }
      blanks = 0;
      std::string body = text;
      ended_with_break = body.back() == '\\';
      if (ended_with_break) body = rstrip(body.substr(0, body.size() - 1));
      for (char c : body) add(c, l);
      if (ended_with_break) add('\r', l);
      in_paragraph = true;
    }
  }
  return blocks;
}

// ---- Tokens ----------------------------------------------------------------

struct Token {
  enum Kind { Word, Control, Literal } kind;
  std::string word;  // lower-case dictionary form
  int punct = 0;     // 1 full stop, 2 comma
  std::uint8_t byte = 0;
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Does the next word after position i (skipping spaces) start with a lower-case
// letter? A sentence start before it would wrongly capitalise it.
bool lower_word_follows(const std::string& s, std::size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i < s.size() && is_lower(s[i]);
}

struct Tokenizer {
  const std::string& s;
  std::vector<Token> out;
  bool ss = true, sp = false;  // the decoder's sentence start and space pending

  void control(std::uint8_t b) { out.push_back({Token::Control, {}, 0, b}); }
  void literal(char c) {
    out.push_back({Token::Literal, {}, 0, static_cast<std::uint8_t>(c)});
    sp = true;
  }
  // Literals up to the next space or line end: always expressible.
  std::size_t literal_run(std::size_t i) {
    do literal(s[i++]);
    while (i < s.size() && s[i] != ' ' && s[i] != '\r');
    return i;
  }

  // A word at i (after an optional space), or 0 when none fits the decoder here.
  std::size_t try_word(std::size_t i) {
    const bool has_space = s[i] == ' ';
    std::size_t j = i + (has_space ? 1 : 0);
    if (j >= s.size() || !is_letter(s[j])) return 0;
    std::size_t k = j;
    while (k < s.size() && (is_letter(s[k]) || (s[k] == '\'' && k > j) ||
                            (s[k] == '-' && k + 1 < s.size() && is_lower(s[k + 1]) && k > j)))
      ++k;
    const std::string w = s.substr(j, k - j);
    // Case class of the word.
    bool rest_lower = true, all_upper = true;
    for (std::size_t n = 0; n < w.size(); ++n) {
      if (is_letter(w[n])) {
        if (n > 0 && !is_lower(w[n])) rest_lower = false;
        if (!is_upper(w[n])) all_upper = false;
      }
    }
    const bool lower = is_lower(w[0]) && rest_lower;
    const bool capital = is_upper(w[0]) && rest_lower;
    const bool caps = all_upper && w.size() > 1;
    if (has_space != sp) return 0;
    if (lower && ss) return 0;
    if (!lower && !capital && !caps) return 0;
    if (capital && !ss) {
      if (!has_space) return 0;
      control(0x69);  // a capital inside a sentence
    }
    if (caps) control(0x6A);
    std::string dict;
    for (char c : w) dict += static_cast<char>(is_upper(c) ? c + 32 : c);
    const std::string head = dict.substr(0, std::min<std::size_t>(dict.size(), kMaxLetters));
    Token t{Token::Word, head, 0, 0};
    std::size_t next = k;
    const bool long_word = dict.size() > static_cast<std::size_t>(kMaxLetters);
    if (!long_word && next < s.size() && s[next] == ',') {
      t.punct = 2;
      ++next;
    } else if (!long_word && next < s.size() && s[next] == '.' && !lower_word_follows(s, next + 1) &&
               !(next + 1 < s.size() && (is_letter(s[next + 1]) || s[next + 1] == '.'))) {
      t.punct = 1;
      ++next;
    }
    out.push_back(t);
    ss = t.punct == 1;
    sp = true;
    // Letters beyond what one entry holds follow as literals, attached.
    for (std::size_t n = head.size(); n < dict.size(); ++n) literal(w[n]);
    return next;
  }

  void run() {
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\r') {
        const bool pair = i + 1 < s.size() && s[i + 1] == '\r';
        control(pair ? 0x6B : 0x70);
        ss = true;
        sp = false;
        i += pair ? 2 : 1;
        continue;
      }
      if (std::size_t n = try_word(i)) {
        i = n;
        continue;
      }
      if (c == ' ' && s.compare(i, 3, " --") == 0) {
        control(0x68);
        sp = true;
        i += 3;
        continue;
      }
      if (c == ' ' && i + 1 < s.size() && s[i + 1] == '(') {
        control(0x65);
        sp = false;
        i += 2;
        continue;
      }
      if (c == ' ' && i + 1 < s.size() && s[i + 1] == '"') {
        control(0x67);
        sp = false;
        i += 2;
        continue;
      }
      if ((c == '?' || c == '!') && !lower_word_follows(s, i + 1)) {
        control(c == '?' ? 0x61 : 0x62);
        ss = sp = true;
        ++i;
        continue;
      }
      const char* simple = ":;),.";
      const std::uint8_t codes[] = {0x63, 0x64, 0x66, 0x6E, 0x6F};
      if (const char* p = std::strchr(simple, c); p && c != '\0') {
        control(codes[p - simple]);
        sp = true;
        ++i;
        continue;
      }
      if (c == '-' && i > 0 && s[i - 1] != ' ' && i + 1 < s.size() && is_letter(s[i + 1])) {
        control(0x6D);  // the hyphen between the parts of a compound
        sp = false;
        ++i;
        continue;
      }
      // A word the decoder cannot express where it stands: literals, up to the
      // next space, keep the text exact.
      if (is_letter(c) || (c == ' ' && i + 1 < s.size() && is_letter(s[i + 1]))) {
        i = literal_run(i);
        continue;
      }
      literal(c);
      ++i;
    }
  }
};

std::vector<Token> tokenize(const std::string& s) {
  Tokenizer t{s, {}};
  t.run();
  return t.out;
}

// ---- Dictionary ------------------------------------------------------------

int letter_value(char c) {
  if (c == '\'') return 0;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c == '-') return 27;
  if (c == ' ') return 28;
  throw Failure{std::string("no letter for '") + c + "'"};
}

struct Dictionary {
  std::vector<std::string> words;  // entry order
  std::map<std::string, int> entry;
  int short_code[32] = {};
  std::map<int, int> short_of;  // entry -> short code
  std::vector<std::uint8_t> bytes;
};

Dictionary build_dictionary(const std::map<std::string, long>& uses) {
  Dictionary d;
  for (const auto& [w, n] : uses) d.words.push_back(w);
  // Sorted by letter values, so every entry is directly followed by the entries
  // that extend it and can share its letters.
  std::sort(d.words.begin(), d.words.end(), [](const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (letter_value(a[i]) != letter_value(b[i])) return letter_value(a[i]) < letter_value(b[i]);
    return a.size() < b.size();
  });
  if (d.words.size() >= static_cast<std::size_t>(kMaxEntries))
    throw Failure{"the dictionary has " + std::to_string(d.words.size()) + " entries; word tokens address 8192"};
  for (std::size_t i = 0; i < d.words.size(); ++i) d.entry[d.words[i]] = static_cast<int>(i);

  std::vector<std::pair<long, std::string>> by_use;
  for (const auto& [w, n] : uses) by_use.push_back({-n, w});
  std::sort(by_use.begin(), by_use.end());
  for (int i = 0; i < 32; ++i) {
    const int e = i < static_cast<int>(by_use.size()) ? d.entry[by_use[i].second] : 0;
    d.short_code[i] = e;
    if (i < static_cast<int>(by_use.size())) d.short_of[e] = i;
  }

  const int n = static_cast<int>(d.words.size());
  std::vector<std::uint8_t> letters;
  long bit = 0;  // next free bit of the letter area
  auto put_bit = [&letters, &bit](int b) {
    if (bit % 8 == 0) letters.push_back(0);
    if (b) letters.back() |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    ++bit;
  };
  std::vector<long> start(n);
  std::string stored;  // the letters of the run being shared
  long run_start = 0;
  for (int e = 0; e < n; ++e) {
    const std::string& w = d.words[e];
    const bool shares = e > 0 && w.size() > d.words[e - 1].size() &&
                        w.compare(0, d.words[e - 1].size(), d.words[e - 1]) == 0 && stored == d.words[e - 1];
    std::size_t from = 0;
    if (shares) {
      start[e] = run_start;
      from = stored.size();
    } else {
      start[e] = run_start = bit;
      stored.clear();
    }
    for (std::size_t i = from; i < w.size(); ++i) {
      const int v = letter_value(w[i]);
      for (int b = 0; b < 5; ++b) put_bit((v >> b) & 1);  // least significant bit first
    }
    stored = w;
  }
  const std::size_t offsets = 64, counts = offsets + 2 * static_cast<std::size_t>(n), area = counts + n;
  d.bytes.assign(area, 0);
  for (int i = 0; i < 32; ++i) {
    d.bytes[2 * i] = static_cast<std::uint8_t>(d.short_code[i]);
    d.bytes[2 * i + 1] = static_cast<std::uint8_t>(d.short_code[i] >> 8);
  }
  for (int e = 0; e < n; ++e) {
    long byte = start[e] / 8;
    int index = static_cast<int>(start[e] % 8);
    // A start on a byte boundary is written as the previous byte's bit 8, as the
    // stored dictionaries always did; the decoder takes both forms.
    if (index == 0 && byte > 0) {
      --byte;
      index = 8;
    }
    if (byte > 0xFFFF) throw Failure{"the letter area outgrows its 16-bit offsets"};
    d.bytes[offsets + 2 * e] = static_cast<std::uint8_t>(byte);
    d.bytes[offsets + 2 * e + 1] = static_cast<std::uint8_t>(byte >> 8);
    d.bytes[counts + e] = static_cast<std::uint8_t>((d.words[e].size() << 4) | index);
  }
  d.bytes.insert(d.bytes.end(), letters.begin(), letters.end());
  return d;
}

void encode(const std::vector<Token>& tokens, const Dictionary& d, std::vector<std::uint8_t>& out) {
  for (const Token& t : tokens) {
    if (t.kind == Token::Control) {
      out.push_back(t.byte);
    } else if (t.kind == Token::Literal) {
      out.push_back(0xE0);
      out.push_back(t.byte);
    } else {
      const int e = d.entry.at(t.word);
      const int punct = t.punct == 1 ? 0x20 : t.punct == 2 ? 0x40 : 0;
      if (auto it = d.short_of.find(e); it != d.short_of.end()) {
        out.push_back(static_cast<std::uint8_t>(it->second | punct));
      } else {
        out.push_back(static_cast<std::uint8_t>(0x80 | punct | (e >> 8)));
        out.push_back(static_cast<std::uint8_t>(e));
      }
    }
  }
  out.push_back(0x6C);
}

// ---- Checks ----------------------------------------------------------------

std::string decoded_chars(TextCursor& c, std::vector<TextCell>& scratch) {
  const int n = decode_text(c, CellBuffer{scratch.data(), static_cast<int>(scratch.size())}, 0);
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(cell_code(scratch[i]));
  return s;
}

void check_round_trip(const SubText& st, const std::string& got) {
  if (got == st.text) return;
  std::size_t i = 0;
  while (i < got.size() && i < st.text.size() && got[i] == st.text[i]) ++i;
  const int line = i < st.line_of.size() ? st.line_of[i] : st.first_line;
  auto show = [](const std::string& s, std::size_t at) {
    std::string r = s.substr(at, 24);
    for (char& c : r)
      if (c == '\r') c = '|';
    return r;
  };
  throw Failure{st.file + ":" + std::to_string(line) + ": the packed text decodes as \"" + show(got, i) +
                "\" where the source has \"" + show(st.text, i) + "\""};
}

void check_title(const SubText& st, int number) {
  const std::string head = std::to_string(number) + ". ";
  const std::size_t cr = st.text.find('\r');
  const std::string title = st.text.substr(0, cr);
  const std::size_t slash = title.find(" / ");
  const bool ok = title.rfind(head, 0) == 0 && slash != std::string::npos && slash > head.size() &&
                  slash + 3 < title.size() && cr != std::string::npos && st.text.compare(cr, 2, "\r\r") == 0;
  if (!ok)
    throw Failure{st.file + ":" + std::to_string(st.first_line + 1) + ": the title line must read \"" + head +
                  "Name / English name\" followed by a blank line"};
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void write_array(std::FILE* f, const char* name, const std::vector<std::uint8_t>& v) {
  std::fprintf(f, "const std::uint8_t %s[%zu] = {", name, v.size());
  for (std::size_t i = 0; i < v.size(); ++i) std::fprintf(f, "%s%u,", i % 24 ? "" : "\n    ", v[i]);
  std::fprintf(f, "\n};\n");
}

int run(const std::string& dir, const std::string& out_path, const std::string& report_path) {
  // Reading texts 0 to 72 and messages 0 to 29.
  std::vector<Entry> texts(kTextEntries), messages(kMessageEntries);
  for (int n = 1; n <= 64; ++n) {
    const std::string path = dir + "/hexagrams/" + two_digits(n) + ".txt";
    auto blocks = read_blocks(path);
    for (const auto& [b, st] : blocks)
      if (b < 1 || b > 8)
        throw Failure{path + ":" + std::to_string(st.first_line) + ": a hexagram has sub-texts 1 to 8"};
    for (int b = 1; b <= 8; ++b) {
      if (!blocks.count(b) || blocks[b].text.empty())
        throw Failure{path + ": sub-text " + std::to_string(b) + " is missing or empty"};
      SubText st = blocks[b];
      if (b >= 2) {
        // Every later sub-text follows a heading: it opens with a paragraph break.
        st.text = "\r\r" + st.text;
        st.line_of.insert(st.line_of.begin(), 2, st.first_line);
      }
      texts[n - 1].subs.push_back(st);
    }
    check_title(texts[n - 1].subs[0], n);
  }
  for (auto& [b, st] : read_blocks(dir + "/reading.txt")) {
    if (b < 64 || b > 72) throw Failure{st.file + ":" + std::to_string(st.first_line) + ": reading texts are 64 to 72"};
    texts[b].subs = {st};
  }
  for (auto& [b, st] : read_blocks(dir + "/messages.txt")) {
    if (b < 0 || b >= kMessageEntries)
      throw Failure{st.file + ":" + std::to_string(st.first_line) + ": messages are numbered 0 to 29"};
    messages[b].subs = {st};
  }

  // Tokens, then the dictionary from the words they use.
  std::map<std::string, long> uses;
  std::vector<std::vector<std::vector<Token>>> text_tokens(kTextEntries), message_tokens(kMessageEntries);
  auto tokenize_all = [&uses](std::vector<Entry>& entries, std::vector<std::vector<std::vector<Token>>>& tokens) {
    for (std::size_t e = 0; e < entries.size(); ++e)
      for (const SubText& st : entries[e].subs) {
        tokens[e].push_back(tokenize(st.text));
        for (const Token& t : tokens[e].back()) {
          if (t.kind != Token::Word) continue;
          try {
            for (char c : t.word) letter_value(c);
          } catch (const Failure& f) {
            throw Failure{st.file + ":" + std::to_string(st.first_line) + ": " + f.what};
          }
          ++uses[t.word];
        }
      }
  };
  tokenize_all(texts, text_tokens);
  tokenize_all(messages, message_tokens);
  const Dictionary dict = build_dictionary(uses);

  auto pack = [&dict](std::vector<std::vector<std::vector<Token>>>& tokens, int entries, const char* what) {
    std::vector<std::uint8_t> area, table(2 * static_cast<std::size_t>(entries));
    for (int e = 0; e < entries; ++e) {
      if (area.size() > 0xFFFF)
        throw Failure{std::string(what) + " entry " + std::to_string(e) + " starts beyond the 16-bit offsets (" +
                      std::to_string(area.size()) + " bytes before it)"};
      table[2 * e] = static_cast<std::uint8_t>(area.size());
      table[2 * e + 1] = static_cast<std::uint8_t>(area.size() >> 8);
      if (tokens[e].empty()) area.push_back(0x6C);
      for (const auto& sub : tokens[e]) encode(sub, dict, area);
    }
    table.insert(table.end(), area.begin(), area.end());
    return table;
  };
  const std::vector<std::uint8_t> text_table = pack(text_tokens, kTextEntries, "text");
  const std::vector<std::uint8_t> message_table = pack(message_tokens, kMessageEntries, "message");

  WordDictionary = {dict.bytes.data(), dict.bytes.size(), static_cast<int>(dict.words.size())};
  {
    // Every entry decodes to its word before any text is tried.
    std::vector<TextCell> cells(64);
    for (std::size_t e = 0; e < dict.words.size(); ++e) {
      const int n = decode_word(CellBuffer{cells.data(), 64}, 0, static_cast<int>(e), 1, 0);
      std::string got;
      for (int i = 0; i < n; ++i) got += static_cast<char>(cell_code(cells[i]));
      if (got != dict.words[e])
        throw Failure{"dictionary entry " + std::to_string(e) + " decodes as '" + got + "', not '" + dict.words[e] +
                      "'"};
    }
  }
  TextTable = {text_table.data(), text_table.size()};
  MessageTable = {message_table.data(), message_table.size()};

  // Every text through the real decoder, and the length of every sub-text.
  std::vector<TextCell> scratch(65536);
  std::vector<std::vector<int>> length(kTextEntries);
  for (int e = 0; e < kTextEntries; ++e) {
    TextCursor c = open_text(static_cast<TextNumber>(e));
    for (const SubText& st : texts[e].subs) {
      const std::string got = decoded_chars(c, scratch);
      check_round_trip(st, got);
      length[e].push_back(static_cast<int>(got.size()));
    }
    if (texts[e].subs.empty()) length[e].push_back(0);
  }
  int longest_message = 0;
  for (int m = 0; m < kMessageEntries; ++m) {
    TextCursor c = open_message(static_cast<MessageNumber>(m));
    for (const SubText& st : messages[m].subs) {
      const std::string got = decoded_chars(c, scratch);
      check_round_trip(st, got);
      if (static_cast<int>(got.size()) > kScratchCells)
        throw Failure{st.file + ":" + std::to_string(st.first_line) + ": message " + std::to_string(m) + " has " +
                      std::to_string(got.size()) + " cells; the scratch buffer holds " + std::to_string(kScratchCells)};
      longest_message = std::max(longest_message, static_cast<int>(got.size()));
    }
  }
  if (length[72][0] > kReadingCells) throw Failure{"text 72 does not fit the reading buffer"};

  // The longest reading of every hexagram: looked up, or cast with any set of
  // changing lines (all 4096 casts).
  auto fixed_len = [](int n) { return static_cast<int>(std::strlen(FixedStrings[n])); };
  auto title_len = [&texts](int h) { return static_cast<int>(texts[h].subs[0].text.find('\r')); };
  int longest = 0;
  std::string longest_what;
  auto consider = [&](int cells, const std::string& what, int hexagram) {
    if (cells > kReadingCells)
      throw Failure{texts[hexagram].subs[0].file + ": the reading (" + what + ") takes " + std::to_string(cells) +
                    " cells; the reading buffer holds " + std::to_string(kReadingCells)};
    if (cells > longest) {
      longest = cells;
      longest_what = what;
    }
  };
  const int info = length[66][0];
  for (int h = 0; h < 64; ++h) {
    int cells = info + fixed_len(0);
    for (int k = 0; k < 8; ++k) cells += length[h][k];
    for (int k = 1; k <= 6; ++k) cells += fixed_len(k);
    consider(cells, "hexagram " + std::to_string(h + 1) + " looked up", h);
  }
  for (int w = 0; w < 4096; ++w) {
    LookupState = 0;
    const auto cast = static_cast<CastWord>(w);
    const int n = hexagram_number(cast) - 1, t = count_changing(cast);
    int cells = length[n][0] + length[n][1] + info;
    if (t == 0) {
      cells += length[70][0];
    } else {
      cells += 2 + title_len(n) + 2 + length[t == 1 ? 67 : t == 2 ? 68 : 69][0] + (t - 1) * fixed_len(7) + 2;
      for (int k = 1; k <= 6; ++k)
        if (((w >> (13 - 2 * k)) & 1) == 0) cells += length[n][k + 1];
      const int m = hexagram_number(future_word(cast)) - 1;
      cells += length[71][0] + length[m][0];
      // The future title is decoded twice; the buffer holds both until the move.
      consider(cells - info + title_len(m) + 2, "assembling the future part", n);
    }
    char what[64];
    std::snprintf(what, sizeof what, "cast 0x%03X, hexagram %d", w, n + 1);
    consider(cells, what, n);
  }

  std::FILE* f = std::fopen(out_path.c_str(), "w");
  if (!f) throw Failure{out_path + ": cannot write"};
  std::fprintf(f,
               "// Generated by tools/textpack from data/texts. Do not edit.\n#include \"textstore/text_store.h\"\n\n");
  std::fprintf(f, "namespace {\n");
  write_array(f, "kWordDictionary", dict.bytes);
  write_array(f, "kTextTable", text_table);
  write_array(f, "kMessageTable", message_table);
  std::fprintf(f, "}  // namespace\n\n");
  std::fprintf(f, "WordDictionaryView WordDictionary{kWordDictionary, sizeof kWordDictionary, %zu};\n",
               dict.words.size());
  std::fprintf(f, "PackedBlock TextTable{kTextTable, sizeof kTextTable};\n");
  std::fprintf(f, "PackedBlock MessageTable{kMessageTable, sizeof kMessageTable};\n");
  if (std::fclose(f) != 0) throw Failure{out_path + ": write failed"};

  std::ostringstream report;
  std::size_t text_start_72 = static_cast<std::size_t>(text_table[144] | (text_table[145] << 8));
  report << "dictionary entries " << dict.words.size() << " bytes " << dict.bytes.size() << "\n"
         << "text table bytes " << text_table.size() << " (entry 72 starts at " << text_start_72 << " of 65535)\n"
         << "message table bytes " << message_table.size() << "\n"
         << "longest reading cells " << longest << " of " << kReadingCells << " (" << longest_what << ")\n"
         << "longest message cells " << longest_message << " of " << kScratchCells << "\n";
  if (!report_path.empty()) {
    std::ofstream r(report_path);
    r << report.str();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: textpack TEXT_DIR OUT.cpp [REPORT.txt]\n");
    return 2;
  }
  try {
    return run(argv[1], argv[2], argc == 4 ? argv[3] : "");
  } catch (const Failure& f) {
    std::fprintf(stderr, "textpack: %s\n", f.what.c_str());
    std::remove(argv[2]);
    return 1;
  }
}
