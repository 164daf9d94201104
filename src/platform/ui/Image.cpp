/*
 * Loads an image's settings and works out the rectangle it covers. DrawRect() starts from the
 * layout rectangle, shrinks it to the sprite's proportions if asked, and last cuts the width to
 * the filled part.
 */
#include "platform/Image.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/RectTransform.h"
#include "platform/Sprite.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Image)

void Image::Load(const ComponentReader& r) {
    LoadGraphic(r);
    std::string spritePath;
    r.Read("sprite", spritePath);
    if (!spritePath.empty()) {
        sprite = Sprite::Load(spritePath);
        if (!sprite) r.Child("sprite").Fail("no picture at resource path \"" + spritePath + "\"");
    }
    std::string typeName;
    // "type" names the component itself in a template.
    r.Read("imageType", typeName);
    if (typeName == "simple") type = ImageType::Simple;
    else if (typeName == "filled") type = ImageType::Filled;
    else if (!typeName.empty()) r.Child("imageType").Fail("unknown image type \"" + typeName + "\", expected \"simple\" or \"filled\"");
    r.Read("fillAmount", fillAmount);
    r.Read("preserveAspect", preserveAspect);
    r.Read("rounded", rounded);
    if (fillAmount < 0 || fillAmount > 1) r.Child("fillAmount").Fail("expected a value from 0 to 1");
    if (rounded < 0) r.Child("rounded").Fail("a corner radius cannot be negative");
}

// Load() checks only the loaded value, so a fillAmount changed later is clamped here.
float Image::VisibleFraction() const { return type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f; }

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    // Without a RectTransform the image covers 100 by 100 units centred on its origin.
    Rect r = rt ? rt->rect() : Rect{-50, -50, 100, 100};
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && r.width > 0 && r.height > 0) {
        float spriteAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        float rectAspect = r.width / r.height;
        Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
        // The sprite is relatively wider than the rectangle, so the width limits it: aspect 2 in
        // 200 by 200 becomes 200 by 100. The pivot shares out the spare 100, with 0.5 leaving 50
        // below.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    // Cutting comes after the aspect fit, so the fraction refers to the fitted picture. The left
    // edge stays put: 0.25 of 200 leaves 50.
    r.width *= VisibleFraction();
    return r;
}

}  // namespace orvo
