#!/usr/bin/env python3
"""Synthesise ZANDORIUM's chime and write it as data/sound/chime.wav.

    python3 tools/chimegen.py [OUT.wav]

The chime is a small struck temple bell: a handful of inharmonic partials,
most of them split into a near-unison pair so that they beat slowly, with
exponential decays, a short bright "clang" and a band-limited noise tick for
the strike.  Nothing is sampled.  The noise comes from a fixed seed, so the
script writes the same file every time (byte for byte on any machine whose
libm rounds sin and exp the usual way; a last-bit difference would change a
sample by one count at most).

The sound ends up on a PC speaker driven by pulse widths: about 70 levels and
a useful band of roughly 120 Hz to 4.5 kHz.  That shapes the design:
  * every partial sits between 330 Hz and 3.9 kHz, nothing is left for the
    converter's low-pass to throw away;
  * the two modes of each pair start in phase, so the bell is loudest at the
    strike and the converter's peak scaling lands on the strike;
  * a slow compressor lifts the ring under the strike, which would otherwise
    swing only about ten levels either side of rest (see compress());
  * the decays are tuned so the ring is still a few levels loud at 1.5 s, and
    a raised-cosine fade over the last 0.3 s takes it to exact zero, so the
    speaker comes to rest without a click.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
DURATION = 1.80        # seconds; the converter accepts 1.5 to about 1.98
FADE = 0.30            # seconds of raised-cosine fade at the very end
PEAK = 0.94            # fraction of full scale the loudest sample reaches
SEED = 0x2A6E          # fixed: the WAV must be reproducible byte for byte

F0 = 659.0             # fundamental, close to E5

# (ratio to F0, amplitude, decay time constant in s, beat frequency in Hz).
# The ratios follow a struck bell or bar rather than a string: the octave is
# slightly stretched and the upper partials are far from harmonic.  Each
# partial is voiced as two sines beat_hz apart (the two degenerate modes of a
# slightly imperfect bell), which gives the slow wavering shimmer.
PARTIALS = [
    (0.500, 0.16, 1.40, 0.7),   # hum: warmth under the strike note
    (1.000, 1.00, 1.05, 1.3),   # fundamental
    (2.006, 0.56, 0.70, 2.1),   # near-octave
    (2.760, 0.42, 0.45, 2.9),
    (4.070, 0.16, 0.16, 0.0),
    (5.400, 0.20, 0.11, 3.7),
]

# A short, bright onset tone: heard as the "clang" of the striker, gone in a
# few tens of milliseconds.
CLANG = [
    (3.520, 0.22, 0.030),
    (5.930, 0.12, 0.018),
]

COMP_RATIO = 1.8       # see compress()
COMP_MAX_GAIN = 4.0

ATTACK = 0.0015        # seconds; fast enough to sound struck, slow enough not to click
STRIKE_NOISE = 0.40    # amplitude of the noise tick relative to the fundamental
STRIKE_TAU = 0.0045    # its decay time constant in s


def bandpass(samples, centre, q):
    """One RBJ band-pass biquad (constant 0 dB peak gain)."""
    w0 = 2.0 * math.pi * centre / RATE
    alpha = math.sin(w0) / (2.0 * q)
    a0 = 1.0 + alpha
    b0, b2 = alpha / a0, -alpha / a0
    a1, a2 = -2.0 * math.cos(w0) / a0, (1.0 - alpha) / a0
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in samples:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def compress(sig):
    """Slow, gentle level compression, in place.

    A struck bell is loudest for a few milliseconds and then rings some 10 dB
    quieter; with only 35 levels either side of rest that ring would swing
    barely ten levels either way.  Lifting the quiet part by a power of its own
    smoothed loudness (a 1.8:1 ratio, at most +12 dB) keeps the strike on top
    while letting the ring use the range.  The loudness is measured over a
    centred 30 ms window so the gain moves far slower than the waveform and
    adds no audible distortion of its own.
    """
    n = len(sig)
    half = int(0.015 * RATE)
    acc = [0.0] * (n + 1)
    for i, v in enumerate(sig):
        acc[i + 1] = acc[i] + v * v
    env = []
    for i in range(n):
        lo, hi = max(0, i - half), min(n, i + half + 1)
        env.append(math.sqrt((acc[hi] - acc[lo]) / (hi - lo)))
    top = max(env)
    for i in range(n):
        level = max(env[i] / top, 1e-9)
        sig[i] *= min(COMP_MAX_GAIN, level ** (1.0 / COMP_RATIO - 1.0))


def synthesise():
    rng = random.Random(SEED)
    n = int(round(DURATION * RATE))
    sig = [0.0] * n

    def add_tone(freq, amp, tau, phase):
        step = 2.0 * math.pi * freq / RATE
        k = math.exp(-1.0 / (tau * RATE))
        env = amp
        for i in range(n):
            sig[i] += env * math.sin(step * i + phase)
            env *= k
            if env < 1e-7:
                break

    for ratio, amp, tau, beat in PARTIALS:
        freq = F0 * ratio
        if beat:
            # Both modes are set going by the same blow, so they start in
            # phase: loudest at the strike, the first dip half a beat later.
            # Unequal halves so the beating dips but never cancels fully.
            phase = rng.uniform(0, 2 * math.pi)
            add_tone(freq - beat / 2, amp * 0.66, tau, phase)
            add_tone(freq + beat / 2, amp * 0.34, tau * 0.9, phase)
        else:
            add_tone(freq, amp, tau, rng.uniform(0, 2 * math.pi))

    for ratio, amp, tau in CLANG:
        add_tone(F0 * ratio, amp, tau, rng.uniform(0, 2 * math.pi))

    # The strike: white noise shaped by a fast exponential, band-passed twice
    # into the 1.5-4 kHz region where the speaker is most efficient.
    m = int(0.04 * RATE)
    noise = [rng.uniform(-1.0, 1.0) * math.exp(-i / (STRIKE_TAU * RATE)) for i in range(m)]
    tick = bandpass(bandpass(noise, 2600.0, 0.9), 2600.0, 0.9)
    tick_peak = max(abs(v) for v in tick) or 1.0
    for i, v in enumerate(tick):
        sig[i] += STRIKE_NOISE * v / tick_peak

    compress(sig)

    # Onset ramp (raised cosine) and closing fade; the last sample is zero.
    a = int(ATTACK * RATE)
    for i in range(a):
        sig[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    f = int(FADE * RATE)
    for j in range(f):
        i = n - f + j
        sig[i] *= 0.5 + 0.5 * math.cos(math.pi * (j + 1) / f)

    peak = max(abs(v) for v in sig)
    scale = PEAK * 32767.0 / peak
    return [max(-32767, min(32767, int(round(v * scale)))) for v in sig]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "data", "sound", "chime.wav")
    pcm = synthesise()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
