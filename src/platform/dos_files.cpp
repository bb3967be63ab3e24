// The DOS disk services of saving, mapped onto the host filesystem.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace platform {

namespace {

// DOS critical-error codes.
constexpr int kDriveNotReady = 2;
constexpr int kWriteFault = 10;

std::map<int, std::string> g_created;  // handle -> host path
std::uint64_t g_free_override = 0;

// A disk error: the handler is asked as DOS asks it; any answer but retry fails.
bool disk_error(int code) {
  CriticalErrorHandler h = critical_error_handler();
  return h && h(code, 0) == 1;
}

std::string host_cwd() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

bool is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` named `name` without regard to case (an exact match first).
bool find_entry(const std::string& dir, const std::string& name, std::string& found) {
  struct stat st;
  const std::string exact = dir + (dir == "/" ? "" : "/") + name;
  if (::lstat(exact.c_str(), &st) == 0) {
    found = name;
    return true;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

std::string join(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

// Splits "X:dir\\name" into the host directory it names (every directory must
// exist) and the last component. False for a drive that is not ready or a
// directory that does not exist.
bool resolve(const char* dos_path, std::string& host_dir, std::string& last, bool& drive_ok) {
  drive_ok = true;
  std::string p = dos_path;
  if (p.size() >= 2 && p[1] == ':') {
    const char letter = static_cast<char>(p[0] & ~0x20);
    if (letter != 'C') {
      drive_ok = false;
      return false;
    }
    p = p.substr(2);
  }
  std::string dir = (!p.empty() && (p[0] == '\\' || p[0] == '/')) ? "/" : host_cwd();
  std::vector<std::string> parts;
  std::string part;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  last = part;
  for (const std::string& name : parts) {
    if (name == ".") continue;
    if (name == "..") {
      const auto slash = dir.rfind('/');
      dir = slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
      continue;
    }
    std::string found;
    if (!find_entry(dir, name, found) || !is_dir(join(dir, found))) return false;
    dir = join(dir, found);
  }
  host_dir = dir;
  return true;
}

}  // namespace

int current_drive() { return kDriveC; }

void set_free_space_override(std::uint64_t bytes) { g_free_override = bytes; }

bool disk_free_space(int drive, DiskFree* out) {
  for (;;) {
    struct statvfs vfs;
    if (drive == kDriveC && ::statvfs(host_cwd().c_str(), &vfs) == 0) {
      // As clusters of sectors: the caller multiplies the three without overflow.
      const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
      out->bytes_per_sector = unit < 512 ? unit : 512;
      out->sectors_per_cluster = unit / out->bytes_per_sector;
      out->free_clusters = vfs.f_bavail;
      if (g_free_override) {
        out->bytes_per_sector = 1;
        out->sectors_per_cluster = 1;
        out->free_clusters = g_free_override;
      }
      return true;
    }
    if (!disk_error(kDriveNotReady)) return false;
  }
}

bool current_directory(int drive, char* out, int size) {
  if (drive != kDriveC) {
    disk_error(kDriveNotReady);
    return false;
  }
  std::string cwd = host_cwd();
  for (char& c : cwd)
    if (c == '/') c = '\\';
  if (static_cast<int>(cwd.size()) + 1 > size) return false;
  std::memcpy(out, cwd.c_str(), cwd.size() + 1);
  return true;
}

bool directory_exists(const char* dos_path) {
  std::string dir, last;
  bool drive_ok;
  if (!resolve(dos_path, dir, last, drive_ok)) {
    if (!drive_ok) disk_error(kDriveNotReady);
    return false;
  }
  if (last.empty() || last == ".") return true;
  if (last == "..") return true;
  std::string found;
  return find_entry(dir, last, found) && is_dir(join(dir, found));
}

bool file_exists(const char* dos_path) {
  std::string dir, last, found;
  bool drive_ok;
  if (!resolve(dos_path, dir, last, drive_ok) || last.empty()) return false;
  // A file of the same name in another case counts too: on the user's side the
  // two are one name.
  return find_entry(dir, last, found);
}

int file_create_new(const char* dos_path, bool* exists) {
  *exists = false;
  std::string dir, last;
  bool drive_ok;
  if (!resolve(dos_path, dir, last, drive_ok) || last.empty()) return -1;
  const std::string path = join(dir, last);
  // O_EXCL also refuses a dangling link; nothing existing is ever opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *exists = errno == EEXIST;
    return -1;
  }
  g_created[fd] = path;
  return fd;
}

bool file_write(int handle, const void* data, long count) {
  const auto* p = static_cast<const char*>(data);
  while (count > 0) {
    const ssize_t n = ::write(handle, p, static_cast<std::size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      disk_error(kWriteFault);
      return false;
    }
    p += n;
    count -= n;
  }
  return true;
}

bool file_close_checked(int handle) {
  const auto it = g_created.find(handle);
  const bool ok = ::close(handle) == 0;
  if (it != g_created.end()) {
    // A file whose last bytes did not make it is not left looking complete.
    if (!ok) ::unlink(it->second.c_str());
    g_created.erase(it);
  }
  return ok;
}

void file_discard(int handle) {
  const auto it = g_created.find(handle);
  ::close(handle);
  if (it != g_created.end()) {
    ::unlink(it->second.c_str());
    g_created.erase(it);
  }
}

}  // namespace platform
