#pragma once
// Lays a label's text out in its rectangle: UTF-8 decoding, line breaks at
// '\n', greedy wrapping at spaces or between CJK characters, the nine
// alignments. Output quads are in the rectangle's local space (canvas
// units, y up) with their atlas coordinates.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Rect.h"
#include "platform/Text.h"

namespace orvo {

class GlyphAtlas;

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bottom-left and top-right
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates of those corners
    uint32_t codepoint = 0;
    int line = 0;
};

struct TextLayoutSettings {
    TextFont font = TextFont::Regular;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;
};

class TextLayout {
public:
    // Fills `quads` (blank characters make none); returns the number of lines.
    static int Build(GlyphAtlas& atlas, const std::string& utf8, const TextLayoutSettings& settings, const Rect& rect,
                     std::vector<GlyphQuad>& quads);

    // Invalid bytes become U+FFFD, one per bad byte.
    static std::u32string DecodeUtf8(const std::string& text);
    // Characters a line may break after or before without a space (CJK).
    static bool IsBreakableIdeograph(uint32_t codepoint);
};

}  // namespace orvo
