// Host files behind the DOS services the program uses: the picture resource, the
// one-byte settings store, and the local date.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "backend.h"

#ifndef ZANDORIUM_DATADIR
// Used when the build does not pass a directory of its own.
#define ZANDORIUM_DATADIR "/usr/local/share/zandorium"
#endif

namespace platform {

namespace {

const char kResourceName[] = "ZANDART.RSC";

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string executable_dir() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

// The first regular file wins: the working directory, then the executable's directory, then the
// data directory. A local copy therefore overrides an installed one.
std::string find_resource() {
  if (is_regular_file(kResourceName)) return kResourceName;
  const std::string beside = executable_dir() + "/" + kResourceName;
  if (is_regular_file(beside)) return beside;
  // ZANDORIUM_DATA stands in for the installed data directory (tests, relocated installs).
  const char* data = std::getenv("ZANDORIUM_DATA");
  // The variable replaces the built-in directory and is not tried in addition to it.
  const std::string installed = std::string(data ? data : ZANDORIUM_DATADIR) + "/" + kResourceName;
  if (is_regular_file(installed)) return installed;
  return {};
}

std::string settings_dir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over, as the XDG rules ask, and HOME decides instead.
  if (xdg && *xdg == '/') return std::string(xdg) + "/zandorium";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/zandorium";
  return {};
}

bool make_dirs(const std::string& path) {
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // The loop runs one step past the last character so that the final component is made too; i >
    // 0 skips the leading slash. "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4.
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

}  // namespace

bool resource_exists() { return !find_resource().empty(); }

int resource_open() {
  const std::string path = find_resource();
  if (path.empty()) return -1;
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// A handle of -1 from a failed resource_open is refused here, and file_read and file_close accept
// it harmlessly as well.
bool file_seek(int handle, long position) { return handle >= 0 && ::lseek(handle, position, SEEK_SET) == position; }

// Returns the bytes read, which is less than `count` at the end of the file or on an error; the
// two look the same to the caller.
long file_read(int handle, void* buffer, long count) {
  if (handle < 0 || count <= 0) return 0;
  long done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(handle, p + done, static_cast<std::size_t>(count - done));
    // A signal that interrupts the read before it got anything is no error, so the same range is
    // asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

void file_close(int handle) {
  if (handle >= 0) ::close(handle);
}

bool settings_load(std::uint8_t* value) {
  const std::string dir = settings_dir();
  if (dir.empty()) return false;
  const int fd = ::open((dir + "/sound").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint8_t b = 0;
  const bool ok = ::read(fd, &b, 1) == 1;
  ::close(fd);
  // On failure `*value` is left as it was, so a default the caller put there survives.
  if (ok) *value = b;
  return ok;
}

bool settings_store(std::uint8_t value) {
  const std::string dir = settings_dir();
  if (dir.empty() || !make_dirs(dir)) return false;
  // Write beside and rename, so a crash never leaves an empty setting.
  const std::string tmp = dir + "/sound.new";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, &value, 1) == 1;
  // close comes first in the test so that the descriptor is released after a failed write as well.
  if (::close(fd) != 0 || !ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Both names lie in one directory, so the rename replaces the old setting in a single step.
  return ::rename(tmp.c_str(), (dir + "/sound").c_str()) == 0;
}

Date host_date() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0, while tm_wday is passed on with Sunday as 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

}  // namespace platform
