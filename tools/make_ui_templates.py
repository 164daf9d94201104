#!/usr/bin/env python3
"""Writes the screen templates content/Prefabs/UI/<Screen>.json.

The screens are laid out for a 720 x 1280 portrait phone (canvas units).
The layout lives here rather than in the JSON so that every object gets the
UI layer, every label the same outline rules and every button the same
structure; edit this file and run it again instead of editing the JSON.
The pictures come from tools/make_ui_art.py.

    python3 tools/make_ui_templates.py
"""
import json
import os
import re

UI = 5


def rect(pos=(0, 0), size=(100, 100), anchor=None, anchor_min=None, anchor_max=None, pivot=None):
    r = {}
    if anchor is not None:
        r["anchor"] = list(anchor)
    if anchor_min is not None:
        r["anchorMin"] = list(anchor_min)
    if anchor_max is not None:
        r["anchorMax"] = list(anchor_max)
    if pivot is not None:
        r["pivot"] = list(pivot)
    r["pos"] = list(pos)
    r["size"] = list(size)
    return r


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def node(name, r=None, comps=(), children=(), active=True):
    d = {"name": name, "layer": UI}
    if not active:
        d["active"] = False
    d["rect"] = r if r is not None else dict(STRETCH)
    if comps:
        d["components"] = list(comps)
    if children:
        d["children"] = list(children)
    return d


def image(sprite=None, color=None, raycast=True, rounded=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    if rounded:
        c["rounded"] = rounded
    return c


def text(value, size=32, bold=False, color="#FFFFFF", align="middleCenter", outline=None, width=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["font"] = "bold"
    if outline:
        c["outline"] = outline
        c["outlineWidth"] = width if width is not None else 3
    return c


def label(value, size, outline, pos=(0, 4), box=(340, 100), align="middleCenter"):
    return node("Label", rect(pos, box), [text(value, size, True, outline=outline, align=align)])


def button(name, r, sprite, caption, size, outline, icon=None, extra=()):
    children = []
    if icon:
        children.append(node("Icon", rect(icon[1], icon[2]), [image(icon[0], raycast=False)]))
        children.append(label(caption, size, outline, pos=(32, 4), box=(r["size"][0] - 120, r["size"][1] - 20)))
    else:
        children.append(label(caption, size, outline, box=(r["size"][0] - 40, r["size"][1] - 20)))
    children.extend(extra)
    return node(name, r, [image(sprite), {"type": "Button"}], children)


def hidden(n):
    n["active"] = False
    return n


def screen(name, comps, children, r=None):
    return node(name, r if r is not None else dict(STRETCH), comps, children)


DIM = image(color="#050B1AB0")
GREEN_EDGE, ORANGE_EDGE, BLUE_EDGE, PURPLE_EDGE, GRAY_EDGE = "#17612A", "#8A3A05", "#123C80", "#3D1A80", "#3D4650"
NAVY = "#0E1E45"


# ---------------------------------------------------------------- boot


def boot():
    emblem = node("Emblem", rect((0, 150), (440, 440)), [image("UI/Boot/Emblem", raycast=False)], [
        node("Name", rect((0, -126), (370, 56)), [text("ORVO FOOTBALL", 34, True, outline="#6E1238")]),
    ])
    return screen("BootScreenUI", [image("UI/Boot/Background"), {"type": "CanvasGroup"}, {"type": "BootScreenUI"}], [
        emblem,  # the first child is the emblem that pulses
        node("Tagline", rect((0, -170), (660, 60)), [text("Swipe to dribble, flick to score", 32, color="#DCE8FF", outline=NAVY)]),
        node("Loading", rect((0, -500), (400, 50)), [text("Loading…", 28, color="#A8C0E8")]),
    ])


# ---------------------------------------------------------------- top bar


def top_bar():
    keys = []
    for i in range(3):
        keys.append(node("Key%d" % (i + 1), rect(size=(64, 64)), [
            image("UI/Top/KeyEmpty", raycast=False),
            {"type": "Toggle", "graphic": "On", "disabledColor": "#FFFFFF", "pressedColor": "#FFFFFF"},
        ], [node("On", dict(STRETCH), [image("UI/Top/KeyFull", raycast=False)])]))
    return screen("TopCoinUI", [{"type": "CanvasGroup"}, {"type": "TopCoinUI"}], [
        node("Coin", rect((138, -4), (230, 76), anchor=(0, 0.5)), [image("UI/Top/CoinPill", raycast=False)], [
            # the first child is the coin label
            node("Text", rect((22, 0), (160, 64)), [text("0", 40, True, outline=NAVY)]),
            node("Icon", rect((-80, 0), (80, 80)), [image("UI/Common/Coin", raycast=False)]),
        ]),
        node("LevelPill", rect((0, -4), (170, 76)), [image("UI/Top/LevelPill", raycast=False)]),
        node("LevelText", rect((0, -4), (170, 70)), [text("Lv.1", 40, True, outline=NAVY)]),
        node("Keys", rect((-140, -4), (240, 76), anchor=(1, 0.5)), [
            image("UI/Top/KeyPill", raycast=False),
            {"type": "HorizontalLayoutGroup", "spacing": 8, "alignment": "center"},
        ], keys),
    ], r=rect((0, 0), (0, 150), anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)))


# ---------------------------------------------------------------- start screen

# Tuning rows: (column, row) → content; captions, ranges and start values
# come from the knob table of the game.
TRACK, FILL, HANDLE = "#25365A", "#4FB4FF", "#FFFFFF"
CELL_W, CELL_H, TRACK_W = 330, 105, 310


def slider_comps(lo, hi, value):
    return [image(color=TRACK, rounded=15),
            {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
             "fillRect": "Fill", "handleRect": "Handle"}]


def slider_parts():
    return [
        node("Fill", {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]}, [image(color=FILL, raycast=False, rounded=15)]),
        node("Handle", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [36, 36]}, [image(color=HANDLE, raycast=False, rounded=18)]),
    ]


def track_rect(width=TRACK_W, anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 6)):
    return rect(pos, (width, 30), anchor=anchor, pivot=pivot)


def cell_rect(col, row):
    return rect(((-172, 172)[col], 300 - 110 * row), (CELL_W, CELL_H))


def label_row(name, col, row, caption, lo, hi, value):
    """The row object carries the label; its first child is the slider."""
    return node(name, cell_rect(col, row), [text(caption, 24, align="upperLeft")], [
        node("Slider", track_rect(), slider_comps(lo, hi, value), slider_parts()),
    ])


def slider_row(name, col, row, caption, lo, hi, value, label_name):
    """The row object is the slider; its label is the child `label_name`."""
    r = cell_rect(col, row)
    r["pos"] = [r["pos"][0], r["pos"][1] - CELL_H / 2 + 21]
    r["size"] = [TRACK_W, 30]
    return node(name, r, slider_comps(lo, hi, value), slider_parts() + [
        node(label_name, rect((0, 8), (CELL_W, 60), anchor=(0.5, 1), pivot=(0.5, 0)), [text(caption, 24, align="lowerLeft")]),
    ])


def tuning_knobs():
    """The knob table of src/core/TuningKnobs.h (the game reads the same
    lines): name -> (caption with the start value, slider min, max, start)."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "src", "core", "TuningKnobs.h"), encoding="utf-8") as f:
        source = f.read()
    line = re.compile(r'KNOB\((\w+), (int|float), ([-\d.]+)f?, ([-\d.]+)f?, ([-\d.]+)f?, "[^"]*", (?:nullptr|"[^"]*"), '
                      r'"((?:[^"\\]|\\.)*)", "[^"]*"\)')

    def number(text):
        v = float(text)
        return int(v) if v == int(v) else v
    knobs = {}
    for name, kind, start, lo, hi, prefix in line.findall(source):
        start = number(start)
        knobs[name] = (prefix.replace("\\n", "\n") + str(start), number(lo), number(hi), start)
    assert len(knobs) == 15, "expected the fifteen knobs of TuningKnobs.h, found %d" % len(knobs)
    return knobs


def tuning_panel():
    k = tuning_knobs()

    def caption(name):
        return k[name][0]

    def span(name):
        return k[name][1:]
    rows = [
        label_row("Move", 0, 0, caption("MoveSpeed"), *span("MoveSpeed")),
        node("Fly", cell_rect(0, 1), [text("Fly min / max", 24, align="upperLeft", color="#A8C0E8")], [
            node("Min", track_rect(150, (0, 0), (0, 0)), slider_comps(*span("FlyMin")), slider_parts() + [
                node("Text", rect((0, 4), (150, 32), anchor=(0.5, 1), pivot=(0.5, 0)), [text(caption("FlyMin"), 24)])]),
            node("Max", track_rect(150, (1, 0), (1, 0)), slider_comps(*span("FlyMax")), slider_parts() + [
                node("Text", rect((0, 4), (150, 32), anchor=(0.5, 1), pivot=(0.5, 0)), [text(caption("FlyMax"), 24)])]),
        ]),
        label_row("ByFly", 0, 2, caption("ByFly"), *span("ByFly")),
        label_row("MaxUp", 0, 3, caption("MaxUp"), *span("MaxUp")),
        node("StartMove", cell_rect(0, 4), [], [
            node("Caption", rect((0, 0), (CELL_W, CELL_H)), [text("StartMove", 24, align="upperLeft", color="#A8C0E8")]),
            node("Text", rect((0, 0), (CELL_W, CELL_H)), [text(caption("StartMove"), 24, align="upperRight")]),
            node("Slider", track_rect(), slider_comps(*span("StartMove")), slider_parts()),
        ]),
        label_row("flyspeed", 0, 5, caption("FlySpeed"), *span("FlySpeed")),
        label_row("flymove", 0, 6, caption("FlyStartMove"), *span("FlyStartMove")),
        slider_row("CRota", 1, 0, caption("CameraRota"), *span("CameraRota"), "text"),
        slider_row("Cmove", 1, 1, caption("CameraMove"), *span("CameraMove"), "text"),
        label_row("BallMass", 1, 2, caption("BallMass"), *span("BallMass")),
        label_row("FlyUp", 1, 3, caption("FlyUp"), *span("FlyUp")),
        label_row("Drag", 1, 4, caption("Drag"), *span("Drag")),
        label_row("TouchSen", 1, 5, caption("TouchSen"), *span("TouchSen")),
        label_row("DownForce", 1, 6, caption("DownForce"), *span("DownForce")),
    ]
    return node("Test", rect((0, -95), (700, 860)), [image(color="#0B1224FA", rounded=24)], [
        node("Title", rect((0, 392), (660, 50)), [text("Tuning (development build)", 28, True, color="#FFD84A")]),
    ] + rows, active=False)


def start():
    drawer = node("install", rect((-67, -60), (400, 108), anchor=(0, 0.84)), [image("UI/Start/Drawer")], [
        node("VibrationBut", rect((-130, 0), (92, 92)), [image("UI/Start/Vibration"), {"type": "Button"}]),
        node("AudioBut", rect((-22, 0), (92, 92)), [image("UI/Start/Sound"), {"type": "Button"}]),
        node("installBut", rect((140, 0), (92, 92)), [image("UI/Start/Gear"), {"type": "Button"}]),
    ])
    return screen("StartUI", [{"type": "CanvasGroup"}, {"type": "StartUI"}], [
        node("Title", rect((0, -400), (700, 100), anchor=(0.5, 1)), [text("ORVO FOOTBALL", 68, True, outline=NAVY, width=5)]),
        node("Hint", rect((0, -472), (700, 50), anchor=(0.5, 1)), [text("Swipe to dribble, flick to shoot", 30, outline=NAVY)]),
        button("PlayBut", rect((0, 390), (460, 150), anchor=(0.5, 0)), "UI/Start/PlayButton", "PLAY", 64, GREEN_EDGE),
        button("ShopBut", rect((0, 232), (300, 110), anchor=(0.5, 0)), "UI/Start/ShopButton", "SHOP", 44, BLUE_EDGE,
               icon=("UI/Start/Ball", (-90, 2), (72, 72))),
        drawer,
        tuning_panel(),
        hidden(button("TestBut", rect((-80, -50), (130, 84), anchor=(1, 0.84)), "UI/Start/TestButton", "TUNE", 28, GRAY_EDGE)),
    ])


# ---------------------------------------------------------------- level end screens


def frame(tall, title, title_outline="#6E1238"):
    size = (640, 800) if tall else (640, 660)
    return node("Frame", rect((0, 40 if tall else 20), size), [image("UI/Common/PanelTall" if tall else "UI/Common/PanelShort", raycast=False)], [
        node("Ribbon", rect((0, size[1] / 2), (560, 120)), [image("UI/Common/Ribbon", raycast=False)], [
            node("Label", rect((0, 8), (370, 70)), [text(title, 34, True, outline=title_outline)]),
        ]),
    ])


def video_icon():
    return ("UI/Common/Video", (-128, 2), (64, 48))


BOX_ANIMATIONS = {
    "idle1": {"duration": 1.2, "channels": [
        {"bone": "Lid", "rotation": [[0, 0], [0.1, -5], [0.2, 4], [0.3, -3], [0.4, 2], [0.5, 0], [1.2, 0]],
         "position": [[0, 0, 0], [0.1, 0, 7], [0.3, 0, 3], [0.5, 0, 0], [1.2, 0, 0]], "alpha": [[0, 1]]},
        {"bone": "Body", "rotation": [[0, 0], [0.1, 2], [0.2, -2], [0.3, 1.5], [0.4, -1], [0.5, 0], [1.2, 0]],
         "scale": [[0, 1]]},
        {"bone": "Glow", "alpha": [[0, 0.6], [0.6, 1], [1.2, 0.6]], "scale": [[0, 0.9], [0.6, 1.0], [1.2, 0.9]],
         "rotation": [[0, 0], [1.2, 30]]},
    ]},
    "fire1": {"duration": 1.6, "channels": [
        {"bone": "Body", "scale": [[0, 1], [0.12, 0.9], [0.3, 1.1], [0.5, 1]], "rotation": [[0, 0]]},
        {"bone": "Lid", "position": [[0, 0, 0], [0.12, 0, -6], [0.35, 20, 90], [0.8, 80, 250]],
         "rotation": [[0, 0], [0.35, -20], [0.8, -60]], "alpha": [[0, 1], [0.45, 1], [0.8, 0]]},
        {"bone": "Glow", "alpha": [[0, 0.4], [0.3, 1], [1.6, 0.9]], "scale": [[0, 0.8], [0.35, 1.35], [1.6, 1.2]],
         "rotation": [[0, 0], [1.6, 40]]},
    ]},
}


def end():
    toggle = lambda name, on: node(name, rect(size=(4, 4)), [{"type": "Toggle", "isOn": on, "group": ".."}])
    box = node("Box", dict(STRETCH), [], [
        node("Box", rect((0, 60), (300, 300)),
             [{"type": "SkeletonGraphic", "animation": "idle1", "loop": True, "animations": BOX_ANIMATIONS}], [
            # the first child is the prize label
            node("Text", rect((0, 168), (360, 80)), [text("+500", 64, True, color="#FFD84A", outline="#6B3F05", width=4)], active=False),
            node("Glow", rect((0, 10), (420, 420)), [image("UI/End/Glow", raycast=False, color="#FFFFFF59")]),
            node("Body", rect((0, -45), (250, 170)), [image("UI/End/BoxBody", raycast=False)]),
            node("Lid", rect((0, 50), (270, 100)), [image("UI/End/BoxLid", raycast=False)]),
        ]),
        button("OpenBoxBut", rect((0, -170), (380, 130)), "UI/Common/ButtonOrange", "OPEN BOX", 40, ORANGE_EDGE, icon=video_icon()),
        button("ConBut", rect((0, -292), (300, 100)), "UI/Common/ButtonGray", "No, thanks", 32, GRAY_EDGE),
    ])
    plain = node("DontBox", dict(STRETCH), [], [
        node("Trophy", rect((0, 90), (220, 220)), [image("UI/End/Trophy", raycast=False)]),
        node("Message", rect((0, -65), (560, 110)), [text("Great goal!\nOn to the next level.", 36, True, outline=NAVY)]),
        button("ConBut", rect((0, -190), (380, 130)), "UI/Common/ButtonGreen", "CONTINUE", 46, GREEN_EDGE),
    ])
    get_ball = node("GetBallUI", dict(STRETCH), [], [
        node("Chest", rect((0, 60), (300, 230)), [image("UI/End/KeyChest", raycast=False)]),
        node("Message", rect((0, -100), (560, 100)), [text("3 keys collected!\nOpen the key chest.", 32, True, outline=NAVY)]),
        button("But", rect((0, -240), (380, 130)), "UI/Common/ButtonPurple", "OPEN CHEST", 40, PURPLE_EDGE),
    ])
    return screen("EndUI", [DIM, {"type": "CanvasGroup"}, {"type": "EndUI"}, {"type": "ToggleGroup"}], [
        toggle("BoxTg", False), toggle("DontBoxTg", True), toggle("GetBallUITg", False),
        frame(True, "LEVEL COMPLETE"),
        node("Stars", rect((0, 305), (380, 150)), [image("UI/End/Stars", raycast=False)]),
        box, plain, get_ball,
    ])


def coin_level_end():
    return screen("CoinLevelEndUI", [DIM, {"type": "CanvasGroup"}, {"type": "CoinLevelEndUI"}], [
        frame(False, "BONUS LEVEL"),
        node("CoinIcon", rect((-90, 140), (160, 160)), [image("UI/Common/CoinBig", raycast=False)]),
        node("CoinText", rect((100, 140), (240, 120)), [text("0", 84, True, color="#FFD84A", align="middleLeft", outline="#6B3F05", width=4)]),
        node("Message", rect((0, 20), (580, 60)), [text("Coins collected in this level", 30, color="#DCE8FF")]),
        button("AdsBut", rect((0, -100), (380, 130)), "UI/Common/ButtonOrange", "COLLECT ×5", 38, ORANGE_EDGE, icon=video_icon()),
        button("CoinBut", rect((0, -222), (320, 110)), "UI/Common/ButtonGreen", "COLLECT", 38, GREEN_EDGE),
    ])


def revive():
    return screen("ReviveUI", [DIM, {"type": "CanvasGroup"}, {"type": "ReviveUI"}], [
        frame(False, "LEVEL FAILED"),
        node("Icon", rect((0, 150), (200, 200)), [image("UI/End/Lost", raycast=False)]),
        node("Message", rect((0, 10), (580, 60)), [text("The ball went out of play!", 32, True, outline=NAVY)]),
        button("SkipBut", rect((0, -100), (380, 130)), "UI/Common/ButtonOrange", "SKIP LEVEL", 38, ORANGE_EDGE, icon=video_icon()),
        button("RetryBut", rect((0, -222), (320, 110)), "UI/Common/ButtonGreen", "RETRY", 40, GREEN_EDGE),
    ])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "content", "Prefabs", "UI"))
    for make in (boot, top_bar, start, end, coin_level_end, revive):
        t = make()
        path = os.path.join(out, t["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(t, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, os.path.join(here, "..")))


if __name__ == "__main__":
    main()
