#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors,
// pivot, anchored position and size. It drives the object's local position;
// a size change lays out the children again.
#include "platform/Component.h"
#include "platform/Rect.h"
#include "platform/Vector2.h"

namespace orvo {

class RectTransform : public Component {
public:
    const char* TypeName() const override { return "RectTransform"; }
    void Load(const ComponentReader& reader) override;

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void set_anchorMin(const Vector2& v) { anchorMin_ = v; Relayout(); }
    void set_anchorMax(const Vector2& v) { anchorMax_ = v; Relayout(); }
    void set_pivot(const Vector2& v) { pivot_ = v; Relayout(); }
    void set_anchoredPosition(const Vector2& v);
    void set_sizeDelta(const Vector2& v) { sizeDelta_ = v; Relayout(); }

    // The rectangle in local coordinates, relative to the pivot.
    Rect rect() const;
    Vector2 size() const;
    // Sets the size along one axis (0 = x, 1 = y) for the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    // Recomputes this object's local position (and its children's) from the
    // parent rectangle. Called on every change and when the parent changes.
    void Relayout();

    // The parent's rectangle (empty when the parent has none).
    Rect parentRect() const;

protected:
    void OnOwnerActivated() override { Relayout(); }
    void OnTransformParentChanged() override { Relayout(); }

private:
    void ApplyPosition();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

}  // namespace orvo
