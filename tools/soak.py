#!/usr/bin/env python3
"""make soak: long headless autoplay runs that must neither stall nor grow.

Each seed plays LEVELS levels with the autoplay bot from a fresh data
folder. A run fails when the game exits non-zero (the bot stops a run in
which no level closes for three minutes of game time, exit 6), when it
closes fewer levels than asked, or when its peak memory at the end is more
than 10 % above its peak after the first 100 levels. Seeds run side by side,
JOBS at a time. At the end one line per seed gives the figures:

    seed 42: 10000 levels in 812.4 s, peak 61.2 MB at level 100, 62.0 MB at the end, longest level 41.3 s (level 2115)

    python3 tools/soak.py --exe build/dev/orvo --levels 10000 --seeds 1,42,7
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

PROGRESS = re.compile(r"^level (\d+)  ")
WARM_LEVELS = 100
GROWTH = 1.10


def peak_kb(pid):
    """The process's peak resident memory so far (VmHWM), in kB."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def soak(exe, content, seed, levels, log_dir, max_seconds, results):
    r = {"seed": seed, "levels": 0, "ok": False, "why": "", "peak100": None, "peak_end": None,
         "longest": 0.0, "longest_level": None, "seconds": 0.0, "cut": False}
    results.append(r)
    with tempfile.TemporaryDirectory(prefix=f"orvo-soak-{seed}-") as data:
        args = [exe, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
                "--data-dir", data, "--log-level", "warning", "--log-file", os.path.join(log_dir, f"soak-{seed}.log")]
        if content:
            args += ["--content", content]
        start = time.monotonic()
        last = start
        last_peak = 0
        with open(os.path.join(log_dir, f"soak-{seed}.out"), "w") as out:
            p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if max_seconds:
                def cut():
                    r["cut"] = True
                    p.kill()
                timer = threading.Timer(max_seconds, cut)
                timer.daemon = True
                timer.start()
            for line in p.stdout:
                out.write(line)
                m = PROGRESS.match(line)
                if not m:
                    continue
                now = time.monotonic()
                r["levels"] += 1
                if now - last > r["longest"]:
                    r["longest"], r["longest_level"] = now - last, int(m.group(1))
                last = now
                peak = peak_kb(p.pid)
                if peak:
                    last_peak = max(last_peak, peak)
                if r["levels"] == WARM_LEVELS:
                    r["peak100"] = peak
                out.flush()
            _, status, usage = os.wait4(p.pid, 0)
            rc = os.waitstatus_to_exitcode(status)
            if max_seconds:
                timer.cancel()
        r["seconds"] = time.monotonic() - start
        # The kernel's own count at exit, or the last one read while it ran.
        r["peak_end"] = max(usage.ru_maxrss, last_peak)  # kB
    if r["cut"]:
        # Stopped at the time limit: what ran is reported, nothing failed.
        r["ok"] = not (r["peak100"] and r["peak_end"] > GROWTH * r["peak100"])
        if not r["ok"]:
            r["why"] = f"peak memory grew by more than {round((GROWTH - 1) * 100)} % after level {WARM_LEVELS}"
    elif rc != 0:
        r["why"] = f"exit {rc}" + (" (a stall: no level closed for three minutes of play)" if rc == 6 else "")
    elif r["levels"] < levels:
        r["why"] = f"only {r['levels']} of {levels} levels closed"
    elif r["peak100"] and r["peak_end"] > GROWTH * r["peak100"]:
        r["why"] = f"peak memory grew by more than {round((GROWTH - 1) * 100)} % after level {WARM_LEVELS}"
    else:
        r["ok"] = True


def mb(kb):
    return "?" if kb is None else f"{kb / 1024:.1f} MB"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--content", default="")
    parser.add_argument("--levels", type=int, default=10000)
    parser.add_argument("--seeds", default="1,42,7")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--log-dir", default="build/soak")
    parser.add_argument("--max-seconds", type=float, default=0,
                        help="stop each run after this long and report the levels it reached (0: no limit)")
    args = parser.parse_args()
    if args.levels < WARM_LEVELS:
        sys.exit(f"soak: --levels must be at least {WARM_LEVELS} (memory is compared with its peak at that level)")
    seeds = [int(s) for s in args.seeds.split(",") if s.strip()]
    os.makedirs(args.log_dir, exist_ok=True)
    results = []
    pending = list(seeds)
    running = []
    while pending or running:
        running = [t for t in running if t.is_alive()]
        while pending and len(running) < args.jobs:
            t = threading.Thread(target=soak, args=(args.exe, args.content, pending.pop(0), args.levels,
                                                    args.log_dir, args.max_seconds, results))
            t.start()
            running.append(t)
        time.sleep(0.5)
    failed = 0
    for r in sorted(results, key=lambda r: r["seed"]):
        print(f"seed {r['seed']}: {r['levels']} levels in {r['seconds']:.1f} s, peak {mb(r['peak100'])} at level "
              f"{WARM_LEVELS}, {mb(r['peak_end'])} at the end, longest level {r['longest']:.1f} s "
              f"(level {r['longest_level']})" + (", stopped at the time limit" if r["cut"] else "") +
              ("" if r["ok"] else f": FAILED, {r['why']}"))
        failed += 0 if r["ok"] else 1
    print(f"soak: {len(results) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
