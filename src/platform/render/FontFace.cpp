/*
 * Reads one face of a TrueType file through stb_truetype and serves its metrics and distance-field
 * glyph pictures. Load is the way in: it fixes the scale for the base pixel height, and the
 * methods after it return pixels at that scale.
 */
#include "platform/FontFace.h"

#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace orvo {

struct FontFace::Native {
    // The font info keeps pointers into these bytes, so they must stay unchanged for as long as
    // info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontFace::FontFace() : native_(std::make_unique<Native>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& file, int index, float basePixelHeight) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    Native& n = *face->native_;
    n.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Too short to hold even the header of a font file, which stb_truetype would read without a
    // length check.
    if (n.data.size() < 12) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(n.data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&n.info, n.data.data(), offset)) return nullptr;
    face->file_ = file;
    // The scale makes ascent minus descent equal basePixelHeight: 1900 and -500 units at 48 pixels
    // give 0.02, so 38 and -10 pixels.
    face->scale_ = stbtt_ScaleForPixelHeight(&n.info, basePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&n.info, &ascent, &descent, &gap);
    face->ascent_ = ascent * face->scale_;
    face->descent_ = descent * face->scale_;
    face->lineGap_ = gap * face->scale_;
    return face;
}

// Glyph index 0 is the font's picture for missing characters, so it counts as not having one.
bool FontFace::HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&native_->info, static_cast<int>(cp)) != 0; }

float FontFace::Advance(uint32_t cp) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&native_->info, static_cast<int>(cp), &advance, &bearing);
    return advance * scale_;
}

float FontFace::Kerning(uint32_t first, uint32_t second) const {
    return stbtt_GetCodepointKernAdvance(&native_->info, static_cast<int>(first), static_cast<int>(second)) * scale_;
}

// The padding must be above 0, since the falloff divides by it. A character without an outline,
// such as a space, gives an empty bitmap.
GlyphBitmap FontFace::RenderSdf(uint32_t cp, int padding) const {
    GlyphBitmap out;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 128 on the edge, falling by 128/padding per pixel: the whole padding
    // is usable for outlines and soft edges.
    float perPixel = 128.0f / static_cast<float>(padding);
    unsigned char* sdf = stbtt_GetCodepointSDF(&native_->info, scale_, static_cast<int>(cp), padding, 128, perPixel,
                                               &w, &h, &xoff, &yoff);
    if (!sdf) return out;
    out.width = w;
    out.height = h;
    out.xOffset = static_cast<float>(xoff);
    out.yOffset = static_cast<float>(yoff);
    // The pixels are copied so that stb's own buffer can be freed at once.
    out.pixels.assign(sdf, sdf + static_cast<size_t>(w) * h);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
}

}  // namespace orvo
