#pragma once
// The part of a UI picture or label that the renderer and the event system
// share: a colour and whether the picture catches touches. Drawn inside its
// RectTransform, in the tree order of its canvas (later siblings over
// earlier ones), with alpha multiplied by CanvasGroup::EffectiveAlpha.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace orvo {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;
    const char* TypeName() const override { return "Graphic"; }

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest Canvas at or above this object (null outside a canvas).
    Canvas* canvas() const;
    // color.a times the canvas groups' alpha above it.
    float EffectiveAlpha() const;

    // Every Graphic alive, in creation order.
    static const std::vector<Graphic*>& all();

protected:
    // Reads "color" and "raycastTarget".
    void LoadGraphic(const ComponentReader& reader);
};

}  // namespace orvo
