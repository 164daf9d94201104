"""A small bar chart written straight to PNG, with nothing but the standard library.

The docs' charts (the ladder's win-rate curve) come from tools that run on any
machine that builds the game, so they draw with a 5 x 7 pixel font of their own
instead of needing an imaging package.
"""
import struct
import zlib

# 5 x 7 glyphs, one string of five columns' worth per row ('#' = ink).
_GLYPHS = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "],
    "X": ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    " ": ["     "] * 7,
    "-": ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    ".": ["     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "],
    ",": ["     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "],
    "/": ["    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "],
    "(": ["   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "],
    ")": [" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "],
    ":": ["     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "],
    "%": ["##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"],
}


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width, self.height = width, height
        self.pixels = [list(background) * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[3 * x:3 * x + 3] = colour

    def text(self, x, y, s, colour=(0, 0, 0), scale=2):
        """Draws s with its top-left corner at (x, y); letters are upper-cased."""
        for ch in s.upper():
            glyph = _GLYPHS.get(ch, _GLYPHS[" "])
            for gy, line in enumerate(glyph):
                for gx, ink in enumerate(line):
                    if ink == "#":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += 6 * scale
        return x

    @staticmethod
    def text_width(s, scale=2):
        return len(s) * 6 * scale - scale

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def bar_chart(path, title, labels, values, top, y_label, notes=(), highlight=None, sublabels=None):
    """Bars of values (None = no bar, drawn as a grey stub) over the labels, 0 .. top on the y axis.

    highlight(i) -> colour picks a bar's colour (default: one blue)."""
    scale = 2
    left, right, top_margin, bottom = 70, 20, 70, 80 + 18 * len(notes)
    bar_w, gap = 26, 8
    plot_w = len(values) * (bar_w + gap) + gap
    plot_h = 300
    c = Canvas(left + plot_w + right, top_margin + plot_h + bottom)
    c.text(left, 16, title, scale=scale)
    y0 = top_margin + plot_h  # the x axis
    for tick in range(0, top + 1, max(1, top // 5)):
        y = y0 - round(tick * plot_h / top)
        c.rect(left, y, left + plot_w, y + 1, (225, 225, 225))
        s = str(tick)
        c.text(left - 10 - Canvas.text_width(s, scale), y - 7, s, scale=scale)
    c.rect(left, top_margin, left + 1, y0 + 1, (0, 0, 0))
    c.rect(left, y0, left + plot_w, y0 + 1, (0, 0, 0))
    c.text(left - 10 - Canvas.text_width(y_label, scale), top_margin - 30, y_label, (90, 90, 90), scale=scale)
    for i, (label, v) in enumerate(zip(labels, values)):
        x = left + gap + i * (bar_w + gap)
        if v is None:
            c.rect(x, y0 - 3, x + bar_w, y0, (190, 190, 190))
        else:
            colour = highlight(i) if highlight else (52, 101, 164)
            # A nought still shows, as a thin bar of its colour.
            c.rect(x, y0 - max(3, round(v * plot_h / top)), x + bar_w, y0, colour)
        lx = x + (bar_w - Canvas.text_width(label, scale)) // 2
        c.text(lx, y0 + 8, label, scale=scale)
        if sublabels and sublabels[i]:
            sx = x + (bar_w - Canvas.text_width(sublabels[i], 1)) // 2
            c.text(sx, y0 + 26, sublabels[i], (90, 90, 90), scale=1)
    for n, note in enumerate(notes):
        c.text(left, y0 + 44 + 18 * n, note, (90, 90, 90), scale=scale)
    c.save(path)
