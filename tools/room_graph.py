#!/usr/bin/env python3
"""The engine rooms' dependency graph, from the real include lines.

Every file under src/platform/<room>/ belongs to <room>; an include of
"platform/Name.h" is an arrow to the room that holds Name.h. The rooms'
order is the order cmake/rooms.cmake declares them in (lowest first). Prints
the arrows and exits non-zero on an arrow to a room above, on a header
included from a room that its CMake room does not name (USES), or on a
library header included in more than one room.

  python3 tools/room_graph.py            # the arrows, one line per room
  python3 tools/room_graph.py --dot      # the same as a Graphviz graph
  python3 tools/room_graph.py --libraries  # also the room of every library header
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLATFORM = os.path.join(ROOT, "src", "platform")
INCLUDE = re.compile(r'#include\s+"platform/([A-Za-z0-9_]+)\.h"')
# The libraries a room hides (or, like fmt from base, exposes): each header of
# theirs may be included in one room only.
LIBRARY = re.compile(r'#include\s+<((?:SDL2?/?|epoxy/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/|AL/|'
                     r'sqlite3|stb/|sndfile|httplib|spdlog/|fmt/)[^>]*)>')
ROOM_CALL = re.compile(r"orvo_room\((\w+)([^)]*)\)", re.S)


def declared_rooms():
    text = open(os.path.join(ROOT, "cmake", "rooms.cmake")).read()
    order, uses = [], {}
    for m in ROOM_CALL.finditer(text):
        name, args = m.group(1), m.group(2).split()
        if name == "name":  # the function's own definition
            continue
        if name in uses:  # declared again for another build (the web build's cut of desktop)
            continue
        named, keyword = [], None
        for a in args:
            if a.isupper():
                keyword = a
            elif keyword == "USES":
                named.append(a)
        order.append(name)
        uses[name] = named
    return order, uses


def main():
    order, uses = declared_rooms()
    home = {}  # header name -> room
    files = []
    for room in order:
        for folder, _, names in os.walk(os.path.join(PLATFORM, room)):
            for f in names:
                path = os.path.join(folder, f)
                files.append((room, path))
                if f.endswith(".h"):
                    home[f[:-2]] = room
    arrows = {room: {} for room in order}
    faults = []
    libraries = {}  # library header -> rooms that include it
    for room, path in files:
        for line in open(path, encoding="utf-8"):
            lib = LIBRARY.search(line)
            if lib:
                libraries.setdefault(lib.group(1), set()).add(room)
            m = INCLUDE.search(line)
            if not m or m.group(1) not in home:
                continue
            target = home[m.group(1)]
            if target == room:
                continue
            arrows[room].setdefault(target, set()).add(os.path.relpath(path, PLATFORM) + " -> " + m.group(1))
            if order.index(target) > order.index(room):
                faults.append(f"upward: {room} -> {target} ({os.path.relpath(path, PLATFORM)} includes {m.group(1)}.h)")
            elif target not in uses[room]:
                faults.append(f"unnamed: {room} -> {target} ({os.path.relpath(path, PLATFORM)} includes {m.group(1)}.h)")
    if "--dot" in sys.argv:
        print("digraph rooms {\n  rankdir=BT;")
        for room in order:
            for target in sorted(arrows[room], key=order.index):
                print(f"  {room} -> {target};")
        print("}")
    else:
        for room in order:
            targets = sorted(arrows[room], key=order.index)
            print(f"{room:9} -> {' '.join(targets) if targets else '(nothing)'}")
    if "--libraries" in sys.argv:
        for header in sorted(libraries):
            print(f"<{header}>: {' '.join(sorted(libraries[header], key=order.index))}")
    for header, rooms in sorted(libraries.items()):
        if len(rooms) > 1:
            faults.append(f"<{header}> is included in more than one room: {' '.join(sorted(rooms))}")
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
