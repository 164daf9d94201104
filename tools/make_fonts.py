#!/usr/bin/python3
"""Writes the game's fonts into content/fonts/ from Debian's font packages.

Every build (desktop, install, web) reads its fonts from the content, never
from the system. The faces are cut down to the characters the game can show,
so that the web build stays small: the whole of WenQuanYi Micro Hei is 5 MB,
the cut 0.7 MB.

What each face keeps:
  * every character that a label of the game can show: the "text" values of
    the content's JSON and the string literals of the game's code
    (src/core, level, screens, ads, services, app);
  * a margin, so that a new label rarely needs this tool again: Basic Latin,
    Latin-1, Latin Extended-A, general punctuation, currency signs, arrows,
    and for the CJK face also CJK punctuation, full-width forms and the 3755
    most common Chinese characters (level 1 of GB 2312).
The test FontCoverageTest checks that the fonts in content/ cover every label
text; when it fails, run this tool again.

Licences (see content/LICENSES.md): DejaVu's (the Bitstream Vera licence)
allows modified fonts whose names contain neither "Bitstream" nor "Vera";
DejaVu's do not. WenQuanYi Micro Hei is under Apache 2.0 (or GPL 3 with the
font exception), which allows changed copies that say they were changed:
content/fonts/README.md says so. The licence texts are copied beside the fonts.

Needs Debian's python3-fonttools, fonts-dejavu-core and fonts-wqy-microhei:

    sudo apt-get install python3-fonttools fonts-dejavu-core fonts-wqy-microhei
    /usr/bin/python3 tools/make_fonts.py
"""
import argparse
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # face 0: WenQuanYi Micro Hei
DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
WQY_COPYRIGHT = "/usr/share/doc/fonts-wqy-microhei/copyright"
APACHE = "/usr/share/common-licenses/Apache-2.0"

CODE_FOLDERS = ["src/core", "src/level", "src/screens", "src/ads", "src/services", "src/app"]

LATIN_MARGIN = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2190, 0x21FF)]
CJK_MARGIN = [(0x3000, 0x303F), (0xFF00, 0xFFEF)]


def ranges(pairs):
    return {cp for lo, hi in pairs for cp in range(lo, hi + 1)}


def gb2312_level1():
    """The 3755 characters of GB 2312 level 1 (rows 16-55), in code order."""
    chars = set()
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(ord(bytes([hi, lo]).decode("gb2312")))
            except UnicodeDecodeError:
                pass  # row 55 ends at 0xF9
    return chars


def label_texts_in_json(value, out):
    if isinstance(value, dict):
        for key, v in value.items():
            if key == "text" and isinstance(v, str):
                out.add(v)
            else:
                label_texts_in_json(v, out)
    elif isinstance(value, list):
        for v in value:
            label_texts_in_json(v, out)


# A C++ string literal on one line (the game has no raw literals with
# labels). Literals quoted in comments count too: the test that checks the
# fonts reads the code the same simple way.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def code_literals(text):
    return set(LITERAL.findall(text))


def used_characters(root):
    texts = set()
    for folder, _, files in os.walk(os.path.join(root, "content")):
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    label_texts_in_json(json.load(f), texts)
    for rel in CODE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, rel)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        texts.update(code_literals(f.read()))
    return {ord(c) for t in texts for c in t if ord(c) >= 0x20}


def load(path):
    if path.endswith(".ttc"):
        return TTCollection(path).fonts[0]
    return TTFont(path)


def cut(source, keep, target):
    font = load(source)
    cmap = font.getBestCmap()
    chars = sorted(cp for cp in keep if cp in cmap)
    options = subset.Options()
    options.name_IDs = ["*"]        # keep the copyright, licence and name records
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]  # FontForge's build timestamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    # The source's timestamps stay, so that the same packages give the same bytes.
    font.recalcTimestamp = False
    font.save(target, reorderTables=True)
    return set(chars), set(cmap)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "fonts"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    used = used_characters(ROOT)
    latin = ranges(LATIN_MARGIN) | used
    cjk = ranges(LATIN_MARGIN) | ranges(CJK_MARGIN) | gb2312_level1() | used

    regular, dejavu_has = cut(DEJAVU, latin, os.path.join(args.out, "DejaVuSans.ttf"))
    bold, _ = cut(DEJAVU_BOLD, latin, os.path.join(args.out, "DejaVuSans-Bold.ttf"))
    cjk_kept, wqy_has = cut(WQY, cjk, os.path.join(args.out, "WenQuanYiMicroHei.ttf"))

    missing = sorted(cp for cp in used if cp not in dejavu_has and cp not in wqy_has)
    if missing:
        print("No font has: " + " ".join("U+%04X" % cp for cp in missing), file=sys.stderr)
        return 1

    with open(DEJAVU_COPYRIGHT, encoding="utf-8") as f:
        dejavu_text = f.read()
    with open(os.path.join(args.out, "LICENSE-DejaVu.txt"), "w", encoding="utf-8") as f:
        f.write(dejavu_text)
    with open(WQY_COPYRIGHT, encoding="utf-8") as f, open(APACHE, encoding="utf-8") as a:
        wqy_text = f.read() + "\n\nThe Apache License, Version 2.0, in full:\n\n" + a.read()
    with open(os.path.join(args.out, "LICENSE-WenQuanYi.txt"), "w", encoding="utf-8") as f:
        f.write(wqy_text)
    print("DejaVuSans.ttf %d characters, DejaVuSans-Bold.ttf %d, WenQuanYiMicroHei.ttf %d"
          % (len(regular), len(bold), len(cjk_kept)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
