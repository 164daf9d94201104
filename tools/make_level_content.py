#!/usr/bin/env python3
"""Writes the level-play templates: the twenty layouts Panl0 … Panl19, the
bonus layout CoinLevel, the ball Coin4, the coin and key pickups, the
pickup and goal effects and the goal frame (the AI player comes from
tools/make_ai_content.py).

Layouts are described below as a few axis-aligned ground strips plus
features (ramps, boards, coin lines, keys, footballer markers); this tool
turns them into object trees with the same conventions everywhere:

- units: ball radius 0.5, the pitch surface at y = 0 (ground boxes are 1
  thick below it), the ball marker "Player" on the surface (the ball is
  placed 1 above it), pickups at y = 1, AI markers on the surface;
- the ball starts near z = 0 and the goal stands at larger z, its opening
  facing the ball (-z), 23.6 wide so that the goal effect at 11.8 along its
  x axis lands on the right post;
- every ground piece and ramp is tagged "Plane"; boards and the goal frame
  are not;
- strips may overlap (the ball rolls on their colliders as authored), but
  what is drawn of them is their union cut into pieces that never overlap:
  two surfaces in one plane drawn over each other flicker (z-fighting) as
  the camera moves. The mown stripes follow world coordinates so that the
  pieces continue one another;
- the out-of-bounds trigger "Border" lies under the whole layout, so a ball
  that leaves the pitch anywhere falls into it.

    python3 tools/make_level_content.py            # writes into content/
    python3 tools/make_level_content.py --out DIR  # somewhere else
"""
import argparse
import json
import math
import os

from content_json import write

GOAL_WIDTH = 23.6
GOAL_HEIGHT = 8.0
GOAL_DEPTH = 6.0
PICKUP_Y = 1.0
LINE_W = 0.3
LINE_Y = 0.012

GRASS = "#3E9A3A"
GRASS_STRIPE = "#4CAF47"
GRASS_DARK = "#1F5A2A"
GRASS_SIDE = "#2F7A2C"
GRASS_APRON = "#378F34"
STRIPE_PERIOD = 10.0  # a light and a dark stripe, in units along z
SIDE_INSET = 0.02
LINE_WHITE = "#F4F4EE"
BOARD = "#F2F2F2"
BOARD_PATTERN = "#1E5AA8"
RAMP = "#2F8A3A"
RAMP_STRIPE = "#5BBE55"
# A dark ring round the ball's outline: a white ball 20 pixels across on
# light green stripes otherwise melts into them on a phone. The shop's balls
# (tools/make_shop_art.py) wear the same.
BALL_RIM = "#101418E6"
BALL_RIM_WIDTH = 0.2


def r3(v):
    return [round(float(c), 4) for c in v]


# --------------------------------------------------------------------------
# Object helpers


def obj(name, position=None, rotation=None, components=None, children=None, tag=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_renderer(size, color, **extra):
    c = {"type": "MeshRenderer", "mesh": "box", "size": r3(size), "color": color}
    c.update(extra)
    return c


def box_collider(size, **extra):
    c = {"type": "BoxCollider", "size": r3(size)}
    c.update(extra)
    return c


# --------------------------------------------------------------------------
# Layout description


class Rect:
    def __init__(self, x0, x1, z0, z1, color=GRASS):
        self.x0, self.x1, self.z0, self.z1 = min(x0, x1), max(x0, x1), min(z0, z1), max(z0, z1)
        self.color = color

    def contains(self, x, z):
        return self.x0 <= x <= self.x1 and self.z0 <= z <= self.z1


class Layout:
    def __init__(self, name, start, goal):
        self.name = name
        self.start = start  # (x, z)
        self.goal = goal    # (x, z) on the goal line
        self.rects = []
        self.ramps = []
        self.boards = []
        self.coins = []
        self.keys = []
        self.ai = []
        self.boxes = []
        self.circles = []
        self.halfway = []
        self.has_border = True
        self.air = set()
        self.goal_zone()

    def goal_zone(self):
        gx, gz = self.goal
        # Room in front of the goal for the box and behind it for the net.
        self.strip(gx - 18, gx + 18, gz - 20, gz + GOAL_DEPTH + 4)

    def strip(self, x0, x1, z0, z1, color=GRASS):
        """A piece of pitch; where strips overlap, the one added first shows."""
        self.rects.append(Rect(x0, x1, z0, z1, color))
        return self

    def ramp(self, x, width, z_top, length, height):
        """A ramp rising toward +z whose top edge (at height) ends at z_top."""
        self.ramps.append((x, width, z_top - length, length, height))
        return self

    def board(self, x, z, width, height=2.0, depth=0.6, yaw=0.0):
        self.boards.append((x, z, width, height, depth, yaw))
        return self

    def coin_line(self, p0, p1, n, air=False):
        """n coins from p0 to p1; air: over a gap, on purpose (a jump's reward)."""
        for i in range(n):
            t = i / (n - 1) if n > 1 else 0.0
            c = (p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t)
            self.coins.append(c)
            if air:
                self.air.add(c)
        return self

    def coin_arc(self, centre, radius, a0, a1, n):
        for i in range(n):
            a = math.radians(a0 + (a1 - a0) * i / (n - 1))
            self.coins.append((centre[0] + radius * math.sin(a), centre[1] + radius * math.cos(a)))
        return self

    def key(self, x, z):
        self.keys.append((x, z))
        return self

    def footballer(self, x, z):
        self.ai.append((x, z))
        return self

    def box(self, x, z):
        self.boxes.append((x, z))
        return self

    def centre_circle(self, x, z, radius=6.0):
        self.circles.append((x, z, radius))
        return self

    def halfway_line(self, z):
        self.halfway.append(z)
        return self

    # ----------------------------------------------------------------------

    def on_ground(self, x, z):
        return any(r.contains(x, z) for r in self.rects)

    def bounds(self):
        return (min(r.x0 for r in self.rects), max(r.x1 for r in self.rects),
                min(r.z0 for r in self.rects), max(r.z1 for r in self.rects))

    def check(self):
        """Design rules that keep the layouts fair; fails loudly."""
        for what, points in (("coin", self.coins), ("key", self.keys), ("footballer", self.ai),
                             ("box", self.boxes)):
            for x, z in points:
                if not self.on_ground(x, z) and not self.over_ramp(x, z) and (x, z) not in self.air:
                    raise SystemExit(f"{self.name}: {what} marker at ({x}, {z}) is not above the pitch")
        if not self.on_ground(*self.start):
            raise SystemExit(f"{self.name}: the ball marker is not on the pitch")
        for x, z in self.ai:
            if math.hypot(x - self.start[0], z - self.start[1]) < 16:
                raise SystemExit(f"{self.name}: footballer at ({x}, {z}) wakes before play can start (< 15 + 1)")

    def over_ramp(self, x, z):
        for rx, w, z0, length, h in self.ramps:
            if abs(x - rx) <= w / 2 and z0 <= z <= z0 + length:
                return True
        return False

    # ----------------------------------------------------------------------
    # Object tree

    def build(self):
        self.check()
        children = [self.pos_tree(), self.ground_tree(), self.lines_tree(), self.surround()]
        if self.ramps:
            children.append(obj("Ramps", children=[self.ramp_obj(i, r) for i, r in enumerate(self.ramps)]))
        if self.boards:
            children.append(obj("Boards", children=[self.board_obj(i, b) for i, b in enumerate(self.boards)]))
        if self.has_border:
            children.append(self.border())
        return obj(self.name, children=children)

    def pos_tree(self):
        gx, gz = self.goal
        goal = obj("GoalPos", position=(gx, 0, gz), components=[
            # The inside of the goal, from just behind the line to the net.
            box_collider((GOAL_WIDTH - 1.0, GOAL_HEIGHT - 0.4, GOAL_DEPTH - 0.8), isTrigger=True,
                         center=r3((0, (GOAL_HEIGHT - 0.4) / 2, 0.4 + (GOAL_DEPTH - 0.8) / 2)))],
            children=[{"template": "Prefabs/Pitch/Goal", "name": "Goal"}])
        player = obj("Player", position=(self.start[0], 0, self.start[1]))
        markers = [goal, player,
                   obj("CoinPos", children=[obj(f"Coin{i}", position=(x, PICKUP_Y, z))
                                            for i, (x, z) in enumerate(self.coins)])]
        if self.has_border:
            markers += [
                obj("AIPos", children=[obj(f"AI{i}", position=(x, 0, z)) for i, (x, z) in enumerate(self.ai)]),
                obj("KeyPos", children=[obj(f"Key{i}", position=(x, PICKUP_Y, z))
                                        for i, (x, z) in enumerate(self.keys)]),
                obj("BoxPos", children=[obj(f"Box{i}", position=(x, PICKUP_Y, z))
                                        for i, (x, z) in enumerate(self.boxes)]),
            ]
        return obj("Pos", children=markers)

    def visible_pieces(self):
        """The union of the strips as rectangles that do not overlap, each
        with the colour of the first strip that covers it: the grid of all
        strip edges, its cells merged greedily along x and then along z."""
        xs = sorted({v for r in self.rects for v in (r.x0, r.x1)})
        zs = sorted({v for r in self.rects for v in (r.z0, r.z1)})
        colour = {}
        for i in range(len(xs) - 1):
            for j in range(len(zs) - 1):
                cx, cz = (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2
                for r in self.rects:
                    if r.contains(cx, cz):
                        colour[(i, j)] = r.color
                        break
        pieces = []
        for j in range(len(zs) - 1):
            for i in range(len(xs) - 1):
                c = colour.get((i, j))
                if c is None:
                    continue
                i1 = i
                while colour.get((i1 + 1, j)) == c:
                    i1 += 1
                j1 = j
                while all(colour.get((k, j1 + 1)) == c for k in range(i, i1 + 1)):
                    j1 += 1
                for k in range(i, i1 + 1):
                    for m in range(j, j1 + 1):
                        del colour[(k, m)]
                pieces.append((Rect(xs[i], xs[i1 + 1], zs[j], zs[j1 + 1], c)))
        return pieces

    def ground_tree(self):
        pieces = []
        for i, r in enumerate(self.rects):
            size = (r.x1 - r.x0, 1.0, r.z1 - r.z0)
            pieces.append(obj(f"Ground{i}", tag="Plane", position=((r.x0 + r.x1) / 2, -0.5, (r.z0 + r.z1) / 2),
                              components=[box_collider(size, friction=0.6, rollingFriction=0.02)]))
        for k, r in enumerate(self.visible_pieces()):
            w, d = r.x1 - r.x0, r.z1 - r.z0
            # The turf on the surface, the box below it shows the sides.
            pieces.append(obj(f"Turf{k}", position=((r.x0 + r.x1) / 2, 0, (r.z0 + r.z1) / 2), children=[
                obj("Grass", components=[
                    {"type": "MeshRenderer", "mesh": "plane", "size": r3((w, 1, d)), "color": r.color,
                     "pattern": "stripes", "patternColor": GRASS_STRIPE, "patternScale": 1 / STRIPE_PERIOD,
                     "patternSpace": "world", "castShadows": False, "smoothness": 0}]),
                # Its top lies under the turf: only the sides are drawn.
                obj("Side", position=(0, -0.52, 0), components=[
                    box_renderer((w, 1.0, d), GRASS_SIDE, mesh="boxSides", castShadows=False, smoothness=0)]),
            ]))
        return obj("Pitch", children=pieces)

    def line(self, name, x0, z0, x1, z1, width=LINE_W):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        return obj(name, position=(cx, LINE_Y, cz), rotation=(0, yaw, 0), components=[
            box_renderer((width, 0.02, length + width), LINE_WHITE, castShadows=False)])

    def edge_segments(self):
        """Outer edges of the union of the ground strips, as line segments."""
        eps = 0.05
        segs = []
        for r in self.rects:
            # Horizontal edges (constant z), outside point just beyond.
            for z, out in ((r.z0, r.z0 - eps), (r.z1, r.z1 + eps)):
                for a, b in self.uncovered(r.x0, r.x1, lambda x: self.on_ground(x, out)):
                    segs.append((a, z, b, z))
            for x, out in ((r.x0, r.x0 - eps), (r.x1, r.x1 + eps)):
                for a, b in self.uncovered(r.z0, r.z1, lambda z: self.on_ground(out, z)):
                    segs.append((x, a, x, b))
        return segs

    @staticmethod
    def uncovered(a, b, covered, step=0.25):
        out, start = [], None
        n = max(1, int(round((b - a) / step)))
        for i in range(n + 1):
            t = a + (b - a) * i / n
            free = not covered(t)
            if free and start is None:
                start = t
            if (not free or i == n) and start is not None:
                end = t if free else a + (b - a) * (i - 1) / n
                if end - start > 0.5:
                    out.append((start, end))
                start = None
        return out

    def lines_tree(self):
        inset = 0.8
        lines = []
        for i, (x0, z0, x1, z1) in enumerate(self.edge_segments()):
            # Pull the touchline a little inside the pitch edge.
            if z0 == z1:
                zz = z0 + (inset if self.on_ground((x0 + x1) / 2, z0 + 0.1) else -inset)
                lines.append(self.line(f"Edge{i}", x0 + 0.0, zz, x1, zz))
            else:
                xx = x0 + (inset if self.on_ground(x0 + 0.1, (z0 + z1) / 2) else -inset)
                lines.append(self.line(f"Edge{i}", xx, z0, xx, z1))
        gx, gz = self.goal
        # Goal line, penalty area, goal area and spot.
        lines.append(self.line("GoalLine", gx - 17.2, gz, gx + 17.2, gz))
        for name, half, depth in (("Penalty", 15.0, 13.0), ("GoalArea", 8.0, 5.0)):
            lines.append(self.line(name + "L", gx - half, gz - depth, gx - half, gz))
            lines.append(self.line(name + "R", gx + half, gz - depth, gx + half, gz))
            lines.append(self.line(name + "Front", gx - half, gz - depth, gx + half, gz - depth))
        lines.append(obj("PenaltySpot", position=(gx, LINE_Y, gz - 9.5), components=[
            {"type": "MeshRenderer", "mesh": "cylinder", "radius": 0.35, "height": 0.02, "color": LINE_WHITE,
             "castShadows": False}]))
        for ci, (cx, cz, radius) in enumerate(self.circles):
            n = 32
            for k in range(n):
                a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
                lines.append(self.line(f"Circle{ci}_{k}", cx + radius * math.sin(a0), cz + radius * math.cos(a0),
                                       cx + radius * math.sin(a1), cz + radius * math.cos(a1), width=LINE_W))
            lines.append(obj(f"Spot{ci}", position=(cx, LINE_Y, cz), components=[
                {"type": "MeshRenderer", "mesh": "cylinder", "radius": 0.35, "height": 0.02, "color": LINE_WHITE,
                 "castShadows": False}]))
        for hi, z in enumerate(self.halfway):
            for a, b in self.uncovered(-200, 200, lambda x: not self.on_ground(x, z)):
                lines.append(self.line(f"Halfway{hi}_{int(a)}", a + inset, z, b - inset, z))
        return obj("Lines", children=lines)

    def surround(self):
        x0, x1, z0, z1 = self.bounds()
        size = (x1 - x0 + 160, 0.2, z1 - z0 + 160)
        # Twelve metres down, no shadow reaches it where it shows; under the
        # turf, where it is hidden, a multisampled frame shades it all the same.
        return obj("Surround", position=((x0 + x1) / 2, -12, (z0 + z1) / 2), components=[
            box_renderer(size, GRASS_DARK, castShadows=False, receiveShadows=False, smoothness=0)])

    def border(self):
        x0, x1, z0, z1 = self.bounds()
        # Wide and long enough that a ball kicked off any edge still lands in it.
        size = (x1 - x0 + 140, 4.0, z1 - z0 + 140)
        return obj("Border", position=((x0 + x1) / 2, -6, (z0 + z1) / 2), components=[
            box_collider(size, isTrigger=True)])

    def ramp_obj(self, i, ramp):
        x, w, z0, length, h = ramp
        a = math.atan2(h, length)
        slope = math.hypot(length, h)
        t = 1.0
        top_mid = (x, h / 2, z0 + length / 2)
        # Rotated about x so that its top face runs from the ground at z0 up to h.
        centre = (x, top_mid[1] - math.cos(a) * t / 2, top_mid[2] + math.sin(a) * t / 2)
        size = (w, t, slope)
        # Drawn a little narrower than it rolls: a ramp as wide as its strip
        # would share the strip's side faces.
        shown = (w - 2 * SIDE_INSET, t, slope)
        return obj(f"Ramp{i}", tag="Plane", position=centre, rotation=(-math.degrees(a), 0, 0), components=[
            box_collider(size, friction=0.6, rollingFriction=0.02),
            box_renderer(shown, RAMP, pattern="stripes", patternColor=RAMP_STRIPE, patternScale=0.5)])

    def board_obj(self, i, b):
        x, z, w, h, d, yaw = b
        size = (w, h, d)
        return obj(f"Board{i}", position=(x, h / 2, z), rotation=(0, yaw, 0), components=[
            box_collider(size, friction=0.3, bounciness=0.3),
            box_renderer(size, BOARD, pattern="panels", patternColor=BOARD_PATTERN, patternScale=0.5)])


# --------------------------------------------------------------------------
# The layouts; LAYOUTS below gives their order and names (Panl0, Panl1, ...).
# Footballers wake when the ball comes within 15
# and tackle within 5; the keeper stands on the goal line. Coins and keys
# sit off the direct line so that collecting them is a choice.


def wide_start():
    # A wide straight pitch: learn to swipe. The goal stands far enough that
    # a full flick comes down short of it, where the keeper runs out at the
    # rolling ball: a flick has to be aimed past him, or the ball steered in.
    # One footballer far to the side.
    l = Layout(None, start=(0, 0), goal=(0, 85))
    l.strip(-16, 16, -25, 69)
    l.halfway_line(40).centre_circle(0, 40)
    l.coin_line((-5, 10), (-5, 34), 7)
    l.key(11, 40)
    l.footballer(12, 50)
    l.box(-12, 4)
    return l


def two_defenders():
    # Longer, two defenders staggered across the line.
    l = Layout(None, start=(0, 0), goal=(0, 90))
    l.strip(-16, 16, -25, 74)
    l.halfway_line(40).centre_circle(0, 40)
    l.footballer(-6, 32).footballer(7, 58)
    l.coin_line((8, 12), (8, 36), 7)
    l.coin_arc((0, 58), 9, -80, -20, 5)
    l.key(-12, 66)
    l.box(12, 20)
    return l


def right_bend():
    # A bend to the right: the line to the goal crosses open air.
    l = Layout(None, start=(-20, 0), goal=(16, 104))
    l.strip(-32, -8, -25, 52)     # first straight
    l.strip(-32, 26, 52, 70)      # across
    l.strip(6, 26, 52, 86)        # into the goal zone
    l.coin_line((-26, 16), (-26, 44), 6)
    l.coin_line((-20, 61), (0, 61), 6)
    l.footballer(-14, 40).footballer(18, 76)
    l.key(-28, 64)
    l.box(20, 56)
    return l


def board_gaps():
    # Boards across the pitch leave gaps to thread; a flick can clear them.
    l = Layout(None, start=(0, 0), goal=(0, 112))
    l.strip(-18, 18, -25, 94)
    l.board(-8, 30, 20).board(10, 52, 16).board(-6, 76, 24)
    l.coin_line((12, 22), (12, 40), 5)
    l.coin_line((-14, 44), (-14, 64), 6)
    l.footballer(12, 32).footballer(-12, 58).footballer(10, 84)
    l.key(-15, 36)
    l.box(15, 70)
    return l


def narrow_bridge():
    # A narrow bridge over the drop, footballers waiting at its far end.
    l = Layout(None, start=(0, 0), goal=(0, 118))
    l.strip(-16, 16, -25, 34)     # start apron
    l.strip(-3, 3, 34, 70)        # the bridge
    l.strip(-18, 18, 70, 100)     # landing
    l.coin_line((0, 38), (0, 66), 8)
    l.footballer(-8, 80).footballer(9, 92)
    l.key(15, 76)
    l.box(-12, 10)
    return l


def ramp_gap():
    # A ramp before a gap: roll fast or flick to fly it.
    l = Layout(None, start=(0, 0), goal=(0, 120))
    l.strip(-16, 16, -25, 44)
    l.strip(-16, 16, 56, 102)
    l.ramp(0, 12, 44, 10, 2.0)
    l.coin_line((0, 47), (0, 53), 3, air=True)
    l.coin_line((-12, 62), (-12, 86), 6)
    l.footballer(9, 70).footballer(-6, 92)
    l.key(14, 20)
    l.box(-13, 70)
    return l


def zigzag():
    # Zigzag of narrower corridors.
    l = Layout(None, start=(0, 0), goal=(-6, 150))
    l.strip(-7, 7, -25, 40)
    l.strip(-7, 34, 40, 54)
    l.strip(20, 34, 54, 86)
    l.strip(-24, 34, 86, 100)
    l.strip(-24, -10, 100, 132)
    l.coin_line((0, 10), (0, 30), 5)
    l.coin_line((26, 60), (26, 80), 5)
    l.coin_line((-16, 104), (-16, 124), 5)
    l.footballer(27, 64).footballer(4, 93).footballer(-17, 118)
    l.key(30, 46)
    l.key(-20, 92)
    l.box(0, 47)
    return l


def slalom():
    # A slalom of boards with defenders between them.
    l = Layout(None, start=(0, 0), goal=(0, 150))
    l.strip(-18, 18, -25, 132)
    for i, (x, z) in enumerate(((-7, 26), (7, 46), (-7, 66), (7, 86), (-7, 106))):
        l.board(x, z, 22)
    l.footballer(11, 36).footballer(-11, 56).footballer(11, 76).footballer(-11, 96)
    l.coin_line((12, 22), (12, 30), 3)
    l.coin_line((-12, 42), (-12, 50), 3)
    l.coin_line((12, 62), (12, 70), 3)
    l.coin_line((-12, 82), (-12, 90), 3)
    l.key(15, 100)
    l.box(-15, 10)
    return l


def split_path():
    # The path splits: a safe wide way round and a narrow bridge with coins.
    l = Layout(None, start=(0, 0), goal=(0, 140))
    l.strip(-24, 24, -25, 30)     # start apron
    l.strip(-3.5, 0.5, 30, 92)    # narrow middle bridge (off the centre)
    l.strip(14, 24, 30, 92)       # wider right way
    l.strip(-24, 24, 92, 122)     # meeting area
    l.coin_line((-1.5, 36), (-1.5, 86), 11)
    l.footballer(19, 52).footballer(19, 76).footballer(-12, 104).footballer(12, 110)
    l.key(-1.5, 60)
    l.key(-20, 100)
    l.box(20, 24)
    return l


def gap_then_bridge():
    # A gap to fly, then a bridge, then a guarded goal.
    l = Layout(None, start=(0, 0), goal=(0, 160))
    l.strip(-14, 14, -25, 40)
    l.ramp(-4, 10, 40, 9, 2.2)
    l.strip(-14, 14, 54, 76)
    l.strip(-2.5, 2.5, 76, 112)
    l.strip(-18, 18, 112, 142)
    l.coin_line((-4, 43), (-4, 51), 4, air=True)
    l.coin_line((10, 58), (10, 72), 4)
    l.footballer(-9, 66).footballer(8, 122).footballer(-8, 132).footballer(0, 104)
    l.key(-11, 72)
    l.box(11, 120)
    return l


def long_bend():
    # Long: bend, boards, gap with ramp and a crowded last third.
    l = Layout(None, start=(0, 0), goal=(30, 190))
    l.strip(-12, 12, -25, 46)
    l.strip(-12, 42, 46, 62)
    l.strip(22, 42, 62, 100)
    l.ramp(32, 10, 100, 9, 2.2)
    l.strip(12, 48, 114, 172)
    l.board(26, 78, 10)
    l.board(40, 128, 10).board(22, 142, 12)
    l.coin_line((0, 10), (0, 40), 7)
    l.coin_line((28, 66), (28, 96), 6)
    l.coin_line((18, 120), (18, 160), 8)
    l.footballer(-6, 54).footballer(36, 84).footballer(30, 122).footballer(44, 150).footballer(20, 160)
    l.key(38, 56)
    l.key(45, 120)
    l.box(8, 58)
    return l


def islands():
    # Islands: two flights and a narrow crossing, every zone defended.
    l = Layout(None, start=(0, 0), goal=(-10, 200))
    l.strip(-10, 10, -25, 40)
    l.ramp(0, 8, 40, 8, 2.4)
    l.strip(-16, 8, 56, 86)
    l.strip(-14, -10, 86, 120)
    l.ramp(-12, 4, 120, 6, 1.8)
    l.strip(-30, 8, 132, 182)
    l.coin_line((-4, 60), (-4, 80), 5)
    l.coin_line((-12, 90), (-12, 114), 6)
    l.coin_line((-24, 140), (-24, 170), 6)
    l.footballer(4, 66).footballer(-12, 80).footballer(-2, 146).footballer(-22, 158).footballer(2, 170)
    l.footballer(-18, 140)
    l.key(6, 84)
    l.key(-28, 136)
    l.box(-8, 4)
    return l


def chicane():
    # A chicane: left, then right, round two boards at the corners.
    l = Layout(None, start=(0, 0), goal=(4, 150))
    l.strip(-12, 12, -25, 44)
    l.strip(-30, 12, 44, 60)
    l.strip(-30, -14, 60, 94)
    l.strip(-30, 22, 94, 110)
    l.strip(-14, 22, 110, 132)
    l.board(-4, 56, 10).board(-20, 100, 10)
    l.coin_line((0, 10), (0, 36), 6)
    l.coin_line((-22, 64), (-22, 88), 6)
    l.coin_line((-6, 102), (14, 102), 5)
    l.footballer(-6, 52).footballer(-24, 80).footballer(0, 104).footballer(12, 124)
    l.key(-27, 50)
    l.key(18, 98)
    l.box(8, 20)
    return l


def two_flights():
    # Two flights in a row over ramps, each landing defended.
    l = Layout(None, start=(0, 0), goal=(0, 170))
    l.strip(-12, 12, -25, 40)
    l.ramp(0, 10, 40, 9, 2.2)
    l.strip(-12, 12, 54, 90)
    l.ramp(4, 8, 90, 8, 2.3)
    l.strip(-16, 16, 105, 152)
    l.coin_line((0, 43), (0, 51), 4, air=True)
    l.coin_line((4, 93), (4, 102), 4, air=True)
    l.coin_line((-8, 58), (-8, 84), 6)
    l.footballer(6, 66).footballer(-6, 80).footballer(-8, 118).footballer(9, 132)
    l.key(10, 60)
    l.key(-14, 140)
    l.box(-10, 20)
    return l


def gates():
    # Gates: pairs of boards leave openings of six to pass, alternately
    # left and right of the middle, a footballer behind each.
    l = Layout(None, start=(0, 0), goal=(0, 170))
    l.strip(-18, 18, -25, 152)
    for z, gap_x in ((30, -8), (58, 8), (86, -6), (114, 6)):
        # A board from the touchline to the gate on either side.
        left_w = (gap_x - 3) - (-18)
        right_w = 18 - (gap_x + 3)
        l.board(-18 + left_w / 2, z, left_w)
        l.board(18 - right_w / 2, z, right_w)
    l.footballer(-4, 42).footballer(6, 70).footballer(-2, 98).footballer(4, 126).footballer(-10, 138)
    l.coin_line((-8, 26), (-8, 34), 3)
    l.coin_line((8, 54), (8, 62), 3)
    l.coin_line((-6, 82), (-6, 90), 3)
    l.coin_line((6, 110), (6, 118), 3)
    l.key(14, 44)
    l.key(-14, 100)
    l.box(12, 10)
    return l


def dogleg_bridge():
    # A long narrow bridge with a dogleg in the middle.
    l = Layout(None, start=(0, 0), goal=(20, 178))
    l.strip(-14, 14, -25, 30)
    l.strip(-2.5, 2.5, 30, 82)        # first leg of the bridge
    l.strip(-2.5, 22.5, 82, 88)       # the dogleg
    l.strip(17.5, 22.5, 88, 130)      # second leg
    l.strip(2, 38, 130, 160)
    l.coin_line((0, 36), (0, 76), 9)
    l.coin_line((20, 94), (20, 124), 7)
    l.footballer(0, 58).footballer(12, 85).footballer(20, 110).footballer(10, 142).footballer(30, 150)
    l.key(-10, 20)
    l.key(34, 136)
    l.box(10, 8)
    return l


def island_hop():
    # Island hopping: three flights, the islands narrowing.
    l = Layout(None, start=(0, 0), goal=(0, 200))
    l.strip(-12, 12, -25, 36)
    l.ramp(0, 10, 36, 9, 2.3)
    l.strip(-10, 10, 50, 80)
    l.ramp(-4, 8, 80, 8, 2.3)
    l.strip(-12, 6, 95, 122)
    l.ramp(-3, 7, 122, 8, 2.4)
    l.strip(-18, 18, 138, 182)
    l.coin_line((0, 39), (0, 47), 4, air=True)
    l.coin_line((-4, 83), (-4, 92), 4, air=True)
    l.coin_line((-3, 125), (-3, 135), 4, air=True)
    l.footballer(6, 64).footballer(-8, 104).footballer(2, 114).footballer(-10, 150).footballer(10, 164)
    l.key(-8, 56)
    l.key(14, 172)
    l.box(8, 24)
    return l


def funnel():
    # A funnel: a wide field narrowing to a neck six wide, guarded, before
    # the goal; shots from the neck go straight at the keeper.
    l = Layout(None, start=(0, 0), goal=(0, 180))
    l.strip(-24, 24, -25, 80)
    l.strip(-14, 14, 80, 110)
    l.strip(-3, 3, 110, 140)
    l.strip(-18, 18, 140, 162)
    l.board(-12, 60, 14).board(12, 70, 14)
    l.coin_line((-18, 20), (-18, 50), 6)
    l.coin_line((0, 114), (0, 136), 5)
    l.footballer(-8, 40).footballer(10, 52).footballer(0, 78).footballer(-8, 98).footballer(8, 104)
    l.footballer(0, 148)
    l.key(20, 30)
    l.key(-12, 86)
    l.box(-20, 4)
    return l


def zigzag_bridges():
    # Zigzag bridges four wide with a gap to fly half way.
    l = Layout(None, start=(0, 0), goal=(-14, 206))
    l.strip(-12, 12, -25, 30)
    l.strip(-2, 2, 30, 64)
    l.strip(-2, 26, 64, 70)
    l.strip(22, 26, 70, 100)
    l.ramp(24, 4, 100, 6, 1.9)
    l.strip(14, 30, 112, 126)
    l.strip(-16, 30, 126, 132)
    l.strip(-16, -12, 132, 166)
    l.strip(-32, 4, 166, 188)
    l.coin_line((0, 36), (0, 58), 5)
    l.coin_line((24, 74), (24, 94), 5)
    l.coin_line((-14, 136), (-14, 160), 5)
    l.footballer(0, 50).footballer(14, 67).footballer(24, 86).footballer(22, 120).footballer(0, 129)
    l.footballer(-14, 150).footballer(-24, 176)
    l.key(8, 67)
    l.key(-28, 170)
    l.box(-8, 10)
    return l


def gauntlet():
    # The gauntlet: a bend, boards, a flight, a narrow bridge and a crowded
    # goal area.
    l = Layout(None, start=(0, 0), goal=(24, 232))
    l.strip(-12, 12, -25, 40)
    l.strip(-12, 40, 40, 56)
    l.strip(24, 40, 56, 96)
    l.board(29, 72, 10).board(35, 84, 10)
    l.ramp(32, 8, 96, 8, 2.3)
    l.strip(22, 42, 112, 140)
    l.strip(29.5, 34.5, 140, 180)
    l.strip(6, 42, 180, 214)
    l.coin_line((0, 10), (0, 34), 5)
    l.coin_line((32, 99), (32, 108), 4, air=True)
    l.coin_line((32, 146), (32, 174), 6)
    l.footballer(-4, 48).footballer(20, 50).footballer(32, 66).footballer(30, 90).footballer(26, 124)
    l.footballer(36, 134).footballer(32, 160).footballer(14, 196).footballer(34, 204)
    l.key(38, 60)
    l.key(8, 188)
    l.box(6, 46)
    return l


def coin_level():
    # Bonus: no border, no opponents. Boards keep the ball on the pitch and
    # a wide apron catches anything flicked over them.
    l = Layout("CoinLevel", start=(0, 0), goal=(0, 100))
    l.has_border = False
    l.strip(-20, 20, -25, 82)
    l.strip(-70, 70, -60, 150, color=GRASS_APRON)  # apron, a shade darker
    l.halfway_line(40).centre_circle(0, 40, 8)
    for x in (-10, 0, 10):
        l.coin_line((x, 8), (x, 36), 8)
    l.coin_arc((0, 40), 8, 0, 330, 12)
    l.coin_line((-14, 50), (14, 78), 8)
    l.coin_line((14, 50), (-14, 78), 8)
    for x, w in ((-21, 0), (21, 0)):
        l.board(x, 40, 0.6, height=3.0, depth=130)
    return l


# The ladder, easiest first: level 1 plays the first, and the levels up to 24
# play each once (every fifth level is the bonus level). The first four teach
# the controls (a long pitch, two defenders, a bend, a bridge); the rest follow
# how often the autoplay bot wins each from a fresh start (10 seeds), then how
# long its wins take (docs/ladder.md has the table they were ordered by).
LAYOUTS = [
    wide_start,
    two_defenders,
    right_bend,
    narrow_bridge,
    ramp_gap,
    split_path,
    gap_then_bridge,
    chicane,
    slalom,
    zigzag_bridges,
    board_gaps,
    islands,
    funnel,
    zigzag,
    gates,
    two_flights,
    dogleg_bridge,
    island_hop,
    long_bend,
    gauntlet,
]


# --------------------------------------------------------------------------
# Fixed templates


def goal_frame():
    hw = GOAL_WIDTH / 2
    solid = []
    for name, centre, size in (
        ("PostL", (-hw, GOAL_HEIGHT / 2, 0), (0.4, GOAL_HEIGHT, 0.4)),
        ("PostR", (hw, GOAL_HEIGHT / 2, 0), (0.4, GOAL_HEIGHT, 0.4)),
        ("Crossbar", (0, GOAL_HEIGHT, 0), (GOAL_WIDTH + 0.4, 0.4, 0.4)),
        ("NetBack", (0, GOAL_HEIGHT / 2, GOAL_DEPTH), (GOAL_WIDTH, GOAL_HEIGHT, 0.3)),
        ("NetL", (-hw, GOAL_HEIGHT / 2, GOAL_DEPTH / 2), (0.3, GOAL_HEIGHT, GOAL_DEPTH)),
        ("NetR", (hw, GOAL_HEIGHT / 2, GOAL_DEPTH / 2), (0.3, GOAL_HEIGHT, GOAL_DEPTH)),
        ("NetTop", (0, GOAL_HEIGHT, GOAL_DEPTH / 2), (GOAL_WIDTH, 0.3, GOAL_DEPTH)),
    ):
        net = name.startswith("Net")
        solid.append(obj(name, position=centre, components=[
            box_collider(size, bounciness=0.05 if net else 0.5, friction=0.9 if net else 0.4)]))
    return obj("Goal", components=[
        {"type": "MeshRenderer", "mesh": "goal", "size": [GOAL_WIDTH, GOAL_HEIGHT, GOAL_DEPTH], "color": "#FFFFFF",
         "patternColor": "#E8E8E8"}], children=solid)


def ball():
    return obj("Coin4", tag="Player", components=[
        {"type": "Rigidbody", "mass": 1, "drag": 0.82, "angularDrag": 0.4, "useGravity": True,
         "collisionDetection": "continuousDynamic"},
        {"type": "SphereCollider", "radius": 0.5, "friction": 0.6, "bounciness": 0.25, "rollingFriction": 0.02},
        {"type": "MeshRenderer", "mesh": "sphere", "size": [1, 1, 1], "color": "#FAFAFA", "pattern": "panels",
         "patternColor": "#151515", "rimColor": BALL_RIM, "rimWidth": BALL_RIM_WIDTH},
    ], children=[
        obj("Trail", components=[
            {"type": "TrailRenderer", "time": 0.35, "width": 0.7, "endWidth": 0.0,
             "startColor": [0.5, 0.5, 0.5, 0.5], "endColor": [0.5, 0.5, 0.5, 0.5], "minVertexDistance": 0.1}]),
        obj("FlyTrail", components=[
            {"type": "TrailRenderer", "time": 0.5, "width": 0.55, "endWidth": 0.05,
             "startColor": "#FFEB04", "endColor": "#FFEB04", "minVertexDistance": 0.1}]),
    ])


def coin():
    return obj("Coin", components=[{"type": "SphereCollider", "radius": 0.9, "isTrigger": True}], children=[
        obj("Face", rotation=(90, 0, 0), components=[
            {"type": "MeshRenderer", "mesh": "cylinder", "radius": 0.6, "height": 0.14, "color": "#FFC933",
             "emission": "#3A2A00", "pattern": "dots", "patternColor": "#F0A81C", "patternScale": 3}]),
    ])


def key():
    gold = {"color": "#9FE3FF", "emission": "#0E3040"}
    return obj("Key", components=[{"type": "SphereCollider", "radius": 0.9, "isTrigger": True}], children=[
        obj("Model", scale=1.8, children=key_parts(gold))])


def key_parts(gold):
    return [
        obj("Bow", position=(0, 0.45, 0), rotation=(90, 0, 0), components=[
            dict({"type": "MeshRenderer", "mesh": "cylinder", "radius": 0.32, "height": 0.12}, **gold)]),
        obj("Shaft", position=(0, -0.1, 0), components=[
            dict({"type": "MeshRenderer", "mesh": "box", "size": [0.14, 0.9, 0.12]}, **gold)]),
        obj("Bit1", position=(0.14, -0.4, 0), components=[
            dict({"type": "MeshRenderer", "mesh": "box", "size": [0.22, 0.1, 0.12]}, **gold)]),
        obj("Bit2", position=(0.12, -0.22, 0), components=[
            dict({"type": "MeshRenderer", "mesh": "box", "size": [0.18, 0.1, 0.12]}, **gold)]),
    ]


def get_fx():
    return obj("GetFX", components=[
        {"type": "ParticleSystem", "count": 18, "lifetime": 0.6, "speed": 4.5, "size": 0.3, "endSize": 0.05,
         "startColor": "#FFE066", "endColor": "#FFFFFF00", "gravity": 0.3, "playOnAwake": False, "spread": 180},
        {"type": "PropGetFX"},
    ])


def goal_fx():
    # Authored for the spot 11.8 along the goal's x axis: the right post.
    # The root bursts there; the children cover the left post and the net.
    # None plays on its own: the goal plays the whole effect once it stands
    # at the goal (a burst played on creation would go off at the origin).
    def burst(colour_a, colour_b, **extra):
        c = {"type": "ParticleSystem", "count": 50, "lifetime": 1.6, "speed": 10, "size": 0.45, "endSize": 0.15,
             "startColor": colour_a, "endColor": colour_b, "gravity": 0.6, "playOnAwake": False, "spread": 40,
             "randomness": 0.5}
        c.update(extra)
        return c
    return obj("GoalFX", components=[burst("#FFE14D", "#FF3B3B00")], children=[
        obj("LeftPost", position=(-GOAL_WIDTH, 0, 0), components=[burst("#6BE3FF", "#3B6BFF00")]),
        obj("Net", position=(-GOAL_WIDTH / 2, GOAL_HEIGHT / 2, GOAL_DEPTH / 2), components=[
            burst("#FFFFFF", "#FFD70000", count=70, speed=6, spread=360, gravity=0.2)]),
    ])


# --------------------------------------------------------------------------
# Output


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    for i, make in enumerate(LAYOUTS):
        layout = make()
        layout.name = f"Panl{i}"
        write(args.out, f"Prefabs/Panl/{layout.name}", layout.build())
    write(args.out, "Prefabs/CoinLevel/CoinLevel", coin_level().build())
    write(args.out, "Prefabs/Pitch/Goal", goal_frame())
    write(args.out, "Prefabs/Ball/Coin4", ball())
    write(args.out, "Prefabs/Prop/Coin", coin())
    write(args.out, "Prefabs/Prop/Key", key())
    write(args.out, "Prefabs/Prop/GetFX", get_fx())
    write(args.out, "Prefabs/Prop/GoalFX", goal_fx())


if __name__ == "__main__":
    main()
