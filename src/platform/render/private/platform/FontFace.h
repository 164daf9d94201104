#pragma once
// One TrueType face read from a font file of the system (stb_truetype),
// measured at a fixed base pixel height and rasterised as signed distance
// fields, so that the renderer can draw it crisp at any size and outline it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

struct GlyphBitmap {
    int width = 0, height = 0;
    float xOffset = 0, yOffset = 0;  // top-left of the bitmap from the pen, y down
    std::vector<uint8_t> pixels;      // distance field, 128 on the outline
};

class FontFace {
public:
    // Loads face `index` of a font file or collection; null when the file
    // is missing or not a font.
    static std::unique_ptr<FontFace> Load(const std::string& file, int index, float basePixelHeight);
    ~FontFace();

    const std::string& file() const { return file_; }
    bool HasGlyph(uint32_t codepoint) const;
    // In base pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t first, uint32_t second) const;
    // `padding` pixels of field around the shape; empty for blank glyphs.
    GlyphBitmap RenderSdf(uint32_t codepoint, int padding) const;

private:
    struct Native;
    FontFace();
    std::unique_ptr<Native> native_;
    std::string file_;
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace orvo
