// The printer: the system's printers through CUPS, or a file or device path.
// A spooler takes a job whole, so the character service is emulated: every
// character is kept and sent on in pieces, and whatever CUPS reports as failed
// becomes a device error on the character being sent.
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"

namespace platform {

namespace {

constexpr int kNotReady = 2;
constexpr std::uint16_t kCharacterDevice = 0x8000;
constexpr std::size_t kChunk = 1024;

std::string g_target;  // a queue name, a path (contains '/'), or empty: the default queue
bool g_target_set = false;

struct Job {
  bool open = false;
  int fd = -1;           // path destinations
  int id = 0;            // CUPS job
  std::string queue;     // CUPS destination name
  std::string document;  // every character of this printout
  std::size_t sent = 0;  // how much of it the spooler has
} g_job;

const std::string& target() {
  if (!g_target_set) {
    const char* env = std::getenv("ZANDORIUM_PRINTER");
    g_target = env ? env : "";
    g_target_set = true;
  }
  return g_target;
}

bool is_path() { return target().find('/') != std::string::npos; }

// Asks the user (through the program's handler) whether to try again.
bool retry_device() {
  CriticalErrorHandler h = critical_error_handler();
  return h && h(kNotReady, kCharacterDevice) == 1;
}

void drop_cups_job() {
  if (g_job.id) cupsCancelJob2(CUPS_HTTP_DEFAULT, g_job.queue.c_str(), g_job.id, 1);
  g_job.id = 0;
  g_job.sent = 0;
}

// A queue that exists and takes jobs, a job on it and an open document.
bool start_cups_job() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, target().empty() ? nullptr : target().c_str(), nullptr);
  if (!dest) return false;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const bool ok = !accepting || std::strcmp(accepting, "false") != 0;
  g_job.queue = dest->name;
  cupsFreeDests(1, dest);
  if (!ok) return false;
  g_job.id = cupsCreateJob(CUPS_HTTP_DEFAULT, g_job.queue.c_str(), "ZANDORIUM reading", 0, nullptr);
  if (g_job.id == 0) return false;
  // Raw: the printer gets exactly the bytes a saved reading holds.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, g_job.queue.c_str(), g_job.id, "reading", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    drop_cups_job();
    return false;
  }
  g_job.sent = 0;
  return true;
}

bool send_cups(std::size_t upto) {
  if (!g_job.id && !start_cups_job()) return false;
  while (g_job.sent < upto) {
    const std::size_t n = upto - g_job.sent < kChunk ? upto - g_job.sent : kChunk;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, g_job.document.data() + g_job.sent, n) != HTTP_STATUS_CONTINUE) {
      drop_cups_job();
      return false;
    }
    g_job.sent += n;
  }
  return true;
}

bool write_path(std::uint8_t ch) {
  if (g_job.fd < 0) {
    // A file is created or appended to; a device such as /dev/usb/lp0 just opens.
    g_job.fd = ::open(target().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (g_job.fd < 0) return false;
  }
  for (;;) {
    const ssize_t n = ::write(g_job.fd, &ch, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    ::close(g_job.fd);
    g_job.fd = -1;
    return false;
  }
}

void reset_job() {
  if (g_job.fd >= 0) ::close(g_job.fd);
  g_job = Job{};
}

}  // namespace

void set_printer(const char* name_or_path) {
  g_target = name_or_path ? name_or_path : "";
  g_target_set = true;
}

bool printer_output(std::uint8_t ch) {
  g_job.open = true;
  if (is_path()) {
    while (!write_path(ch))
      if (!retry_device()) return false;
    return true;
  }
  g_job.document += static_cast<char>(ch);
  // The piece that holds this character goes on when it is full; a retry
  // starts the job again with everything so far.
  const std::size_t upto = g_job.document.size();
  if (upto == 1 || upto % kChunk == 0) {
    while (!send_cups(upto))
      if (!retry_device()) {
        g_job.document.pop_back();
        return false;
      }
  }
  return true;
}

PrintResult printer_finish() {
  if (!g_job.open) return PrintResult::Printed;
  if (is_path()) {
    const bool ok = g_job.fd < 0 || ::close(g_job.fd) == 0;
    g_job.fd = -1;
    reset_job();
    return ok ? PrintResult::Printed : PrintResult::Failed;
  }
  for (;;) {
    if (send_cups(g_job.document.size())) {
      if (cupsFinishDocument(CUPS_HTTP_DEFAULT, g_job.queue.c_str()) <= IPP_STATUS_OK_CONFLICTING) break;
      drop_cups_job();
    }
    if (!retry_device()) {
      drop_cups_job();
      reset_job();
      return PrintResult::Failed;
    }
  }
  // A queue that is paused takes the job and holds it.
  PrintResult result = PrintResult::Printed;
  if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, g_job.queue.c_str(), nullptr)) {
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && std::strcmp(state, "5") == 0) result = PrintResult::Held;
    cupsFreeDests(1, dest);
  }
  reset_job();
  return result;
}

void printer_cancel() {
  if (!is_path()) drop_cups_job();
  reset_job();
}

}  // namespace platform
