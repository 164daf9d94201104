#pragma once
// A UI picture: a sprite stretched over its rectangle, tinted by `color`.
// Without a sprite it is a solid rectangle of its colour, with corners
// rounded by `rounded` canvas units.
//
// Content settings: "sprite" (resource path), "color", "raycastTarget"
// (default true), "imageType": "simple" | "filled", "fillAmount" (0..1, filled
// from the left), "preserveAspect", "rounded".
#include <memory>
#include <string>

#include "platform/Graphic.h"
#include "platform/Rect.h"

namespace orvo {

class Sprite;

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }
    void Load(const ComponentReader& reader) override;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    float rounded = 0.0f;

    // The part of the rectangle the picture covers (local, relative to the
    // pivot): the rectangle itself, narrowed by preserveAspect to the
    // sprite's proportions and by a fill to its left fillAmount.
    Rect DrawRect() const;
    // The horizontal share of the sprite shown (1 unless filled).
    float VisibleFraction() const;
};

}  // namespace orvo
