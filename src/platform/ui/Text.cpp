/*
 * Loads a label's settings from content, turning font and alignment names into enum values and
 * checking numbers against their limits. A bad setting is reported through Fail on the child
 * reader of its own key, so the message belongs to the setting that caused it.
 */
#include "platform/Text.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Text)

Text::Text() { raycastTarget = false; }

// Several names share one anchor: "top" and "upperCenter" both give UpperCenter. The match is
// exact, including case. An unknown name returns false and leaves `out` untouched, which lets Load
// pass the live field directly.
bool Text::ParseAlignment(const std::string& name, TextAnchor& out) {
    static const std::pair<const char*, TextAnchor> table[] = {
        {"upperLeft", TextAnchor::UpperLeft},     {"topLeft", TextAnchor::UpperLeft},
        {"upperCenter", TextAnchor::UpperCenter}, {"top", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},   {"topRight", TextAnchor::UpperRight},
        {"middleLeft", TextAnchor::MiddleLeft},   {"left", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"center", TextAnchor::MiddleCenter},
        {"middleRight", TextAnchor::MiddleRight}, {"right", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},     {"bottomLeft", TextAnchor::LowerLeft},
        {"lowerCenter", TextAnchor::LowerCenter}, {"bottom", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},   {"bottomRight", TextAnchor::LowerRight},
    };
    for (const auto& [n, a] : table)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

void Text::Load(const ComponentReader& r) {
    // The constructor has already turned raycastTarget off, so this must come after it for content
    // to make a label catch touches.
    LoadGraphic(r);
    r.Read("text", text);
    std::string fontName;
    r.Read("font", fontName);
    // An empty name matches neither font and is no error: the current font stays.
    if (fontName == "regular") font = TextFont::Regular;
    else if (fontName == "bold") font = TextFont::Bold;
    else if (!fontName.empty()) r.Child("font").Fail("unknown font \"" + fontName + "\", expected \"regular\" or \"bold\"");
    r.Read("fontSize", fontSize);
    // The upper limit is inclusive, so 1000 passes and 1001 fails.
    if (fontSize <= 0 || fontSize > 1000) r.Child("fontSize").Fail("expected a font size from 1 to 1000");
    std::string alignName;
    r.Read("alignment", alignName);
    if (!alignName.empty() && !ParseAlignment(alignName, alignment))
        r.Child("alignment").Fail("unknown alignment \"" + alignName + "\", expected for example \"center\", \"topLeft\" or \"lowerRight\"");
    // Giving a colour is what switches the outline on; "outlineWidth" alone does not.
    if (r.Has("outline")) {
        r.Read("outline", outlineColor);
        outline = true;
    }
    r.Read("outlineWidth", outlineWidth);
    r.Read("lineSpacing", lineSpacing);
    r.Read("wrap", wrap);
    // Zero is a valid outline width but not a valid line spacing.
    if (outlineWidth < 0) r.Child("outlineWidth").Fail("an outline width cannot be negative");
    if (lineSpacing <= 0) r.Child("lineSpacing").Fail("expected a line spacing greater than zero");
}

}  // namespace orvo
