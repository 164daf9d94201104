#!/usr/bin/env python3
"""Looks for a touch script that wins a level, by playing the game.

A script is a chain of legs. Each leg puts the finger down, swipes it to a
direction (in steps short enough never to count as a flick), holds it there
for a while (the held swipe steers the ball) and lifts it, either still
(no kick) or with a last quick move: a flick of a given length along the
swipe's direction. The search is a beam search over legs: every candidate
is the whole chain replayed from the start of the level (a seed and a
script replay exactly), scored by where the ball is when its last leg has
played out: the length of the way still to go to the goal over the pitch,
a walk over a grid of the layout's ground pieces and ramps that may cross
open air only at a cost (a gap has to be flown). A chain that wins stops the
search and is printed (and written with --out).

    python3 tools/search_touch_scripts.py --exe build/dev/orvo --level 16
    python3 tools/search_touch_scripts.py --level 1 --single-flicks   # the flick grid

--single-flicks plays a grid of single flicks instead (directions by
lengths, nothing else touched) and prints the share that wins outright.
"""
import argparse
import heapq
import json
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))

START_FRAME = 30          # play has started by then (--play-level)
CENTRE = (360.0, 420.0)   # where the finger goes down (720x1280 screen)
SWIPE_STEP = 20.0         # pixels per frame while swiping: below the kick threshold
FLICKS = (0.0, 55.0, 90.0)  # lift with no flick, a medium and a full one
ANGLES = (-60, -30, -12, 0, 12, 30, 60)
HOLDS = (25, 60)
SETTLE = 70               # frames after a leg before the ball is judged
CELL = 1.0
AIR_COST = 4.0


def layout_for(level, count):
    """The level mapping of the level loader (bonus every fifth level)."""
    if level % 5 == 0:
        return None
    i = level
    if i > 5:
        i -= i // 5
    n = i - 1
    while n >= count:
        n = n % count + 2
    return n


class Field:
    """The geodesic distance to the goal over the layout's pitch."""

    def __init__(self, tree):
        self.solid = []   # (x0, x1, z0, z1)
        self.blocks = []  # boards
        self.goal = None
        self.start = None
        self.walk(tree, (0.0, 0.0, 0.0))
        xs = [v for r in self.solid for v in r[:2]]
        zs = [v for r in self.solid for v in r[2:]]
        self.x0, self.z0 = min(xs) - 4, min(zs) - 4
        self.nx = int((max(xs) + 4 - self.x0) / CELL) + 1
        self.nz = int((max(zs) + 4 - self.z0) / CELL) + 1
        self.dist = self.flood()

    def walk(self, node, offset):
        pos = node.get("position", [0, 0, 0])
        p = (offset[0] + pos[0], offset[1] + pos[1], offset[2] + pos[2])
        name = node.get("name", "")
        for c in node.get("components", []):
            if c.get("type") == "BoxCollider" and not c.get("isTrigger"):
                sx, sy, sz = c["size"]
                if name.startswith("Ground") or name.startswith("Ramp"):
                    # Ramps lean about x: their footprint is about their size.
                    self.solid.append((p[0] - sx / 2, p[0] + sx / 2, p[2] - sz / 2, p[2] + sz / 2))
                elif name.startswith("Board"):
                    yaw = math.radians(node.get("rotation", [0, 0, 0])[1])
                    hx = abs(math.cos(yaw)) * sx / 2 + abs(math.sin(yaw)) * sz / 2
                    hz = abs(math.sin(yaw)) * sx / 2 + abs(math.cos(yaw)) * sz / 2
                    self.blocks.append((p[0] - hx, p[0] + hx, p[2] - hz, p[2] + hz))
        if name == "GoalPos":
            self.goal = (p[0], p[2] + 2.0)
        if name == "Player" and self.start is None:
            self.start = (p[0], p[2])
        for child in node.get("children", []):
            self.walk(child, p)

    def cell_cost(self, x, z):
        for b in self.blocks:
            if b[0] - 0.5 <= x <= b[1] + 0.5 and b[2] - 0.5 <= z <= b[3] + 0.5:
                return None
        for r in self.solid:
            if r[0] + 0.5 <= x <= r[1] - 0.5 and r[2] <= z <= r[3]:
                return 1.0
        return AIR_COST

    def flood(self):
        cost = [[self.cell_cost(self.x0 + i * CELL, self.z0 + j * CELL) for j in range(self.nz)]
                for i in range(self.nx)]
        dist = [[math.inf] * self.nz for _ in range(self.nx)]
        gi, gj = self.index(*self.goal)
        dist[gi][gj] = 0.0
        heap = [(0.0, gi, gj)]
        steps = [(1, 0, 1.0), (-1, 0, 1.0), (0, 1, 1.0), (0, -1, 1.0),
                 (1, 1, 1.414), (1, -1, 1.414), (-1, 1, 1.414), (-1, -1, 1.414)]
        while heap:
            d, i, j = heapq.heappop(heap)
            if d > dist[i][j]:
                continue
            for di, dj, w in steps:
                a, b = i + di, j + dj
                if 0 <= a < self.nx and 0 <= b < self.nz and cost[a][b] is not None:
                    nd = d + w * CELL * cost[a][b]
                    if nd < dist[a][b]:
                        dist[a][b] = nd
                        heapq.heappush(heap, (nd, a, b))
        return dist

    def index(self, x, z):
        i = min(max(int(round((x - self.x0) / CELL)), 0), self.nx - 1)
        j = min(max(int(round((z - self.z0) / CELL)), 0), self.nz - 1)
        return i, j

    def to_go(self, x, z):
        i, j = self.index(x, z)
        return self.dist[i][j]


def leg_lines(frame, angle, hold, flick):
    """Script lines of one leg from `frame`; returns (lines, next free frame)."""
    a = math.radians(angle)
    ux, uy = math.sin(a), math.cos(a)
    x, y = CENTRE
    lines = [f"{frame} down {x:.0f} {y:.0f}"]
    f = frame
    # 100 pixels along the direction: the swipe saturates there.
    for _ in range(int(100 / SWIPE_STEP)):
        f += 1
        x, y = x + ux * SWIPE_STEP, y + uy * SWIPE_STEP
        lines.append(f"{f} move {x:.0f} {y:.0f}")
    f += hold
    if flick > 0:
        # The release: a short still move (so the held swipe's last step is
        # not the flick), then the flick itself and the lift.
        x, y = x + ux * flick, y + uy * flick
        lines.append(f"{f} move {x:.0f} {y:.0f}")
        f += 1
    lines.append(f"{f} up {x:.0f} {y:.0f}")
    return lines, f + 1


def script_of(legs):
    lines, f = [], START_FRAME
    for angle, hold, flick in legs:
        more, f = leg_lines(f, angle, hold, flick)
        lines += more
        f += SETTLE // 2
    return lines, f


class Runner:
    def __init__(self, exe, level, seed, work, content):
        self.exe, self.level, self.seed, self.work, self.content = exe, level, seed, work, content
        self.count = 0

    def play(self, lines, frames):
        self.count += 1
        tag = f"{os.getpid()}_{threading_id()}_{self.count}"
        script = os.path.join(self.work, f"s{tag}.txt")
        trace = os.path.join(self.work, f"t{tag}.jsonl")
        summary = os.path.join(self.work, f"r{tag}.json")
        data = os.path.join(self.work, f"d{tag}")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [self.exe, "--headless", "--play-level", str(self.level), "--seed", str(self.seed),
               "--data-dir", data, "--script", script, "--frames", str(frames), "--trace", trace,
               "--summary", summary, "--log-level", "off", "--content", self.content]
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        outcome, last = None, None
        try:
            with open(summary) as f:
                outcome = json.load(f).get("outcome")
        except (OSError, ValueError):
            pass
        try:
            with open(trace, "rb") as f:
                f.seek(0, os.SEEK_END)
                f.seek(max(0, f.tell() - 4000))
                tail = f.read().decode(errors="replace").strip().splitlines()
                last = json.loads(tail[-1]) if tail else None
        except (OSError, ValueError):
            pass
        for p in (script, trace, summary):
            try:
                os.remove(p)
            except OSError:
                pass
        subprocess.run(["rm", "-rf", data])
        return outcome, last


def threading_id():
    import threading
    return threading.get_ident()


def search(runner, field, beam, depth, jobs):
    options = [(a, h, fl) for a in ANGLES for h in HOLDS for fl in FLICKS]
    frontier = [()]
    for d in range(depth):
        candidates = [p + (o,) for p in frontier for o in options]

        def judge(legs):
            lines, end = script_of(legs)
            outcome, last = runner.play(lines, end + SETTLE)
            if outcome == "won":
                return legs, lines, -1.0
            if outcome == "lost" or last is None or last["pos"][1] < -1.0:
                return legs, lines, math.inf
            return legs, lines, field.to_go(last["pos"][0], last["pos"][2])

        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(judge, candidates))
        for legs, lines, score in results:
            if score < 0:
                return legs, lines, runner.count
        results = [r for r in results if r[2] < math.inf]
        results.sort(key=lambda r: r[2])
        if not results:
            return None, None, runner.count
        print(f"  depth {d + 1}: best still to go {results[0][2]:.1f} ({runner.count} runs)", file=sys.stderr)
        frontier = [r[0] for r in results[:beam]]
    return None, None, runner.count


def single_flicks(runner, jobs):
    """A grid of single flicks: finger down, one quick move, lift."""
    grid = [(a, length) for a in range(-40, 41, 5) for length in range(40, 161, 15)]

    def one(cell):
        a, length = cell
        r = math.radians(a)
        x, y = CENTRE
        lines = [f"{START_FRAME} down {x:.0f} {y:.0f}",
                 f"{START_FRAME + 1} move {x + math.sin(r) * length:.0f} {y + math.cos(r) * length:.0f}",
                 f"{START_FRAME + 2} up {x + math.sin(r) * length:.0f} {y + math.cos(r) * length:.0f}"]
        outcome, _ = runner.play(lines, START_FRAME + 900)
        return cell, outcome

    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(one, grid))
    wins = [c for c, o in results if o == "won"]
    return wins, len(grid)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "dev", "orvo"))
    parser.add_argument("--level", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--beam", type=int, default=3)
    parser.add_argument("--depth", type=int, default=6)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="resource root")
    parser.add_argument("--out", help="write the winning script here")
    parser.add_argument("--single-flicks", action="store_true")
    args = parser.parse_args()

    count = len([f for f in os.listdir(os.path.join(args.content, "Prefabs", "Panl")) if f.endswith(".json")])
    n = layout_for(args.level, count)
    if n is None:
        raise SystemExit(f"level {args.level} is a bonus level")
    with tempfile.TemporaryDirectory() as work:
        runner = Runner(args.exe, args.level, args.seed, work, args.content)
        if args.single_flicks:
            wins, total = single_flicks(runner, args.jobs)
            print(f"level {args.level} (Panl{n}): {len(wins)} of {total} single flicks win "
                  f"({100.0 * len(wins) / total:.0f} %)")
            for a, length in wins:
                print(f"  wins: {a:+d} degrees, {length} pixels")
            return
        with open(os.path.join(args.content, "Prefabs", "Panl", f"Panl{n}.json")) as f:
            field = Field(json.load(f))
        legs, lines, runs = search(runner, field, args.beam, args.depth, args.jobs)
        if legs is None:
            print(f"level {args.level} (Panl{n}): no winning script found in {runs} runs")
            sys.exit(1)
        print(f"level {args.level} (Panl{n}): won in {runs} runs by {len(legs)} legs "
              f"(angle, hold frames, flick pixels): {legs}")
        if args.out:
            with open(args.out, "w") as f:
                f.write(f"# Wins level {args.level} (Panl{n}), seed {args.seed}: "
                        f"tools/search_touch_scripts.py\n" + "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
