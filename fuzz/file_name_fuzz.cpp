// libFuzzer target: the file-name grammar of the save dialog reads only the
// typed cells and writes only inside its fixed parts, whatever is typed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "output/print_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<TextCell> cells(size);
  for (std::size_t i = 0; i < size; ++i) cells[i] = static_cast<TextCell>(data[i] | (data[i] << 8));
  DosName name;
  parse_file_name(cells.data(), static_cast<int>(cells.size()), &name);
  // Every part is terminated within its array.
  int n = 0;
  while (name.base[n]) ++n;
  if (n > 8) __builtin_trap();
  n = 0;
  while (name.extension[n]) ++n;
  if (n > 3) __builtin_trap();
  n = 0;
  while (name.directory[n]) ++n;
  if (n > 63 || name.drive < -1 || name.drive > 25) __builtin_trap();
  return 0;
}
