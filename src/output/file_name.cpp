// The DOS file-name grammar of the save dialog.
#include "output/print_save.h"

// Splits without judging: an empty base is left for the caller to refuse. For example,
// "b:/docs/longfilename.text" gives drive 1, directory "\DOCS\", base "LONGFILE" and extension
// "TEX".
void parse_file_name(const TextCell* cells, int length, DosName* out) {
  char name[64];
  int n = 0;
  // Stops at 63 characters, so even a name that is all directory fits directory[64] with its
  // terminator.
  for (int i = 0; i < length && n < static_cast<int>(sizeof name) - 1; ++i) {
    char c = static_cast<char>(cell_code(cells[i]) & 0x7F);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    name[n++] = c;
  }
  out->drive = -1;
  int pos = 0;
  if (n >= 2 && name[1] == ':' && name[0] >= 'A' && name[0] <= 'Z') {
    out->drive = name[0] - 'A';
    pos = 2;
  }
  int last_sep = -1;
  for (int i = pos; i < n; ++i)
    if (name[i] == '\\' || name[i] == '/') last_sep = i;
  int d = 0;
  for (int i = pos; i <= last_sep; ++i) out->directory[d++] = name[i] == '/' ? '\\' : name[i];
  out->directory[d] = '\0';
  // Longer parts are cut, as DOS cut them.
  int b = 0, e = 0, i = last_sep >= pos ? last_sep + 1 : pos;
  for (; i < n && name[i] != '.'; ++i)
    if (b < 8) out->base[b++] = name[i];
  out->base[b] = '\0';
  if (i < n) ++i;  // the dot
  // Later dots are dropped, not treated as new separators: "a.b.c" gives base "A" and extension
  // "BC".
  for (; i < n; ++i)
    if (e < 3 && name[i] != '.') out->extension[e++] = name[i];
  out->extension[e] = '\0';
}
