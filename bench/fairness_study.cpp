// The cast's fairness study: simulated casts through the real pump, timer, sample
// clock and cast key handler, with human-like key timing, once with exact
// instants and once with instants rounded to a millisecond as a real backend
// stamps them. Reports whether the lines keep the yarrow-stalk odds.
//
//   fairness_study [CASTS] [SEED] [exact|rounded|both]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "input/keyboard.h"
#include "input/sample_clock.h"
#include "oracle/cast.h"
#include "platform/backend.h"
#include "platform/headless.h"

namespace {

using platform::Instant;

struct Tally {
  long lines[4] = {};
  long pairs_in_keystroke[4][4] = {};  // press line, release line
  long pairs_across[4][4] = {};        // release line, next press line
  long present[65] = {}, future[65] = {};
  long casts = 0;
};

// Upper tail of the chi-square distribution (Wilson-Hilferty approximation).
double chi_square_p(double x, int df) {
  const double k = df;
  const double z = (std::cbrt(x / k) - (1 - 2 / (9 * k))) / std::sqrt(2 / (9 * k));
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

double pairs_chi_square(const long table[4][4], int& df) {
  double rows[4] = {}, cols[4] = {}, n = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      rows[a] += static_cast<double>(table[a][b]);
      cols[b] += static_cast<double>(table[a][b]);
      n += static_cast<double>(table[a][b]);
    }
  double x = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const double e = rows[a] * cols[b] / n;
      if (e > 0) x += (static_cast<double>(table[a][b]) - e) * (static_cast<double>(table[a][b]) - e) / e;
    }
  df = 9;
  return x;
}

// Pearson correlation of the line codes of a pair table.
double correlation(const long table[4][4]) {
  double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const double c = static_cast<double>(table[a][b]);
      n += c;
      sa += a * c;
      sb += b * c;
      saa += a * a * c;
      sbb += b * b * c;
      sab += a * b * c;
    }
  const double cov = sab / n - (sa / n) * (sb / n);
  return cov / std::sqrt((saa / n - (sa / n) * (sa / n)) * (sbb / n - (sb / n) * (sb / n)));
}

void report(const char* title, const Tally& t) {
  const double odds[4] = {3 / 16.0, 1 / 16.0, 5 / 16.0, 7 / 16.0};  // by LineCode 0..3
  const char* names[4] = {"changing yang (9)", "changing yin (6) ", "stable yang (7)  ", "stable yin (8)   "};
  const double total = 6.0 * static_cast<double>(t.casts);
  std::printf("\n== %s: %ld casts, %.0f lines\n", title, t.casts, total);
  double x = 0;
  for (int c = 0; c < 4; ++c) {
    const double e = odds[c] * total, o = static_cast<double>(t.lines[c]);
    x += (o - e) * (o - e) / e;
    std::printf("  LineCode %d %s %.5f  expected %.5f (%2d/16)\n", c, names[c], o / total, odds[c],
                static_cast<int>(odds[c] * 16 + 0.5));
  }
  std::printf("  line codes: chi-square %.2f, 3 degrees of freedom, p = %.3f\n", x, chi_square_p(x, 3));
  int df;
  double xp = pairs_chi_square(t.pairs_in_keystroke, df);
  std::printf(
      "  press and release of one keystroke: correlation %+.5f, independence chi-square %.2f (df %d), p = %.3f\n",
      correlation(t.pairs_in_keystroke), xp, df, chi_square_p(xp, df));
  xp = pairs_chi_square(t.pairs_across, df);
  std::printf(
      "  release and the next press:        correlation %+.5f, independence chi-square %.2f (df %d), p = %.3f\n",
      correlation(t.pairs_across), xp, df, chi_square_p(xp, df));
  // Present hexagrams are uniform (each line yang with 8/16); future lines are
  // yang with 6/16 (stable yang and changing yin).
  double xpres = 0, xfut = 0;
  for (int h = 1; h <= 64; ++h) {
    const double e = static_cast<double>(t.casts) / 64.0;
    xpres += (static_cast<double>(t.present[h]) - e) * (static_cast<double>(t.present[h]) - e) / e;
    const int p = NumberToPattern[h - 1];
    double ef = static_cast<double>(t.casts);
    for (int k = 0; k < 6; ++k) ef *= ((p >> k) & 1) ? 10 / 16.0 : 6 / 16.0;
    xfut += (static_cast<double>(t.future[h]) - ef) * (static_cast<double>(t.future[h]) - ef) / ef;
  }
  std::printf("  present hexagrams vs uniform:          chi-square %.2f (df 63), p = %.3f\n", xpres,
              chi_square_p(xpres, 63));
  std::printf("  future hexagrams vs yarrow expectation: chi-square %.2f (df 63), p = %.3f\n", xfut,
              chi_square_p(xfut, 63));
}

Tally study(long casts, unsigned seed, bool round_to_ms) {
  std::mt19937_64 rng(seed);
  // Human timing: presses of a tenth of a second or so, gaps of a few tenths,
  // a pause before the first key; spreads of tens of milliseconds.
  std::normal_distribution<double> press_ms(110, 35), gap_ms(260, 90), first_ms(900, 300);
  std::uniform_int_distribution<int> key(0x10, 0x32);
  auto draw = [&rng](std::normal_distribution<double>& d, double lo) {
    double v;
    do v = d(rng);
    while (v < lo);
    return v;
  };
  auto at = [round_to_ms](Instant base, double ms) {
    const double units = ms * static_cast<double>(platform::kUnitsPerMs);
    Instant t = base + static_cast<Instant>(units);
    // A real backend sees the millisecond and refines it as the platform does.
    if (round_to_ms) t = platform::refine_instant(t - t % platform::kUnitsPerMs, platform::kUnitsPerMs);
    return t;
  };
  Tally tally;
  for (long n = 0; n < casts; ++n) {
    begin_cast();
    double ms = draw(first_ms, 50);
    const Instant base = platform::now();
    Instant last = base;
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t scan = static_cast<std::uint8_t>(key(rng));
      const Instant down = at(base, ms);
      ms += draw(press_ms, 20);
      const Instant up = at(base, ms);
      ms += draw(gap_ms, 40);
      platform::post_key(down, scan);
      platform::post_key(up, static_cast<std::uint8_t>(scan | 0x80));
      last = up;
    }
    platform::deliver_until(last);
    if (LinesToCast != 0) {
      std::fprintf(stderr, "cast %ld did not complete\n", n);
      std::exit(1);
    }
    const CastWord w = CastAccumulator;
    int codes[6];
    for (int k = 0; k < 6; ++k) codes[k] = (w >> (10 - 2 * k)) & 3;
    for (int k = 0; k < 6; ++k) ++tally.lines[codes[k]];
    for (int k = 0; k < 3; ++k) ++tally.pairs_in_keystroke[codes[2 * k]][codes[2 * k + 1]];
    for (int k = 0; k < 2; ++k) ++tally.pairs_across[codes[2 * k + 1]][codes[2 * k + 2]];
    LookupState = 0;
    ++tally.present[hexagram_number(w)];
    ++tally.future[hexagram_number(future_word(w))];
    ++tally.casts;
  }
  use_normal_keys();
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  const long casts = argc > 1 ? std::atol(argv[1]) : 1000000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261222u;
  static platform::HeadlessBackend backend;
  platform::set_backend(&backend);
  SoundOn = 0;  // silent: the speaker model has nothing to do with the odds
  record_timer();
  const std::string mode = argc > 3 ? argv[3] : "both";
  if (mode != "rounded") report("instants exact", study(casts, seed, false));
  if (mode != "exact") report("instants stamped to 1 ms, then refined", study(casts, seed + 1, true));
  return 0;
}
