#!/usr/bin/env python3
"""How well the autoplay bot plays each layout, from a fresh start.

Every layout under content/Prefabs/Panl is played SEEDS times with
`orvo --headless --play-level N --autoplay --levels 1 --seed S` (S = 1 ..
SEEDS, N the first level the level loader maps to that layout), each run
from an empty data folder, JOBS runs side by side. Prints one line per
layout: wins out of the tries, the median time from the kick-off to the
goal over the won tries, and the most common reason of a loss.

    python3 tools/layout_table.py --exe build/dev/orvo            # all layouts, seeds 1..10
    python3 tools/layout_table.py --exe build/dev/orvo --layouts 7,9 --seeds 20
    python3 tools/layout_table.py --exe build/dev/orvo --markdown  # the table for docs/
    python3 tools/layout_table.py --exe build/dev/orvo --curve docs/ladder-curve.png --json out.json
    python3 tools/layout_table.py --exe build/dev/orvo --time-curve docs/ladder-time.png

--time-curve draws the median time to win over the same levels (a longer
level asks more of the player even where the bot wins it every time).

--curve draws the bot's wins over the levels of the first pass of the ladder
(levels 1 .. the level of the last layout; bonus levels as grey stubs).

Exit status 1 when a layout is won fewer than --need times (0: never).
"""
import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile


def panl_index(level, count):
    """The level loader's mapping of a level number to a layout (-1: the bonus level)."""
    if level % 5 == 0:
        return -1
    i = level
    if i > 5:
        i -= i // 5
    n = i - 1
    while n >= count:
        n = (n % count) + 2
    return n


def first_level_of(layout, count):
    for level in range(1, 10 * count + 10):
        if panl_index(level, count) == layout:
            return level
    return None


def play(exe, content, level, seed, frames):
    with tempfile.TemporaryDirectory(prefix=f"orvo-layout-{level}-{seed}-") as data:
        summary = os.path.join(data, "summary.json")
        args = [exe, "--headless", "--play-level", str(level), "--autoplay", "--levels", "1", "--seed", str(seed),
                "--data-dir", os.path.join(data, "store"), "--summary", summary, "--log-level", "off"]
        if frames:
            args += ["--frames", str(frames)]
        if content:
            args += ["--content", content]
        p = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            with open(summary) as f:
                s = json.load(f)
        except (OSError, ValueError):
            return {"won": False, "seconds": None, "cause": f"no summary (exit {p.returncode})"}
        bot = s.get("autoplay") or {}
        won = s.get("outcome") == "won"
        cause = None if won else (bot.get("lossCause") or ("exit %d" % p.returncode if p.returncode else "no result"))
        return {"won": won, "seconds": bot.get("playSeconds"), "cause": cause}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default=os.path.join(here, "..", "build", "dev", "orvo"))
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--layouts", help="comma-separated layout numbers (default: all)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--frames", type=int, default=0, help="frame limit per run (default: the bot's own)")
    ap.add_argument("--need", type=int, default=0, help="fail when a layout has fewer wins")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--json", help="also write every try's result to this file")
    ap.add_argument("--curve", help="also draw the wins over levels as a PNG picture")
    ap.add_argument("--time-curve", help="also draw the median time to win over levels as a PNG picture")
    args = ap.parse_args()
    args.jobs = max(1, min(args.jobs, 4))  # the machine is shared

    folder = os.path.join(args.content, "Prefabs", "Panl")
    count = len([f for f in os.listdir(folder) if f.startswith("Panl") and f.endswith(".json")])
    layouts = [int(x) for x in args.layouts.split(",")] if args.layouts else list(range(count))
    runs = [(n, first_level_of(n, count), s) for n in layouts for s in range(1, args.seeds + 1)]
    results = collections.defaultdict(list)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.exe, args.content, level, seed, args.frames): (n, level, seed)
                   for n, level, seed in runs}
        for f in concurrent.futures.as_completed(futures):
            n, level, seed = futures[f]
            results[n].append(dict(f.result(), seed=seed, level=level))

    failed = False
    if args.markdown:
        print("| layout | level | bot wins | median time to win | most common loss |")
        print("|---|---|---|---|---|")
    else:
        print(f"{'layout':<8} {'level':>5} {'wins':>7} {'median win':>11}  most common loss")
    for n in layouts:
        rs = results[n]
        wins = [r for r in rs if r["won"]]
        times = [r["seconds"] for r in wins if r["seconds"] is not None]
        median = f"{statistics.median(times):.1f} s" if times else "-"
        causes = collections.Counter(r["cause"] for r in rs if not r["won"])
        cause = f"{causes.most_common(1)[0][0]} ({causes.most_common(1)[0][1]})" if causes else "-"
        level = rs[0]["level"] if rs else "-"
        if args.markdown:
            print(f"| Panl{n} | {level} | {len(wins)}/{len(rs)} | {median} | {cause} |")
        else:
            print(f"{'Panl' + str(n):<8} {level:>5} {len(wins):>3}/{len(rs):<3} {median:>11}  {cause}")
        lost_seeds = sorted(r["seed"] for r in rs if not r["won"])
        if lost_seeds and not args.markdown:
            print(f"{'':<8} lost seeds: {','.join(map(str, lost_seeds))}")
        if len(wins) < args.need:
            failed = True
    if args.json:
        with open(args.json, "w") as f:
            json.dump({f"Panl{n}": sorted(results[n], key=lambda r: r["seed"]) for n in layouts}, f, indent=1)
    if args.curve:
        draw_curve(args.curve, results, count, args.seeds)
    if args.time_curve:
        draw_time_curve(args.time_curve, results, count, args.seeds)
    return 1 if failed else 0


def ladder_bars(results, count, value):
    """Labels, values (value(tries) per level; None for bonus levels and layouts not played) and layout names
    over the first pass of the ladder."""
    last = max(first_level_of(n, count) for n in range(count))
    labels, values, names = [], [], []
    for level in range(1, last + 1):
        n = panl_index(level, count)
        labels.append(str(level))
        if n < 0 or n not in results:
            values.append(None)
            names.append("" if n < 0 else "-")
        else:
            values.append(value(results[n]))
            names.append(f"P{n}")
    return labels, values, names


def draw_curve(path, results, count, seeds):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import png_chart

    labels, values, names = ladder_bars(results, count, lambda rs: sum(1 for r in rs if r["won"]))

    def colour(i):
        v = values[i]
        return (52, 101, 164) if v >= 8 else (204, 120, 0) if v >= 5 else (192, 40, 40)

    png_chart.bar_chart(path, f"Autoplay bot wins out of {seeds} by level (fresh start, seeds 1-{seeds})",
                        labels, values, seeds, "wins",
                        notes=["under each level its layout (P4 is Panl4), grey stubs: bonus levels",
                               "blue: 8 or more wins, orange: 5-7, red: under 5"],
                        highlight=colour, sublabels=names)


def draw_time_curve(path, results, count, seeds):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import png_chart

    def median_time(rs):
        times = [r["seconds"] for r in rs if r["won"] and r["seconds"] is not None]
        return round(statistics.median(times)) if times else 0

    labels, values, names = ladder_bars(results, count, median_time)
    top = max([v for v in values if v is not None] + [5])
    top = (top + 4) // 5 * 5
    png_chart.bar_chart(path, f"Autoplay bot: median seconds to win by level (seeds 1-{seeds})",
                        labels, values, top, "s",
                        notes=["under each level its layout (P4 is Panl4), grey stubs: bonus levels",
                               "kick-off to goal, over the won tries (nought: never won)"],
                        sublabels=names)


if __name__ == "__main__":
    sys.exit(main())
