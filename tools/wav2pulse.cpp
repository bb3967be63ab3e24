// wav2pulse: turn a PCM WAV into the chime's PC-speaker pulse widths.
//
//     wav2pulse IN.wav OUT.bin
//
// The speaker is driven once per tick of a 1,193,182 / 72 Hz clock; on each
// tick one byte s says for how many of the 72 timer counts the output stays
// low, so s is a level: 36 is rest, 1 and 71 are the extremes.  A 0 byte ends
// the sound.  The output is always exactly 32768 bytes: the samples, the 0,
// then zero padding, so the program can embed it as a fixed-size table.
//
// Steps: parse the RIFF chunks, mix to mono, resample to the tick rate with a
// Kaiser-windowed sinc (the tick rate is well below the usual 44.1 kHz source
// rate, so anything above its Nyquist frequency must be removed, not folded
// back as audible aliasing), scale so the peak reaches 1 or 71, round.
//
// Build-time only; any problem is fatal and reported on stderr.  The output is
// written to a temporary file and renamed, so a failed run never leaves a
// truncated table behind for the build to pick up.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kTimerHz = 1193182;   // the PIT input clock
constexpr std::int64_t kCountsPerTick = 72;  // timer counts per output sample
constexpr int kRest = 36;
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 71;
constexpr std::size_t kTableBytes = 32768;
constexpr std::size_t kMaxSamples = kTableBytes - 1;  // room for the 0 terminator
constexpr double kMinSeconds = 1.5;

constexpr double kOutRate = static_cast<double>(kTimerHz) / kCountsPerTick;

// Resampler: the cutoff sits at 90% of the lower of the two Nyquist
// frequencies, and 40 zero crossings each side with Kaiser beta 9 make the
// transition narrow enough to end below the speaker rate's Nyquist frequency
// (8.29 kHz).  From a 44.1 kHz source that is flat to about 6.8 kHz and at
// least 95 dB down from 8 kHz on, far below what 70 output levels can show,
// so nothing folds back.  The speaker itself stops at about 4.5 kHz anyway.
constexpr double kCutoffFraction = 0.90;
constexpr double kZeroCrossings = 40.0;
constexpr double kKaiserBeta = 9.0;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string fourcc(const unsigned char* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = p[i];
    if (c >= 0x20 && c < 0x7f) {
      s += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    }
  }
  return s;
}

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path + ": " + std::strerror(errno));
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure("error reading " + path);
  return data;
}

struct Audio {
  unsigned rate = 0;
  unsigned channels = 0;
  unsigned bits = 0;
  std::vector<double> mono;  // mixed down, full scale = +-1
};

// The 16-byte sub-format GUID of WAVE_FORMAT_EXTENSIBLE whose first two bytes
// are the plain format tag; only integer PCM (tag 1) is accepted.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

Audio parse_wav(const std::vector<unsigned char>& f, const std::string& name) {
  auto fail = [&](const std::string& why) { throw Failure(name + ": " + why); };

  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
    fail("not a RIFF WAVE file");

  // Some writers get the RIFF size wrong; trust it only as far as the file goes.
  std::size_t end = std::min<std::size_t>(f.size(), 8 + static_cast<std::size_t>(le32(f.data() + 4)));

  const unsigned char* fmt = nullptr;
  std::size_t fmt_size = 0;
  const unsigned char* data = nullptr;
  std::size_t data_size = 0;

  std::size_t pos = 12;
  // Fewer than 8 bytes left over after the last chunk is padding, not a chunk.
  while (pos + 8 <= end) {
    const unsigned char* hdr = f.data() + pos;
    std::size_t size = le32(hdr + 4);
    std::size_t body = pos + 8;
    if (size > end - body)
      fail("chunk '" + fourcc(hdr) + "' at offset " + std::to_string(pos) + " claims " + std::to_string(size) +
           " bytes but only " + std::to_string(end - body) + " remain (truncated file?)");
    if (std::memcmp(hdr, "fmt ", 4) == 0) {
      if (fmt) fail("more than one 'fmt ' chunk");
      fmt = f.data() + body;
      fmt_size = size;
    } else if (std::memcmp(hdr, "data", 4) == 0) {
      if (data) fail("more than one 'data' chunk");
      data = f.data() + body;
      data_size = size;
    }
    // Everything else (LIST, fact, cue, bext, ...) is metadata we do not need.
    pos = body + size + (size & 1);  // chunks are padded to even length
  }
  if (!fmt) fail("no 'fmt ' chunk");
  if (!data) fail("no 'data' chunk");
  if (fmt_size < 16) fail("'fmt ' chunk is too short (" + std::to_string(fmt_size) + " bytes)");

  unsigned tag = le16(fmt);
  Audio a;
  a.channels = le16(fmt + 2);
  a.rate = le32(fmt + 4);
  unsigned block_align = le16(fmt + 12);
  a.bits = le16(fmt + 14);

  if (tag == 0xfffe) {
    if (fmt_size < 40) fail("WAVE_FORMAT_EXTENSIBLE 'fmt ' chunk is too short");
    unsigned valid_bits = le16(fmt + 18);
    const unsigned char* guid = fmt + 24;
    if (le16(guid) != 1 || std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0)
      fail("extensible format with a sub-format other than integer PCM");
    if (valid_bits != 0 && valid_bits != a.bits)
      fail("extensible format with " + std::to_string(valid_bits) + " valid bits in " + std::to_string(a.bits) +
           "-bit containers is not supported");
  } else if (tag != 1) {
    fail("format tag " + std::to_string(tag) + " is not integer PCM (only 8- or 16-bit PCM is supported)");
  }
  if (a.bits != 8 && a.bits != 16) fail(std::to_string(a.bits) + "-bit samples are not supported (only 8 or 16)");
  if (a.channels != 1 && a.channels != 2)
    fail(std::to_string(a.channels) + " channels are not supported (only mono or stereo)");
  if (a.rate == 0) fail("sample rate is 0");
  unsigned frame = a.channels * (a.bits / 8);
  if (block_align != frame)
    fail("block align " + std::to_string(block_align) + " does not match " + std::to_string(a.channels) + " x " +
         std::to_string(a.bits) + "-bit samples");
  if (data_size % frame != 0)
    fail("'data' chunk size " + std::to_string(data_size) + " is not a whole number of frames");

  std::size_t frames = data_size / frame;
  if (frames == 0) fail("no samples");
  a.mono.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const unsigned char* p = data + i * frame;
    double sum = 0.0;
    for (unsigned c = 0; c < a.channels; ++c) {
      if (a.bits == 8)
        sum += (static_cast<int>(p[c]) - 128) / 128.0;
      else
        sum += static_cast<std::int16_t>(le16(p + 2 * c)) / 32768.0;
    }
    a.mono[i] = sum / a.channels;
  }
  return a;
}

double bessel_i0(double x) {
  // Power series; converges quickly for the arguments a Kaiser window uses.
  double sum = 1.0, term = 1.0, q = x * x / 4.0;
  for (int k = 1; k < 200; ++k) {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// Number of speaker samples that cover the input's whole duration:
// ceil(frames * speaker rate / input rate), in integers.
std::int64_t output_length(std::size_t frames, unsigned rate) {
  const std::int64_t num = static_cast<std::int64_t>(rate) * kCountsPerTick;
  return (static_cast<std::int64_t>(frames) * kTimerHz + num - 1) / num;
}

// Checked before resampling, so a wrong rate in a header cannot make us
// allocate and compute millions of samples only to reject them.
void check_length(std::int64_t n_out, const std::string& name) {
  const double seconds = static_cast<double>(n_out) / kOutRate;
  if (n_out > static_cast<std::int64_t>(kMaxSamples))
    throw Failure(name + ": sound is " + std::to_string(n_out) + " samples (" + std::to_string(seconds) +
                  " s) at the speaker rate; at most " + std::to_string(kMaxSamples) + " (" +
                  std::to_string(kMaxSamples / kOutRate) + " s) fit");
  if (seconds < kMinSeconds)
    throw Failure(name + ": sound is only " + std::to_string(seconds) + " s long; the chime must last at least " +
                  std::to_string(kMinSeconds) + " s");
}

// Band-limited resampling to the tick rate.  Output sample n sits at time
// n / kOutRate, i.e. at input position n * rate * 72 / 1193182; that position
// is computed in integers so the phase never drifts.
std::vector<double> resample(const std::vector<double>& in, unsigned rate) {
  const std::int64_t num = static_cast<std::int64_t>(rate) * kCountsPerTick;
  const std::int64_t n_in = static_cast<std::int64_t>(in.size());
  const std::int64_t n_out = output_length(in.size(), rate);

  const double nyquist = 0.5 * std::min<double>(rate, kOutRate);
  const double fc = kCutoffFraction * nyquist / rate;  // cycles per input sample
  const double half = kZeroCrossings / (2.0 * fc);     // filter half-width in input samples
  const double i0_beta = bessel_i0(kKaiserBeta);

  std::vector<double> out(static_cast<std::size_t>(n_out));
  for (std::int64_t n = 0; n < n_out; ++n) {
    const std::int64_t p = n * num;
    const std::int64_t base = p / kTimerHz;
    const double frac = static_cast<double>(p % kTimerHz) / kTimerHz;
    const double centre = static_cast<double>(base) + frac;
    const std::int64_t lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(centre - half)));
    const std::int64_t hi = std::min<std::int64_t>(n_in - 1, static_cast<std::int64_t>(std::floor(centre + half)));
    double acc = 0.0;
    for (std::int64_t k = lo; k <= hi; ++k) {
      const double t = static_cast<double>(k - base) - frac;  // input samples from the output instant
      const double r = t / half;
      const double w = bessel_i0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / i0_beta;
      const double x = 2.0 * fc * t;
      const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      acc += in[static_cast<std::size_t>(k)] * 2.0 * fc * sinc * w;
    }
    out[static_cast<std::size_t>(n)] = acc;
  }
  return out;
}

std::vector<unsigned char> to_pulse_widths(const std::vector<double>& sig, const std::string& name) {
  double peak = 0.0;
  for (double v : sig) peak = std::max(peak, std::fabs(v));
  if (!(peak > 1e-9)) throw Failure(name + ": sound is silent");

  const double scale = (kMaxLevel - kRest) / peak;  // 35 levels either side of rest
  std::vector<unsigned char> table(kTableBytes, 0);
  for (std::size_t i = 0; i < sig.size(); ++i) {
    long s = std::lround(kRest + sig[i] * scale);
    table[i] = static_cast<unsigned char>(std::clamp<long>(s, kMinLevel, kMaxLevel));
  }
  return table;  // table[sig.size()] is already the 0 that ends the sound
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure("cannot create " + tmp + ": " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(tmp.c_str());
      throw Failure("error writing " + tmp);
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    std::remove(tmp.c_str());
    throw Failure("cannot rename " + tmp + " to " + path + ": " + std::strerror(e));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.wav OUT.bin\n", argc > 0 ? argv[0] : "wav2pulse");
    return 2;
  }
  try {
    const std::string in_path = argv[1];
    Audio a = parse_wav(read_file(in_path), in_path);
    check_length(output_length(a.mono.size(), a.rate), in_path);
    std::vector<double> sig = resample(a.mono, a.rate);
    write_file(argv[2], to_pulse_widths(sig, in_path));
  } catch (const Failure& e) {
    std::fprintf(stderr, "wav2pulse: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wav2pulse: %s\n", e.what());
    return 1;
  }
  return 0;
}
