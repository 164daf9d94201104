/*
 * Places the active children that have a RectTransform in a row, left to right in child order,
 * inside the object's own rectangle. Layout() first sums the widths, then picks the starting x
 * from the alignment and steps through the items. It keeps the items' sizes and changes their
 * anchors and positions.
 */
#include "platform/HorizontalLayoutGroup.h"

#include <string>
#include <vector>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Load(const ComponentReader& r) {
    if (r.Has("padding")) {
        auto p = r.Child("padding").json();
        if (!p.is_array() || p.size() != 4) r.Child("padding").Fail("expected [left, right, top, bottom]");
        for (auto& v : p)
            if (!v.is_number()) r.Child("padding").Fail("expected numbers");
        paddingLeft = p[0].get<float>();
        paddingRight = p[1].get<float>();
        paddingTop = p[2].get<float>();
        paddingBottom = p[3].get<float>();
    }
    r.Read("spacing", spacing);
    std::string a = "center";
    r.Read("alignment", a);
    if (a == "left") alignment = -1;
    else if (a == "right") alignment = 1;
    else if (a == "center") alignment = 0;
    else r.Child("alignment").Fail("expected \"left\", \"center\" or \"right\"");
}

void HorizontalLayoutGroup::Layout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> items;
    for (Transform* c : transform()->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) items.push_back(rt);
    }
    Rect area = self->rect();
    float total = 0;
    for (auto* rt : items) total += rt->size().x;
    // There is one gap fewer than items; the empty test keeps size() - 1 from wrapping round.
    if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
    float inner = area.width - paddingLeft - paddingRight;
    float x = area.x + paddingLeft;
    // Three items of 100 with spacing 20 total 340. Centred in 600 units starting at -300, the row
    // begins at -300 + 130 = -170.
    if (alignment == 0) x += (inner - total) * 0.5f;
    else if (alignment == 1) x += inner - total;
    float cy = area.y + paddingBottom + (area.height - paddingTop - paddingBottom) * 0.5f;
    for (auto* rt : items) {
        Vector2 s = rt->size();
        // Anchor each item at the parent's pivot point so the position is direct.
        Vector2 pivotAnchor{self->pivot().x, self->pivot().y};
        if (rt->anchorMin() != pivotAnchor || rt->anchorMax() != pivotAnchor) {
            rt->set_anchorMin(pivotAnchor);
            rt->set_anchorMax(pivotAnchor);
            // Once the anchors coincide, sizeDelta is the whole size, so the size measured before
            // the change is written back; otherwise a stretched item would change size.
            rt->set_sizeDelta(s);
        }
        // x is the item's left edge, while the position places its pivot: a pivot of 0.5 on a
        // width of 100 adds 50.
        Vector2 pos{x + s.x * rt->pivot().x, cy + (rt->pivot().y - 0.5f) * s.y};
        if (rt->anchoredPosition() != pos) rt->set_anchoredPosition(pos);
        x += s.x + spacing;
    }
}

}  // namespace orvo
