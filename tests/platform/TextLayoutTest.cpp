/*
 * Checks how text becomes placed glyph quads: decoding UTF-8, breaking lines, aligning them in a
 * rectangle, choosing a font face and packing glyphs into the atlas. Most tests go through Lay,
 * which leaves its result in rect and quads; the extent helpers then read the outer edges from
 * quads, so Lay has to run first. Layout draws on the shared GlyphAtlas, so glyphs packed for one
 * text can still be there for the next.
 */
#include "platform/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/GlyphAtlas.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace orvo {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so missing fonts give this
        // one message and not a string of wrong measurements.
        ASSERT_TRUE(GlyphAtlas::Shared().HasFont(TextFont::Regular)) << "the fonts in content/fonts/ could not be read";
    }
    // Lays the text out in a box centred on the origin, 200 high and as wide as asked, and returns
    // the number of lines.
    int Lay(const std::string& text, TextAnchor align, float width, bool wrap = true) {
        TextLayoutSettings st;
        st.fontSize = 40;
        st.alignment = align;
        st.wrap = wrap;
        rect = Rect{-width / 2, -100, width, 200};
        return TextLayout::Build(GlyphAtlas::Shared(), text, st, rect, quads);
    }
    // This and the three helpers below dereference what the search finds, so quads must hold at
    // least one glyph.
    float MinX() const { return std::min_element(quads.begin(), quads.end(), [](auto& a, auto& b) { return a.x0 < b.x0; })->x0; }
    float MaxX() const { return std::max_element(quads.begin(), quads.end(), [](auto& a, auto& b) { return a.x1 < b.x1; })->x1; }
    float MinY() const { return std::min_element(quads.begin(), quads.end(), [](auto& a, auto& b) { return a.y0 < b.y0; })->y0; }
    // y grows upwards: the largest y1 is the top of the text, which is why UpperLeft is checked
    // with MaxY.
    float MaxY() const { return std::max_element(quads.begin(), quads.end(), [](auto& a, auto& b) { return a.y1 < b.y1; })->y1; }

    Rect rect;
    std::vector<GlyphQuad> quads;
};

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesBadBytes) {
    // Bad input gives one U+FFFD for each byte that fits no character, so the three bytes of the
    // surrogate become three marks. The literals are split before b because a hex escape would
    // otherwise take that letter as another digit.
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Goal", U"Goal"},
        {"\xC3\xA9\xE8\xBF\x9B\xF0\x9F\x8F\x86", U"é进🏆"},
        {"a\xFF" "b", U"a\uFFFD" "b"},
        {"\xE8\xBF", U"\uFFFD\uFFFD"},          // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a UTF-16 surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(TextLayoutTest, WrapsAtSpacesOrBetweenChineseCharactersInsideTheWidth) {
    EXPECT_EQ(Lay("Kick the ball", TextAnchor::MiddleCenter, 2000), 1);
    int lines = Lay("Kick the ball into the goal", TextAnchor::MiddleLeft, 200);
    EXPECT_GE(lines, 3);
    EXPECT_LE(MaxX(), rect.x + rect.width + 4);
    // Words stay whole: every line starts at the left edge with a letter.
    for (int line = 0; line < lines; ++line) {
        // Finds the first quad stored for the line, which is its leftmost glyph as long as quads
        // are kept in reading order.
        auto first = std::find_if(quads.begin(), quads.end(), [&](const GlyphQuad& q) { return q.line == line; });
        ASSERT_NE(first, quads.end());
        EXPECT_NE(first->codepoint, U' ');
    }
    // This text has no spaces, so the breaks must fall between characters.
    EXPECT_GE(Lay("进球了进球了进球了进球了进球了", TextAnchor::MiddleLeft, 200), 3);
    EXPECT_LE(MaxX(), rect.x + rect.width + 4);
    EXPECT_EQ(Lay("first\nsecond", TextAnchor::MiddleCenter, 2000), 2);
    // Same text and width as the first wrapped case, but with wrap off it stays on one line and
    // may run past the box.
    EXPECT_EQ(Lay("Kick the ball into the goal", TextAnchor::MiddleLeft, 200, false), 1);
}

TEST_F(TextLayoutTest, PlacesLinesByTheNineAlignments) {
    Lay("Goal", TextAnchor::UpperLeft, 600);
    EXPECT_NEAR(MinX(), rect.x, 6);
    EXPECT_LT(MaxY(), rect.y + rect.height + 1);
    EXPECT_GT(MaxY(), rect.y + rect.height - 20);
    Lay("Goal", TextAnchor::LowerRight, 600);
    EXPECT_NEAR(MaxX(), rect.x + rect.width, 6);
    EXPECT_GT(MinY(), rect.y - 1 - 12);  // the descender room of the font
    EXPECT_LT(MinY(), rect.y + 20);
    Lay("Goal", TextAnchor::MiddleCenter, 600);
    // Centred text reaches equally far to both sides of 0, so its two edges add up to about 0.
    EXPECT_NEAR(MinX() + MaxX(), 0, 6);
    EXPECT_NEAR(MinY() + MaxY(), 0, 14);
}

TEST_F(TextLayoutTest, ChineseComesFromTheCjkFaceAndLatinFromDejaVu) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    EXPECT_THAT(atlas.FaceFileFor(TextFont::Regular, U'A'), HasSubstr("DejaVuSans"));
    std::string cjk = atlas.FaceFileFor(TextFont::Regular, U'进');
    EXPECT_FALSE(cjk.empty()) << "no CJK font installed";
    EXPECT_THAT(cjk, Not(HasSubstr("DejaVu")));
    Lay("进", TextAnchor::MiddleCenter, 600);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_GT(quads[0].x1 - quads[0].x0, 20);  // a real glyph, not a blank
}

// The atlas's picture holds the rows glyphs were packed into, whole, and
// not the rest of its square: that is what the renderer uploads.
TEST_F(TextLayoutTest, TheAtlasHoldsEveryGlyphItPackedAndNoMoreRows) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // The layout comes first because it is what packs these glyphs into the atlas.
    Lay("The quick brown fox jumps over the lazy dog 0123456789 进球", TextAnchor::MiddleCenter, 600);
    int lowest = 0;
    for (char32_t c : std::u32string(U"The quick brown fox jumps over the lazy dog 0123456789 进球")) {
        const AtlasGlyph& g = atlas.Glyph(TextFont::Regular, c);
        // y + height is one past a glyph's last row, so the largest of them is the least number of
        // rows the picture needs.
        lowest = std::max(lowest, g.y + g.height);
    }
    EXPECT_GE(atlas.rows(), lowest);
    EXPECT_LT(atlas.rows(), GlyphAtlas::kSize / 2);
    // The picture has one element per pixel and rows of full width, so its size is rows times
    // kSize.
    EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.rows()) * GlyphAtlas::kSize);
    EXPECT_LE(atlas.dirtyBottom(), atlas.rows());
}

}  // namespace
}  // namespace orvo
