// Printing and saving a reading: the same plain text, centred on an 80-column
// page with form feeds between pages, to the printer or to a new file.
#pragma once

#include <cstdint>

#include "text/cells.h"

extern std::uint16_t LinesOnPage;
extern int OutputFile;  // the file the save dialog created, or -1

// Error lines of the save dialog's message, by check_file_name's results; 6 and
// 8 are this program's own: a file that could not be created, and a reading
// that could not be written in full.
constexpr int kSaveNoName = 2, kSaveNoRoom = 3, kSaveNoDirectory = 4, kSaveExists = 5, kSaveCannotCreate = 6,
              kSaveDiskError = 7, kSaveWriteFailed = 8;

// A typed file name split as DOS splits it, in capitals: drive (-1 for none,
// else 0 for A:), directory (up to its last separator, "/" written as "\"),
// base name of at most 8 and extension of at most 3 characters.
struct DosName {
  int drive;
  char directory[64];
  char base[9];
  char extension[4];
};
void parse_file_name(const TextCell* cells, int length, DosName* out);

int write_heading(CellBuffer buf);
// 1 when all was written; 0 when the printout was aborted.
int write_cells(CellBuffer buf, int count, int width, int to_printer);
int print_char(int ch);
int ask_save_file(CellBuffer work);
int check_file_name(const TextCell* cells, int length);

// Closes OutputFile: true when every byte of the reading reached the file;
// otherwise the partial file is removed.
bool close_output_file();
// Shows an error line with the R/A line under it: 1 to try again, 0 to give up.
int show_save_error(CellBuffer work, int line);
// The end of a printout: its job goes to the printer; a held job is told.
void finish_printout(bool completed);
