#!/usr/bin/env python3
"""Draws the screens' pictures into content/UI/.

Everything is drawn from signed distance functions (rounded boxes, circles,
capsules, polygons) with one pixel of anti-aliasing, straight-alpha RGBA,
and written as PNG with zlib and struct only. Pictures are drawn at the size
the screens show them (canvas units = pixels on a 720 x 1280 phone), so
nothing is stretched except the full-screen backdrop. Running the tool again
gives the same bytes.

    python3 tools/make_ui_art.py            # writes content/UI/**.png
    python3 tools/make_ui_art.py --out DIR  # somewhere else
"""
import argparse
import math
import os
import struct
import zlib

# ---------------------------------------------------------------- PNG


def write_png(path, width, height, rgba_rows):
    """rgba_rows: list of bytes objects, one per row, 4 bytes per pixel."""
    raw = bytearray()
    prev = bytes(width * 4)
    for row in rgba_rows:
        # Pick the filter (None, Sub, Up) that leaves the smallest residue.
        candidates = [(0, row)]
        sub = bytearray(row)
        for i in range(len(row) - 1, 3, -1):
            sub[i] = (row[i] - row[i - 4]) & 0xFF
        candidates.append((1, bytes(sub)))
        up = bytes((a - b) & 0xFF for a, b in zip(row, prev))
        candidates.append((2, up))
        best = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(best[0])
        raw.extend(best[1])
        prev = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- canvas


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0, int(s[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


class Canvas:
    """Straight-alpha float RGBA; y runs down."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.r = [0.0] * (w * h)
        self.g = [0.0] * (w * h)
        self.b = [0.0] * (w * h)
        self.a = [0.0] * (w * h)

    def blend(self, i, cr, cg, cb, ca):
        da = self.a[i]
        oa = ca + da * (1.0 - ca)
        if oa <= 0.0:
            return
        k = da * (1.0 - ca)
        self.r[i] = (cr * ca + self.r[i] * k) / oa
        self.g[i] = (cg * ca + self.g[i] * k) / oa
        self.b[i] = (cb * ca + self.b[i] * k) / oa
        self.a[i] = oa

    def fill(self, sdf, color, bbox=None, soft=1.0, mask=None):
        """Paints where sdf < 0 (anti-aliased over `soft` pixels).
        color is an RGBA tuple or a function (x, y) -> RGBA."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fn = callable(color)
        for y in range(y0, y1):
            py = y + 0.5
            base = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                if mask is not None:
                    d = max(d, mask(px, py))
                cov = 0.5 - d / soft
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                c = color(px, py) if fn else color
                self.blend(base + x, c[0], c[1], c[2], c[3] * cov)

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray(self.w * 4)
            base = y * self.w
            for x in range(self.w):
                i = base + x
                a = self.a[i]
                j = x * 4
                if a <= 0.0:
                    continue  # fully clear pixels stay 0,0,0,0 (compresses well)
                row[j] = int(clamp(self.r[i]) * 255 + 0.5)
                row[j + 1] = int(clamp(self.g[i]) * 255 + 0.5)
                row[j + 2] = int(clamp(self.b[i]) * 255 + 0.5)
                row[j + 3] = int(clamp(a) * 255 + 0.5)
            out.append(bytes(row))
        return out

    def save(self, path):
        write_png(path, self.w, self.h, self.rows())


# ---------------------------------------------------------------- shapes (SDFs)


def rbox(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - r
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return f


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float("inf")
        s = 1.0
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp((wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            c1 = ay <= y
            c2 = by > y
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * d
    return f


def star_points(cx, cy, outer, inner, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        ang = math.radians(rot + i * 180.0 / n)
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def regular(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def inter(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(f, by):
    return lambda x, y: f(x, y) - by


def ring(f, width):
    return lambda x, y: abs(f(x, y)) - width / 2.0


def shifted(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, clamp((y - y0) / ((y1 - y0) or 1)))


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / r))


WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (0.0, 0.0, 0.0, 0.35)

# ---------------------------------------------------------------- pieces


def glossy_button(w, h, top, bottom, edge, radius=None, shadow=True):
    """A rounded button with a vertical gradient, dark outline, top gloss
    and a soft drop shadow. The picture has 8 px of margin for the shadow."""
    m = 8
    c = Canvas(w, h)
    hw, hh = w / 2.0 - m, h / 2.0 - m
    r = radius if radius is not None else min(hh, 34)
    cx, cy = w / 2.0, h / 2.0 - 2
    if shadow:
        c.fill(rbox(cx, cy + 6, hw, hh, r), SHADOW, soft=6)
    c.fill(rbox(cx, cy, hw, hh, r), edge)
    c.fill(rbox(cx, cy, hw - 4, hh - 4, max(r - 4, 1)), vgrad(top, bottom, cy - hh, cy + hh))
    # lower lip darker, upper gloss lighter
    gloss = inter(rbox(cx, cy, hw - 8, hh - 8, max(r - 8, 1)), lambda x, y: y - (cy - hh * 0.05))
    c.fill(gloss, (1, 1, 1, 0.22))
    return c


def round_button(size, top, bottom, edge):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 6
    c.fill(circle(cx, cy + 4, r), SHADOW, soft=5)
    c.fill(circle(cx, cy, r), edge)
    c.fill(circle(cx, cy, r - 4), vgrad(top, bottom, cy - r, cy + r))
    c.fill(inter(circle(cx, cy, r - 8), lambda x, y: y - cy + r * 0.1), (1, 1, 1, 0.2))
    return c


def panel(w, h, top, bottom, edge, radius=40):
    m = 12
    c = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0 - 3
    hw, hh = w / 2.0 - m, h / 2.0 - m
    c.fill(rbox(cx, cy + 8, hw, hh, radius), (0, 0, 0, 0.4), soft=10)
    c.fill(rbox(cx, cy, hw, hh, radius), edge)
    c.fill(rbox(cx, cy, hw - 6, hh - 6, radius - 6), vgrad(top, bottom, cy - hh, cy + hh))
    # a faint inner line
    c.fill(ring(rbox(cx, cy, hw - 16, hh - 16, radius - 14), 2), (1, 1, 1, 0.12))
    return c


def draw_coin(c, cx, cy, r):
    c.fill(circle(cx, cy + r * 0.08, r), (0.55, 0.32, 0.02, 1.0))
    c.fill(circle(cx, cy, r), hexc("#B87A0E"))
    c.fill(circle(cx, cy, r * 0.9), vgrad(hexc("#FFE680"), hexc("#F2A91C"), cy - r, cy + r))
    c.fill(ring(circle(cx, cy, r * 0.68), max(1.5, r * 0.06)), hexc("#C98712"))
    c.fill(polygon(star_points(cx, cy + r * 0.02, r * 0.45, r * 0.2)), hexc("#D8920F"))
    c.fill(polygon(star_points(cx - r * 0.03, cy - r * 0.03, r * 0.45, r * 0.2)), hexc("#FFF3B0"))
    c.fill(inter(circle(cx, cy, r * 0.86), circle(cx - r * 0.35, cy - r * 0.45, r * 0.4)), (1, 1, 1, 0.35))


def key_shape(cx, cy, s):
    """A key lying at 45 degrees, bow at the top left; s = picture size."""
    bow = circle(cx - s * 0.17, cy - s * 0.17, s * 0.19)
    hole = circle(cx - s * 0.17, cy - s * 0.17, s * 0.08)
    shaft = capsule(cx - s * 0.05, cy - s * 0.05, cx + s * 0.3, cy + s * 0.3, s * 0.06)
    tooth1 = capsule(cx + s * 0.14, cy + s * 0.14, cx + s * 0.04, cy + s * 0.24, s * 0.05)
    tooth2 = capsule(cx + s * 0.26, cy + s * 0.26, cx + s * 0.16, cy + s * 0.36, s * 0.05)
    return minus(union(bow, shaft, tooth1, tooth2), hole)


def draw_football(c, cx, cy, r):
    ball = circle(cx, cy, r)
    c.fill(circle(cx, cy + r * 0.06, r), (0, 0, 0, 0.3), soft=3)
    c.fill(ball, hexc("#1B1B1B"))
    c.fill(circle(cx, cy, r - max(2, r * 0.04)), radial(hexc("#FFFFFF"), hexc("#CFD6DE"), cx - r * 0.3, cy - r * 0.3, r * 1.6))
    inside = circle(cx, cy, r - max(2, r * 0.04))
    black = hexc("#202428")
    c.fill(polygon(regular(cx, cy, r * 0.36, 5)), black)
    for i in range(5):
        ang = math.radians(-90 + 36 + i * 72)
        px, py = cx + math.cos(ang) * r * 0.93, cy + math.sin(ang) * r * 0.93
        c.fill(polygon(regular(px, py, r * 0.3, 5, rot=math.degrees(ang) + 180 - 90 + 18)), black, mask=inside)
        # seams from the centre patch to the outer patches
        ix, iy = cx + math.cos(ang) * r * 0.36 * math.cos(math.radians(36)), cy + math.sin(ang) * r * 0.36 * math.cos(math.radians(36))
        c.fill(capsule(ix, iy, px - math.cos(ang) * r * 0.25, py - math.sin(ang) * r * 0.25, max(1.0, r * 0.025)), black)
    # a soft shine on the upper left, drawn over the patches
    c.fill(inter(inside, circle(cx - r * 0.36, cy - r * 0.4, r * 0.22)), (1, 1, 1, 0.28), soft=max(2.0, r * 0.12))


# ---------------------------------------------------------------- pictures

GREEN = (hexc("#7BE35A"), hexc("#2FA83A"), hexc("#17612A"))
ORANGE = (hexc("#FFC24A"), hexc("#F27A12"), hexc("#8A3A05"))
BLUE = (hexc("#5EC2FF"), hexc("#2672E0"), hexc("#123C80"))
PURPLE = (hexc("#C58BFF"), hexc("#7B3FE0"), hexc("#3D1A80"))
GRAY = (hexc("#C9D2DC"), hexc("#7F8C99"), hexc("#3D4650"))
NAVY_TOP, NAVY_BOTTOM, NAVY_EDGE = hexc("#2B4C86"), hexc("#172A4E"), hexc("#E9F1FF")


def pic_buttons(out):
    for name, (top, bottom, edge) in (("Green", GREEN), ("Orange", ORANGE), ("Blue", BLUE),
                                      ("Purple", PURPLE), ("Gray", GRAY)):
        glossy_button(380, 130, top, bottom, edge).save(os.path.join(out, "Common", "Button" + name + ".png"))
    glossy_button(460, 150, *GREEN, radius=44).save(os.path.join(out, "Start", "PlayButton.png"))
    glossy_button(300, 110, *BLUE).save(os.path.join(out, "Start", "ShopButton.png"))
    glossy_button(130, 84, *GRAY, radius=22).save(os.path.join(out, "Start", "TestButton.png"))


def pic_panels(out):
    panel(640, 800, NAVY_TOP, NAVY_BOTTOM, NAVY_EDGE).save(os.path.join(out, "Common", "PanelTall.png"))
    panel(640, 660, NAVY_TOP, NAVY_BOTTOM, NAVY_EDGE).save(os.path.join(out, "Common", "PanelShort.png"))
    # title ribbon: a band with folded tails
    w, h = 560, 120
    c = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    tail_l = polygon([(8, 36), (120, 36), (120, 100), (8, 100), (40, 68)])
    tail_r = polygon([(w - 8, 36), (w - 120, 36), (w - 120, 100), (w - 8, 100), (w - 40, 68)])
    c.fill(union(tail_l, tail_r), hexc("#B8326A"))
    c.fill(polygon([(90, 96), (120, 96), (120, 112)]), hexc("#6E1238"))
    c.fill(polygon([(w - 90, 96), (w - 120, 96), (w - 120, 112)]), hexc("#6E1238"))
    c.fill(rbox(cx, cy - 6, 190, 44, 14), hexc("#7A1240"))
    c.fill(rbox(cx, cy - 8, 186, 40, 12), vgrad(hexc("#FF6FA5"), hexc("#D8336F"), cy - 48, cy + 32))
    c.fill(inter(rbox(cx, cy - 8, 180, 34, 10), lambda x, y: y - (cy - 10)), (1, 1, 1, 0.18))
    c.save(os.path.join(out, "Common", "Ribbon.png"))


def pic_icons(out):
    c = Canvas(80, 80)
    draw_coin(c, 40, 39, 34)
    c.save(os.path.join(out, "Common", "Coin.png"))
    c = Canvas(160, 160)
    draw_coin(c, 80, 78, 70)
    c.save(os.path.join(out, "Common", "CoinBig.png"))

    # key slots: the empty one is a dark socket with a faint key, the full one a gold key
    s = 64
    c = Canvas(s, s)
    c.fill(circle(32, 32, 30), (0.05, 0.08, 0.16, 0.55))
    c.fill(ring(circle(32, 32, 29), 2), (1, 1, 1, 0.35))
    c.fill(key_shape(32, 32, s * 0.9), (1, 1, 1, 0.22))
    c.save(os.path.join(out, "Top", "KeyEmpty.png"))
    c = Canvas(s, s)
    c.fill(grow(key_shape(32, 33, s * 0.9), 3.5), hexc("#6B3F05"))
    c.fill(key_shape(32, 32, s * 0.9), vgrad(hexc("#FFF07A"), hexc("#F2A10F"), 6, 58))
    c.fill(circle(20, 20, 4), (1, 1, 1, 0.55))
    c.save(os.path.join(out, "Top", "KeyFull.png"))

    # video badge for the advert buttons
    c = Canvas(64, 48)
    c.fill(rbox(32, 24, 28, 20, 8), (1, 1, 1, 1))
    c.fill(polygon([(25, 13), (25, 35), (44, 24)]), hexc("#F27A12"))
    c.save(os.path.join(out, "Common", "Video.png"))


def pic_top(out):
    for name, w in (("CoinPill", 230), ("LevelPill", 170), ("KeyPill", 240)):
        c = Canvas(w, 76)
        c.fill(rbox(w / 2.0, 40, w / 2.0 - 4, 32, 32), (0, 0, 0, 0.25), soft=4)
        c.fill(rbox(w / 2.0, 38, w / 2.0 - 4, 32, 32), (0.06, 0.10, 0.22, 0.78))
        c.fill(ring(rbox(w / 2.0, 38, w / 2.0 - 6, 30, 30), 2.5), (1, 1, 1, 0.45))
        c.save(os.path.join(out, "Top", name + ".png"))


def pic_start(out):
    # settings drawer: a dark rounded bar
    w, h = 400, 108
    c = Canvas(w, h)
    c.fill(rbox(w / 2.0, h / 2.0 + 3, w / 2.0 - 4, h / 2.0 - 6, 40), (0, 0, 0, 0.3), soft=5)
    c.fill(rbox(w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 6, 40), (0.06, 0.10, 0.22, 0.82))
    c.fill(ring(rbox(w / 2.0, h / 2.0, w / 2.0 - 6, h / 2.0 - 8, 38), 2.5), (1, 1, 1, 0.4))
    c.save(os.path.join(out, "Start", "Drawer.png"))

    size = 92
    # gear
    c = round_button(size, *BLUE)
    cx = cy = size / 2.0
    teeth = []
    for i in range(8):
        ang = math.radians(i * 45)
        teeth.append(capsule(cx + math.cos(ang) * 14, cy + math.sin(ang) * 14,
                             cx + math.cos(ang) * 24, cy + math.sin(ang) * 24, 5.5))
    gear = minus(union(circle(cx, cy, 18), *teeth), circle(cx, cy, 7.5))
    c.fill(shifted(gear, 0, 2), (0, 0, 0, 0.3))
    c.fill(gear, WHITE)
    c.save(os.path.join(out, "Start", "Gear.png"))
    # sound: a speaker with two waves
    c = round_button(size, *BLUE)
    speaker = union(rbox(cx - 14, cy, 7, 9, 2), polygon([(cx - 12, cy - 9), (cx + 2, cy - 20), (cx + 2, cy + 20), (cx - 12, cy + 9)]))
    wave1 = inter(ring(circle(cx + 2, cy, 12), 4.5), lambda x, y: (cx + 6) - x)
    wave2 = inter(ring(circle(cx + 2, cy, 22), 4.5), lambda x, y: (cx + 9) - x)
    shape = union(speaker, wave1, wave2)
    c.fill(shifted(shape, 0, 2), (0, 0, 0, 0.3))
    c.fill(shape, WHITE)
    c.save(os.path.join(out, "Start", "Sound.png"))
    # vibration: a phone with shake marks
    c = round_button(size, *BLUE)
    phone = minus(rbox(cx, cy, 12, 20, 4), rbox(cx, cy - 1, 8, 14, 1.5))
    marks = union(capsule(cx - 20, cy - 10, cx - 20, cy + 10, 2.2), capsule(cx - 27, cy - 6, cx - 27, cy + 6, 2.2),
                  capsule(cx + 20, cy - 10, cx + 20, cy + 10, 2.2), capsule(cx + 27, cy - 6, cx + 27, cy + 6, 2.2))
    shape = union(phone, marks, circle(cx, cy + 16.5, 1.8))
    c.fill(shifted(shape, 0, 2), (0, 0, 0, 0.3))
    c.fill(shape, WHITE)
    c.save(os.path.join(out, "Start", "Vibration.png"))
    # a small ball for the shop button
    c = Canvas(72, 72)
    draw_football(c, 36, 36, 32)
    c.save(os.path.join(out, "Start", "Ball.png"))


def pic_boot(out):
    # backdrop: deep blue to pitch green with mown stripes (drawn small, shown stretched)
    w, h = 180, 320
    c = Canvas(w, h)
    top, mid, bottom = hexc("#0E1E45"), hexc("#163A6B"), hexc("#1F7A3C")

    def sky(x, y):
        t = y / h
        base = mix(top, mid, clamp(t / 0.55)) if t < 0.55 else mix(mid, bottom, clamp((t - 0.55) / 0.45))
        if t > 0.62 and int((y - 0.62 * h) / 14) % 2 == 0:
            base = mix(base, (1, 1, 1, 1), 0.05)
        return base
    c.fill(lambda x, y: -1.0, sky)
    c.save(os.path.join(out, "Boot", "Background.png"))

    # emblem: a shield with a ball, a star crown and a ribbon band
    s = 440
    c = Canvas(s, s)
    cx = s / 2.0
    shield_pts = [(cx - 150, 70), (cx + 150, 70), (cx + 150, 220), (cx + 110, 320), (cx, 400),
                  (cx - 110, 320), (cx - 150, 220)]
    shield = polygon(shield_pts)
    c.fill(shifted(grow(shield, 12), 0, 10), (0, 0, 0, 0.35), soft=8)
    c.fill(grow(shield, 12), hexc("#F4C542"))
    c.fill(grow(shield, 6), hexc("#8A5A08"))
    c.fill(shield, vgrad(hexc("#2F7BE0"), hexc("#123B86"), 70, 400))
    # pitch stripes in the lower half of the shield
    for i in range(4):
        band = inter(shield, lambda x, y, i=i: abs(y - (250 + i * 40)) - 10)
        c.fill(band, (1, 1, 1, 0.06))
    c.fill(inter(shield, lambda x, y: x - cx), (1, 1, 1, 0.07))
    draw_football(c, cx, 215, 92)
    for i, dx in enumerate((-70, 0, 70)):
        r = 26 if dx == 0 else 20
        y = 44 if dx == 0 else 54
        c.fill(grow(polygon(star_points(cx + dx, y, r, r * 0.45)), 3), hexc("#8A5A08"))
        c.fill(polygon(star_points(cx + dx, y, r, r * 0.45)), vgrad(hexc("#FFF3A0"), hexc("#F2A91C"), y - r, y + r))
    band = rbox(cx, 346, 190, 30, 10)
    c.fill(shifted(band, 0, 5), (0, 0, 0, 0.3), soft=4)
    c.fill(band, hexc("#7A1240"))
    c.fill(rbox(cx, 344, 186, 26, 8), vgrad(hexc("#FF6FA5"), hexc("#D8336F"), 318, 370))
    c.save(os.path.join(out, "Boot", "Emblem.png"))


def pic_end(out):
    # three stars for the win panels
    w, h = 380, 150
    c = Canvas(w, h)
    for dx, dy, r in ((-118, 18, 48), (0, -4, 62), (118, 18, 48)):
        x, y = w / 2.0 + dx, h / 2.0 + dy + 6
        pts = star_points(x, y, r, r * 0.48)
        c.fill(shifted(grow(polygon(pts), 4), 0, 5), (0, 0, 0, 0.3), soft=4)
        c.fill(grow(polygon(pts), 4), hexc("#8A5A08"))
        c.fill(polygon(pts), vgrad(hexc("#FFF3A0"), hexc("#F2A91C"), y - r, y + r))
        c.fill(inter(polygon(pts), lambda px, py, y=y: py - y + 2), (0.85, 0.5, 0.02, 0.25))
    c.save(os.path.join(out, "End", "Stars.png"))

    # reward box: body, lid and glow drawn apart so the animation can move them
    w, h = 250, 170
    c = Canvas(w, h)
    cx = w / 2.0
    body = rbox(cx, 88, 112, 72, 16)
    c.fill(shifted(body, 0, 6), (0, 0, 0, 0.35), soft=5)
    c.fill(body, hexc("#5A1E08"))
    c.fill(rbox(cx, 88, 106, 66, 12), vgrad(hexc("#E0582A"), hexc("#9C2E10"), 22, 154))
    for x in (cx - 62, cx + 62):
        c.fill(rbox(x, 88, 13, 68, 3), vgrad(hexc("#FFE07A"), hexc("#D08A10"), 20, 156))
    c.fill(rbox(cx, 70, 26, 30, 6), hexc("#6B3F05"))
    c.fill(rbox(cx, 70, 22, 26, 5), vgrad(hexc("#FFF07A"), hexc("#E9A10F"), 44, 96))
    c.fill(circle(cx, 66, 6), hexc("#5A1E08"))
    c.fill(capsule(cx, 66, cx, 80, 3), hexc("#5A1E08"))
    c.save(os.path.join(out, "End", "BoxBody.png"))

    w, h = 270, 100
    c = Canvas(w, h)
    cx = w / 2.0
    lid = rbox(cx, 56, 126, 38, 22)
    c.fill(lid, hexc("#5A1E08"))
    c.fill(rbox(cx, 56, 120, 32, 18), vgrad(hexc("#F06A36"), hexc("#B23A14"), 24, 88))
    c.fill(inter(rbox(cx, 56, 116, 28, 16), lambda x, y: y - 46), (1, 1, 1, 0.2))
    for x in (cx - 66, cx + 66):
        c.fill(rbox(x, 56, 13, 36, 3), vgrad(hexc("#FFE07A"), hexc("#D08A10"), 20, 92))
    c.save(os.path.join(out, "End", "BoxLid.png"))

    s = 420
    c = Canvas(s, s)
    cx = cy = s / 2.0

    def glow(x, y):
        d = math.hypot(x - cx, y - cy) / (s / 2.0)
        ang = math.atan2(y - cy, x - cx)
        rays = 0.5 + 0.5 * math.cos(ang * 12)
        a = clamp(1.0 - d) ** 1.6 * (0.55 + 0.45 * rays)
        return (1.0, 0.9, 0.45, a)
    c.fill(circle(cx, cy, s / 2.0 - 1), glow)
    c.save(os.path.join(out, "End", "Glow.png"))

    # the key chest offer: a closed box with a big key
    w, h = 300, 230
    c = Canvas(w, h)
    cx = w / 2.0
    c.fill(rbox(cx, 150, 112, 66, 16), hexc("#3D1A80"))
    c.fill(rbox(cx, 150, 106, 60, 12), vgrad(hexc("#9B64F0"), hexc("#5A2AB0"), 90, 210))
    c.fill(rbox(cx, 92, 122, 34, 20), hexc("#3D1A80"))
    c.fill(rbox(cx, 92, 116, 28, 16), vgrad(hexc("#B98AFF"), hexc("#7B3FE0"), 64, 120))
    for x in (cx - 62, cx + 62):
        c.fill(rbox(x, 136, 12, 72, 3), vgrad(hexc("#FFE07A"), hexc("#D08A10"), 64, 208))
    c.fill(grow(key_shape(cx + 4, 120, 150), 5), hexc("#6B3F05"))
    c.fill(key_shape(cx, 116, 150), vgrad(hexc("#FFF07A"), hexc("#F2A10F"), 40, 190))
    c.save(os.path.join(out, "End", "KeyChest.png"))

    # a won level: a gold cup
    w, h = 220, 220
    c = Canvas(w, h)
    cx = w / 2.0
    gold = vgrad(hexc("#FFF07A"), hexc("#E39A0E"), 20, 200)
    edge = hexc("#7A4A04")
    cup = union(inter(circle(cx, 70, 66), lambda x, y: 70 - y), rbox(cx, 52, 66, 30, 6))
    handles = union(inter(ring(circle(cx - 66, 80, 26), 12), lambda x, y: x - (cx - 66)),
                    inter(ring(circle(cx + 66, 80, 26), 12), lambda x, y: (cx + 66) - x))
    stem = union(rbox(cx, 150, 14, 22, 4), rbox(cx, 178, 44, 10, 4), rbox(cx, 198, 62, 12, 5))
    shape = union(cup, stem)
    c.fill(shifted(grow(union(shape, handles), 4), 0, 6), (0, 0, 0, 0.3), soft=5)
    c.fill(grow(handles, 4), edge)
    c.fill(handles, gold)
    c.fill(grow(shape, 4), edge)
    c.fill(shape, gold)
    c.fill(inter(cup, lambda x, y: abs(x - (cx - 30)) - 9), (1, 1, 1, 0.35))
    c.fill(polygon(star_points(cx, 78, 30, 13)), hexc("#FFF8C8"))
    c.save(os.path.join(out, "End", "Trophy.png"))

    # a lost level: a ball with a red cross badge
    s = 200
    c = Canvas(s, s)
    draw_football(c, 92, 100, 78)
    c.fill(circle(150, 150, 40), hexc("#6E0A0A"))
    c.fill(circle(150, 150, 36), vgrad(hexc("#FF6A5A"), hexc("#C81E1E"), 114, 186))
    cross = union(capsule(136, 136, 164, 164, 6), capsule(164, 136, 136, 164, 6))
    c.fill(cross, WHITE)
    c.save(os.path.join(out, "End", "Lost.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "UI"))
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    for step in (pic_buttons, pic_panels, pic_icons, pic_top, pic_start, pic_boot, pic_end):
        step(out)
    total = 0
    for root, _, files in os.walk(out):
        for f in sorted(files):
            if f.endswith(".png"):
                total += os.path.getsize(os.path.join(root, f))
    print("wrote %s (%d KB of PNG)" % (out, (total + 1023) // 1024))


if __name__ == "__main__":
    main()
