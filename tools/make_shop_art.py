#!/usr/bin/env python3
"""Writes the ball catalogue and the two economy screens.

One table below (BALLS) describes every ball skin: its kind, its name and
its look (colour, surface pattern or a painted texture, gloss, glow, trail
colour). From it this tool writes, so that the three always agree:

- the painted textures content/Textures/Balls/<name>.png (equirectangular,
  north pole on the top row) of the balls whose look is no simple pattern;
- the ball templates content/Prefabs/Ball/<name>.json, built like the
  default ball Coin4 (which tools/make_level_content.py writes; its look is
  repeated here for its picture and display models);
- the screens content/Prefabs/UI/ShopUI.json and RanBoxUI.json, with one
  display model per ball under their holders, and their pictures in
  content/UI/Shop/ and content/UI/Chest/.

Pictures are drawn with the shapes and the PNG writer of make_ui_art.py and
the screens with the node helpers of make_ui_templates.py, in their look.
Running the tool again gives the same bytes.

The shop pictures content/BallImage/<Kind>/<name>.png are drawn by the game
itself from the ball templates this tool writes, with its own renderer, so a
picture shows the ball exactly as it looks in play; after changing a ball:

    build/dev/orvo --render-shop-pictures content/BallImage

    python3 tools/make_shop_art.py            # writes into content/
    python3 tools/make_shop_art.py --out DIR  # somewhere else

Ball names: a Debris ball is called Debris_<n>_<Name> and needs n + 1
fragments; a new ball is one more row of BALLS.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as art  # noqa: E402
import make_ui_templates as tpl  # noqa: E402
from make_ui_art import Canvas, circle, rbox, capsule, polygon, inter, union, minus, ring, shifted, grow  # noqa: E402
from make_ui_art import hexc, vgrad, radial, mix, clamp, star_points, regular, key_shape  # noqa: E402

UI = 5
PICTURE = 144          # shop picture size (pixels)
TEX_W, TEX_H = 256, 128

# ---------------------------------------------------------------- the catalogue
# look: color, pattern (none|stripes|panels|checker|dots), patternColor,
# patternScale, smoothness, emission (#RRGGBBAA, alpha = strength),
# texture (a painter below), trail (fly trail colour).

BALLS = [
    ("Coin", "Coin1", dict(color="#FF8A1F", pattern="stripes", patternColor="#FFFFFF", patternScale=5, smoothness=0.35, trail="#FFB347")),
    ("Coin", "Coin2", dict(color="#1E6FE0", pattern="checker", patternColor="#F4F8FF", patternScale=4, trail="#6FB6FF")),
    ("Coin", "Coin3", dict(color="#E0263A", pattern="dots", patternColor="#FFFFFF", trail="#FF6A7A")),
    ("Coin", "Coin4", dict(color="#FAFAFA", pattern="panels", patternColor="#151515", trail="#FFEB04")),
    ("Coin", "Coin5", dict(color="#FFD31A", pattern="panels", patternColor="#0E8A3A", trail="#7CFF6B")),
    ("Coin", "Coin6", dict(color="#7B3FE0", pattern="stripes", patternColor="#FFC83D", patternScale=3, smoothness=0.3, trail="#C58BFF")),
    ("Box", "Box1", dict(color="#0B1B2E", pattern="panels", patternColor="#27F0FF", emission="#1BC8FF40", smoothness=0.5, trail="#27F0FF")),
    ("Box", "Box2", dict(color="#F2B705", pattern="panels", patternColor="#5A3A05", smoothness=0.9, trail="#FFE07A")),
    ("Box", "Box3", dict(color="#D8DEE6", pattern="stripes", patternColor="#1F4FD8", patternScale=6, smoothness=0.95, trail="#9FC2FF")),
    ("Box", "Box4", dict(color="#FFFFFF", texture="magma", emission="#FF5A0030", trail="#FF7A1A")),
    ("Box", "Box5", dict(color="#7DFF3A", pattern="dots", patternColor="#10200A", emission="#5CFF1A55", trail="#9BFF5A")),
    ("Box", "Box6", dict(color="#FF6FB5", pattern="checker", patternColor="#FFFFFF", patternScale=5, smoothness=0.7, trail="#FF9FD0")),
    ("Debris", "Debris_1_Moon", dict(color="#FFFFFF", texture="moon", trail="#D0D6E0")),
    ("Debris", "Debris_2_Earth", dict(color="#FFFFFF", texture="earth", smoothness=0.4, trail="#5EC2FF")),
    ("Debris", "Debris_3_Ice", dict(color="#FFFFFF", texture="ice", smoothness=0.9, emission="#9FE8FF20", trail="#BFF4FF")),
    ("Debris", "Debris_4_Flame", dict(color="#FFFFFF", texture="flame", emission="#FF6A0050", trail="#FF8A1A")),
    ("Debris", "Debris_6_Melon", dict(color="#FFFFFF", texture="melon", smoothness=0.5, trail="#7DCB5A")),
    ("Debris", "Debris_9_Galaxy", dict(color="#FFFFFF", texture="galaxy", emission="#6A2BD840", trail="#B58BFF")),
]

KINDS = ("Coin", "Box", "Debris")


def balls_of(kind):
    return [(name, look) for k, name, look in BALLS if k == kind]


def check_names():
    for kind in KINDS:
        names = [n for n, _ in balls_of(kind)]
        assert names == sorted(names), "the %s balls must be listed in file name order" % kind
        assert len(names) >= 6, "at least six %s balls" % kind
    for name, _ in balls_of("Debris"):
        piece = name.split("_")[1]
        assert piece.isdigit(), "%s: a Debris name is Debris_<n>_<Name>" % name
    assert "Coin4" in [n for n, _ in balls_of("Coin")]


# ---------------------------------------------------------------- noise and painters


def hash3(ix, iy, iz, seed):
    n = (ix * 374761393 + iy * 668265263 + iz * 1274126177 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def vnoise(x, y, z, seed):
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = x - ix, y - iy, z - iz
    ux, uy, uz = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy), fz * fz * (3 - 2 * fz)

    def h(a, b, c):
        return hash3(ix + a, iy + b, iz + c, seed)
    x00 = h(0, 0, 0) + (h(1, 0, 0) - h(0, 0, 0)) * ux
    x10 = h(0, 1, 0) + (h(1, 1, 0) - h(0, 1, 0)) * ux
    x01 = h(0, 0, 1) + (h(1, 0, 1) - h(0, 0, 1)) * ux
    x11 = h(0, 1, 1) + (h(1, 1, 1) - h(0, 1, 1)) * ux
    y0 = x00 + (x10 - x00) * uy
    y1 = x01 + (x11 - x01) * uy
    return y0 + (y1 - y0) * uz


def fbm(d, freq, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        f = freq * (2 ** o)
        total += amp * vnoise(d[0] * f + 11.3, d[1] * f + 5.7, d[2] * f + 2.1, seed + o)
        norm += amp
        amp *= 0.5
    return total / norm


def sphere_points(n, seed):
    pts = []
    for i in range(n):
        z = hash3(i, 1, 7, seed) * 2 - 1
        a = hash3(i, 2, 9, seed) * math.tau
        r = math.sqrt(max(0.0, 1 - z * z))
        pts.append((r * math.cos(a), z, r * math.sin(a)))
    return pts


def cell_edge(d, pts):
    """Gap between the nearest two sites (small on cell borders)."""
    best = second = -2.0
    for p in pts:
        v = d[0] * p[0] + d[1] * p[1] + d[2] * p[2]
        if v > best:
            best, second = v, best
        elif v > second:
            second = v
    return best - second


def palette(stops, t):
    t = clamp(t)
    for i in range(len(stops) - 1):
        a, ca = stops[i]
        b, cb = stops[i + 1]
        if t <= b:
            return mix(ca, cb, (t - a) / ((b - a) or 1))
    return stops[-1][1]


MOON_CRATERS = [(p, 0.12 + 0.22 * hash3(i, 3, 3, 5)) for i, p in enumerate(sphere_points(16, 5))]
ICE_SITES = sphere_points(38, 21)
MAGMA_SITES = sphere_points(30, 33)


def paint_moon(d):
    g = 0.55 + (fbm(d, 2.5, 1) - 0.5) * 0.35
    c = (g, g, g * 1.04, 1)
    for p, r in MOON_CRATERS:
        ang = math.acos(clamp(d[0] * p[0] + d[1] * p[1] + d[2] * p[2], -1, 1))
        if ang < r:
            c = mix(c, (0.36, 0.37, 0.40, 1), 0.55 * (1 - ang / r) + 0.2)
        elif ang < r + 0.035:
            c = mix(c, (0.86, 0.86, 0.88, 1), 0.6)
    return c


def paint_earth(d):
    if abs(d[1]) > 0.9:
        return hexc("#F2F8FF")
    land = fbm(d, 1.6, 7, 5)
    if land > 0.53:
        t = clamp((land - 0.53) / 0.15)
        c = palette([(0, hexc("#3FAE4A")), (0.6, hexc("#2E7D32")), (1, hexc("#9C7A45"))], t)
    else:
        t = clamp((0.53 - land) / 0.2)
        c = palette([(0, hexc("#3B8BF0")), (1, hexc("#123C9A"))], t)
    cloud = fbm(d, 3.2, 19, 3)
    if cloud > 0.62:
        c = mix(c, (1, 1, 1, 1), clamp((cloud - 0.62) / 0.12) * 0.7)
    return c


def paint_ice(d):
    n = fbm(d, 2.0, 23)
    c = palette([(0, hexc("#8FDAF5")), (0.5, hexc("#CFF3FF")), (1, hexc("#F4FDFF"))], n)
    e = cell_edge(d, ICE_SITES)
    if e < 0.02:
        c = mix(c, (1, 1, 1, 1), 1 - e / 0.02)
    elif e < 0.05:
        c = mix(c, hexc("#6FC6EA"), 0.35 * (1 - (e - 0.02) / 0.03))
    return c


def paint_flame(d):
    lat = (d[1] + 1) * 0.5
    n = fbm((d[0] * 1.0, d[1] * 2.2, d[2] * 1.0), 2.2, 41, 5)
    t = clamp(0.95 - lat * 0.55 + (n - 0.5) * 1.3)
    return palette([(0, hexc("#6A0800")), (0.35, hexc("#D81E00")), (0.6, hexc("#FF6A00")),
                    (0.82, hexc("#FFB000")), (1, hexc("#FFF07A"))], t)


def paint_melon(d):
    phi = math.atan2(d[2], d[0])
    wobble = (fbm(d, 2.5, 51) - 0.5) * 3.0
    s = math.sin(phi * 7 + wobble + d[1] * 1.5)
    pole = abs(d[1])
    if s > 0.25 and pole < 0.93:
        c = hexc("#1E5E24")
    else:
        c = hexc("#7CC95A")
    grain = (fbm(d, 9, 53, 2) - 0.5) * 0.12
    return (clamp(c[0] + grain), clamp(c[1] + grain), clamp(c[2] + grain), 1)


def paint_galaxy(d):
    n = fbm(d, 1.8, 61, 5)
    m = fbm(d, 3.4, 67, 3)
    c = hexc("#0A0620")
    c = mix(c, hexc("#6A2BD8"), clamp((n - 0.45) * 3.0))
    c = mix(c, hexc("#1E8CFF"), clamp((m - 0.58) * 3.5) * 0.8)
    c = mix(c, hexc("#FF6FD0"), clamp((n - 0.68) * 5.0) * 0.7)
    # stars on a fine lattice of the sphere
    s = 40.0
    cx, cy, cz = math.floor(d[0] * s), math.floor(d[1] * s), math.floor(d[2] * s)
    if hash3(int(cx), int(cy), int(cz), 71) > 0.93:
        fx, fy, fz = d[0] * s - cx - 0.5, d[1] * s - cy - 0.5, d[2] * s - cz - 0.5
        if fx * fx + fy * fy + fz * fz < 0.05:
            c = (1, 1, 0.95, 1)
    return c


def paint_magma(d):
    n = fbm(d, 3.0, 81)
    rock = palette([(0, hexc("#1A0E0A")), (1, hexc("#4A2A1C"))], n)
    e = cell_edge(d, MAGMA_SITES)
    if e < 0.045:
        glow = 1 - e / 0.045
        return mix(rock, palette([(0, hexc("#FF3A00")), (0.6, hexc("#FF8A00")), (1, hexc("#FFE45A"))], glow), clamp(glow * 1.6))
    return rock


PAINTERS = {"moon": paint_moon, "earth": paint_earth, "ice": paint_ice, "flame": paint_flame,
            "melon": paint_melon, "galaxy": paint_galaxy, "magma": paint_magma}


class Texture:
    """An equirectangular picture: column u = longitude atan2(z, x) / 2pi,
    row t = colatitude / pi (row 0 is the north pole), as the sphere mesh
    maps its texture."""

    def __init__(self, painter):
        self.px = []
        for j in range(TEX_H):
            theta = math.pi * (j + 0.5) / TEX_H
            row = []
            for i in range(TEX_W):
                phi = math.tau * (i + 0.5) / TEX_W
                d = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
                row.append(painter(d))
            self.px.append(row)

    def save(self, path):
        rows = []
        for row in self.px:
            b = bytearray()
            for c in row:
                b.extend((int(clamp(c[0]) * 255 + 0.5), int(clamp(c[1]) * 255 + 0.5), int(clamp(c[2]) * 255 + 0.5), 255))
            rows.append(bytes(b))
        art.write_png(path, TEX_W, TEX_H, rows)


# ---------------------------------------------------------------- ball templates and models


def mesh_look(name, look):
    m = {"type": "MeshRenderer", "mesh": "sphere", "size": [1, 1, 1], "color": look["color"]}
    if look.get("pattern", "none") != "none":
        m["pattern"] = look["pattern"]
        m["patternColor"] = look["patternColor"]
        if "patternScale" in look:
            m["patternScale"] = look["patternScale"]
    if look.get("texture"):
        m["texture"] = "Textures/Balls/" + name
    if "smoothness" in look:
        m["smoothness"] = look["smoothness"]
    if look.get("emission"):
        m["emission"] = look["emission"]
    return m


def trail_rgba(hex_colour, a):
    c = hexc(hex_colour)
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


# The ring round a ball's outline in play (as on Coin4, tools/make_level_content.py):
# dark, or light on the dark balls, so that every ball stands out from the grass.
BALL_RIM = "#101418E6"
BALL_RIM_LIGHT = "#EAF6FFE6"
BALL_RIM_WIDTH = 0.2
DARK_BALLS = ("Box1", "Debris_9_Galaxy")


def in_play_look(name, look):
    m = mesh_look(name, look)
    m["rimColor"] = BALL_RIM_LIGHT if name in DARK_BALLS else BALL_RIM
    m["rimWidth"] = BALL_RIM_WIDTH
    return m


def ball_template(name, look):
    """Like Coin4: the rigid body, collider and tag the ball controller
    needs, and the two trails it switches."""
    return {
        "name": name,
        "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": 1, "drag": 0.82, "angularDrag": 0.4, "useGravity": True,
             "collisionDetection": "continuousDynamic"},
            {"type": "SphereCollider", "radius": 0.5, "friction": 0.6, "bounciness": 0.25, "rollingFriction": 0.02},
            in_play_look(name, look),
        ],
        "children": [
            {"name": "Trail", "components": [
                {"type": "TrailRenderer", "time": 0.35, "width": 0.7, "endWidth": 0.0,
                 "startColor": trail_rgba(look["trail"], 0.45), "endColor": trail_rgba(look["trail"], 0.0),
                 "minVertexDistance": 0.1}]},
            {"name": "FlyTrail", "components": [
                {"type": "TrailRenderer", "time": 0.5, "width": 0.55, "endWidth": 0.05,
                 "startColor": look["trail"], "endColor": look["trail"], "minVertexDistance": 0.1}]},
        ],
    }


def display_model(name, look, diameter):
    """A ball model for a screen's holder: on the UI layer, unshadowed, named
    like its ball, hidden until the screen shows it."""
    m = mesh_look(name, look)
    m["castShadows"] = False
    m["receiveShadows"] = False
    # The UI camera stands 100 units in front of the canvas plane: a model
    # centred on the plane keeps its front only while narrower than 200.
    assert diameter < 198, "a display model wider than the UI camera's distance loses its front"
    return {"name": name, "layer": UI, "active": False, "scale": diameter, "components": [m]}


# ---------------------------------------------------------------- screen pictures

NAVY_TOP, NAVY_BOTTOM = hexc("#2B4C86"), hexc("#172A4E")
EDGE = hexc("#E9F1FF")
GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE = hexc("#FFF07A"), hexc("#F2A10F"), hexc("#6B3F05")


def pic_shop(out):
    d = os.path.join(out, "UI", "Shop")
    # item card, its white flash and the gold frame of the selected item
    s = 180
    c = Canvas(s, s)
    c.fill(rbox(90, 94, 82, 82, 26), (0, 0, 0, 0.35), soft=6)
    c.fill(rbox(90, 90, 82, 82, 26), hexc("#9FB8E8"))
    c.fill(rbox(90, 90, 78, 78, 22), radial(hexc("#3A66B0"), hexc("#18305E"), 90, 70, 110))
    c.fill(inter(rbox(90, 90, 74, 74, 20), lambda x, y: y - 60), (1, 1, 1, 0.08))
    c.save(os.path.join(d, "ItemCard.png"))
    c = Canvas(s, s)
    c.fill(rbox(90, 90, 80, 80, 24), (1, 1, 1, 1))
    c.save(os.path.join(d, "ItemFlash.png"))
    c = Canvas(s, s)
    frame = ring(rbox(90, 90, 80, 80, 25), 9)
    c.fill(grow(frame, 2), GOLD_EDGE)
    c.fill(frame, vgrad(GOLD_TOP, GOLD_BOTTOM, 10, 170))
    tick = circle(150, 30, 20)
    c.fill(grow(tick, 2), GOLD_EDGE)
    c.fill(tick, hexc("#2FA83A"))
    c.fill(union(capsule(140, 31, 147, 38, 3.2), capsule(147, 38, 160, 23, 3.2)), (1, 1, 1, 1))
    c.save(os.path.join(d, "ItemSelected.png"))
    # padlock
    c = Canvas(80, 80)
    shackle = inter(ring(circle(40, 32, 16), 7), lambda x, y: y - 36)
    shackle = union(shackle, rbox(26.5, 38, 3.5, 8, 1), rbox(53.5, 38, 3.5, 8, 1))
    body = rbox(40, 52, 24, 18, 6)
    c.fill(shifted(union(shackle, body), 0, 3), (0, 0, 0, 0.3), soft=3)
    c.fill(shackle, hexc("#AFC0DA"))
    c.fill(body, vgrad(hexc("#DCE6F5"), hexc("#8D9DB8"), 34, 70))
    c.fill(union(circle(40, 49, 5), capsule(40, 50, 40, 60, 2.5)), hexc("#3D4650"))
    c.save(os.path.join(d, "Lock.png"))
    # fragment counter pill
    c = Canvas(120, 44)
    c.fill(rbox(60, 22, 56, 18, 18), (0.03, 0.06, 0.14, 0.85))
    c.fill(ring(rbox(60, 22, 55, 17, 17), 2), hexc("#FFD84A"))
    c.save(os.path.join(d, "CounterPill.png"))
    # tabs: the dark one and the lit one drawn over it
    w, h = 210, 76
    c = Canvas(w, h)
    c.fill(rbox(w / 2, h / 2 + 3, w / 2 - 6, h / 2 - 8, 24), (0, 0, 0, 0.3), soft=4)
    c.fill(rbox(w / 2, h / 2, w / 2 - 6, h / 2 - 8, 24), (0.06, 0.10, 0.22, 0.85))
    c.fill(ring(rbox(w / 2, h / 2, w / 2 - 8, h / 2 - 10, 22), 2), (1, 1, 1, 0.35))
    c.save(os.path.join(d, "Tab.png"))
    c = Canvas(w, h)
    c.fill(rbox(w / 2, h / 2, w / 2 - 6, h / 2 - 8, 24), hexc("#8A3A05"))
    c.fill(rbox(w / 2, h / 2, w / 2 - 10, h / 2 - 12, 20), vgrad(hexc("#FFC24A"), hexc("#F27A12"), 8, h - 8))
    c.fill(inter(rbox(w / 2, h / 2, w / 2 - 14, h / 2 - 16, 16), lambda x, y: y - h / 2), (1, 1, 1, 0.22))
    c.save(os.path.join(d, "TabOn.png"))
    # tab icons: a coin (from the play screens), a key, a puzzle piece
    c = Canvas(48, 48)
    c.fill(grow(key_shape(24, 25, 44), 3), GOLD_EDGE)
    c.fill(key_shape(24, 24, 44), vgrad(GOLD_TOP, GOLD_BOTTOM, 4, 44))
    c.save(os.path.join(d, "KeyIcon.png"))
    c = Canvas(48, 48)
    piece = union(rbox(22, 27, 15, 15, 3), circle(22, 10, 6.5), circle(39, 27, 6.5))
    piece = minus(piece, circle(5, 27, 5.5))
    c.fill(grow(piece, 2.5), hexc("#123C80"))
    c.fill(piece, vgrad(hexc("#8FE3FF"), hexc("#2672E0"), 4, 44))
    c.save(os.path.join(d, "PieceIcon.png"))
    # the stage under the spinning ball: a spotlight on a round plinth
    w, h = 420, 300
    c = Canvas(w, h)
    c.fill(lambda x, y: -1.0, lambda x, y: (1.0, 0.95, 0.7, clamp(1 - math.hypot((x - w / 2) / 200, (y - h / 2) / 150)) ** 1.8 * 0.55),
           bbox=(0, 0, w, h))
    plinth = lambda x, y: (math.hypot((x - w / 2) / 150, (y - 248) / 34) - 1) * 34
    c.fill(shifted(plinth, 0, 8), (0, 0, 0, 0.35), soft=6)
    c.fill(plinth, vgrad(hexc("#4F7FD0"), hexc("#1D3A72"), 214, 282))
    c.fill(ring(plinth, 2.5), (1, 1, 1, 0.35))
    c.save(os.path.join(d, "Stage.png"))
    # the close button: red disc with a white cross
    c = art.round_button(92, hexc("#FF7A6A"), hexc("#D0283A"), hexc("#6E0A0A"))
    cross = union(capsule(32, 32, 60, 60, 6), capsule(60, 32, 32, 60, 6))
    c.fill(shifted(cross, 0, 2), (0, 0, 0, 0.3))
    c.fill(cross, (1, 1, 1, 1))
    c.save(os.path.join(d, "Close.png"))
    # page backdrop (it also catches the drags between the items) and the bottom panel
    art.panel(660, 430, hexc("#213E73", 0.92), hexc("#142850", 0.92), hexc("#9FB8E8"), radius=34).save(os.path.join(d, "Page.png"))
    art.panel(680, 180, NAVY_TOP, NAVY_BOTTOM, EDGE, radius=36).save(os.path.join(d, "BottomPanel.png"))
    # page arrows (hints that the pages swipe)
    c = Canvas(40, 80)
    chevron = union(capsule(28, 12, 12, 40, 6), capsule(12, 40, 28, 68, 6))
    c.fill(chevron, (1, 1, 1, 0.75))
    c.save(os.path.join(d, "ArrowLeft.png"))
    c = Canvas(40, 80)
    chevron = union(capsule(12, 12, 28, 40, 6), capsule(28, 40, 12, 68, 6))
    c.fill(chevron, (1, 1, 1, 0.75))
    c.save(os.path.join(d, "ArrowRight.png"))


def pic_chest(out):
    d = os.path.join(out, "UI", "Chest")
    # chest body and lid, drawn apart so the animation can open it
    w, h = 170, 120
    c = Canvas(w, h)
    cx = w / 2.0
    body = rbox(cx, 62, 76, 50, 12)
    c.fill(shifted(body, 0, 6), (0, 0, 0, 0.4), soft=5)
    c.fill(body, hexc("#3A1E0A"))
    c.fill(rbox(cx, 62, 71, 45, 9), vgrad(hexc("#B86A2A"), hexc("#6E3A12"), 17, 107))
    for yy in (40, 62, 84):
        c.fill(rbox(cx, yy, 70, 1.2, 0.5), (0, 0, 0, 0.25))
    for x in (cx - 44, cx + 44):
        c.fill(rbox(x, 62, 9, 48, 2), vgrad(GOLD_TOP, hexc("#D08A10"), 14, 110))
    c.fill(rbox(cx, 48, 15, 17, 4), GOLD_EDGE)
    c.fill(rbox(cx, 48, 12, 14, 3), vgrad(GOLD_TOP, GOLD_BOTTOM, 34, 62))
    c.fill(union(circle(cx, 45, 4), capsule(cx, 46, cx, 55, 2)), hexc("#3A1E0A"))
    c.save(os.path.join(d, "ChestBody.png"))
    w, h = 184, 72
    c = Canvas(w, h)
    cx = w / 2.0
    lid = rbox(cx, 40, 84, 28, 18)
    c.fill(lid, hexc("#3A1E0A"))
    c.fill(rbox(cx, 40, 79, 23, 14), vgrad(hexc("#D07E36"), hexc("#8A4A18"), 16, 64))
    c.fill(inter(rbox(cx, 40, 75, 19, 12), lambda x, y: y - 32), (1, 1, 1, 0.2))
    for x in (cx - 44, cx + 44):
        c.fill(rbox(x, 40, 9, 26, 2), vgrad(GOLD_TOP, hexc("#D08A10"), 14, 66))
    c.save(os.path.join(d, "ChestLid.png"))
    # the cell each chest stands in
    s = 200
    c = Canvas(s, s)
    c.fill(rbox(100, 104, 90, 86, 26), (0, 0, 0, 0.3), soft=6)
    c.fill(rbox(100, 100, 90, 86, 26), hexc("#6F86B8"))
    c.fill(rbox(100, 100, 86, 82, 22), radial(hexc("#2C4F8E"), hexc("#142A55"), 100, 80, 120))
    c.save(os.path.join(d, "Cell.png"))
    # the coin prize plate
    c = Canvas(150, 56)
    c.fill(rbox(75, 30, 70, 22, 22), (0, 0, 0, 0.3), soft=4)
    c.fill(rbox(75, 28, 70, 22, 22), (0.05, 0.08, 0.16, 0.85))
    c.fill(ring(rbox(75, 28, 69, 21, 21), 2), hexc("#FFD84A"))
    c.save(os.path.join(d, "PrizePlate.png"))
    # a starburst behind the new ball
    s = 520
    c = Canvas(s, s)
    cx = cy = s / 2.0

    def rays(x, y):
        dd = math.hypot(x - cx, y - cy) / (s / 2.0)
        ang = math.atan2(y - cy, x - cx)
        k = 0.5 + 0.5 * math.cos(ang * 16)
        return (1.0, 0.86, 0.35, clamp(1.0 - dd) ** 1.3 * (0.25 + 0.6 * k))
    c.fill(circle(cx, cy, s / 2.0 - 1), rays)
    c.save(os.path.join(d, "Rays.png"))


# ---------------------------------------------------------------- screen templates

node, rect, image, text, label, button = tpl.node, tpl.rect, tpl.image, tpl.text, tpl.label, tpl.button
STRETCH = tpl.STRETCH
NAVY = tpl.NAVY
GREEN_EDGE, ORANGE_EDGE, BLUE_EDGE, PURPLE_EDGE, GRAY_EDGE = (tpl.GREEN_EDGE, tpl.ORANGE_EDGE, tpl.BLUE_EDGE,
                                                              tpl.PURPLE_EDGE, tpl.GRAY_EDGE)
SHOP_MODEL = 190
CHEST_MODEL = 150
NEW_BALL_MODEL = 190

PAGE_W, PAGE_H = 660, 430
ITEM = 180
ITEM_POS = [(-205, 102), (0, 102), (205, 102), (-205, -102), (0, -102), (205, -102)]
PAGE_OF = {"Coin": "CoinBalls", "Box": "BoxBalls", "Debris": "DebrisBalls"}


def coin_caption(name, r, caption, size, outline):
    """A button with a coin and a price."""
    return button(name, r, "UI/Common/ButtonGreen", caption, size, outline,
                  icon=("UI/Common/Coin", (-r["size"][0] / 2 + 62, 2), (64, 64)))


def shop_item(kind, name, index):
    x, y = ITEM_POS[index % len(ITEM_POS)]
    children = [
        node("BG", dict(STRETCH), [image("UI/Shop/ItemCard")], [
            # the blink overlay: white, kept at alpha 0 by the item
            node("BGDG", rect((0, 0), (ITEM - 16, ITEM - 16)), [image("UI/Shop/ItemFlash", color="#FFFFFF00", raycast=False)]),
            node("Lock", rect((0, 10), (80, 80)), [image("UI/Shop/Lock", raycast=False)]),
        ]),
        node("On", dict(STRETCH), [image("UI/Shop/ItemSelected", raycast=False)], [
            # the ball picture (set by the item), hidden until unlocked
            node("Ball", rect((0, 4), (PICTURE, PICTURE)), [image(raycast=False)], active=False),
        ]),
    ]
    if kind == "Debris":
        children.append(node("Text", rect((0, -62), (120, 44)), [image("UI/Shop/CounterPill", raycast=False)], [
            node("Label", dict(STRETCH), [text("0/1", 28, True, color="#FFD84A", outline=NAVY)]),
        ]))
    return node(name, rect((x, y), (ITEM, ITEM)),
                [{"type": "Toggle", "targetGraphic": "BG", "graphic": "On", "group": "../..", "isOn": False}], children)


def shop_page(kind):
    items = [shop_item(kind, name, i) for i, (name, _) in enumerate(balls_of(kind))]
    return node(PAGE_OF[kind], rect((0, 0), (PAGE_W, PAGE_H)), [image("UI/Shop/Page")], items)


def tab(name, x, caption, icon):
    return node(name, rect((x, 0), (210, 76)), [
        image("UI/Shop/Tab", raycast=False),
        # driven by the pages only: the tabs take no taps
        {"type": "Toggle", "graphic": "On", "group": "..", "isOn": False},
    ], [
        node("On", dict(STRETCH), [image("UI/Shop/TabOn", raycast=False)]),
        node("Icon", rect((-66, 0), (48, 48)), [image(icon, raycast=False)]),
        node("Label", rect((22, 2), (130, 60)), [text(caption, 30, True, outline=NAVY)]),
    ])


def key_slots(name, pos):
    keys = []
    for i in range(3):
        keys.append(node("Key%d" % (i + 1), rect(size=(64, 64)), [
            image("UI/Top/KeyEmpty", raycast=False),
            {"type": "Toggle", "graphic": "On", "disabledColor": "#FFFFFF", "pressedColor": "#FFFFFF"},
        ], [node("On", dict(STRETCH), [image("UI/Top/KeyFull", raycast=False)])]))
    return node(name, rect(pos, (240, 76)), [
        image("UI/Top/KeyPill", raycast=False),
        {"type": "HorizontalLayoutGroup", "spacing": 8, "alignment": "center"},
    ], keys)


def shop():
    models = [display_model(name, look, SHOP_MODEL) for _, name, look in BALLS]
    header = [
        node("Title", rect((0, -70), (300, 80), anchor=(0.5, 1)), [text("BALL SHOP", 48, True, outline=NAVY, width=4)]),
        node("Coin", rect((128, -70), (220, 76), anchor=(0, 1)), [image("UI/Top/CoinPill", raycast=False)], [
            # the first child is the coin label
            node("Text", rect((22, 0), (150, 64)), [text("0", 38, True, outline=NAVY)]),
            node("Icon", rect((-76, 0), (76, 76)), [image("UI/Common/Coin", raycast=False)]),
        ]),
        node("CloseBut", rect((-66, -70), (92, 92), anchor=(1, 1)), [image("UI/Shop/Close"), {"type": "Button"}]),
    ]
    stage = [
        node("Stage", rect((0, 372), (420, 300)), [image("UI/Shop/Stage", raycast=False)]),
        # the first child holds one model per ball; the selected one shows
        node("BallShow", rect((0, 395), (260, 240)), [], [node("Models", rect((0, 0), (0, 0)), [], models)]),
    ]
    tabs = node("Toggles", rect((0, 210), (660, 76)), [{"type": "ToggleGroup"}], [
        tab("CoinToggle", -222, "COINS", "UI/Common/Coin"),
        tab("BoxToggle", 0, "CHEST", "UI/Shop/KeyIcon"),
        tab("DebrisToggle", 222, "PIECES", "UI/Shop/PieceIcon"),
    ])
    # The page list: pages side by side, one canvas width apart (the page
    # list sets the padding and spacing); its x is the scroll position.
    goods = node("BallGoods", rect((0, -50), (6 * 720, 740), anchor=(0, 0.5), pivot=(0, 0.5)), [
        {"type": "HorizontalLayoutGroup", "spacing": 60, "padding": [30, 30, 0, 0], "alignment": "left"},
        {"type": "ToggleGroup"},
        {"type": "ShopUIContent"},
    ], [shop_page(k) for k in KINDS])
    arrows = [
        node("ArrowLeft", rect((-346, -50), (28, 60)), [image("UI/Shop/ArrowLeft", raycast=False)]),
        node("ArrowRight", rect((346, -50), (28, 60)), [image("UI/Shop/ArrowRight", raycast=False)]),
    ]
    down = node("ButDown", rect((0, -352), (680, 180)), [], [
        node("Coin", dict(STRETCH), [image("UI/Shop/BottomPanel", raycast=False)], [
            node("Hint", rect((0, 52), (600, 44)), [text("A random ball you don't own yet", 28, color="#DCE8FF", outline=NAVY)]),
            coin_caption("CoinBut", rect((0, -20), (380, 110)), "1000", 44, GREEN_EDGE),
        ]),
        node("Box", dict(STRETCH), [image("UI/Shop/BottomPanel", raycast=False)], [
            node("Hint", rect((0, 44), (620, 80)), [text("Chest balls are won in the key chest.\nCollect 3 keys in the levels!", 28, color="#DCE8FF", outline=NAVY)]),
            key_slots("Keys", (0, -36)),
        ]),
        node("Debris", dict(STRETCH), [image("UI/Shop/BottomPanel", raycast=False)], [
            node("Hint", rect((0, 52), (600, 44)), [text("One piece of a random ball", 28, color="#DCE8FF", outline=NAVY)]),
            coin_caption("CoinBut", rect((-150, -20), (300, 110)), "1000", 40, GREEN_EDGE),
            button("AdsBut", rect((150, -20), (300, 110)), "UI/Common/ButtonOrange", "FREE", 40, ORANGE_EDGE,
                   icon=("UI/Common/Video", (-88, 2), (56, 42))),
        ]),
    ])
    return tpl.screen("ShopUI", [image("UI/Boot/Background"), {"type": "CanvasGroup"}, {"type": "ShopUI"}],
                      stage + [goods, tabs] + arrows + [down] + header)


CHEST_ANIMATIONS = {
    "idle1": {"duration": 2.0, "channels": [
        {"bone": "Body", "position": [[0, 0, 0], [1.0, 0, 3], [2.0, 0, 0]], "rotation": [[0, 0]], "scale": [[0, 1]], "alpha": [[0, 1]]},
        {"bone": "Lid", "position": [[0, 0, 0], [1.0, 0, 3], [1.3, 0, 7], [1.45, 0, 3], [2.0, 0, 0]],
         "rotation": [[0, 0], [1.3, -4], [1.45, 3], [1.6, 0], [2.0, 0]], "alpha": [[0, 1]], "scale": [[0, 1]]},
        {"bone": "Shine", "alpha": [[0, 0]], "scale": [[0, 0.6]]},
    ]},
    "fire1": {"duration": 1.2, "channels": [
        {"bone": "Body", "scale": [[0, 1], [0.1, 0.9], [0.25, 1.08], [0.4, 1.0], [0.7, 0.6]], "position": [[0, 0, 0], [0.7, 0, -20]],
         "rotation": [[0, 0]], "alpha": [[0, 1], [0.4, 1], [0.7, 0]]},
        {"bone": "Lid", "position": [[0, 0, 0], [0.1, 0, -4], [0.3, 14, 60], [0.6, 40, 140]],
         "rotation": [[0, 0], [0.3, -25], [0.6, -70]], "alpha": [[0, 1], [0.3, 1], [0.6, 0]], "scale": [[0, 1]]},
        {"bone": "Shine", "alpha": [[0, 0], [0.25, 1], [1.2, 0.55]], "scale": [[0, 0.4], [0.35, 1.2], [1.2, 1.0]],
         "rotation": [[0, 0], [1.2, 45]]},
    ]},
}

CHEST_POS = [(x, y) for y in (200, 14, -172) for x in (-196, 0, 196)]


def chest(i):
    x, y = CHEST_POS[i]
    return node("Chest%d" % (i + 1), rect((x, y), (190, 178)), [image("UI/Chest/Cell", raycast=False)], [
        # the prize, wholly under the closed chest until it opens
        node("Award", dict(STRETCH), [], [
            node("Coin", rect((0, -40), (150, 56)), [image("UI/Chest/PrizePlate", raycast=False)], [
                # the first child is the amount
                node("Text", rect((0, 2), (140, 56)), [text("50", 40, True, color="#FFD84A", outline="#6B3F05", width=3)]),
                node("Icon", rect((0, 52), (60, 60)), [image("UI/Common/CoinBig", raycast=False)]),
            ]),
            node("Ball", rect((0, -2), (104, 104)), [image(raycast=False)]),
        ]),
        node("Box", rect((0, -6), (190, 178)), [
            {"type": "SkeletonGraphic", "animation": "idle1", "loop": True, "animations": CHEST_ANIMATIONS}], [
            node("Shine", rect((0, 10), (260, 260)), [image("UI/End/Glow", raycast=False, color="#FFFFFF00")]),
            node("Body", rect((0, -22), (170, 120)), [image("UI/Chest/ChestBody", raycast=False)]),
            node("Lid", rect((0, 40), (184, 72)), [image("UI/Chest/ChestLid", raycast=False)]),
        ]),
        # the whole cell is the button; it goes when pressed
        node("Button", dict(STRETCH), [image(color="#FFFFFF00"), {"type": "Button", "pressedColor": "#FFFFFF"}]),
    ])


def ran_box():
    preview = [display_model(name, look, CHEST_MODEL) for name, look in balls_of("Box")]
    won = [display_model(name, look, NEW_BALL_MODEL) for name, look in balls_of("Box")]
    bull_show = node("BullShow", rect((0, -150), (400, 240), anchor=(0.5, 1)), [], [
        # the first child holds one model per chest ball: the prize of this visit
        node("Models", rect((60, 0), (0, 0)), [], preview),
        node("Glow", rect((60, 0), (260, 260)), [image("UI/End/Glow", raycast=False, color="#FFFFFF80")]),
        node("Caption", rect((-120, 0), (200, 110)), [text("Win this\nball!", 38, True, color="#FFD84A", outline="#6B3F05", width=3)]),
    ])
    start = node("Start", rect((0, -322), (600, 90)), [], [
        node("Label", dict(STRETCH), [text("Tap a chest to open it.\nEach chest costs one key.", 30, True, outline=NAVY)]),
    ])
    again = node("Again", rect((0, -322), (620, 120)), [], [
        button("AdsBut", rect((-150, 0), (290, 110)), "UI/Common/ButtonOrange", "+3 KEYS", 34, ORANGE_EDGE,
               icon=("UI/Common/Video", (-98, 2), (56, 42))),
        button("NoBut", rect((150, 0), (290, 110)), "UI/Common/ButtonGreen", "CONTINUE", 36, GREEN_EDGE),
    ], active=False)
    bg = node("BG", rect((0, -40), (640, 800)), [image("UI/Common/PanelTall", raycast=False)], [
        node("Ribbon", rect((0, 400), (560, 120)), [image("UI/Common/Ribbon", raycast=False)], [
            node("Label", rect((0, 8), (370, 70)), [text("KEY CHEST", 36, True, outline="#6E1238")]),
        ]),
        node("Items", rect((0, 26), (600, 570)), [{"type": "CanvasGroup"}], [chest(i) for i in range(9)]),
        start,
        again,
    ])
    new_ball = node("NewBall", dict(STRETCH), [image(color="#050B1AD0")], [
        node("Rays", rect((0, 60), (520, 520)), [image("UI/Chest/Rays", raycast=False)]),
        node("Ribbon", rect((0, 300), (560, 120)), [image("UI/Common/Ribbon", raycast=False)], [
            node("Label", rect((0, 8), (370, 70)), [text("NEW BALL!", 40, True, outline="#6E1238")]),
        ]),
        # the second holder of the chest balls' models
        node("Ball", rect((0, 60), (0, 0)), [], won),
        node("Message", rect((0, -170), (600, 100)), [text("It's yours, and it's the ball\nyou play with now.", 32, True, outline=NAVY)]),
        button("OkBut", rect((0, -310), (340, 120)), "UI/Common/ButtonGreen", "GREAT!", 46, GREEN_EDGE),
    ], active=False)
    return tpl.screen("RanBoxUI", [tpl.DIM, {"type": "CanvasGroup"}, {"type": "RanBoxUI"}], [bull_show, bg, new_ball])


# ---------------------------------------------------------------- writing


def write_json(out, path, tree):
    full = os.path.join(out, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content"))
    parser.add_argument("--only", choices=("balls", "screens", "all"), default="all",
                        help="balls: textures and templates; screens: the two screens and their art")
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    check_names()
    if args.only in ("balls", "all"):
        textures = {}
        for _, name, look in BALLS:
            key = look.get("texture")
            if key and key not in textures:
                textures[key] = Texture(PAINTERS[key])
        for kind, name, look in BALLS:
            if look.get("texture"):
                textures[look["texture"]].save(os.path.join(out, "Textures", "Balls", name + ".png"))
            if name != "Coin4":  # the default ball's template comes with the level content
                write_json(out, "Prefabs/Ball/" + name, ball_template(name, look))
            print("ball", kind, name)
    if args.only in ("screens", "all"):
        pic_shop(out)
        pic_chest(out)
        write_json(out, "Prefabs/UI/ShopUI", shop())
        write_json(out, "Prefabs/UI/RanBoxUI", ran_box())
        print("wrote ShopUI, RanBoxUI and their pictures")


if __name__ == "__main__":
    main()
