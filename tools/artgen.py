#!/usr/bin/env python3
"""Draw ZANDORIUM's full-screen pictures and the stage-curtain strip.

    python3 tools/artgen.py OUTDIR [--preview PREVIEWDIR]

Writes title.png, dialog.png, question.png, guidance.png, guidance2.png,
reading.png and curtain.png into OUTDIR.  Every picture is drawn here from
shapes, noise and dithering; nothing is traced or sampled, and the same script
always writes the same files (all randomness comes from fixed seeds and a
hash-based noise).  Only the Python standard library is used.

The pixel values are what matters, not the colours: each PNG is 8-bit indexed
with a 16-entry palette, and the palette index of a pixel is the value the
program puts into its four bit planes.  Bits 0-2 are the picture; bit 3 is the
overlay plane that the program also uses for text.  The RGB palette stored in
each file is the palette set the program shows the picture with, so the files
look right in an ordinary viewer.

Design rules the drawings keep to:
  * The same pictures are shown on a 350-line screen with 5 of every 19 rows
    dropped, so nothing that must stay visible is a single row thick: lines
    are at least two rows, lettering strokes three or more.
  * Gradients are ordered (Bayer) dithers between neighbouring entries of a
    hand-chosen ramp of values; edges are anti-aliased by dithering coverage.
  * Wherever the program writes text, the picture is plain and of a value
    chosen for contrast with that text.

--preview also writes, for looking at only: every picture squeezed to 350
rows, the dialog backdrop under each palette set it is shown with (with a
sample text block), and the curtain as both halves would show it.
"""

import math
import os
import random
import struct
import sys
import zlib
from array import array

W, H = 640, 480


# ---------------------------------------------------------------- palettes

def _rgb(hexes):
    return [tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) for h in hexes]


SET1 = _rgb(["000000", "0000AA", "00AA00", "00FF00", "AA5500", "FFAA00",
             "AAAAAA", "000000"] + ["FFFFFF"] * 8)
SET2 = _rgb(["FFFFFF", "0000AA", "00AA00", "00FF00", "AA5500", "FFAA00",
             "AAAAAA", "000000"] + ["000000"] * 8)
SET3 = _rgb(["000000", "0000AA", "00AA00", "00FF00", "AA5500", "FFAA00",
             "AAAAAA", "000000", "000000", "555555", "0055FF", "550055",
             "AA00AA", "FFFF00", "FFFFFF", "FFFFFF"])
SET4 = _rgb(["000000", "000055", "00AA00", "00FF00", "AA5500", "FFAA00",
             "AAAAAA", "000000"] + ["FFFFFF"] * 8)


# ---------------------------------------------------------------- PNG output

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + \
        struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, w, h, pixels, palette):
    """8-bit indexed PNG; pixels is a bytes-like of w*h palette indices."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw += pixels[y * w:(y + 1) * w]
    plte = b"".join(bytes(c) for c in palette)
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    data += _chunk(b"PLTE", plte)
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- dithering

def _bayer(n):
    if n == 1:
        return [[0]]
    m = _bayer(n // 2)
    k = n // 2
    out = [[0] * n for _ in range(n)]
    for y in range(k):
        for x in range(k):
            v = 4 * m[y][x]
            out[y][x] = v
            out[y][x + k] = v + 2
            out[y + k][x] = v + 3
            out[y + k][x + k] = v + 1
    return out


# Thresholds in (0, 1), indexed by ((y & 7) << 3) | (x & 7).
BAYER = [(v + 0.5) / 64.0 for row in _bayer(8) for v in row]


def thr(x, y):
    return BAYER[((y & 7) << 3) | (x & 7)]


def dith_stops(stops, t, x, y):
    """Dither along a ramp given as (t, value) stops; equal neighbouring
    values make flat plateaus."""
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        t1, v1 = stops[i]
        if t <= t1:
            t0, v0 = stops[i - 1]
            if v0 == v1:
                return v0
            f = (t - t0) / (t1 - t0)
            return v1 if f > BAYER[((y & 7) << 3) | (x & 7)] else v0
    return stops[-1][1]


def clamp01(t):
    return 0.0 if t < 0.0 else 1.0 if t > 1.0 else t


def smooth(e0, e1, t):
    t = clamp01((t - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    return a + (b - a) * t


# ---------------------------------------------------------------- noise

def _hash(ix, iy, seed):
    n = (ix * 374761393 + iy * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def vnoise(x, y, seed=0):
    """Smooth value noise in 0..1."""
    ix = math.floor(x)
    iy = math.floor(y)
    fx = x - ix
    fy = y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = _hash(ix, iy, seed)
    b = _hash(ix + 1, iy, seed)
    c = _hash(ix, iy + 1, seed)
    d = _hash(ix + 1, iy + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(x, y, octaves=4, seed=0, gain=0.5):
    s = 0.0
    amp = 1.0
    tot = 0.0
    for o in range(octaves):
        s += amp * vnoise(x, y, seed + o * 17)
        tot += amp
        amp *= gain
        x *= 2.03
        y *= 2.03
    return s / tot


def noise1(x, seed=0, octaves=4, gain=0.5):
    return fbm(x, 0.5, octaves, seed, gain)


# ---------------------------------------------------------------- geometry

def seg_dist(px, py, ax, ay, bx, by):
    dx = bx - ax
    dy = by - ay
    l2 = dx * dx + dy * dy
    if l2 <= 1e-12:
        return math.hypot(px - ax, py - ay)
    t = ((px - ax) * dx + (py - ay) * dy) / l2
    if t < 0.0:
        t = 0.0
    elif t > 1.0:
        t = 1.0
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def poly_sdf(px, py, pts):
    """Exact signed distance to a simple polygon (negative inside)."""
    d = 1e9
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        ax, ay = pts[j]
        bx, by = pts[i]
        e = seg_dist(px, py, ax, ay, bx, by)
        if e < d:
            d = e
        if (by > py) != (ay > py):
            if px < (ax - bx) * (py - by) / (ay - by) + bx:
                inside = not inside
        j = i
    return -d if inside else d


def catmull(points, step=2.0, closed=False):
    """Smooth curve through the points, sampled about every `step` pixels."""
    pts = list(points)
    if closed:
        pts = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        pts = [pts[0]] + pts + [pts[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        seg = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        n = max(2, int(seg / step))
        for k in range(n):
            t = k / n
            t2 = t * t
            t3 = t2 * t
            out.append(tuple(
                0.5 * (2 * p1[c] + (-p0[c] + p2[c]) * t +
                       (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2 +
                       (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3)
                for c in (0, 1)))
    if not closed:
        out.append(tuple(points[-1]))
    return out


def arc(cx, cy, rx, ry, a0, a1, step=2.0):
    """Points on an elliptic arc; angles in degrees, y down, 0 = +x, 90 = down."""
    span = abs(a1 - a0) * math.pi / 180 * max(rx, ry)
    n = max(3, int(span / step))
    out = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


# ---------------------------------------------------------------- coverage

class Cov:
    """A full-screen coverage layer (0..1 per pixel), built up as a union."""

    def __init__(self, w=W, h=H):
        self.w = w
        self.h = h
        self.a = array("f", bytes(4 * w * h))
        self.x0, self.y0, self.x1, self.y1 = w, h, 0, 0

    def _box(self, x0, y0, x1, y1):
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.w, int(math.ceil(x1)))
        y1 = min(self.h, int(math.ceil(y1)))
        if x0 < x1 and y0 < y1:
            self.x0 = min(self.x0, x0)
            self.y0 = min(self.y0, y0)
            self.x1 = max(self.x1, x1)
            self.y1 = max(self.y1, y1)
        return x0, y0, x1, y1

    def sdf(self, box, f, grow=0.0):
        """Union with the shape {f < grow}; f is a signed distance in pixels."""
        x0, y0, x1, y1 = self._box(box[0] - grow - 1, box[1] - grow - 1,
                                   box[2] + grow + 1, box[3] + grow + 1)
        a = self.a
        w = self.w
        for y in range(y0, y1):
            py = y + 0.5
            row = y * w
            for x in range(x0, x1):
                c = 0.5 + grow - f(x + 0.5, py)
                if c > 0.0:
                    if c > 1.0:
                        c = 1.0
                    i = row + x
                    if c > a[i]:
                        a[i] = c

    def capsule(self, ax, ay, bx, by, r):
        self.sdf((min(ax, bx) - r, min(ay, by) - r,
                  max(ax, bx) + r, max(ay, by) + r),
                 lambda px, py: seg_dist(px, py, ax, ay, bx, by) - r)

    def polyline(self, pts, r):
        for i in range(len(pts) - 1):
            self.capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], r)

    def tapered(self, pts, r0, r1):
        """A round-pen line whose radius runs from r0 to r1 along it."""
        n = len(pts) - 1
        for i in range(n):
            r = lerp(r0, r1, (i + 0.5) / n)
            self.capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], r)

    def disk(self, cx, cy, r):
        self.sdf((cx - r, cy - r, cx + r, cy + r),
                 lambda px, py: math.hypot(px - cx, py - cy) - r)

    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        ca = math.cos(math.radians(angle))
        sa = math.sin(math.radians(angle))
        m = min(rx, ry)

        def f(px, py):
            dx = px - cx
            dy = py - cy
            u = (dx * ca + dy * sa) / rx
            v = (-dx * sa + dy * ca) / ry
            return (math.sqrt(u * u + v * v) - 1.0) * m
        r = max(rx, ry)
        self.sdf((cx - r, cy - r, cx + r, cy + r), f)

    def ring(self, cx, cy, r, half):
        self.sdf((cx - r - half, cy - r - half, cx + r + half, cy + r + half),
                 lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - half)

    def poly(self, pts, grow=0.0):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.sdf((min(xs), min(ys), max(xs), max(ys)),
                 lambda px, py: poly_sdf(px, py, pts), grow)

    def rect(self, x0, y0, x1, y1, radius=0.0):
        """Rectangle [x0,x1) x [y0,y1) in pixel edges, optional round corners."""
        cx = (x0 + x1) / 2
        cy = (y0 + y1) / 2
        hx = (x1 - x0) / 2 - radius
        hy = (y1 - y0) / 2 - radius

        def f(px, py):
            qx = abs(px - cx) - hx
            qy = abs(py - cy) - hy
            ox = max(qx, 0.0)
            oy = max(qy, 0.0)
            return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - radius
        self.sdf((x0, y0, x1, y1), f)

    def below(self, x0, x1, hf, y_end=None):
        """Fill everything below the curve y = hf(x) (anti-aliased edge)."""
        if y_end is None:
            y_end = self.h
        x0, _, x1, _ = self._box(x0, 0, x1, 1)
        a = self.a
        w = self.w
        for x in range(x0, x1):
            h = hf(x + 0.5)
            ys = max(0, int(math.floor(h)))
            if ys >= y_end:
                continue
            self._box(x, ys, x + 1, y_end)
            c = clamp01(ys + 1 - h)
            i = ys * w + x
            if c > a[i]:
                a[i] = c
            for y in range(ys + 1, y_end):
                a[y * w + x] = 1.0

    def band(self, x0, x1, top, bot):
        """Fill between two curves top(x) < y < bot(x)."""
        x0, _, x1, _ = self._box(x0, 0, x1, 1)
        a = self.a
        w = self.w
        for x in range(x0, x1):
            t = top(x + 0.5)
            b = bot(x + 0.5)
            if b <= t:
                continue
            ys = max(0, int(math.floor(t)))
            ye = min(self.h, int(math.ceil(b)))
            if ys >= ye:
                continue
            self._box(x, ys, x + 1, ye)
            for y in range(ys, ye):
                c = min(y + 1, b) - max(y, t)
                if c > 0:
                    i = y * w + x
                    if c > a[i]:
                        a[i] = c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.a[y * self.w + x]
        return 0.0

    def shifted(self, dx, dy):
        """A copy moved by whole pixels."""
        o = Cov(self.w, self.h)
        if self.x1 <= self.x0:
            return o
        a, b, w = self.a, o.a, self.w
        for y in range(self.y0, self.y1):
            ny = y + dy
            if not 0 <= ny < self.h:
                continue
            for x in range(self.x0, self.x1):
                nx = x + dx
                if 0 <= nx < w:
                    b[ny * w + nx] = a[y * w + x]
        o._box(self.x0 + dx, self.y0 + dy, self.x1 + dx, self.y1 + dy)
        return o

    def blurred(self, r):
        """A copy smoothed by a (2r+1)-square box filter, run twice."""
        o = Cov(self.w, self.h)
        if self.x1 <= self.x0:
            return o
        w, h = self.w, self.h
        x0, x1 = max(0, self.x0 - 2 * r), min(w, self.x1 + 2 * r)
        y0, y1 = max(0, self.y0 - 2 * r), min(h, self.y1 + 2 * r)
        src = self.a
        k = 1.0 / (2 * r + 1)
        for _ in range(2):
            tmp = array("f", bytes(4 * w * h))
            for y in range(y0, y1):
                row = y * w
                acc = 0.0
                for x in range(x0 - r, x1 + r + 1):
                    if x + r < x1 and x + r >= 0:
                        acc += src[row + x + r] if x + r < w else 0.0
                    if x - r - 1 >= x0:
                        acc -= src[row + x - r - 1]
                    if x0 <= x < x1:
                        tmp[row + x] = acc * k
            dst = array("f", bytes(4 * w * h))
            for x in range(x0, x1):
                acc = 0.0
                for y in range(y0 - r, y1 + r + 1):
                    if y0 <= y + r < y1:
                        acc += tmp[(y + r) * w + x]
                    if y - r - 1 >= y0:
                        acc -= tmp[(y - r - 1) * w + x]
                    if y0 <= y < y1:
                        dst[y * w + x] = acc * k
            src = dst
        o.a = src
        o._box(x0, y0, x1, y1)
        return o

    def minus(self, other):
        """self * (1 - other), in place."""
        a, b = self.a, other.a
        w = self.w
        for y in range(self.y0, self.y1):
            for i in range(y * w + self.x0, y * w + self.x1):
                if a[i] > 0.0 and b[i] > 0.0:
                    a[i] = a[i] * (1.0 - b[i])
        return self


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w=W, h=H, v=0):
        self.w = w
        self.h = h
        self.px = bytearray([v]) * (w * h)

    def get(self, x, y):
        return self.px[y * self.w + x]

    def set(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = v

    def rect(self, x0, y0, x1, y1, shader):
        """Fill [x0,x1) x [y0,y1) with a value or shader(x, y) -> value."""
        x0 = max(0, x0)
        y0 = max(0, y0)
        x1 = min(self.w, x1)
        y1 = min(self.h, y1)
        if x0 >= x1:
            return
        px = self.px
        w = self.w
        for y in range(y0, y1):
            row = y * w
            if isinstance(shader, int):
                px[row + x0:row + x1] = bytes([shader]) * (x1 - x0)
            else:
                for x in range(x0, x1):
                    v = shader(x, y)
                    if v is not None:
                        px[row + x] = v

    def paint(self, cov, shader, hard=False, mul=1.0):
        """Paint where the coverage says so; partial coverage is dithered."""
        px = self.px
        a = cov.a
        w = self.w
        const = isinstance(shader, int)
        for y in range(cov.y0, cov.y1):
            row = y * w
            by = (y & 7) << 3
            for x in range(cov.x0, cov.x1):
                c = a[row + x] * mul
                if c <= 0.0:
                    continue
                if hard:
                    if c < 0.5:
                        continue
                elif c < 1.0 and c <= BAYER[by | (x & 7)]:
                    continue
                if const:
                    px[row + x] = shader
                else:
                    v = shader(x, y)
                    if v is not None:
                        px[row + x] = v

    def map(self, x0, y0, x1, y1, f):
        """Replace each value v in the box by f(x, y, v)."""
        px = self.px
        w = self.w
        for y in range(max(0, y0), min(self.h, y1)):
            row = y * w
            for x in range(max(0, x0), min(self.w, x1)):
                v = f(x, y, px[row + x])
                if v is not None:
                    px[row + x] = v

    def squeezed(self):
        """The picture as the 350-line screen shows it."""
        out = bytearray()
        for y in range(self.h):
            if (y % 19) in (2, 5, 8, 11, 14):
                continue
            out += self.px[y * self.w:(y + 1) * self.w]
        rows = min(350, len(out) // self.w)
        return rows, bytes(out[:rows * self.w])


# ---------------------------------------------------------------- lettering
#
# Capitals drawn as pen strokes: each glyph is a list of centre lines in units
# of the cap height (y = 0 at the cap line, 1 at the baseline) and is rendered
# with a broad nib held at a fixed angle, which gives the thick downstrokes and
# thin hairlines of pen-made Roman capitals without any font data.

def _glyph(ch, st):
    """(advance, strokes) for one capital; st is the curve sampling step."""
    def A(cx, cy, rx, ry, a0, a1):
        return arc(cx, cy, rx, ry, a0, a1, st)

    def sf(x, y, half=0.10):
        return [(x - half, y), (x + half, y)]

    if ch == " ":
        return 0.42, []
    if ch == "A":
        return 0.86, [[(0.06, 1.0), (0.43, -0.02), (0.80, 1.0)],
                      [(0.22, 0.64), (0.64, 0.64)],
                      sf(0.06, 1.0, 0.09), sf(0.80, 1.0, 0.10)]
    if ch == "D":
        return 0.90, [[(0.12, 0.0), (0.12, 1.0)],
                      [(0.02, 0.0), (0.40, 0.0)] + A(0.40, 0.5, 0.44, 0.5, -90, 90)
                      + [(0.40, 1.0), (0.02, 1.0)]]
    if ch == "E":
        return 0.66, [[(0.12, 0.0), (0.12, 1.0)],
                      [(0.02, 0.0), (0.58, 0.0), (0.60, 0.12)],
                      [(0.12, 0.5), (0.46, 0.5)],
                      [(0.02, 1.0), (0.62, 1.0), (0.64, 0.86)]]
    if ch == "H":
        return 0.94, [[(0.12, 0.0), (0.12, 1.0)], [(0.82, 0.0), (0.82, 1.0)],
                      [(0.12, 0.5), (0.82, 0.5)],
                      sf(0.12, 0.0), sf(0.12, 1.0), sf(0.82, 0.0), sf(0.82, 1.0)]
    if ch == "I":
        return 0.26, [[(0.13, 0.0), (0.13, 1.0)], sf(0.13, 0.0), sf(0.13, 1.0)]
    if ch == "L":
        return 0.66, [[(0.12, 0.0), (0.12, 1.0)], sf(0.12, 0.0),
                      [(0.02, 1.0), (0.62, 1.0), (0.64, 0.84)]]
    if ch == "M":
        return 1.06, [[(0.08, 1.0), (0.13, 0.0), (0.53, 1.0), (0.93, 0.0),
                       (0.98, 1.0)],
                      sf(0.08, 1.0, 0.08), sf(0.98, 1.0, 0.09)]
    if ch == "N":
        return 0.94, [[(0.12, 1.0), (0.12, 0.0), (0.82, 1.0), (0.82, 0.0)],
                      sf(0.12, 1.0, 0.09), sf(0.82, 0.0, 0.09),
                      [(0.04, 0.0), (0.14, 0.0)]]
    if ch == "O":
        return 0.98, [A(0.49, 0.5, 0.45, 0.52, 0, 360)]
    if ch == "Q":
        return 0.98, [A(0.49, 0.5, 0.45, 0.52, 0, 360),
                      catmull([(0.44, 0.92), (0.64, 1.06), (1.0, 1.18)], st)]
    if ch == "R":
        return 0.84, [[(0.12, 0.0), (0.12, 1.0)],
                      [(0.02, 0.0), (0.42, 0.0)] + A(0.42, 0.26, 0.27, 0.26, -90, 90)
                      + [(0.42, 0.52), (0.12, 0.52)],
                      [(0.34, 0.52), (0.78, 1.0)], sf(0.12, 1.0),
                      sf(0.80, 1.0, 0.07)]
    if ch == "S":
        return 0.66, [catmull([(0.56, 0.14), (0.50, 0.04), (0.33, 0.0),
                               (0.13, 0.08), (0.10, 0.26), (0.26, 0.44),
                               (0.44, 0.55), (0.58, 0.72), (0.54, 0.92),
                               (0.34, 1.0), (0.14, 0.96), (0.06, 0.84)], st)]
    if ch == "T":
        return 0.82, [[(0.04, 0.12), (0.05, 0.0), (0.77, 0.0), (0.78, 0.12)],
                      [(0.41, 0.0), (0.41, 1.0)], sf(0.41, 1.0)]
    if ch == "U":
        return 0.92, [[(0.12, 0.0), (0.12, 0.64)] + A(0.45, 0.64, 0.33, 0.37, 180, 0)
                      + [(0.78, 0.0)],
                      sf(0.12, 0.0), sf(0.78, 0.0, 0.09)]
    if ch == "Y":
        return 0.84, [[(0.05, 0.0), (0.42, 0.52), (0.42, 1.0)],
                      [(0.79, 0.0), (0.42, 0.52)],
                      sf(0.05, 0.0, 0.08), sf(0.79, 0.0, 0.08), sf(0.42, 1.0)]
    if ch == "Z":
        return 0.78, [[(0.08, 0.14), (0.08, 0.0), (0.70, 0.0)],
                      (-35.0, [(0.70, 0.0), (0.06, 1.0)]),
                      [(0.06, 1.0), (0.72, 1.0), (0.72, 0.84)]]
    if ch == ",":
        return 0.24, [[(0.12, 0.9), (0.12, 1.0), (0.06, 1.14)]]
    if ch == ".":
        return 0.24, [[(0.12, 0.93), (0.12, 0.98)]]
    raise ValueError("no glyph for %r" % ch)


def text_width(text, cap, track=0.08):
    return sum((_glyph(c, 1.0)[0] + track) * cap for c in text) - track * cap


def lettering(cov, text, x, y, cap, nib, angle=28.0, grow=0.0, track=0.08,
              italic=0.0):
    """Add the text, top-left of the first cap at (x, y), to a coverage layer.

    nib is the pen width in pixels; grow fattens every stroke (for outlines
    and shadows drawn from the same strokes).  Returns the advance."""
    nx = 0.5 * nib * math.cos(math.radians(angle))
    ny = -0.5 * nib * math.sin(math.radians(angle))
    st = 1.5 / cap
    x0 = x
    for ch in text:
        adv, strokes = _glyph(ch, st)
        for s in strokes:
            sx, sy = nx, ny
            if isinstance(s, tuple):
                # a stroke that wants the pen turned, like the Z diagonal
                a = math.radians(s[0])
                sx = 0.5 * nib * math.cos(a)
                sy = -0.5 * nib * math.sin(a)
                s = s[1]
            pts = [(x + (px + italic * (1 - py)) * cap, y + py * cap)
                   for px, py in s]
            for i in range(len(pts) - 1):
                (ax, ay), (bx, by) = pts[i], pts[i + 1]
                quad = [(ax - sx, ay - sy), (bx - sx, by - sy),
                        (bx + sx, by + sy), (ax + sx, ay + sy)]
                cov.poly(quad, grow)
        x += (adv + track) * cap
    return x - x0


def crop_zoom(canvas, x0, y0, x1, y1, k):
    """Pixels of a box scaled up k times (for looking at details)."""
    out = bytearray()
    for y in range(y0, y1):
        row = bytearray()
        for x in range(x0, x1):
            row += bytes([canvas.px[y * canvas.w + x]]) * k
        out += bytes(row) * k
    return (x1 - x0) * k, (y1 - y0) * k, bytes(out)


# ================================================================ curtain

# dark to light through the curtain colours: black cloth, brown, amber, and a
# little grey for the sheen on the crests
CURTAIN_TONES = [(0.0, 7), (0.30, 4), (0.48, 4), (0.78, 5), (0.92, 5),
                 (1.0, 6)]


def curtain_light(x, cw):
    """How much of the front light reaches column x: none at the outermost
    three columns, so both sides meet the plain black cloth cleanly."""
    d = min(x + 0.5, cw - x - 0.5) - 3.0
    return smooth(0.0, 22.0, d) * (0.9 + 0.1 * math.sin(math.pi * (x + 0.5) / cw))


def draw_curtain():
    """The leading edge of the stage curtain: 96 x 480, values 1-7 only.

    A handful of deep folds lit from the front, brightest in the middle of
    the strip and sinking into the plain black cloth (7) at both sides, so
    it reads the same at the edge of either curtain half."""
    cw, ch = 96, 480
    c = Canvas(cw, ch, 7)
    # the cloth is modelled as a height field of a few overlapping waves
    # across the strip, lit from the front and a little from the left, with
    # the hollows between folds darkened; the waves drift slowly down the
    # length and deepen towards the hem, where the cloth hangs freer
    waves = [(6.0, 25.0, 0.0, 0.011), (2.6, 13.5, 1.3, -0.017),
             (0.9, 7.3, 2.1, 0.023)]
    amax = sum(w[0] for w in waves)
    for y in range(ch):
        fy = y / (ch - 1)
        deep = 0.75 + 0.35 * fy ** 0.8
        top = 0.55 + 0.45 * smooth(0.0, 80.0, y)
        for x in range(cw):
            h = 0.0
            dh = 0.0
            for amp, per, ph, drift in waves:
                a = amp * deep
                k = 2 * math.pi / per
                arg = k * (x + 0.5 - 48) + ph + math.sin(y * drift) * 0.8
                h += a * math.sin(arg)
                dh += a * k * math.cos(arg)
            lit = (0.45 * dh + 0.89) / math.sqrt(1.0 + dh * dh)
            hollow = 0.5 + 0.5 * (h / (amax * deep) + 1.0) / 2.0
            b = clamp01(lit) ** 1.4 * hollow * 1.04
            b *= 0.94 + 0.06 * noise1(x * 0.9 + y * 0.02, 11, 2)
            b *= curtain_light(x, cw) * top
            if 434 <= y < 441:
                b *= 0.5 + 0.5 * smooth(441.0, 434.0, y)
            c.px[y * cw + x] = dith_stops(CURTAIN_TONES, b, x, y)
    # braid along the hem: lozenges of amber on brown between two cords, in
    # the same light as the cloth
    for y in range(441, 459):
        for x in range(cw):
            env = curtain_light(x, cw)
            if y < 444 or y >= 456:
                b = 0.62
            else:
                lx = abs((x % 12) - 5.5) / 6.0
                ly = abs(y - 449.5) / 6.5
                loz = 1.0 - (lx + ly)
                b = 0.40 + 0.55 * clamp01(loz * 2.5)
            c.px[y * cw + x] = dith_stops(CURTAIN_TONES, b * env, x, y)
    # a fringe of twisted strands hanging from the braid
    for y in range(459, ch):
        for x in range(cw):
            env = curtain_light(x, cw)
            k = x // 3
            length = 14 + 7 * _hash(k, 3, 5)
            strand = 1.0 if x % 3 != 2 else 0.2
            fall = clamp01(1.0 - (y - 459) / length)
            b = env * strand * (0.35 + 0.45 * fall) * (fall > 0)
            c.px[y * cw + x] = dith_stops(CURTAIN_TONES, b, x, y)
    return c


# ================================================================ shared motifs

# The eight trigrams, lines listed bottom first (True = solid), in the ring
# order of the older arrangement: Heaven at the top, then round to the left
# Lake, Fire, Thunder, Earth at the bottom, Mountain, Water, Wind.
TRIGRAM_RING = [
    (True, True, True),      # Heaven
    (True, True, False),     # Lake
    (True, False, True),     # Fire
    (True, False, False),    # Thunder
    (False, False, False),   # Earth
    (False, False, True),    # Mountain
    (False, True, False),    # Water
    (False, True, True),     # Wind
]


def trigram_bars(cov, cx, cy, lines, angle, radii, lengths, half, gap=0.2,
                 grow=0.0):
    """Bars of one trigram, its bottom line innermost, centred on the ray at
    `angle` degrees (screen angles, 0 = right, -90 = up)."""
    ux = math.cos(math.radians(angle))
    uy = math.sin(math.radians(angle))
    tx, ty = -uy, ux
    for solid, r, ln in zip(lines, radii, lengths):
        mx, my = cx + ux * r, cy + uy * r
        if solid:
            parts = [(-ln / 2, ln / 2)]
        else:
            g = ln * gap / 2
            parts = [(-ln / 2, -g), (g, ln / 2)]
        for a, b in parts:
            pts = [(mx + tx * a - ux * half, my + ty * a - uy * half),
                   (mx + tx * b - ux * half, my + ty * b - uy * half),
                   (mx + tx * b + ux * half, my + ty * b + uy * half),
                   (mx + tx * a + ux * half, my + ty * a + uy * half)]
            cov.poly(pts, grow)


def yinyang(canvas, cx, cy, r, light, dark, ss=3):
    """The yin-yang disc, light half on the left at the top as traditionally
    drawn, anti-aliased by supersampling and dithering."""
    r2 = r / 2.0
    dot = r / 6.5
    x0, x1 = int(cx - r) - 1, int(cx + r) + 2
    y0, y1 = int(cy - r) - 1, int(cy + r) + 2
    n = ss * ss
    for y in range(y0, y1):
        for x in range(x0, x1):
            inside = 0
            lit = 0
            for sy in range(ss):
                for sx in range(ss):
                    px = x + (sx + 0.5) / ss - cx
                    py = y + (sy + 0.5) / ss - cy
                    if px * px + py * py > r * r:
                        continue
                    inside += 1
                    du = math.hypot(px, py + r2)     # upper small circle
                    dl = math.hypot(px, py - r2)     # lower small circle
                    if du < dot:
                        v = False
                    elif dl < dot:
                        v = True
                    elif du < r2:
                        v = True
                    elif dl < r2:
                        v = False
                    else:
                        v = px < 0
                    lit += v
            if inside == 0:
                continue
            if inside < n and inside / n <= thr(x, y):
                continue
            f = lit / inside
            canvas.set(x, y, light if f > thr(x + 3, y + 1) else dark)


# ================================================================ title

def gold_letters(c, text, cy_top, cap, nib, ramp_stops, outline, shadow,
                 track=0.10, x=None):
    """Large lettering in burnished gold: a cast shadow, a dark outline, a
    metal fill shaded down each letter, and a bevel of light along the
    upper-left edges and shade along the lower-right ones."""
    wdt = text_width(text, cap, track)
    if x is None:
        x = (W - wdt) / 2
    sh = Cov()
    lettering(sh, text, x + 4, cy_top + 4, cap, nib, grow=2.6, track=track)
    c.paint(sh, shadow)
    ol = Cov()
    lettering(ol, text, x, cy_top, cap, nib, grow=2.6, track=track)
    c.paint(ol, outline)
    body = Cov()
    lettering(body, text, x, cy_top, cap, nib, grow=0.4, track=track)
    ul = body.shifted(2, 2)
    lr = body.shifted(-2, -2)

    def metal(px, py):
        t = (py - cy_top) / cap
        v = dith_stops(ramp_stops, t, px, py)
        inner = body.get(px, py)
        if ul.get(px, py) < 0.5 <= inner:
            return ramp_stops[0][1]
        if lr.get(px, py) < 0.5 <= inner:
            return ramp_stops[-2][1] if t < 0.5 else ramp_stops[-1][1]
        return v
    c.paint(body, metal)
    return x, wdt


def peaks_height(xx, base, peaks, seed, rough=10.0):
    """A mountain skyline: base line minus the tallest of several peaks
    (x, height, half-width), roughened with noise."""
    h = 0.0
    for px, ph, pw in peaks:
        d = abs(xx - px) / pw
        if d < 1.0:
            h = max(h, ph * (1.0 - d) ** 1.35)
    n = noise1(xx / 23.0, seed, 4, 0.55) - 0.5
    n += 0.5 * (noise1(xx / 7.0, seed + 9, 2) - 0.5)
    return base - h - rough * n * (0.4 + h / 60.0)


def lit_range(c, base, peaks, seed, stops, light, top_y, bottom_y, mist,
              rough=10.0):
    """Fill a mountain range; slopes facing the light (the right, +1, or the
    left, -1) are brighter, and the feet fade into mist."""
    hf = lambda xx: peaks_height(xx, base, peaks, seed, rough)
    hs = lambda xx: peaks_height(xx, base, peaks, seed, 0.0)
    cov = Cov()
    cov.below(0, W, hf, bottom_y)

    def sh(px, py):
        # light falls by the broad shape of the slopes, not every crag
        slope = (hs(px + 4.5) - hs(px - 3.5)) / 8.0 * light
        depth = py - hf(px + 0.5)
        face = clamp01(0.5 + 0.9 * slope) * clamp01(1.0 - depth / 40.0)
        t = 0.25 + 0.45 * face
        t += mist * smooth(top_y, bottom_y, py)
        t += 0.12 * (fbm(px / 14.0, py / 6.0, 2, seed) - 0.5)
        return dith_stops(stops, t, px, py)
    c.paint(cov, sh)
    return hf


def draw_title():
    """The title screen, shown with palette set 3: a moonlit lake under a
    night sky, the eight trigrams round a yin-yang on a gilt octagonal
    plaque, and the name in burnished gold over the water."""
    c = Canvas(W, H, 0)
    rnd = random.Random(1984)
    horizon = 322
    cx, cy = 320, 168
    mx, my, mr = 532, 68, 24

    # night sky: black at the top, deep blue lower down and a paler haze
    # along the horizon; a little brighter around the moon
    def sky(x, y):
        t = (y / horizon) ** 1.2
        t += 0.10 * (fbm(x / 110.0, y / 35.0, 3, 7) - 0.5)
        rm = math.hypot(x - mx, y - my)
        t += 0.35 * clamp01(1.0 - rm / 150.0) ** 2
        return dith_stops([(0.0, 0), (0.05, 0), (0.55, 1), (0.84, 1),
                           (1.4, 10)], t, x, y)
    c.rect(0, 0, W, horizon, sky)

    # stars: many faint ones and a few bright ones with little crosses
    for i in range(340):
        sx = rnd.randrange(0, W)
        sy = int(horizon * rnd.random() ** 1.6) - 14
        if sy < 2 or math.hypot(sx - mx, sy - my) < 46:
            continue
        b = rnd.random()
        if b > 0.94:
            for dx, dy in [(0, 0), (1, 0), (0, 1), (1, 1)]:
                c.set(sx + dx, sy + dy, 14)
            for dx, dy in [(-1, 0), (2, 0), (-1, 1), (2, 1), (0, -1), (1, -1),
                           (0, 2), (1, 2)]:
                c.set(sx + dx, sy + dy, 9)
        elif b > 0.78:
            c.set(sx, sy, 14)
            c.set(sx, sy + 1, 6)
        elif b > 0.5:
            c.set(sx, sy, 6)
            c.set(sx, sy + 1, 9)
        else:
            c.set(sx, sy, 9)
            c.set(sx, sy + 1, 9)

    # thin clouds drifting across, moonlit on their upper edges
    for (yc, xa, xb, th, seed) in [(106, 330, 700, 14, 3), (52, -80, 260, 10, 8),
                                   (236, 430, 700, 10, 5)]:
        def dens(px, py, yc=yc, xa=xa, xb=xb, th=th, seed=seed):
            u = clamp01((px - xa) / (xb - xa))
            env = math.sin(math.pi * u) ** 0.6
            v = (py - yc + 4 * math.sin(px / 37.0)) / th
            prof = max(0.0, 1.0 - v * v) * env
            return prof * (fbm(px / 46.0, py / 7.0, 4, seed) * 1.9 - 0.35)
        for y in range(yc - th - 8, yc + th + 8):
            for x in range(max(0, xa), min(W, xb)):
                d = dens(x, y)
                if d > 0.3:
                    t = clamp01((d - 0.3) * 3.0)
                    near = math.hypot(x - mx, y - my) < 110
                    if dens(x, y - 3) < 0.3 and t * 0.9 > thr(x, y):
                        c.set(x, y, 6 if near and thr(x + 3, y) < 0.5 else 9)
                    elif t * 0.8 > thr(x, y):
                        c.set(x, y, 11)

    # a young crescent moon with a faint halo
    halo = Cov()
    halo.disk(mx, my, mr + 18)

    def halo_sh(px, py):
        r = math.hypot(px - mx, py - my)
        t = clamp01(1.0 - (r - mr) / 18.0)
        return 10 if t * t * 0.7 > thr(px, py) else None
    c.paint(halo, halo_sh)
    moon = Cov()
    moon.disk(mx, my, mr)
    bite = Cov()
    bite.disk(mx - 12, my - 7, mr - 1)
    moon.minus(bite)
    c.paint(moon, lambda px, py: 14 if px - mx + 0.5 * (py - my) > 8 or
            thr(px, py) < 0.55 else 13)

    # far mountains lit from the moon's side, then a darker nearer range
    lit_range(c, 300, [(70, 62, 110), (196, 88, 120), (300, 40, 80),
                       (455, 70, 105), (590, 96, 110)], 41,
              [(0.0, 0), (0.3, 11), (0.55, 11), (0.85, 1), (1.05, 10)],
              1, 230, horizon, 0.4, rough=16.0)
    lit_range(c, 320, [(120, 34, 90), (255, 20, 80), (400, 30, 70),
                       (520, 42, 100)], 77,
              [(0.0, 0), (0.45, 0), (0.75, 11), (1.0, 1)],
              1, 285, horizon, 0.3, rough=10.0)

    # still water: the sky mirrored and darkened, with long low ripples
    def water(x, y):
        d = (y - horizon) / (H - horizon)
        t = 0.92 - 0.9 * d ** 0.6
        rip = fbm(x / 80.0, (y - horizon) / (1.5 + 5.0 * d), 3, 19)
        t += 0.4 * (rip - 0.5)
        return dith_stops([(0.0, 0), (0.3, 0), (0.62, 1), (0.9, 1),
                           (1.0, 11)], t, x, y)
    c.rect(0, horizon, W, H, water)
    # glints: the moon's broken path, and the faint gold of the emblem
    for yy in range(horizon + 2, H, 3):
        d = (yy - horizon) / (H - horizon)
        for (gx, spread, cols, dens) in [(mx, 5 + 44 * d, (14, 13, 10), 0.55),
                                         (cx, 12 + 60 * d, (5, 4, 11), 0.30)]:
            x = gx - spread
            while x < gx + spread:
                ln = 2 + int(rnd.random() * (3 + 16 * d))
                if rnd.random() < dens * (1 - abs(x - gx) / spread):
                    col = cols[0] if abs(x - gx) < spread * 0.3 else cols[1]
                    if rnd.random() < 0.25:
                        col = cols[2]
                    for xx in range(int(x), int(x) + ln):
                        c.set(xx, yy, col)
                        c.set(xx, yy + 1, col)
                x += ln + 1 + rnd.random() * 4
    # a ribbon of mist lying on the water at the foot of the hills
    c.map(0, horizon - 8, W, horizon + 8, lambda px, py, v:
          (10 if v == 1 else 1 if v in (0, 11) else None)
          if fbm(px / 60.0, py / 5.0, 2, 23) * (1 - abs(py - horizon) / 8.0)
          > 0.38 + 0.4 * thr(px, py) else None)

    # the emblem: a dark octagonal plaque framed in gold, the eight trigrams
    # inlaid round a yin-yang that glows like a second moon
    rr = 126 / math.cos(math.radians(22.5))
    oct_pts = []
    for k in range(9):
        a = math.radians(-90 + 22.5 + 45 * k)
        oct_pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    plaque = Cov()
    plaque.poly(oct_pts[:8])

    def plaque_sh(px, py):
        r = math.hypot(px - cx, py - cy)
        glow = clamp01(1.0 - (r - 62) / 26.0)
        t = 0.32 + 0.1 * (fbm(px / 30.0, py / 30.0, 2, 4) - 0.5) + 0.6 * glow
        return dith_stops([(0.0, 0), (0.4, 1), (0.8, 1), (1.0, 10)], t, px, py)
    c.paint(plaque, plaque_sh)
    frame = Cov()
    frame.polyline(oct_pts, 3.2)
    frame_in = Cov()
    inner = [(cx + (x - cx) * 0.925, cy + (y - cy) * 0.925) for x, y in oct_pts]
    frame_in.polyline(inner, 1.1)
    ring = Cov()
    ring.ring(cx, cy, 59.0, 3.0)
    bars = Cov()
    radii = (80, 94, 108)
    lengths = (50, 59, 68)
    for k, lines in enumerate(TRIGRAM_RING):
        trigram_bars(bars, cx, cy, lines, -90 - 45 * k, radii, lengths, 4.6,
                     0.22)
    back = Cov()
    for k, lines in enumerate(TRIGRAM_RING):
        trigram_bars(back, cx, cy, lines, -90 - 45 * k, radii, lengths, 4.6,
                     0.22, grow=1.6)
    back.ring(cx, cy, 59.0, 4.6)
    back.polyline(oct_pts, 4.8)
    c.paint(back, 0)

    def gilt(cov):
        hi = cov.shifted(2, 2)
        lo = cov.shifted(-2, -2)

        def sh(px, py):
            t = clamp01(0.62 - (py - cy) / 300.0)
            if hi.get(px, py) < 0.5:
                t += 0.35
            elif lo.get(px, py) < 0.5:
                t -= 0.35
            return dith_stops([(0.0, 4), (0.3, 5), (0.7, 13), (1.0, 14)],
                              t, px, py)
        return sh
    c.paint(bars, gilt(bars))
    c.paint(frame, gilt(frame))
    c.paint(frame_in, lambda px, py: 5 if thr(px, py) < 0.7 else 4)
    c.paint(ring, gilt(ring))
    yinyang(c, cx, cy, 55.5, 14, 0)
    # shade the light half towards its lower right so the disc reads as a
    # lit sphere rather than a flat cut-out
    c.map(cx - 57, cy - 57, cx + 57, cy + 57, lambda px, py, v:
          13 if v == 14 and math.hypot(px - cx + 18, py - cy + 18) > 60
          and thr(px, py) < 0.6 else None)

    # foreground: a rocky point with an old pine on the left, reeds right
    rock = Cov()
    rock.poly(catmull([(-4, 490), (-4, 368), (18, 356), (40, 360),
                       (70, 380), (98, 398), (128, 430), (150, 490)], 3.0))
    rock.poly([(596, 490), (612, 430), (632, 414), (646, 410), (646, 490)])

    def rock_sh(px, py):
        if rock.get(px - 2, py - 3) < 0.5 and thr(px, py) < 0.5:
            return 9
        return 0
    c.paint(rock, rock_sh)
    tree = Cov()
    trunk = catmull([(22, 372), (30, 330), (24, 292), (40, 258), (70, 236),
                     (104, 226)], 2.0)
    tree.tapered(trunk, 7.0, 2.5)
    for pts, r0 in [([(34, 300), (12, 282), (-6, 280)], 3.0),
                    ([(52, 248), (60, 226), (54, 206)], 2.6),
                    ([(78, 232), (118, 238), (150, 232)], 2.2),
                    ([(96, 228), (120, 210), (146, 204)], 2.0)]:
        tree.tapered(catmull(pts, 2.0), r0, 1.0)
    for (px, py, pw, ph) in [(-2, 274, 30, 9), (54, 200, 34, 9),
                             (150, 226, 44, 9), (146, 198, 36, 8),
                             (106, 218, 30, 8), (20, 250, 22, 7)]:
        for j in range(9):
            ox = (rnd.random() - 0.5) * pw * 1.2
            oy = (rnd.random() - 0.65) * ph * 0.9
            tree.ellipse(px + ox, py + oy, pw * (0.30 + 0.2 * rnd.random()),
                         ph * (0.45 + 0.2 * rnd.random()))
    c.paint(tree, 0)
    reeds = Cov()
    for i in range(18):
        bx = 552 + i * 5.0 + rnd.random() * 3
        top = 340 + rnd.random() * 55
        bend = (rnd.random() - 0.3) * 26
        pts = catmull([(bx, 482), (bx + bend * 0.2, (480 + top) / 2),
                       (bx + bend, top)], 2.0)
        reeds.tapered(pts, 1.9, 0.8)
    c.paint(reeds, 0)

    # the name, in burnished gold over the water
    gold_letters(c, "ZANDORIUM", 386, 62, 10.5,
                 [(0.0, 14), (0.22, 13), (0.5, 5), (0.72, 4), (0.9, 5),
                  (1.0, 5)], 0, 0, track=0.11)
    return c


# ================================================================ guidance 2

def draw_guidance2():
    """The second guidance screen, set 3: the yin-yang rising like the sun
    over misty ranges and still water, and an invitation lettered below."""
    c = Canvas(W, H, 0)
    horizon = 300
    cx, cy, R = 320, 146, 62

    # a still sky at first light: deep blue overhead, paling through grey to
    # a warm band of amber and yellow along the horizon
    sky_stops = [(0.0, 1), (0.30, 10), (0.60, 6), (0.84, 5), (1.0, 13)]

    def sky(x, y):
        t = y / horizon
        t += 0.05 * (fbm(x / 120.0, y / 30.0, 3, 71) - 0.5)
        r = math.hypot(x - cx, (y - cy) * 1.2)
        t += 0.18 * clamp01(1.0 - (r - R) / 110.0) ** 1.5
        return dith_stops(sky_stops, t, x, y)
    c.rect(0, 0, W, horizon + 1, sky)

    # long thin clouds, grey with warm undersides
    for (yc, xa, xb, th, seed) in [(70, -40, 250, 7, 31), (96, 410, 690, 8, 32),
                                   (44, 440, 640, 5, 33)]:
        for y in range(yc - th - 6, yc + th + 6):
            for x in range(max(0, xa), min(W, xb)):
                u = clamp01((x - xa) / (xb - xa))
                v = (y - yc + 3 * math.sin(x / 41.0)) / th
                d = max(0.0, 1.0 - v * v) * math.sin(math.pi * u) ** 0.6
                d *= fbm(x / 40.0, y / 6.0, 3, seed) * 1.8 - 0.3
                if d > 0.3 and clamp01((d - 0.3) * 3) > thr(x, y):
                    lit = v > 0.35
                    c.set(x, y, 5 if lit and thr(x + 1, y) < 0.5 else 6
                          if y > 80 else 10 if lit else 6)

    # the yin-yang rising like a sun, with a halo and a gold ring
    halo = Cov()
    halo.disk(cx, cy, R + 36)

    def halo_sh(px, py):
        r = math.hypot(px - cx, py - cy)
        t = clamp01(1.0 - (r - R) / 36.0)
        if t * t * 0.9 > thr(px, py):
            return 14 if t > 0.6 and thr(px + 4, py + 4) < 0.5 else 13
        return None
    c.paint(halo, halo_sh)
    rim = Cov()
    rim.ring(cx, cy, R + 4.5, 3.0)
    c.paint(rim, lambda px, py: dith_stops(
        [(0.0, 4), (0.4, 5), (1.0, 13)], clamp01(0.8 - (py - cy) / 130.0),
        px, py))
    yinyang(c, cx, cy, R + 0.5, 14, 1)
    c.map(cx - R - 1, cy - R - 1, cx + R + 2, cy + R + 2, lambda px, py, v:
          6 if v == 14 and math.hypot(px - cx + 22, py - cy + 22) > R + 16
          and thr(px, py) < 0.45 else
          0 if v == 1 and math.hypot(px - cx - 22, py - cy - 22) > R + 12
          and thr(px, py) < 0.5 else None)

    # ranges of hills fading back into the morning mist: the farthest pale
    # and soft, the nearest dark; each dissolves into mist at its foot
    layers = [
        (262, [(90, 40, 110), (250, 26, 90), (420, 34, 100), (570, 44, 110)],
         81, [(0.0, 10), (0.5, 6), (1.0, 6)], 0.2, 0.8, 10.0),
        (284, [(30, 66, 100), (170, 42, 90), (480, 50, 90), (620, 70, 100)],
         82, [(0.0, 1), (0.6, 10), (1.0, 6)], 0.15, 0.7, 12.0),
        (304, [(-20, 120, 150), (110, 56, 80), (540, 62, 90), (660, 130, 150)],
         83, [(0.0, 0), (0.5, 1), (1.0, 10)], 0.1, 0.55, 14.0),
    ]
    for base, peaks, seed, stops, t0, mist, rough in layers:
        hf = lambda xx, base=base, peaks=peaks, seed=seed, rough=rough: \
            peaks_height(xx, base, peaks, seed, rough)
        hs = lambda xx, base=base, peaks=peaks, seed=seed: \
            peaks_height(xx, base, peaks, seed, 0.0)
        cov = Cov()
        cov.below(0, W, hf, horizon + 1)
        top = base - max(p[1] for p in peaks)

        def sh(px, py, hf=hf, hs=hs, stops=stops, t0=t0, mist=mist, top=top,
               seed=seed, base=base):
            # the feet of every range melt into the air in front of the next
            m = mist * smooth(top + 10, min(base, horizon) + 4, py) ** 1.2
            if m > BAYER[(((py + 3) & 7) << 3) | ((px + 5) & 7)]:
                return sky(px, py)
            # slopes that face the sun catch a little light
            slope = (hs(px + 4.5) - hs(px - 3.5)) / 8.0
            face = slope if px < cx else -slope
            t = t0 + 0.35 * clamp01(face * 1.5)
            t += 0.12 * (fbm(px / 12.0, py / 5.0, 2, seed) - 0.5)
            return dith_stops(stops, t, px, py)
        c.paint(cov, sh)

    # two birds crossing
    birds = Cov()
    for (bx, by, s) in [(448, 168, 7.0), (470, 180, 5.5)]:
        birds.polyline(catmull([(bx - s, by - s * 0.35), (bx - s * 0.4, by - s * 0.45),
                                (bx, by)], 1.5), 1.1)
        birds.polyline(catmull([(bx, by), (bx + s * 0.4, by - s * 0.5),
                                (bx + s, by - s * 0.3)], 1.5), 1.1)
    c.paint(birds, 1)

    # still water: the scene mirrored, broken by slow horizontal ripples
    src = bytes(c.px)
    darker = {14: 13, 13: 5, 5: 6, 6: 10, 10: 1, 9: 1, 1: 0}
    brighter = {0: 1, 1: 10, 9: 6, 10: 6, 6: 5, 5: 13, 13: 14}
    for y in range(horizon + 1, H):
        d = (y - horizon) / (H - horizon)
        for x in range(W):
            wob = fbm(x / 90.0, y / (1.2 + 4.0 * d), 3, 77) - 0.5
            sx = min(W - 1, max(0, int(x + wob * 10 * d)))
            sy = min(horizon, max(0, int(2 * horizon - y + wob * 6)))
            v = src[sy * W + sx]
            # a reflection is never quite as bright as what it shows
            if thr(x, y) < 0.3 + 0.35 * d:
                v = darker.get(v, v)
            # glints on the crests of the ripples
            if wob > 0.2 and thr(x, y) < 0.5:
                v = brighter.get(v, v)
            c.px[y * W + x] = v
    # a line of light where the water meets the far shore
    c.map(0, horizon, W, horizon + 2, lambda px, py, v:
          13 if thr(px, py) < 0.5 else 5)

    # the invitation, lettered in white and gold with a dark blue outline
    stops = [(0.0, 14), (0.45, 14), (0.75, 13), (1.0, 13)]
    gold_letters(c, "STILL YOUR MIND", 356, 36, 6.6, stops, 0, 0, track=0.14)
    gold_letters(c, "AND HOLD YOUR QUESTION", 418, 27, 5.4, stops, 0, 0,
                 track=0.13)
    return c


# ================================================================ dialog

DLG_X0, DLG_Y0, DLG_X1, DLG_Y1 = 16, 38, 624, 381      # the used rectangle
TXT_X0, TXT_Y0, TXT_X1, TXT_Y1 = 32, 57, 616, 361      # the text area
PANEL = 4            # brown: white text (5.2:1) and black text (4:1) read well
INLAY = 8 | 5        # overlay over amber: white, black or gold by palette set


def fret(c, x0, y0, tiles, value):
    """A running key fret of 2-pixel lines on a 4-pixel grid, 16 pixels a
    repeat and 10 rows high; every line is two rows thick."""
    def hseg(i0, i1, j):
        c.rect(x0 + 4 * i0, y0 + 4 * j, x0 + 4 * i1 + 2, y0 + 4 * j + 2, value)

    def vseg(i, j0, j1):
        c.rect(x0 + 4 * i, y0 + 4 * j0, x0 + 4 * i + 2, y0 + 4 * j1 + 2, value)
    for t in range(tiles):
        u = 4 * t
        hseg(u, u + 4 if t < tiles - 1 else u + 3, 2)
        vseg(u + 3, 0, 2)
        hseg(u + 1, u + 3, 0)
        vseg(u + 1, 0, 1)
        hseg(u + 1, u + 2, 1)


def draw_dialog():
    """The dialog backdrop: a brown lacquered tablet in a carved frame.

    Only planes 0-2 are kept inside the text area, where the panel is one
    flat value so that text of any colour sits on a calm ground; the overlay
    is used only for the inlay in the frame around it."""
    c = Canvas(W, H, 7)
    x0, y0, x1, y1 = DLG_X0, DLG_Y0, DLG_X1, DLG_Y1

    c.rect(x0, y0, x1, y1, 4)
    c.rect(x0 + 8, TXT_Y0, x1 - 8, TXT_Y1, PANEL)

    # top rail, outside in: dark edge, lit edge, field with the fret, and a
    # shadow where it steps down to the panel
    c.rect(x0, 38, x1, 39, 7)
    c.rect(x0 + 2, 39, x1 - 2, 41, 5)
    c.rect(x0 + 8, 55, x1 - 8, 57, 7)
    # bottom rail: the lower lip catches the light; the outer edge is shaded
    c.rect(x0 + 8, 361, x1 - 8, 363, 5)
    c.rect(x0 + 2, 377, x1 - 2, 379, lambda px, py: 7 if thr(px, py) < 0.5
           else 4)
    c.rect(x0, 379, x1, 381, 7)
    # stiles: outline, lit edge, inlay, shadow into the panel
    c.rect(16, 38, 18, 381, 7)
    c.rect(18, 39, 20, 379, 5)
    c.rect(23, 55, 24, 363, 7)
    c.rect(24, TXT_Y0, 26, TXT_Y1, lambda px, py:
           7 if thr(px, py) < 0.5 - 0.3 * (px - 24) else PANEL)
    c.rect(616, 57, 617, 361, 5)
    c.rect(620, 40, 622, 379, lambda px, py: 7 if thr(px, py) < 0.5 else 4)
    c.rect(622, 38, 624, 381, 7)
    c.rect(20, 55, 22, 364, INLAY)
    c.rect(618, 55, 620, 364, INLAY)

    # the fret along both rails, with a rosette at each corner
    tiles = 35
    fx = (x0 + x1 - (tiles * 16 - 2)) // 2
    fret(c, fx, 43, tiles, INLAY)
    fret(c, fx, 365, tiles, INLAY)
    fe = fx + tiles * 16 - 4            # right end of the fret's base line
    for by in (51, 373):
        c.rect(26, by, fx, by + 2, INLAY)
        c.rect(fe, by, 614, by + 2, INLAY)
    for (rx, ry) in [(21.0, 47.5), (619.0, 47.5), (21.0, 370.5),
                     (619.0, 370.5)]:
        edge = Cov()
        edge.disk(rx, ry, 6.2)
        c.paint(edge, 7, hard=True)
        boss = Cov()
        boss.disk(rx, ry, 4.6)
        c.paint(boss, lambda px, py, rx=rx, ry=ry:
                5 if (px + 0.5 - rx) + (py + 0.5 - ry) < 1.5 else 4, hard=True)
        dot = Cov()
        dot.disk(rx, ry, 2.0)
        c.paint(dot, INLAY, hard=True)
    return c


# ================================================================ question

def wood_tone(x, y, seed):
    """0..1 figure of planed boards running left to right: long soft growth
    bands and fine streaks, each board with its own figure."""
    board = y // 120
    sd = seed + board * 31
    g = y / 5.0 + 3.0 * fbm(x / 330.0, y / 45.0, 3, sd) + \
        0.6 * fbm(x / 110.0, y / 20.0, 2, sd + 5)
    band = 0.5 + 0.5 * math.sin(g * 1.3)
    band = band ** 1.5
    fine = fbm(x / 45.0, y / 1.4, 2, sd + 9)
    return 0.45 * band + 0.55 * fine


def draw_question():
    """A writing desk seen from above: a slip for the prompt, a sheet on a
    felt mat for the question, a candle, a cup of tea, an ink stone and a
    brush.  Shown with palette set 2: 0 is white paper, 7 is black ink."""
    c = Canvas(W, H, 4)
    flame_x, flame_y = 532, 28

    # shadows the objects throw on the desk, away from the candle
    shadow = Cov()
    shadow.rect(4, 14, 372, 53)                       # prompt slip
    shadow.rect(68, 140, 562, 326)                    # felt mat
    shadow.ellipse(128, 404, 92, 60)                  # ink stone
    shadow.ellipse(76, 108, 54, 24)                   # cup and saucer
    shadow.ellipse(522, 120, 54, 20)                  # candle dish
    book = [(238, 350), (352, 340), (362, 456), (248, 466)]
    shadow.poly(book)
    coins = [(286, 94, 0.3), (326, 78, 1.1), (322, 114, 2.0)]
    for (kx, ky, _) in coins:
        shadow.disk(kx, ky, 14)
    brush_a, brush_b = (334, 458), (616, 352)
    shadow.capsule(brush_a[0] - 8, brush_a[1] + 9, brush_b[0] - 8,
                   brush_b[1] + 9, 7)
    # cast away from the flame and softened
    shadow = shadow.shifted(-6, 7).blurred(3)

    def desk(x, y):
        t = 0.30 + 0.42 * wood_tone(x, y, 3)
        # a groove between boards, with a lit lip below it
        sy = y % 120
        if sy < 2:
            return 7
        if sy < 4:
            t += 0.25
        # candle light warms the wood; the far corners fall into shade
        r = math.hypot(x - flame_x, (y - flame_y) * 1.1)
        t += 0.30 * clamp01(1.0 - r / 280.0) ** 1.5
        t -= 0.30 * clamp01((math.hypot(x - 300, (y - 250) * 1.3) - 290) / 170)
        t -= 0.32 * shadow.get(x, y)
        return dith_stops([(0.0, 7), (0.28, 4), (0.62, 4), (0.92, 5),
                           (1.0, 5)], t, x, y)
    c.rect(0, 0, W, H, desk)

    # the prompt slip: plain white, its edge shaded only at the very rim
    c.rect(8, 10, 369, 47, 0)
    c.rect(8, 45, 369, 47, 6)
    c.rect(367, 10, 369, 47, 6)

    # the felt mat: deep blue, softly napped, darker at its bound edge
    def felt(x, y):
        t = 0.62 + 0.3 * (fbm(x / 5.0, y / 5.0, 2, 41) - 0.5)
        if x < 80 or x > 555 or y < 141 or y > 312:
            t -= 0.25
        return dith_stops([(0.0, 7), (0.5, 1), (1.0, 1)], t, x, y)
    c.rect(74, 136, 562, 318, felt)

    # the sheet, with a faint shadow on the felt below and to the left
    c.rect(93, 166, 98, 302, lambda x, y: 7 if thr(x, y) < 0.6 else None)
    c.rect(93, 298, 514, 303, lambda x, y: 7 if thr(x, y) < 0.6 else None)
    c.rect(98, 160, 518, 298, 0)
    c.rect(98, 294, 518, 298, lambda x, y: 6 if thr(x, y) < 0.5 else 0)
    # a paperweight across the top of the sheet: a bar of dark rosewood,
    # lit along its upper edge, with a shadow on the paper
    wt = Cov()
    wt.rect(140, 165, 476, 180, 6)
    c.rect(138, 180, 478, 184, lambda x, y: 6 if thr(x, y) < 0.5 else None)
    c.paint(wt, lambda x, y: 5 if 167 <= y < 169 and thr(x, y) < 0.5 else
            dith_stops([(0.0, 7), (0.6, 7), (1.0, 4)],
                       0.55 + 0.5 * (fbm(x / 30.0, y / 1.5, 2, 91) - 0.5)
                       - 0.3 * (y - 167) / 13.0, x, y))

    # tea cup on a saucer: blue-and-white porcelain, amber tea inside
    cx, cy = 80, 92
    sau = Cov()
    sau.ellipse(cx, cy + 16, 50, 18)
    c.paint(sau, lambda x, y: dith_stops([(0.0, 6), (1.0, 0)],
            clamp01(1.1 - (y - cy) / 34.0 - (x - cx) / 120.0), x, y))
    ring_s = Cov()
    ring_s.sdf((cx - 52, cy - 4, cx + 52, cy + 36),
               lambda px, py: abs(math.hypot((px - cx) / 44.0,
                                             (py - cy - 16) / 15.5) - 1) * 15 - 1.0)
    c.paint(ring_s, 1)
    bowl = Cov()
    bowl.band(cx - 34, cx + 34,
              lambda xx: cy - 13 * math.sqrt(max(0.0, 1 - ((xx - cx) / 34) ** 2)),
              lambda xx: cy + 20 * math.sqrt(max(0.0, 1 - ((xx - cx) / 34) ** 2)) + 6)
    c.paint(bowl, lambda x, y: dith_stops([(0.0, 6), (0.6, 0), (1.0, 0)],
            clamp01(1.0 - (x - cx + 8) / 40.0), x, y))
    # a painted band of blue leaves round the bowl
    deco = Cov()
    for k in range(7):
        xx = cx - 27 + k * 9
        yy = cy + 11 * math.sqrt(max(0.0, 1 - ((xx - cx) / 34) ** 2)) + 5
        deco.ellipse(xx, yy, 3.4, 2.6, 30)
    deco.band(cx - 33, cx + 33,
              lambda xx: cy + 19 * math.sqrt(max(0.0, 1 - ((xx - cx) / 34) ** 2)) + 2,
              lambda xx: cy + 19 * math.sqrt(max(0.0, 1 - ((xx - cx) / 34) ** 2)) + 4.5)
    c.paint(deco, 1, hard=True)
    rim = Cov()
    rim.ellipse(cx, cy, 34, 13)
    c.paint(rim, 0)
    tea = Cov()
    tea.ellipse(cx, cy + 1, 30, 10.5)
    c.paint(tea, lambda x, y: 0 if math.hypot(x - cx - 10, (y - cy + 3) * 2.2) < 5
            else dith_stops([(0.0, 4), (0.7, 5), (1.0, 5)],
                            clamp01(0.8 - (y - cy + 10) / 30.0 +
                                    (x - cx) / 90.0), x, y))

    # candle in a brass dish, the flame with its blue root and white heart
    dish = Cov()
    dish.ellipse(532, 112, 46, 16)
    c.paint(dish, lambda x, y: dith_stops(
        [(0.0, 7), (0.3, 4), (0.7, 5), (1.0, 0)],
        clamp01(0.8 - (y - 100) / 40.0 - abs(x - 522) / 140.0), x, y))
    well = Cov()
    well.ellipse(532, 109, 37, 11)
    c.paint(well, lambda x, y: dith_stops(
        [(0.0, 7), (0.6, 4), (1.0, 5)],
        clamp01((y - 100) / 18.0), x, y))
    handle = Cov()
    handle.ring(584, 114, 7, 2.0)
    c.paint(handle, lambda x, y: 5 if y < 114 else 4)
    body = Cov()
    body.rect(516, 46, 549, 110, 3)
    c.paint(body, lambda x, y: dith_stops(
        [(0.0, 6), (0.5, 0), (1.0, 0)],
        clamp01(1.0 - (x - 516) / 34.0 * 1.1), x, y))
    top = Cov()
    top.ellipse(532.5, 46, 16.5, 5)
    c.paint(top, lambda x, y: 6 if thr(x, y) < 0.3 else 0)
    drip = Cov()
    drip.capsule(521, 48, 521, 70, 2.2)
    drip.capsule(543, 48, 543, 58, 1.8)
    c.paint(drip, 0)
    wick = Cov()
    wick.capsule(532.5, 46, 533, 37, 1.1)
    c.paint(wick, 7)
    glow = Cov()
    glow.disk(flame_x, 22, 32)
    c.paint(glow, lambda x, y: 5 if c.get(x, y) in (4, 7) and clamp01(
        1 - math.hypot(x - flame_x, (y - 22) * 0.9) / 32) ** 1.2 * 0.95 >
        thr(x, y) else None)
    flame = Cov()
    flame.poly(catmull([(532, 1), (538, 17), (540, 29), (533, 38),
                        (525, 31), (525, 17)], 1.0, closed=True))
    c.paint(flame, 5)
    core = Cov()
    core.poly(catmull([(532.5, 13), (536, 25), (533, 34), (529, 27)], 1.0,
                      closed=True))
    c.paint(core, 0)
    root = Cov()
    root.ellipse(532.5, 36, 3.2, 2.2)
    c.paint(root, 1)
    c.paint(wick, 7)

    # ink stone: a slab of dark stone with a raised, worn rim; the well at
    # the far end holds a pool of ink that catches the candle
    ic_x, ic_y, irx, iry = 128, 400, 90, 56
    side = Cov()
    side.ellipse(ic_x, ic_y + 7, irx, iry)
    c.paint(side, 7)
    slab = Cov()
    slab.ellipse(ic_x, ic_y, irx, iry)
    c.paint(slab, lambda x, y: dith_stops(
        [(0.0, 7), (0.5, 6), (0.9, 6), (1.0, 0)],
        0.6 + 0.2 * (fbm(x / 6.0, y / 6.0, 3, 13) - 0.5)
        - 0.35 * ((x - ic_x) / irx + (y - ic_y) / iry) / 2, x, y))
    groove = Cov()
    groove.ellipse(ic_x, ic_y, irx - 10, iry - 10)
    c.paint(groove, 7)
    bed = Cov()
    bed.ellipse(ic_x, ic_y + 1, irx - 13, iry - 13)
    c.paint(bed, lambda x, y: dith_stops(
        [(0.0, 7), (0.8, 6), (1.0, 6)],
        0.10 + 0.12 * fbm(x / 5.0, y / 5.0, 2, 17) +
        0.24 * clamp01(1 - math.hypot(x - ic_x - 14, (y - ic_y - 14) * 1.3) / 40),
        x, y))
    # the moon-shaped well at the far end, full of ink
    ridge = Cov()
    ridge.ellipse(ic_x, ic_y - 24, 54, 15)
    c.paint(ridge, lambda x, y: 6 if thr(x, y) < 0.7 else 7)
    pool = Cov()
    pool.ellipse(ic_x, ic_y - 25, 50, 12)
    c.paint(pool, 7)
    c.rect(ic_x - 30, ic_y - 32, ic_x - 12, ic_y - 30, 0)
    c.rect(ic_x - 26, ic_y - 29, ic_x - 18, ic_y - 27, 6)
    # the ink stick resting across the stone
    stick = Cov()
    stick.poly([(112, 434), (214, 402), (220, 418), (118, 450)])
    c.paint(stick, 7)
    band = Cov()
    band.poly([(146, 430), (186, 417), (190, 426), (150, 439)])
    c.paint(band, lambda x, y: 5 if thr(x, y) < 0.8 else 4)
    edge = Cov()
    edge.capsule(114, 436, 214, 404, 0.9)
    c.paint(edge, 6, hard=True)

    # the book itself, thread-bound in blue with a paper label bearing the
    # trigram of Heaven
    def quad_map(u, v):
        (x0, y0), (x1, y1), (x2, y2), (x3, y3) = book
        return (x0 + (x1 - x0) * u + (x3 - x0) * v + (x2 - x1 - x3 + x0) * u * v,
                y0 + (y1 - y0) * u + (y3 - y0) * v + (y2 - y1 - y3 + y0) * u * v)
    pages = Cov()
    pages.poly([(x + 3, y + 4) for x, y in book])
    c.paint(pages, lambda x, y: 6 if thr(x, y) < 0.5 else 0)
    cover = Cov()
    cover.poly(book)
    c.paint(cover, lambda x, y: dith_stops(
        [(0.0, 7), (0.55, 1), (1.0, 1)],
        0.62 + 0.25 * (fbm(x / 4.0, y / 4.0, 2, 61) - 0.5), x, y))
    for v in (0.12, 0.38, 0.62, 0.88):
        st = Cov()
        ax_, ay_ = quad_map(0.86, v)
        bx_, by_ = quad_map(1.0, v)
        st.capsule(ax_, ay_, bx_ + 2, by_, 1.1)
        c.paint(st, 0, hard=True)
    spine = Cov()
    spine.polyline([quad_map(0.86, 0.02), quad_map(0.86, 0.98)], 1.0)
    c.paint(spine, 7, hard=True)
    label = Cov()
    label.poly([quad_map(0.56, 0.08), quad_map(0.74, 0.08),
                quad_map(0.74, 0.62), quad_map(0.56, 0.62)])
    c.paint(label, 0)
    for k in range(3):
        bar = Cov()
        bar.capsule(*quad_map(0.6, 0.2 + 0.1 * k), *quad_map(0.7, 0.2 + 0.1 * k),
                    2.0)
        c.paint(bar, 7, hard=True)

    # three old coins for casting, square-holed, lying where they fell
    for (kx, ky, rot) in coins:
        ca, sa = math.cos(rot), math.sin(rot)

        def square(h, kx=kx, ky=ky, ca=ca, sa=sa):
            return [(kx + h * (ca * px - sa * py), ky + h * (sa * px + ca * py))
                    for px, py in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
        coin = Cov()
        coin.disk(kx, ky, 15)
        c.paint(coin, 4)
        field = Cov()
        field.disk(kx, ky, 12.6)
        c.paint(field, lambda x, y, kx=kx, ky=ky: dith_stops(
            [(0.0, 4), (0.5, 5), (1.0, 5)],
            clamp01(0.95 - ((x - kx) + (y - ky) + 12) / 40.0), x, y))
        lip = Cov()
        lip.poly(square(6.6))
        c.paint(lip, 4)
        hole = Cov()
        hole.poly(square(4.3))
        c.paint(hole, 7)
        for q in range(4):
            a = rot + q * math.pi / 2
            mark = Cov()
            mark.poly([(kx + 9.5 * math.cos(a) + 1.8 * px,
                        ky + 9.5 * math.sin(a) + 1.8 * py)
                       for px, py in ((-1, -1), (1, -1), (1, 1), (-1, 1))])
            c.paint(mark, 4, hard=True)

    # the brush on its rest: bamboo handle, dark ferrule, ink-dark tip
    rest = Cov()
    rest.poly(catmull([(392, 460), (398, 440), (407, 450), (416, 432),
                       (425, 450), (434, 440), (440, 460)], 1.5, closed=False)
              + [(440, 466), (392, 466)])
    c.paint(rest, lambda x, y: dith_stops([(0.0, 6), (1.0, 0)],
            clamp01(1.0 - (y - 432) / 26.0 - (x - 392) / 90.0), x, y)
            if y < 458 else 6 if thr(x, y) < 0.4 else 7)
    ax, ay = brush_a
    bx, by = brush_b
    L = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / L, (by - ay) / L
    nx, ny = -uy, ux
    handle = Cov()
    handle.capsule(ax + ux * 50, ay + uy * 50, bx, by, 5.5)

    def bamboo(x, y):
        s = (x + 0.5 - ax) * ux + (y + 0.5 - ay) * uy
        q = ((x + 0.5 - ax) * nx + (y + 0.5 - ay) * ny) / 5.5
        node = (s - 50) % 78
        if node < 3:
            return 7 if node < 1.5 else 4
        t = 0.85 - 0.7 * abs(q + 0.35)
        return dith_stops([(0.0, 7), (0.3, 4), (0.65, 5), (0.9, 5),
                           (1.0, 0)], t, x, y)
    c.paint(handle, bamboo)
    ferrule = Cov()
    ferrule.capsule(ax + ux * 34, ay + uy * 34, ax + ux * 52, ay + uy * 52, 6.2)
    c.paint(ferrule, lambda x, y: 6 if ((x + 0.5 - ax) * nx + (y + 0.5 - ay) * ny)
            < -3.5 and thr(x, y) < 0.6 else 7)
    tip = Cov()
    tip.tapered(catmull([(ax + ux * 36, ay + uy * 36), (ax + ux * 14, ay + uy * 14),
                         (ax - ux * 14, ay - uy * 14 + 2)], 2.0), 7.0, 0.7)
    c.paint(tip, lambda x, y: 6 if ((x - ax) * ux + (y - ay) * uy) > 26 and
            thr(x, y) < 0.5 else 7)
    loop = Cov()
    loop.ring(bx + ux * 8, by + uy * 8, 6, 1.2)
    c.paint(loop, 7)
    return c


# ================================================================ guidance

def bamboo_leaf(cov, x, y, ang, ln, wd):
    """A bamboo leaf: a slim blade from its stalk end (x, y)."""
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    pts = []
    for k in range(9):
        u = k / 8
        half = wd * math.sin(math.pi * u) ** 0.7 * (1 - 0.4 * u)
        pts.append((u * ln, half))
    for k in range(8, -1, -1):
        u = k / 8
        half = wd * math.sin(math.pi * u) ** 0.7 * (1 - 0.4 * u)
        pts.append((u * ln, -half * 0.8))
    cov.poly([(x + ca * px - sa * py, y + sa * px + ca * py) for px, py in pts])


def crane(cov_white, cov_black, x, y, s, flap):
    """A crane in flight, heading left: white body and wings with black
    flight feathers, a black neck stretched forward and legs trailing."""
    def wing(ang, length):
        ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        sx, sy = x + 1 * s, y - 1 * s

        def at(u, v):
            u *= length / 24.0
            return (sx + (ca * u - sa * v) * s, sy + (sa * u + ca * v) * s)
        cov_white.poly([at(0, -3.5), at(8, -4.5), at(15, -4), at(15, 4),
                        at(8, 4), at(0, 3.5)])
        cov_black.poly([at(14, -4), at(20, -3.2), at(25, 0), at(20, 3.5),
                        at(14, 4)])
    # the far wing first, then body and near wing over it
    wing(-120 + 25 * flap, 21)
    cov_white.ellipse(x, y, 10 * s, 3.4 * s, -6)
    wing(-75 + 40 * flap, 25)
    cov_black.capsule(x - 8 * s, y - 1.2 * s, x - 19 * s, y - 3.4 * s, 1.2 * s)
    cov_black.disk(x - 20 * s, y - 3.6 * s, 1.8 * s)
    cov_black.capsule(x - 21 * s, y - 3.6 * s, x - 26 * s, y - 3.0 * s, 0.6 * s)
    cov_black.ellipse(x + 9 * s, y + 0.2 * s, 3 * s, 1.8 * s, -6)
    cov_black.capsule(x + 9 * s, y + 1 * s, x + 22 * s, y + 3 * s, 0.7 * s)


def draw_guidance():
    """An unrolled handscroll in front of a landscape in the manner of an
    ink painting: a pine on the left, bamboo on the right, cranes in a pale
    sky, misty peaks and a lake below.  Shown with palette set 2."""
    c = Canvas(W, H, 0)
    rnd = random.Random(33)
    horizon = 360

    # a pale sky, a little blue overhead, white towards the horizon
    def sky(x, y):
        t = 1.0 - y / 260.0
        t = clamp01(t) ** 1.6 * 0.42 + 0.05 * (fbm(x / 80.0, y / 30.0, 2, 3) - 0.5)
        return dith_stops([(0.0, 0), (0.05, 0), (1.0, 1)], t, x, y)
    c.rect(0, 0, W, horizon, sky)
    # long low clouds
    for (cx0, cy0, sc) in [(60, 34, 1.0), (610, 60, 0.9), (560, 18, 0.6)]:
        cl = Cov()
        for k in range(7):
            ox = (k - 3) * 15 * sc + rnd.uniform(-4, 4)
            oy = -abs(math.cos((k - 3) / 3.5 * 1.5)) * 8 * sc
            cl.ellipse(cx0 + ox, cy0 + oy, 17 * sc + rnd.uniform(0, 6),
                       7 * sc + rnd.uniform(0, 3))
        c.paint(cl, lambda x, y, cy0=cy0, sc=sc: 6 if y > cy0 + 2 * sc and
                thr(x, y) < 0.4 else 0)

    # ranges of peaks washed in ink: each is darkest along its ridge and
    # fades into white mist below, so the ranges stand one behind another
    def wash(base, peaks, seed, stops, fade, rough, amp):
        def hf(xx):
            h = 0.0
            for px, ph, pw in peaks:
                d = (xx - px) / pw
                h = max(h, ph * math.exp(-d * d * 2.5))
            n = noise1(xx / 26.0, seed, 4, 0.55) - 0.5
            n += 0.4 * (noise1(xx / 8.0, seed + 3, 2) - 0.5)
            return base - h - rough * n * (0.5 + h / 80.0)
        cov = Cov()
        cov.below(0, W, hf, horizon)

        def sh(px, py):
            depth = py - hf(px + 0.5)
            ink = amp * clamp01(1.0 - depth / fade) ** 1.3
            ink += 0.12 * (fbm(px / 7.0, py / 4.0, 2, seed) - 0.5) * ink
            ink += 0.1 * clamp01((hf(px + 3) - hf(px - 3)) / 6.0) * ink
            if ink < 0.04:
                return sky(px, py) if py < horizon else None
            return dith_stops(stops, ink, px, py)
        c.paint(cov, sh)
    wash(290, [(30, 190, 60), (130, 120, 50), (560, 200, 60), (440, 110, 50),
               (300, 40, 60)], 5, [(0.0, 0), (0.5, 6), (1.0, 6)], 70, 16, 0.8)
    wash(330, [(10, 150, 70), (170, 70, 60), (480, 80, 55), (630, 170, 70)],
         6, [(0.0, 0), (0.4, 6), (0.8, 7), (1.0, 7)], 60, 16, 0.75)
    wash(362, [(-20, 100, 110), (130, 50, 70), (540, 60, 70), (670, 110, 110)],
         7, [(0.0, 0), (0.3, 6), (0.6, 2), (1.0, 7)], 50, 12, 0.9)

    # the lake, lighter towards the far shore
    def lake(x, y):
        d = (y - horizon) / (H - horizon)
        rip = fbm(x / 70.0, y / (1.5 + 3 * d), 3, 9)
        t = 0.15 + 0.55 * d + 0.35 * (rip - 0.5)
        if rip > 0.66 and thr(x, y) < 0.7:
            return 0
        return dith_stops([(0.0, 0), (0.3, 6), (0.7, 1), (1.0, 1)], t, x, y)
    c.rect(0, horizon, W, H, lake)
    # a fisherman poling his boat across, and its reflection
    bx, by = 330, 424
    refl = Cov()
    refl.band(bx - 34, bx + 30, lambda xx: by + 2,
              lambda xx: by + 2 + 9 * math.sqrt(max(0.0, 1 - ((xx - bx) / 32) ** 2)))
    c.paint(refl, lambda x, y: 6 if (y % 3) != 2 and thr(x, y) < 0.5 else None)
    boat = Cov()
    boat.poly(catmull([(bx - 36, by - 7), (bx - 20, by), (bx + 14, by + 1),
                       (bx + 32, by - 6)], 1.5) +
              [(bx + 30, by - 2), (bx + 14, by + 4), (bx - 20, by + 3)])
    boat.poly([(bx - 30, by - 4), (bx + 27, by - 4), (bx + 14, by + 1),
               (bx - 20, by)])
    boat.capsule(bx + 4, by - 5, bx + 3, by - 16, 2.6)          # body
    boat.disk(bx + 3, by - 19, 2.4)                             # head
    boat.poly([(bx - 5, by - 19), (bx + 3, by - 25), (bx + 11, by - 19)])
    boat.capsule(bx - 16, by + 10, bx + 14, by - 34, 0.9)       # pole
    boat.capsule(bx + 4, by - 13, bx + 10, by - 22, 1.2)        # arm
    c.paint(boat, 7)

    # rocks and reeds along the near shore
    rocks = Cov()
    rocks.poly(catmull([(-5, 482), (-5, 420), (30, 406), (78, 416), (120, 440),
                        (150, 482)], 3.0))
    rocks.poly(catmull([(500, 482), (530, 446), (580, 432), (628, 436),
                        (648, 450), (648, 482)], 3.0))
    c.paint(rocks, lambda x, y: dith_stops(
        [(0.0, 7), (0.5, 6), (1.0, 0)],
        0.35 + 0.3 * (fbm(x / 12.0, y / 12.0, 3, 4) - 0.5)
        + (0.45 if rocks.get(x - 3, y - 4) < 0.5 else 0), x, y))
    reeds = Cov()
    for i in range(30):
        bx = rnd.choice((rnd.uniform(100, 180), rnd.uniform(450, 540)))
        top = rnd.uniform(384, 444)
        bend = rnd.uniform(-14, 14)
        reeds.tapered(catmull([(bx, 484), (bx + bend * 0.3, (480 + top) / 2),
                               (bx + bend, top)], 2.0), 1.8, 0.7)
    c.paint(reeds, lambda x, y: 2 if thr(x, y) < 0.5 else 7)

    # the pine on the left: a leaning trunk and flat pads of needles
    tree = Cov()
    trunk = catmull([(22, 484), (44, 404), (36, 330), (58, 250), (70, 176),
                     (66, 100)], 2.0)
    tree.tapered(trunk, 10.0, 3.5)
    limbs = [((38, 320), (10, 296), (-6, 290)),
             ((56, 260), (86, 246), (104, 242)),
             ((66, 196), (36, 170), (14, 162)),
             ((70, 150), (96, 136), (112, 130)),
             ((66, 110), (40, 96), (30, 90))]
    for pts in limbs:
        tree.tapered(catmull(list(pts), 2.0), 4.0, 1.5)
    c.paint(tree, lambda x, y: dith_stops(
        [(0.0, 7), (0.5, 4), (1.0, 5)],
        0.3 + 0.45 * (fbm(x / 3.0, y / 9.0, 2, 8) - 0.5)
        + (0.3 if tree.get(x - 3, y + 2) < 0.5 else 0), x, y))
    needles = Cov()
    for (px, py, pw, ph) in [(66, 76, 58, 15), (2, 286, 38, 11),
                             (104, 236, 40, 12), (18, 156, 44, 12),
                             (108, 124, 36, 11), (30, 86, 30, 10)]:
        for j in range(18):
            ox = rnd.uniform(-0.6, 0.6) * pw
            oy = rnd.uniform(-0.6, 0.3) * ph
            needles.ellipse(px + ox, py + oy, pw * rnd.uniform(0.25, 0.4),
                            ph * rnd.uniform(0.35, 0.55))
    up = needles.shifted(0, 4)
    c.paint(needles, lambda x, y: dith_stops(
        [(0.0, 7), (0.4, 7), (0.75, 2), (1.0, 2)],
        0.55 + 0.4 * (fbm(x / 3.0, y / 2.0, 2, 12) - 0.5)
        + (0.3 if up.get(x, y) < 0.5 else -0.1), x, y))

    # bamboo on the right, in dark green ink
    bam = Cov()
    stalks = [(560, 4.0), (594, 5.0), (624, 3.5)]
    for sx, r in stalks:
        bam.capsule(sx, 490, sx, -10, r)

    def stalk_sh(x, y):
        for sx, r in stalks:
            if abs(x + 0.5 - sx) <= r + 1:
                if (y + int(sx)) % 58 < 3:
                    return 7
                q = (x + 0.5 - sx) / r
                return dith_stops([(0.0, 7), (0.5, 2), (0.9, 2), (1.0, 3)],
                                  0.75 - 0.7 * abs(q + 0.3), x, y)
        return 2
    c.paint(bam, stalk_sh)
    leaves = Cov()
    for i in range(40):
        sx, r = rnd.choice(stalks)
        ly = rnd.uniform(10, 360)
        ang = rnd.choice((rnd.uniform(110, 165), rnd.uniform(15, 70)))
        if sx > 600 and ang < 90:
            ang = 180 - ang
        bamboo_leaf(leaves, sx, ly, ang, rnd.uniform(24, 40), rnd.uniform(3.5, 5))
    c.paint(leaves, lambda x, y: 3 if leaves.get(x - 1, y - 2) < 0.5 and
            thr(x, y) < 0.3 else 7 if thr(x + 2, y) < 0.45 else 2)

    # cranes crossing the sky above the scroll
    cw, cb = Cov(), Cov()
    crane(cw, cb, 300, 42, 1.4, 0.0)
    crane(cw, cb, 384, 26, 1.1, 1.0)
    crane(cw, cb, 226, 24, 1.0, 0.5)
    edge = Cov()
    for k in range(-1, 2):
        for j in range(-1, 2):
            e = cw.shifted(k, j)
            for i in range(len(e.a)):
                if e.a[i] > edge.a[i]:
                    edge.a[i] = e.a[i]
            edge._box(e.x0, e.y0, e.x1, e.y1)
    c.paint(edge, 6, hard=True)
    c.paint(cw, 0, hard=True)
    c.paint(cb, 7)

    # the scroll: its shadow, a brocade mount, the paper and two rollers
    sh = Cov()
    sh.rect(140, 62, 526, 338)
    sh = sh.shifted(8, 10).blurred(3)
    dim = {0: 6, 6: 7, 1: 7, 2: 7, 3: 2, 4: 7, 5: 4}
    c.map(sh.x0, sh.y0, sh.x1, sh.y1, lambda x, y, v:
          dim.get(v, v) if sh.get(x, y) * 0.6 > thr(x, y) else None)

    def brocade(x, y):
        # small lozenges of amber on brown silk
        lx = abs(((x - 150) % 8) - 3.5)
        ly = abs(((y - 70) % 8) - 3.5)
        return 5 if lx + ly < 2.5 else 4
    c.rect(150, 70, 516, 330, brocade)
    c.rect(150, 70, 516, 72, 7)
    c.rect(150, 328, 516, 330, 7)
    c.rect(158, 78, 508, 320, 7)
    c.rect(159, 79, 507, 319, 6)
    c.rect(160, 80, 506, 318, 0)
    for rx in (140, 508):
        roll = Cov()
        roll.rect(rx, 62, rx + 16, 338, 3)

        def roll_sh(x, y, rx=rx):
            q = (x + 0.5 - rx) / 16.0
            return dith_stops([(0.0, 7), (0.45, 7), (0.75, 4), (0.92, 5),
                               (1.0, 5)], 0.95 - 1.3 * abs(q - 0.35), x, y)
        c.paint(roll, roll_sh)
        for ky in (56, 344):
            knob = Cov()
            knob.ellipse(rx + 8, ky, 7, 7)
            c.paint(knob, lambda x, y, rx=rx, ky=ky: 0 if math.hypot(
                x - rx - 5, y - ky + 3) < 3 else 0 if (x - rx - 8) +
                (y - ky) < 0 and thr(x, y) < 0.6 else 6)
    return c


# ================================================================ reading

def spiral(cx, cy, r0, r1, a0, turns, step=1.5, flip=False):
    """Points of an Archimedean spiral from radius r0 out to r1."""
    pts = []
    n = max(8, int(turns * 2 * math.pi * max(r0, r1) / step))
    for k in range(n + 1):
        u = k / n
        a = a0 + (1 if not flip else -1) * u * turns * 2 * math.pi
        r = r0 + (r1 - r0) * u
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def cloud_scroll(cov, x, y, s, flip=False, r=1.2):
    """An auspicious cloud: a big curl and a small one on a sweeping tail."""
    m = -1 if flip else 1
    cov.polyline(spiral(x, y, 1.5 * s, 7.0 * s, math.pi * 0.5, 1.1, flip=flip),
                 r)
    cov.polyline(spiral(x + m * 11 * s, y + 2.5 * s, 1.0 * s, 4.5 * s,
                        math.pi * 0.5, 1.0, flip=not flip), r)
    cov.polyline(catmull([(x - m * 1 * s, y + 7 * s), (x + m * 8 * s, y + 8 * s),
                          (x + m * 18 * s, y + 6.5 * s), (x + m * 26 * s, y + 8 * s)],
                         1.5), r)


def plum_branch(wood, petals, hearts, pts, r0, rnd, depth=0):
    """A gnarled plum branch along pts with twigs and five-petal blossoms
    and buds."""
    path = catmull(pts, 2.0)
    wood.tapered(path, r0, max(0.9, r0 * 0.35))
    if depth < 2:
        for k in range(5 if depth == 0 else 2):
            i = int(len(path) * rnd.uniform(0.25, 0.85))
            x, y = path[i]
            ang = math.atan2(path[min(i + 1, len(path) - 1)][1] - y,
                             path[min(i + 1, len(path) - 1)][0] - x)
            ang += rnd.choice((-1, 1)) * rnd.uniform(0.5, 1.0)
            ln = rnd.uniform(22, 40) / (1 + depth * 0.5)
            mid = (x + math.cos(ang) * ln * 0.5 + rnd.uniform(-4, 4),
                   y + math.sin(ang) * ln * 0.5 + rnd.uniform(-4, 4))
            end = (x + math.cos(ang) * ln, y + math.sin(ang) * ln)
            plum_branch(wood, petals, hearts, [(x, y), mid, end],
                        max(1.0, r0 * 0.55), rnd, depth + 1)
    # blossoms near the tips, buds right at them
    for k in range(2 if depth else 4):
        i = int(len(path) * rnd.uniform(0.35 if depth else 0.2, 0.95))
        x, y = path[i]
        x += rnd.uniform(-5, 5)
        y += rnd.uniform(-5, 5)
        rot = rnd.uniform(0, 2 * math.pi)
        for p in range(5):
            a = rot + p * 2 * math.pi / 5
            petals.disk(x + 3.2 * math.cos(a), y + 3.2 * math.sin(a), 2.5)
        hearts.disk(x, y, 1.4)
    x, y = path[-1]
    petals.disk(x, y, 1.8)


def draw_reading():
    """The reading screen: dark lacquer, a gilt frame round the text window,
    a band of the eight trigrams at the top.  Shown with palette set 1:
    every overlay pixel is white, so the overlay draws the white lines."""
    c = Canvas(W, H, 0)
    WHITE = 8            # an overlay pixel over black: white in set 1
    plain = [(120, 76, 520, 361), (600, 76, 624, 105), (600, 266, 624, 295),
             (80, 399, 640, 457), (0, 392, 80, 469)]

    # lacquer ground: black with a deep blue sheen from above and a faint
    # pattern of clouds pressed into it
    def lacquer(x, y):
        t = 0.34 - 0.22 * (y / H) + 0.08 * (fbm(x / 90.0, y / 90.0, 2, 2) - 0.5)
        return dith_stops([(0.0, 0), (0.6, 1), (1.0, 1)], t, x, y)
    c.rect(0, 0, W, H, lacquer)
    clouds = Cov()
    for (x, y, sc, fl) in [(24, 120, 1.2, False), (40, 200, 1.0, True),
                           (20, 290, 1.1, False), (556, 140, 1.0, True),
                           (548, 240, 0.9, False), (560, 330, 1.0, True)]:
        cloud_scroll(clouds, x + (30 if fl else 0), y, sc, fl, 1.1)
    c.paint(clouds, 1, hard=True)

    # ---- the title band: a gilt rail, the trigrams and the yin-yang
    band = Cov()
    band.rect(0, 0, W, 54)
    c.paint(band, lambda x, y: dith_stops(
        [(0.0, 0), (0.5, 1), (1.0, 1)], 0.55 - 0.35 * abs(y - 27) / 27.0
        + 0.06 * (fbm(x / 40.0, y / 10.0, 2, 3) - 0.5), x, y))
    c.rect(0, 54, W, 56, 4)
    c.rect(0, 56, W, 58, 5)
    c.rect(0, 58, W, 60, WHITE)
    c.rect(0, 60, W, 62, 4)
    cx, cy = 320, 28
    medal = Cov()
    medal.disk(cx, cy, 25)
    c.paint(medal, 0)
    ring = Cov()
    ring.ring(cx, cy, 23, 2.0)
    c.paint(ring, lambda x, y: 5 if y < cy + 6 or thr(x, y) < 0.4 else 4)
    yinyang(c, cx, cy, 19.5, WHITE, 1)
    order = [0, 1, 2, 3, 7, 6, 5, 4]      # Heaven .. Thunder | Wind .. Earth
    bars = Cov()
    for i, k in enumerate(order):
        side = -1 if i < 4 else 1
        j = (3 - i) if i < 4 else (i - 4)
        tx = cx + side * (64 + j * 58)
        lines = TRIGRAM_RING[k]
        for n, solid in enumerate(lines):
            by = cy + 12 - n * 11             # bottom line lowest
            if solid:
                bars.rect(tx - 20, by - 3, tx + 20, by + 3)
            else:
                bars.rect(tx - 20, by - 3, tx - 4, by + 3)
                bars.rect(tx + 4, by - 3, tx + 20, by + 3)
    hi = bars.shifted(1, 2)
    c.paint(bars.shifted(2, 2), 0, hard=True)
    c.paint(bars, lambda x, y: WHITE | 5 if hi.get(x, y) < 0.5 else
            dith_stops([(0.0, 4), (0.6, 5), (1.0, 5)],
                       0.9 - (y % 11) / 14.0, x, y), hard=True)
    tails = Cov()
    cloud_scroll(tails, 12, 22, 1.1, False, 1.1)
    cloud_scroll(tails, 630, 22, 1.1, True, 1.1)
    c.paint(tails, 5, hard=True)

    # ---- the gilt frame round the text window
    fx0, fy0, fx1, fy1 = 106, 62, 534, 375       # outer edge
    sh = Cov()
    sh.rect(fx0 + 5, fy0 + 6, fx1 + 5, fy1 + 6)
    c.paint(sh, 0)
    layers = [(2, 4), (3, 5), (2, 4), (2, WHITE), (2, 4), (2, 5), (1, 0)]
    d = 0
    for wdt, v in layers:
        for k in range(wdt):
            x0, y0, x1, y1 = fx0 + d, fy0 + d, fx1 - d, fy1 - d
            c.rect(x0, y0, x1, y0 + 1, v)
            c.rect(x0, y1 - 1, x1, y1, v)
            c.rect(x0, y0, x0 + 1, y1, v)
            c.rect(x1 - 1, y0, x1, y1, v)
            d += 1
    # lit upper and left edges of the outer moulding
    c.rect(fx0 + 2, fy0 + 2, fx1 - 2, fy0 + 4, lambda x, y: 5 if thr(x, y) < 0.9 else 6)
    # corner bosses: a gilt disc with a white ring, outside the window
    for (bx, by) in [(fx0 + 2, fy0 + 2), (fx1 - 3, fy0 + 2), (fx0 + 2, fy1 - 3),
                     (fx1 - 3, fy1 - 3)]:
        disc = Cov()
        disc.disk(bx, by, 11)
        c.paint(disc, 0, hard=True)
        gd = Cov()
        gd.disk(bx, by, 9)
        c.paint(gd, lambda x, y, bx=bx, by=by: 5 if (x - bx) + (y - by) < 0
                else 4, hard=True)
        rg = Cov()
        rg.ring(bx, by, 5.5, 1.1)
        c.paint(rg, WHITE | 5, hard=True)
        dt = Cov()
        dt.disk(bx, by, 1.8)
        c.paint(dt, WHITE | 5, hard=True)
    c.rect(120, 76, 520, 361, 1)

    # ---- the scroll indicators in a little gilt rail
    c.rect(594, 70, 630, 301, 0)
    for (x0, y0, x1, y1) in [(596, 72, 628, 299)]:
        c.rect(x0, y0, x1, y0 + 2, 5)
        c.rect(x0, y1 - 2, x1, y1, 4)
        c.rect(x0, y0, x0 + 2, y1, 5)
        c.rect(x1 - 2, y0, x1, y1, 4)
    for (y0, y1) in [(76, 105), (266, 295)]:
        c.rect(598, y0 - 2, 626, y0, 4)
        c.rect(598, y1, 626, y1 + 2, 5)
    c.rect(610, 109, 614, 262, 4)
    c.rect(611, 109, 613, 262, 5)
    for y in range(120, 260, 24):
        dia = Cov()
        dia.poly([(612, y - 5), (617, y), (612, y + 5), (607, y)])
        c.paint(dia, lambda x, yy: WHITE | 5 if yy < y else 5, hard=True)

    # ---- plum blossom on the side panels, in gold and white
    rnd = random.Random(8)
    wood, petals, hearts = Cov(), Cov(), Cov()
    plum_branch(wood, petals, hearts, [(-4, 376), (26, 340), (18, 300),
                                       (40, 262), (30, 220), (62, 184),
                                       (52, 140), (78, 112), (90, 84)], 5.0, rnd)
    plum_branch(wood, petals, hearts, [(642, 372), (606, 346), (586, 322),
                                       (552, 310)], 3.5, rnd)
    for (x0, y0, x1, y1) in [(104, 60, 536, 377), (592, 68, 632, 303)]:
        for cov in (wood, petals, hearts):
            for y in range(max(0, y0), min(H, y1)):
                for x in range(max(0, x0), min(W, x1)):
                    cov.a[y * W + x] = 0.0
    c.paint(wood, lambda x, y: 5 if wood.get(x - 1, y - 1) < 0.5 else 4,
            hard=True)
    c.paint(petals, WHITE | 6, hard=True)
    c.paint(hearts, 5, hard=True)

    # ---- the bottom: a gilt rail above and below the key bar
    c.rect(0, 380, W, 470, 0)
    c.rect(0, 382, W, 384, 4)
    c.rect(0, 384, W, 386, 5)
    c.rect(0, 386, W, 388, WHITE)
    c.rect(0, 388, W, 390, 4)
    c.rect(0, 469, W, H, 0)
    c.rect(0, 470, W, 472, 4)
    c.rect(0, 472, W, 474, WHITE)
    c.rect(0, 474, W, 476, 5)
    c.rect(0, 476, W, 478, 4)

    for (x0, y0, x1, y1) in plain:
        c.rect(x0, y0, x1, y1, 1 if (x0, y0) == (120, 76) else 0)
    return c


# ================================================================ output

# file name, drawing function, palette stored in the file
PICTURES = [
    ("title.png", draw_title, SET3),
    ("dialog.png", draw_dialog, SET1),
    ("question.png", draw_question, SET2),
    ("guidance.png", draw_guidance, SET2),
    ("guidance2.png", draw_guidance2, SET3),
    ("reading.png", draw_reading, SET1),
]


def check(name, c):
    """Hold the pictures to the promises the program relies on."""
    def values(x0, y0, x1, y1):
        return {c.px[y * c.w + x] for y in range(y0, y1) for x in range(x0, x1)}
    problems = []
    if name == "curtain.png":
        if not values(0, 0, c.w, c.h) <= set(range(1, 8)):
            problems.append("values outside 1-7")
        if values(0, 0, 1, c.h) != {7} or values(c.w - 1, 0, c.w, c.h) != {7}:
            problems.append("sides do not end in black cloth")
    elif name == "dialog.png":
        if values(TXT_X0, TXT_Y0, TXT_X1, TXT_Y1) != {PANEL}:
            problems.append("text area not one flat value")
    elif name == "question.png":
        for box in [(16, 19, 360, 38), (104, 190, 504, 247)]:
            if not values(*box) <= {0, 6}:
                problems.append("text area %r not light" % (box,))
    elif name == "guidance.png":
        if values(176, 95, 488, 304) != {0}:
            problems.append("text area not plain paper")
        if not values(168, 85, 496, 314) <= {0, 6}:
            problems.append("paper does not cover the text")
    elif name == "reading.png":
        for box in [(120, 76, 520, 361), (600, 76, 624, 105),
                    (600, 266, 624, 295), (80, 399, 640, 457),
                    (0, 392, 80, 469)]:
            v = values(*box)
            if len(v) != 1 or not v <= {0, 1, 4, 7}:
                problems.append("area %r not plain and dark" % (box,))
    for p in problems:
        print("%s: %s" % (name, p), file=sys.stderr)
    return not problems


def preview(outdir, name, c, pal):
    base = os.path.splitext(name)[0]
    rows, sq = c.squeezed()
    write_png(os.path.join(outdir, base + "-350.png"), c.w, rows, sq, pal)
    if name == "dialog.png":
        # the backdrop as each screen shows it, with a block of sample text
        # standing in for the program's font
        t = Canvas(W, H, 0)
        t.px[:] = c.px
        t.map(TXT_X0, TXT_Y0, TXT_X1, TXT_Y1, lambda x, y, v: v & 7)
        cov = Cov()
        for i, line in enumerate(["STILL YOUR MIND AND HOLD YOUR QUESTION",
                                  "THESE LINES ARE A STAND IN",
                                  "AND ONLY THAT"]):
            lettering(cov, line, 48, 80 + 22 * i, 11, 2.0, grow=0.3)
        t.paint(cov, lambda x, y: t.get(x, y) | 8, hard=True)
        for k, p in ((1, SET1), (2, SET2), (3, SET3)):
            write_png(os.path.join(outdir, "dialog-set%d.png" % k), W, H,
                      t.px, p)
    if name == "curtain.png":
        # both halves part-way closed over a mid-grey stage
        m = Canvas(W, H, 6)
        for y in range(H):
            for x in range(W):
                if x < 180 or x >= 460:
                    m.px[y * W + x] = 7
                elif x < 276:
                    m.px[y * W + x] = c.px[y * c.w + (x - 180)]
                elif x >= 364:
                    m.px[y * W + x] = c.px[y * c.w + (x - 364)]
        for k, p in ((1, SET1), (2, SET2), (4, SET4)):
            write_png(os.path.join(outdir, "curtain-halves-set%d.png" % k),
                      W, H, m.px, p)


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    outdir = argv[1]
    prev = None
    if len(argv) >= 4 and argv[2] == "--preview":
        prev = argv[3]
        os.makedirs(prev, exist_ok=True)
    os.makedirs(outdir, exist_ok=True)
    ok = True
    jobs = PICTURES + [("curtain.png", draw_curtain, SET1)]
    for name, draw, pal in jobs:
        c = draw()
        ok &= check(name, c)
        write_png(os.path.join(outdir, name), c.w, c.h, c.px, pal)
        if prev:
            preview(prev, name, c, pal)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
