/*
 * Converts colours between float channels, bytes and "#RRGGBB" or "#RRGGBBAA" text. Both text
 * directions go through the byte form, and ToHtml writes the alpha pair even for an opaque colour.
 */
#include "platform/Color.h"

#include <cmath>

namespace orvo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ToByte(float v) {
    // Tested first because lround has no defined result for NaN. Otherwise 0.5 gives 127.5, which
    // rounds to 128.
    if (std::isnan(v)) return 0;
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

bool Color::TryParseHtml(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // The 255 stays as the alpha when the text has only three pairs.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    const std::size_t pairs = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        int high = HexDigit(text[1 + 2 * i]);
        int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // Reached only when every digit was valid, so a failed parse leaves `out` untouched.
    out = FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color::ToHtml() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t byte : ToRGBA8()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::array<std::uint8_t, 4> Color::ToRGBA8() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace orvo
