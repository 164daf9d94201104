/*
 * Derives a rectangle from its parent's: anchors are fractions of the parent, the size delta is
 * added to the span between them, and the anchored position offsets the pivot. Sizes are computed
 * on demand up the parent chain, but positions are stored in the transform, so a change of size
 * needs Relayout() to move the descendants.
 */
#include "platform/RectTransform.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(RectTransform)

void RectTransform::Load(const ComponentReader& r) {
    r.Read("anchorMin", anchorMin_);
    r.Read("anchorMax", anchorMax_);
    // The short form puts both anchors at one point and overrides anchorMin and anchorMax.
    if (r.Has("anchor")) {
        Vector2 a = ComponentReader::ToVector2(r.Child("anchor"));
        anchorMin_ = anchorMax_ = a;
    }
    r.Read("pivot", pivot_);
    r.Read("pos", anchoredPosition_);
    r.Read("size", sizeDelta_);
    if (gameObject()) Relayout();
}

Rect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    auto* prt = p->gameObject()->GetComponent<RectTransform>();
    return prt ? prt->rect() : Rect{};
}

// Anchors 0 and 1 in a parent 720 wide with a delta of -96 give 624; equal anchors give the delta
// itself.
Vector2 RectTransform::size() const {
    Rect pr = parentRect();
    return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// The pivot is the origin: width 100 with pivot 0.5 starts at -50.
Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// A move leaves the size alone, so the children's local positions stay right without Relayout().
void RectTransform::set_anchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    ApplyPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    Rect pr = parentRect();
    if (axis == 0) sizeDelta_.x = value - pr.width * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = value - pr.height * (anchorMax_.y - anchorMin_.y);
    Relayout();
}

void RectTransform::ApplyPosition() {
    if (!gameObject()) return;
    Rect pr = parentRect();
    Vector2 anchorRef{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                      anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    Vector3 lp = transform()->localPosition();
    lp.x = pr.x + pr.width * anchorRef.x + anchoredPosition_.x;
    lp.y = pr.y + pr.height * anchorRef.y + anchoredPosition_.y;
    transform()->set_localPosition(lp);
}

void RectTransform::Relayout() {
    if (!gameObject()) return;
    ApplyPosition();
    // A child without a RectTransform ends the recursion, as rectangles below it do not take their
    // parent rectangle from this one.
    for (Transform* c : transform()->children())
        if (auto* crt = c->gameObject()->GetComponent<RectTransform>()) crt->Relayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Transform* t = transform();
    corners[0] = t->TransformPoint({r.x, r.y, 0});
    corners[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace orvo
