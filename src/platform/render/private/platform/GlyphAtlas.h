#pragma once
// The glyphs the UI has needed so far, as distance fields packed into one
// single-channel picture that the renderer uploads when it changes. Each
// style (regular, bold) has a chain of faces from content/fonts/: DejaVu
// Sans for Latin and most symbols, then WenQuanYi Micro Hei for Chinese. A character no face has draws as the first face's
// missing-glyph box.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace orvo {

class FontFace;

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, pixels, y down
    float xOffset = 0, yOffset = 0;           // base pixels from the pen, y down
    float advance = 0;                        // base pixels
    int face = 0;                             // index in the style's chain
};

class GlyphAtlas {
public:
    static constexpr float kBasePixelHeight = 48;
    static constexpr int kPadding = 6;
    static constexpr int kSize = 2048;

    GlyphAtlas();
    ~GlyphAtlas();

    // The process-wide atlas (fonts are read once).
    static GlyphAtlas& Shared();

    // False when not even the first face of the style could be read.
    bool HasFont(TextFont style);
    // Adds the glyph when it is new. When the picture is full it starts
    // again empty (generation() changes): glyphs fetched before are stale.
    const AtlasGlyph& Glyph(TextFont style, uint32_t codepoint);
    float Kerning(TextFont style, uint32_t first, uint32_t second);
    // Of the first face, in base pixels.
    float ascent(TextFont style);
    float descent(TextFont style);
    float lineGap(TextFont style);
    // The face file that draws a character ("" when none has it).
    std::string FaceFileFor(TextFont style, uint32_t codepoint);

    // The rows packed so far (rows() of kSize pixels); the rest of the
    // kSize square holds nothing yet.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int rows() const { return static_cast<int>(pixels_.size() / kSize); }
    int generation() const { return generation_; }
    // Rows [dirtyTop, dirtyBottom) changed since the last MarkUploaded.
    bool dirty() const { return dirtyBottom_ > dirtyTop_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkUploaded() { dirtyTop_ = kSize; dirtyBottom_ = 0; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

    // The style's font files under the current resource root, in chain order.
    static std::vector<std::string> FontFiles(TextFont style);

private:
    using Chain = std::vector<std::unique_ptr<FontFace>>;
    Chain& ChainFor(TextFont style);
    int FaceIndexFor(Chain& chain, uint32_t codepoint);
    bool Reserve(int w, int h, int& x, int& y);
    void Reset();

    std::map<TextFont, Chain> chains_;
    std::map<std::pair<TextFont, uint32_t>, AtlasGlyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
    int generation_ = 0;
    int dirtyTop_ = kSize, dirtyBottom_ = 0;
};

}  // namespace orvo
