// libFuzzer target: decode_text over arbitrary dictionary and stream bytes must
// read only inside its inputs and write only inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textstore/text_store.h"

WordDictionaryView WordDictionary{nullptr, 0, 0};
PackedBlock TextTable{nullptr, 0};
PackedBlock MessageTable{nullptr, 0};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Two bytes of entry count, two of dictionary length, then the dictionary and
  // the stream, each copied so that any read past them is caught.
  const int entries = data[0] | (data[1] << 8);
  std::size_t dict_len = static_cast<std::size_t>(data[2] | (data[3] << 8));
  data += 4;
  size -= 4;
  if (dict_len > size) dict_len = size;
  std::vector<std::uint8_t> dict(data, data + dict_len), stream(data + dict_len, data + size);
  WordDictionary = {dict.data(), dict.size(), entries};
  std::vector<TextCell> cells(97);
  CellBuffer buf{cells.data(), static_cast<int>(cells.size())};
  TextCursor c{stream.data(), stream.data() + stream.size()};
  const int start = stream.empty() ? 0 : stream[0] % 97;
  while (c.at < c.end) {
    const int end = decode_text(c, buf, start);
    if (end > buf.capacity) __builtin_trap();
  }
  return 0;
}
