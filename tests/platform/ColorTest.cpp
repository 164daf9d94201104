/*
 * Checks how Color turns into text and bytes and back, and how its arithmetic behaves. Text
 * parsing reports success by its return value and writes the colour through a reference. Bytes are
 * clamped and rounded on the way out, while sums and differences of colours are left unclamped.
 */
#include "platform/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/MathPrinters.h"

namespace orvo {
namespace {

// Six digits leave alpha at 1; eight give it last, so 80 is 128/255.
TEST(ColorTest, ParsesSixAndEightDigitHexInEitherCase) {
    struct Case { const char* text; Color expected; };
    const Case cases[] = {
        {"#FF0000", Color::red()},
        {"#00ff0080", {0.0f, 1.0f, 0.0f, 128 / 255.0f}},
        {"#AbCdEf", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1.0f}},
        {"#00000000", Color::clear()},
    };
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(Color::TryParseHtml(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(ColorTest, RejectsMalformedTextAndKeepsTheOldValue) {
    const char* bad[] = {"",         "#",        "FF0000",   "#FF000",   "#FF00000",  "#FF0000FFF",
                         "#GG0000",  "#FF0000 ", " #FF0000", "red",      "#FFF",      "#-F0000",
                         "#FF00 00", "0xFF0000", "#ff00zz80"};
    for (const char* text : bad) {
        // Starts from a colour that no case spells out, so a partial write before the fault is
        // found would be noticed.
        Color out = Color::magenta();
        EXPECT_FALSE(Color::TryParseHtml(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color::magenta()) << '"' << text << '"';
    }
}

TEST(ColorTest, BytesAreRoundedAndClamped) {
    using Bytes = std::array<std::uint8_t, 4>;
    // 0.5 * 255 is 127.5 and rounds up to 128. Below, 0.499 of one step rounds down to 0, 0.2
    // gives 51, and NaN becomes 0.
    EXPECT_EQ(Color(0.5f, 0.0f, 1.0f, 1.0f).ToRGBA8(), (Bytes{128, 0, 255, 255}));
    EXPECT_EQ(Color(-1.0f, 2.0f, 0.499f / 255.0f, 0.2f).ToRGBA8(), (Bytes{0, 255, 0, 51}));
    EXPECT_EQ(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1).ToRGBA8(), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(Color::FromRGBA8(255, 0, 51).ToRGBA8(), (Bytes{255, 0, 51, 255}));
}

TEST(ColorTest, HtmlRoundTrips) {
    Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // Each channel falls on a whole byte: 0.2 * 255 is 51, hex 33, and 0.8 gives 204, hex CC.
    EXPECT_EQ(c.ToHtml(), "#336699CC");
    Color back;
    ASSERT_TRUE(Color::TryParseHtml(c.ToHtml(), back));
    EXPECT_EQ(back.ToRGBA8(), c.ToRGBA8());
    EXPECT_EQ(Color::white().ToHtml(), "#FFFFFFFF");
}

TEST(ColorTest, ArithmeticAndLerp) {
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1.0f, 0.0f), Color(0.5f, 0.25f, 1.0f, 0.0f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Alpha takes part like any channel: 1 + 1 stays 2 here, and the difference below ends at 0.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_EQ(Color::white() - Color::red(), Color(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    // The factor is limited to 1, so 4 stops at the end colour.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color().a, 1.0f);
}

}  // namespace
}  // namespace orvo
