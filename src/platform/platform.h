// What stands in for the PC: display adapter, text console, keyboard, timer,
// speaker, DOS services and the settings store. The program logic sees only this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- Time ------------------------------------------------------------------
// Instants count in units of 1/1,193,182,000 s: one timer count is exactly 1000
// units, so timer ticks and millisecond instants are both whole numbers.
using Instant = std::int64_t;
constexpr std::int64_t kTimerHz = 1193182;
constexpr Instant kUnitsPerCount = 1000;
constexpr Instant kUnitsPerMs = kTimerHz;
constexpr Instant kUnitsPerSecond = kTimerHz * 1000;

Instant now();

// ---- Ports -----------------------------------------------------------------
// Sequencer (0x3C4/0x3C5), graphics controller (0x3CE/0x3CF), timer (0x40-0x43),
// keyboard and speaker (0x60/0x61), interrupt controller (0x20/0x21).
void out_port(std::uint16_t port, std::uint8_t value);
std::uint8_t in_port(std::uint16_t port);

// ---- Interrupt vectors -----------------------------------------------------
using Handler = void (*)();
constexpr int kTimerVector = 8;
constexpr int kKeyboardVector = 9;
Handler get_vector(int number);
void set_vector(int number, Handler handler);
// Interrupts are never truly asynchronous here; these exist so the logic can say
// where the hardware would need them.
void disable_interrupts();
void enable_interrupts();

// ---- Display adapter -------------------------------------------------------
constexpr std::uint32_t kPlaneSize = 65536;

struct Display {
  std::uint8_t planes[4][kPlaneSize];
  std::uint8_t latch[4];
  std::uint8_t map_mask = 15;   // sequencer register 2
  std::uint8_t write_mode = 0;  // graphics controller register 5, bits 0-1
  std::uint8_t seq_index = 0;
  std::uint8_t gc_index = 0;
  std::uint8_t palette[16];  // 6-bit colour codes
  int bios_mode = 3;
  std::uint16_t cursor_shape = 0x0607;
  std::uint32_t generation = 0;  // bumped on every change that a present would show

  // Write mode 0: the byte goes to every plane the map mask enables.
  // Write mode 1: the four latches go there instead; the byte is ignored.
  inline void write(std::uint32_t offset, std::uint8_t value) {
    offset &= kPlaneSize - 1;
    const std::uint8_t mask = map_mask;
    if (write_mode == 1) {
      for (int p = 0; p < 4; ++p)
        if (mask & (1u << p)) planes[p][offset] = latch[p];
    } else {
      for (int p = 0; p < 4; ++p)
        if (mask & (1u << p)) planes[p][offset] = value;
    }
    ++generation;
  }
  // Every read loads the latches with the four planes' bytes at that offset.
  inline std::uint8_t read(std::uint32_t offset) {
    offset &= kPlaneSize - 1;
    for (int p = 0; p < 4; ++p) latch[p] = planes[p][offset];
    return latch[0];
  }
  int visible_lines() const { return bios_mode == 0x10 ? 350 : 480; }
  bool planar() const { return bios_mode == 0x10 || bios_mode == 0x12; }
};

extern Display g_display;
inline Display& display() { return g_display; }

// BIOS video services.
void bios_set_mode(int mode);  // 0x10, 0x12, 3 (and 6, never used)
void bios_set_palette_register(int reg, int value);
void bios_set_cursor_shape(std::uint16_t shape);

// Colour code (6 bits: 0-2 primaries at 2/3, 3-5 secondaries at 1/3) to 0xRRGGBB.
std::uint32_t colour_rgb(int code);
// The visible display through the palette, one 0xRRGGBB per pixel, 640 per line.
void render_rgb(std::uint32_t* out);

// ---- Text console (80x25, code page 437) -----------------------------------
struct Console {
  std::uint8_t chars[25][80];
  std::uint8_t attrs[25][80];
  int col = 1, row = 1;  // 1-based cursor
  std::uint8_t attr = 7;
  int win_left = 1, win_top = 1, win_right = 80, win_bottom = 25;
  std::uint32_t generation = 0;
};
Console& console();

void con_goto(int col, int row);  // ignored outside the screen
void con_put(std::uint8_t ch);    // at the cursor, advancing, in the current attribute
void con_puts(const char* text);
void con_set_attr(std::uint8_t attr);
void con_set_window(int left, int top, int right, int bottom);
void con_clear_window();  // clears the window and homes the cursor in it
constexpr std::size_t kConsoleSaveBytes = 80 * 25 * 2;
void con_save(std::uint8_t* out);  // characters and attributes
void con_restore(const std::uint8_t* in);

// ---- Pumping and waiting ---------------------------------------------------
// Deliver the keyboard events that are due, each after the timer ticks up to its
// instant, then run the timer up to the present. Re-entrant.
void pump();
// Called from a key wait: returns once something may have changed. The headless
// backend jumps virtual time to the next scripted event, and ends the run with
// status 3 when the script is used up.
void wait_event();
// Pacing of visible motion. A cast frame is a key wait too: the script running
// out during the cast ends a headless run.
enum class Pace { WipeStep, CastFrame };
void pace(Pace kind);
void delay_ms(int ms);
// The display or console changed visibly: a backend may show it now.
void present();

// ---- Machine queries -------------------------------------------------------
constexpr int kAdapterEga = 3;
constexpr int kAdapterVga = 9;
int detect_adapter();  // the driver code: 3 EGA, 9 VGA, anything else neither
bool picture_memory_available();

// ---- Files -----------------------------------------------------------------
// The picture resource is looked up in the working directory, beside the
// executable, then in the installed data directory.
bool resource_exists();
int resource_open();  // handle, or -1
bool file_seek(int handle, long position);
long file_read(int handle, void* buffer, long count);
void file_close(int handle);

// ---- Critical errors -------------------------------------------------------
// A failing printer or disk service asks the installed handler before it
// returns: the handler answers 1 (retry the operation) or 0 (abort: the service
// reports failure). The top bit of `flags` is set when the unit is not a disk.
using CriticalErrorHandler = int (*)(int code, std::uint16_t flags);
void set_critical_error_handler(CriticalErrorHandler handler);
CriticalErrorHandler critical_error_handler();

// ---- Disk services for saving ----------------------------------------------
// DOS paths on the host: the current drive is C: (drive 2), the working
// directory's filesystem, with the working directory as its current directory;
// C:\ is the host's root. "\" and "/" both separate directories, existing
// names are matched without regard to case, and every other drive is a drive
// that is not ready: a disk error to the critical-error handler.
constexpr int kDriveC = 2;
int current_drive();
struct DiskFree {
  std::uint64_t free_clusters, sectors_per_cluster, bytes_per_sector;
};
bool disk_free_space(int drive, DiskFree* out);
// The drive's current directory with a leading backslash ("\home\ann").
bool current_directory(int drive, char* out, int size);
bool directory_exists(const char* dos_path);
bool file_exists(const char* dos_path);
// Creates a new file, never replacing one (not through a race or a link
// either); the handle, or -1 with `exists` telling why.
int file_create_new(const char* dos_path, bool* exists);
bool file_write(int handle, const void* data, long count);
// False when the last bytes did not reach the disk; such a new file is removed.
bool file_close_checked(int handle);
// Closes and removes a file this run created.
void file_discard(int handle);

// ---- Printer ---------------------------------------------------------------
// One character to the printer; a failure goes to the critical-error handler as
// a device error and is retried while it answers retry. False after abort.
bool printer_output(std::uint8_t ch);
enum class PrintResult { Printed, Held, Failed };
// The end of a printout: the job goes to the printer (a spooler prints it only
// now). Failures are device errors as above.
PrintResult printer_finish();
void printer_cancel();
void set_printer(const char* name_or_path);

// ---- Date, settings, process -----------------------------------------------
struct Date {
  int year, month, day;  // month 1-12
  int weekday;           // 0 = Sunday
};
Date local_date();

bool settings_load(std::uint8_t* value);  // false when nothing is stored
bool settings_store(std::uint8_t value);

[[noreturn]] void exit_process(int status);

// With ZANDORIUM_TRACE set, one line per call on standard error, stamped with
// the instant: the run's milestones for bug reports and end-to-end tests.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
