/*
 * Turns the sampled touch into pointer events on UI objects. OnInputSampled() maps the touch phase
 * to Press(), Move() or Release(); RaycastTop() finds the topmost graphic at a point, and handlers
 * are then looked up from it towards the root. The state of one gesture is shared by these
 * methods: Press() sets it up, Move() may turn a possible click into a drag, and Release() sends
 * the closing events and clears the targets.
 */
#include "platform/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/EventHandlers.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"

namespace orvo {

namespace {
// Returns the first component on obj that implements H, or null. Components waiting for
// destruction are passed over; the active test applies only to those that are a Behaviour.
template <class H>
H* HandlerOn(GameObject* obj) {
    for (auto& c : obj->components()) {
        if (c->pendingDestroy()) continue;
        Behaviour* b = c->AsBehaviour();
        if (b && !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

template <class H>
GameObject* NearestWith(GameObject* obj) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (HandlerOn<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// One of the three drag interfaces is enough to make an object the target, so callers look up each
// handler separately and must expect null.
GameObject* NearestDragTarget(GameObject* obj) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (HandlerOn<BeginDragHandler>(o) || HandlerOn<DragHandler>(o) || HandlerOn<EndDragHandler>(o)) return o;
    }
    return nullptr;
}

// The path from the root down to t.
void PathFromRoot(const Transform* t, std::vector<const Transform*>& path) {
    path.clear();
    for (; t; t = t->parent()) path.push_back(t);
    std::reverse(path.begin(), path.end());
}

// Whether a comes before b in a preorder walk of the tree they share.
bool PreorderBefore(const Transform* a, const Transform* b, std::vector<const Transform*>& pathA,
                    std::vector<const Transform*>& pathB) {
    if (a == b) return false;
    PathFromRoot(a, pathA);
    PathFromRoot(b, pathB);
    // Ends as the index where the paths part. Both paths must start at the same root, which makes
    // i at least 1 and pathA[i - 1] valid below; drawnBefore settles different roots before it
    // calls this.
    size_t i = 0;
    while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]) ++i;
    if (i == pathA.size()) return true;   // a holds b
    if (i == pathB.size()) return false;  // b holds a
    // Siblings below the last shared ancestor: the earlier child comes first.
    for (const Transform* c : pathA[i - 1]->children()) {
        if (c == pathA[i]) return true;
        if (c == pathB[i]) return false;
    }
    return false;
}
}  // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetOrCreateSystem<EventSystem>() : nullptr;
}

Graphic* EventSystem::RaycastTop(const Vector2& screen) {
    std::vector<Graphic*> hits;
    for (Graphic* g : Graphic::all()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->pendingDestroy()) continue;
        Canvas* canvas = g->canvas();
        RectTransform* rt = g->rectTransform();
        if (!canvas || !rt || !canvas->isActiveAndEnabled()) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        // The canvas's own camera is used for the test, as two canvases may map the same screen
        // point differently.
        if (!RectTransformUtility::RectangleContainsScreenPoint(rt, screen, canvas->worldCamera())) continue;
        hits.push_back(g);
    }
    if (hits.empty()) return nullptr;
    // Draw order: canvas sorting order, then the trees in the order their
    // first hit came, then the preorder position within a tree.
    std::vector<Transform*> roots;
    for (Graphic* g : hits) {
        Transform* r = g->transform()->root();
        if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    }
    auto rootIndex = [&](Graphic* g) { return std::find(roots.begin(), roots.end(), g->transform()->root()) - roots.begin(); };
    std::vector<const Transform*> pathA, pathB;
    auto drawnBefore = [&](Graphic* a, Graphic* b) {
        if (a->canvas()->sortingOrder != b->canvas()->sortingOrder)
            return a->canvas()->sortingOrder < b->canvas()->sortingOrder;
        auto ra = rootIndex(a), rb = rootIndex(b);
        if (ra != rb) return ra < rb;
        return PreorderBefore(a->transform(), b->transform(), pathA, pathB);
    };
    // The greatest element is the one drawn last, so it lies on top. If two compare equal, such as
    // two graphics on one object, the earlier one in hits is returned.
    return *std::max_element(hits.begin(), hits.end(), drawnBefore);
}

void EventSystem::OnInputSampled() {
    Engine* e = Engine::Current();
    const auto& touch = e->input().touch();
    if (!enabled) return;
    if (!touch) {
        // The touch is gone without an Ended or Canceled phase. The gesture is closed as cancelled
        // at its last known position, so the pressed object still gets its up event and no click
        // is sent.
        if (held_) Release(data_.position, true);
        return;
    }
    switch (touch->phase) {
        case TouchPhase::Began: Press(touch->position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Move(touch->position, touch->deltaPosition); break;
        case TouchPhase::Ended: Release(touch->position, false); break;
        case TouchPhase::Canceled: Release(touch->position, true); break;
    }
}

void EventSystem::Press(const Vector2& pos) {
    held_ = true;
    // A blank record keeps the delta and drag state of the previous gesture out of this one.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = pos;
    Graphic* hit = RaycastTop(pos);
    pressHit_ = hit ? hit->gameObject() : nullptr;
    clickTarget_ = nullptr;
    dragTarget_ = nullptr;
    if (!hit) return;
    if (GameObject* down = NearestWith<PointerDownHandler>(hit->gameObject())) {
        data_.pointerPress = down;
        // NearestWith() has just matched this object, so HandlerOn() finds a handler here.
        HandlerOn<PointerDownHandler>(down)->OnPointerDown(data_);
    }
    // The click handler may sit on another object than the down handler. From here on pointerPress
    // names the click target, or is null if there is none.
    clickTarget_ = NearestWith<PointerClickHandler>(hit->gameObject());
    data_.pointerPress = clickTarget_.get();
}

void EventSystem::Move(const Vector2& pos, const Vector2& delta) {
    if (!held_) return;
    data_.position = pos;
    data_.delta = delta;
    // Distance is measured from the press point, not from the last sample, so slow movement adds
    // up. If no drag target is found, the gesture stays a possible click and the search is
    // repeated on the next move.
    if (!data_.dragging && pressHit_ && (pos - data_.pressPosition).magnitude() > kDragThreshold) {
        dragTarget_ = NearestDragTarget(pressHit_.get());
        if (dragTarget_) {
            data_.dragging = true;
            data_.pointerDrag = dragTarget_.get();
            clickTarget_ = nullptr;  // a drag is never a click
            if (auto* h = HandlerOn<BeginDragHandler>(dragTarget_.get())) h->OnBeginDrag(data_);
        }
    }
    // The sample that starts a drag also sends OnDrag, straight after OnBeginDrag. A finger at
    // rest sends nothing.
    if (data_.dragging && dragTarget_ && (delta.x != 0 || delta.y != 0)) {
        if (auto* h = HandlerOn<DragHandler>(dragTarget_.get())) h->OnDrag(data_);
    }
}

void EventSystem::Release(const Vector2& pos, bool cancelled) {
    held_ = false;
    data_.position = pos;
    // The up event goes to the handler nearest the pressed object, wherever the finger is now and
    // also on cancel, so a control can drop its pressed look. It is sent before the end of the
    // drag or the click.
    if (GameObject* pressed = pressHit_.get()) {
        if (GameObject* up = NearestWith<PointerUpHandler>(pressed)) HandlerOn<PointerUpHandler>(up)->OnPointerUp(data_);
    }
    // A drag gets its end event even when cancelled; a cancelled press only loses its click.
    if (data_.dragging) {
        if (dragTarget_)
            if (auto* h = HandlerOn<EndDragHandler>(dragTarget_.get())) h->OnEndDrag(data_);
    } else if (!cancelled && clickTarget_) {
        Graphic* hit = RaycastTop(pos);
        GameObject* releaseTarget = hit ? NearestWith<PointerClickHandler>(hit->gameObject()) : nullptr;
        // Press and release must lead to the same click target. They may hit different graphics:
        // pressing a button's label and releasing on its background still clicks if both lead to
        // the button.
        if (releaseTarget == clickTarget_.get())
            HandlerOn<PointerClickHandler>(releaseTarget)->OnPointerClick(data_);
    }
    pressHit_ = nullptr;
    clickTarget_ = nullptr;
    dragTarget_ = nullptr;
    data_.dragging = false;
}

}  // namespace orvo
