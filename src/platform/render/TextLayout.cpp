/*
 * Turns UTF-8 text into textured glyph quads placed in a rectangle whose y axis points up. Build
 * decodes the bytes to code points, splits them at newlines, wraps each paragraph into lines, then
 * walks the lines from the top with a pen that emits quads. Glyph metrics come from the atlas at
 * its base height, and one factor scales them to the font size.
 */
#include "platform/TextLayout.h"

#include <algorithm>

#include "platform/GlyphAtlas.h"

namespace orvo {

namespace {

struct Line {
    std::u32string chars;
    float width = 0;  // canvas units, trailing spaces left out
};

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Row and Column rely on the anchors being numbered row by row from the upper left: 5 is row 1,
// column 2, middle right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Sums advances and kerning just as Build's pen does, so centred and right-aligned lines end where
// they were measured to.
float MeasureWidth(GlyphAtlas& atlas, TextFont font, float k, const std::u32string& s) {
    size_t end = s.size();
    while (end > 0 && IsSpace(s[end - 1])) --end;
    float w = 0;
    for (size_t i = 0; i < end; ++i) {
        w += atlas.Glyph(font, s[i]).advance * k;
        if (i + 1 < end) w += atlas.Kerning(font, s[i], s[i + 1]) * k;
    }
    return w;
}

// Greedy wrapping of one paragraph (no '\n' inside).
void WrapParagraph(GlyphAtlas& atlas, const TextLayoutSettings& st, float k, float maxWidth, const std::u32string& para,
                   std::vector<Line>& lines) {
    Line line;
    // Counts in line.chars, not in para, so it is void once a new line starts.
    size_t lastBreak = std::u32string::npos;  // break before this index
    float penX = 0;
    for (size_t i = 0; i < para.size(); ++i) {
        uint32_t c = para[i];
        float advance = atlas.Glyph(st.font, c).advance * k;
        // Spaces may hang past the edge, and an empty line takes any character, so one wider than
        // maxWidth still gets placed. The small slack absorbs rounding in the summed advances.
        bool overflows = st.wrap && !IsSpace(c) && !line.chars.empty() && penX + advance > maxWidth + 0.01f;
        if (overflows) {
            std::u32string rest;
            // With advances of 10 and maxWidth 40, "ab cd" overflows at 'd': lastBreak is 3, "ab "
            // is stored with width 20, and "c" moves down with penX 10. Without a break the whole
            // line is stored and the word is cut before c.
            if (lastBreak != std::u32string::npos && lastBreak > 0) {
                rest = line.chars.substr(lastBreak);
                line.chars.erase(lastBreak);
            }
            line.width = MeasureWidth(atlas, st.font, k, line.chars);
            lines.push_back(line);
            while (!rest.empty() && IsSpace(rest.front())) rest.erase(rest.begin());
            line = Line{rest, 0};
            penX = 0;
            for (uint32_t r : line.chars) penX += atlas.Glyph(st.font, r).advance * k;
            lastBreak = std::u32string::npos;
        }
        if (IsSpace(c) && line.chars.empty() && !lines.empty() && st.wrap) continue;  // no leading space after a wrap
        line.chars.push_back(c);
        penX += advance;
        if (IsSpace(c) || TextLayout::IsBreakableIdeograph(c)) lastBreak = line.chars.size();
        if (i + 1 < para.size() && TextLayout::IsBreakableIdeograph(para[i + 1])) lastBreak = line.chars.size();
    }
    // Runs for an empty paragraph too, so a blank line keeps its height and lines is never empty.
    line.width = MeasureWidth(atlas, st.font, k, line.chars);
    lines.push_back(line);
}

}  // namespace

bool TextLayout::IsBreakableIdeograph(uint32_t c) {
    // The ranges also take in kana, Hangul and the fullwidth and halfwidth forms, which may wrap
    // without a space.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

std::u32string TextLayout::DecodeUtf8(const std::string& text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end becomes U+FFFD; checking the
        // length first keeps the reads below inside the text.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int j = 1; j < len; ++j) {
            if ((s[i + j] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        // Smallest code point that needs each length, which rejects overlong forms: C0 80 decodes
        // to 0, below 0x80.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character right after a broken lead byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

int TextLayout::Build(GlyphAtlas& atlas, const std::string& utf8, const TextLayoutSettings& st, const Rect& rect,
                      std::vector<GlyphQuad>& quads) {
    // Cleared before the early return, so no old quads survive it. A result of 0 means no font or
    // no size; empty text gives 1.
    quads.clear();
    if (!atlas.HasFont(st.font) || st.fontSize <= 0) return 0;
    float k = st.fontSize / GlyphAtlas::kBasePixelHeight;
    std::u32string all = DecodeUtf8(utf8);
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        WrapParagraph(atlas, st, k, rect.width, para, lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    float ascent = atlas.ascent(st.font) * k, descent = atlas.descent(st.font) * k;
    // Descent counts as negative below the baseline. With ascent 8, descent -2, gap 1 and spacing
    // 1 a line step is 11, and three lines make a block of 22 + 10 = 32.
    float lineHeight = (ascent - descent + atlas.lineGap(st.font) * k) * st.lineSpacing;
    float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (ascent - descent);
    float top = rect.y + rect.height;
    switch (Row(st.alignment)) {
        case 0: break;
        // In a rect at y 0 with height 100, a block of 32 starts at 50 + 16 = 66 and ends at 34.
        case 1: top = rect.y + rect.height * 0.5f + blockHeight * 0.5f; break;
        default: top = rect.y + blockHeight; break;
    }
    const float inv = 1.0f / static_cast<float>(GlyphAtlas::kSize);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float baseline = top - ascent - lineHeight * static_cast<float>(li);
        float penX = rect.x;
        if (Column(st.alignment) == 1) penX = rect.x + (rect.width - line.width) * 0.5f;
        else if (Column(st.alignment) == 2) penX = rect.x + rect.width - line.width;
        for (size_t i = 0; i < line.chars.size(); ++i) {
            uint32_t c = line.chars[i];
            AtlasGlyph g = atlas.Glyph(st.font, c);  // a copy: a later glyph may restart the atlas
            // A glyph without a picture, such as a space, adds no quad but still moves the pen.
            if (g.width > 0 && g.height > 0) {
                GlyphQuad q;
                q.x0 = penX + g.xOffset * k;
                q.x1 = q.x0 + static_cast<float>(g.width) * k;
                q.y1 = baseline - g.yOffset * k;
                q.y0 = q.y1 - static_cast<float>(g.height) * k;
                q.u0 = static_cast<float>(g.x) * inv;
                q.u1 = static_cast<float>(g.x + g.width) * inv;
                // Atlas rows run downwards while y runs up, so the quad's lower edge takes the
                // larger v.
                q.v0 = static_cast<float>(g.y + g.height) * inv;
                q.v1 = static_cast<float>(g.y) * inv;
                q.codepoint = c;
                q.line = static_cast<int>(li);
                quads.push_back(q);
            }
            penX += g.advance * k;
            if (i + 1 < line.chars.size()) penX += atlas.Kerning(st.font, c, line.chars[i + 1]) * k;
        }
    }
    return static_cast<int>(lines.size());
}

}  // namespace orvo
