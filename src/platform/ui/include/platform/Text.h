#pragma once
// A UI label: UTF-8 text laid out inside its rectangle, wrapped at word
// boundaries (or between CJK characters) to the rectangle's width, with
// explicit '\n' line breaks. Fonts are the system's DejaVu Sans (regular,
// bold) with a CJK fallback, so Chinese text needs nothing special.
//
// Content settings: "text", "font": "regular" | "bold", "fontSize" (canvas
// units), "color", "alignment": "upperLeft" | "upperCenter" | "upperRight" |
// "middleLeft" | "middleCenter" | "middleRight" | "lowerLeft" |
// "lowerCenter" | "lowerRight" (also "topLeft", "top", "topRight", "left",
// "center", "right", "bottomLeft", "bottom", "bottomRight"),
// "raycastTarget" (default false), "outline" (colour; absent = none),
// "outlineWidth" (canvas units), "lineSpacing" (multiple of the font's line
// height), "wrap" (default true).
#include <string>

#include "platform/Graphic.h"

namespace orvo {

enum class TextFont { Regular, Bold };

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text();
    const char* TypeName() const override { return "Text"; }
    void Load(const ComponentReader& reader) override;

    std::string text;
    TextFont font = TextFont::Regular;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 2.0f;
    float lineSpacing = 1.0f;
    bool wrap = true;

    // Parses the names listed above; false for an unknown one.
    static bool ParseAlignment(const std::string& name, TextAnchor& out);
};

}  // namespace orvo
