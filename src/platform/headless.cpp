// Headless runs: virtual time moves only inside waits, so the same script always
// produces the same screens, sound and files.
#include "headless.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dump.h"
#include "script.h"
#include "speaker.h"

namespace platform {

namespace {

// Creates the missing directories of `path` from the top down; `error` names the component that
// stopped it.
bool make_dir_path(const std::string& path, std::string& error) {
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // A prefix ends at a slash or at the end of the path. "out/run" is checked as "out" at i = 3
    // and as "out/run" at i = 7.
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      part = path.substr(0, i);
      struct stat st;
      // stat follows links, so a link to a directory is accepted as a component.
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
          error = "--dump " + path + ": " + part + " is not a directory";
          return false;
        }
      } else if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "--dump " + path + ": cannot create " + part;
        return false;
      }
    }
  }
  return true;
}

double seconds(Instant t) { return static_cast<double>(t) / static_cast<double>(kUnitsPerSecond); }

}  // namespace

bool HeadlessBackend::load(const Options& o, std::string& error) {
  std::ifstream in(o.script, std::ios::binary);
  if (!in) {
    error = o.script + ": cannot read the script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string why;
  if (!parse_script(text.str(), events, why)) {
    error = o.script + ": " + why;
    return false;
  }
  // Runs after the parse, so a malformed script creates no directories. The members are set below
  // this last failure point, which leaves the backend unchanged when load returns false.
  if (!make_dir_path(o.dump_dir, error)) return false;
  dump_dir_ = o.dump_dir;
  // A name other than "ega" or "none" selects the VGA.
  adapter_ = o.adapter == "ega" ? kAdapterEga : o.adapter == "none" ? 0 : kAdapterVga;
  no_memory_ = o.no_memory;
  // The date is fixed here for the whole run, so it cannot change at midnight. Without the option
  // it is the host's date, and then runs on different days may differ.
  date_ = o.has_date ? o.date : host_date();
  wav_ = o.wav;
  // Samples are collected only when there is a WAV to write; keep_pcm() can switch this on without
  // one.
  keep_pcm_ = !wav_.empty();
  load_events(events);
  return true;
}

void HeadlessBackend::load_events(const std::vector<ScriptEvent>& events) {
  // Script instants count from the moment the script is loaded.
  for (const auto& e : events) {
    if (e.dump)
      post_dump(now_ + e.at, e.name);
    else
      post_key(now_ + e.at, e.scan);
  }
}

void HeadlessBackend::script_ended(const char* where) {
  std::fprintf(stderr, "zandorium: the script ended while the program waits for %s (at %.3f s)\n", where,
               seconds(now_));
  // Exit status 3 marks a script that ran out. Virtual time has no other source of keys, so the
  // wait could never end.
  exit_process(3);
}

void HeadlessBackend::wait_event() {
  // Nothing due now: jump to the next event and resume at its instant.
  if (queue_empty()) script_ended("a key");
  // The queue has an entry here, because script_ended does not return.
  const Instant next = queue_front_instant();
  // An event that is already overdue is delivered at the current time; the clock never steps back.
  if (next > now_) now_ = next;
  deliver_until(now_);
}

void HeadlessBackend::pace(Pace kind) {
  // An empty queue ends the run only in a cast frame. A wipe step needs no key and just moves the
  // clock on.
  if (kind == Pace::CastFrame && queue_empty()) script_ended("the cast's keys");
  delay_ms(kind == Pace::CastFrame ? kCastFrameMs : kWipeStepMs);
}

void HeadlessBackend::delay_ms(int ms) {
  // The target is taken before any event is delivered, so the length of the delay does not depend
  // on what arrives during it. reached() may move now_ in the meantime, hence the test before it
  // is set.
  const Instant target = now_ + static_cast<Instant>(ms) * kUnitsPerMs;
  deliver_until(target);
  if (target > now_) now_ = target;
}

void HeadlessBackend::dump(const std::string& name) {
  std::string error;
  const std::string base = dump_dir_ + "/" + name;
  // The current screen mode picks the format. A failed dump is reported on stderr and the run goes
  // on.
  const bool ok =
      display().planar() ? write_display_png(base + ".png", error) : write_console_text(base + ".txt", error);
  if (!ok) std::fprintf(stderr, "zandorium: dump %s\n", error.c_str());
}

void HeadlessBackend::audio(const std::int16_t* samples, int count) {
  if (keep_pcm_) pcm_.insert(pcm_.end(), samples, samples + count);
}

void HeadlessBackend::shutdown() {
  // Samples that arrive after this call are not in the file.
  if (!wav_.empty() && !write_wav(wav_, pcm_, SpeakerModel::kRate))
    std::fprintf(stderr, "zandorium: cannot write %s\n", wav_.c_str());
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // WAV numbers are little-endian, and the shifts give that order on any host: 0x1234 is written
  // as 34 12 00 00.
  auto u32 = [f](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [f](std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. For 1000 samples, `bytes` is 2000 and this field 2036.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // The length of the format chunk, followed by format 1 (plain PCM) and one channel.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples. The next two fields are the bytes per frame
  // and the bits per sample.
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // The cast keeps the two's complement bits, so -2 is written as FE FF.
  for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
  return std::fclose(f) == 0;
}

}  // namespace platform
