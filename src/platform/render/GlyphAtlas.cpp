/*
 * Packs distance-field pictures of glyphs into one square, kSize pixels wide, as text first asks
 * for them, and answers metric questions from the same fonts. ChainFor loads the faces of a style
 * once, Glyph picks a face, renders the character and copies it to the place Reserve finds. The
 * dirty row range tells which part of the picture has changed. When the square is full, Reset
 * empties it and raises generation_, and earlier glyph positions no longer hold.
 */
#include "platform/GlyphAtlas.h"
#include "platform/GlobalState.h"

#include <algorithm>
#include <cstring>

#include "platform/FontFace.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace orvo {

namespace {
// Resource paths below the content root (content/fonts/, made by
// tools/make_fonts.py): every build reads the same faces, none the system's.
constexpr const char* kDejaVu = "fonts/DejaVuSans";
constexpr const char* kDejaVuBold = "fonts/DejaVuSans-Bold";
constexpr const char* kWenQuanYi = "fonts/WenQuanYiMicroHei";
constexpr int kGap = 1;  // between glyphs, so that filtering never bleeds
}  // namespace

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    // The fonts stay read; the packing starts again empty, so that where a
    // glyph lands does not depend on what was drawn before.
    static GlobalState::Registration reset("Glyph atlas", [] { Shared().Reset(); });
    return atlas;
}

// The order of the list is the order in which faces are asked for a character. A font that is not
// found is skipped with a warning, so the list may be short or empty.
std::vector<std::string> GlyphAtlas::FontFiles(TextFont style) {
    // WenQuanYi has no bold face; its regular one serves both chains.
    const std::vector<const char*> regular{kDejaVu, kWenQuanYi};
    const std::vector<const char*> bold{kDejaVuBold, kWenQuanYi};
    std::vector<std::string> files;
    for (const char* font : style == TextFont::Bold ? bold : regular) {
        std::string file = Resources::FilePath(font, ".ttf");
        if (file.empty()) Log::Warning("Text: no font {}.ttf in {}", font, Resources::Root());
        else files.push_back(file);
    }
    return files;
}

// An empty chain is stored as well, so a style without fonts is tried and reported once, not at
// every lookup.
GlyphAtlas::Chain& GlyphAtlas::ChainFor(TextFont style) {
    auto it = chains_.find(style);
    if (it != chains_.end()) return it->second;
    Chain chain;
    for (const std::string& file : FontFiles(style)) {
        if (auto face = FontFace::Load(file, 0, kBasePixelHeight)) chain.push_back(std::move(face));
    }
    if (chain.empty())
        Log::Error("Text: no font could be read from {}/fonts (tools/make_fonts.py writes them); labels stay blank",
                   Resources::Root());
    return chains_.emplace(style, std::move(chain)).first->second;
}

bool GlyphAtlas::HasFont(TextFont style) { return !ChainFor(style).empty(); }

int GlyphAtlas::FaceIndexFor(Chain& chain, uint32_t cp) {
    // The first face that has the character wins, so a letter found in both fonts comes from the
    // DejaVu face; -1 means that none has it.
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->HasGlyph(cp)) return static_cast<int>(i);
    return -1;
}

std::string GlyphAtlas::FaceFileFor(TextFont style, uint32_t cp) {
    Chain& chain = ChainFor(style);
    int i = FaceIndexFor(chain, cp);
    return i < 0 ? std::string() : chain[i]->file();
}

float GlyphAtlas::ascent(TextFont style) {
    Chain& c = ChainFor(style);
    // Line metrics come from the first face alone, whatever characters are shown. Without a font,
    // 0.8 above and 0.2 below the baseline still add up to one base height.
    return c.empty() ? kBasePixelHeight * 0.8f : c[0]->ascent();
}
float GlyphAtlas::descent(TextFont style) {
    Chain& c = ChainFor(style);
    return c.empty() ? -kBasePixelHeight * 0.2f : c[0]->descent();
}
float GlyphAtlas::lineGap(TextFont style) {
    Chain& c = ChainFor(style);
    return c.empty() ? 0.0f : c[0]->lineGap();
}

float GlyphAtlas::Kerning(TextFont style, uint32_t first, uint32_t second) {
    Chain& chain = ChainFor(style);
    int a = FaceIndexFor(chain, first);
    // A kerning pair exists only within one font, so characters from two faces, or from none, get
    // 0.
    if (a < 0 || a != FaceIndexFor(chain, second)) return 0;
    return chain[a]->Kerning(first, second);
}

// The returned reference points into glyphs_ and dies at the next Reset, which a later call of
// this very method may cause when the square is full.
const AtlasGlyph& GlyphAtlas::Glyph(TextFont style, uint32_t cp) {
    auto key = std::make_pair(style, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    Chain& chain = ChainFor(style);
    if (!chain.empty()) {
        int faceIndex = FaceIndexFor(chain, cp);
        // If no face has the character, the first one draws its picture for missing glyphs.
        g.face = std::max(faceIndex, 0);
        const FontFace& face = *chain[g.face];
        g.advance = face.Advance(cp);
        GlyphBitmap bmp = face.RenderSdf(cp, kPadding);
        // A space has no picture and takes no room, but its advance is kept.
        if (bmp.width > 0 && bmp.height > 0) {
            int x = 0, y = 0;
            if (!Reserve(bmp.width, bmp.height, x, y)) {
                Log::Warning("Text: glyph atlas full, starting it again");
                Reset();
                Reserve(bmp.width, bmp.height, x, y);
            }
            // The picture holds the rows packed so far: most games need a
            // few rows of glyphs, not the whole square.
            const size_t rows = static_cast<size_t>(y + bmp.height);
            // One byte per pixel, kSize bytes per row; the picture grows downwards and never
            // shrinks here.
            if (pixels_.size() < rows * kSize) pixels_.resize(rows * kSize, 0);
            for (int row = 0; row < bmp.height; ++row)
                std::memcpy(&pixels_[static_cast<size_t>(y + row) * kSize + x], &bmp.pixels[static_cast<size_t>(row) * bmp.width],
                            bmp.width);
            g.x = x;
            g.y = y;
            g.width = bmp.width;
            g.height = bmp.height;
            g.xOffset = bmp.xOffset;
            g.yOffset = bmp.yOffset;
            // The range widens to cover all changes so far: rows 10 to 30 and then 50 to 60 leave
            // 10 to 60.
            dirtyTop_ = std::min(dirtyTop_, y);
            dirtyBottom_ = std::max(dirtyBottom_, y + bmp.height);
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

// Fills rows from left to right and starts a new row below the tallest picture of the last. Were
// kSize 100, a picture 30 wide at cursor 70 would need 101 and so begin the next row.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    // Too large even for an empty square, so the cursor is left alone.
    if (w + kGap > kSize || h + kGap > kSize) return false;
    if (cursorX_ + w + kGap > kSize) {
        cursorX_ = 0;
        cursorY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (cursorY_ + h + kGap > kSize) return false;
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + kGap;
    rowHeight_ = std::max(rowHeight_, h + kGap);
    return true;
}

void GlyphAtlas::Reset() {
    glyphs_.clear();
    // The rows keep their size, cleared: the next upload clears what the
    // old glyphs left in the texture.
    std::fill(pixels_.begin(), pixels_.end(), 0);
    cursorX_ = cursorY_ = rowHeight_ = 0;
    // Whoever keeps glyph positions can compare this number to learn that they are out of date.
    generation_ += 1;
    dirtyTop_ = 0;
    dirtyBottom_ = rows();
}

}  // namespace orvo
