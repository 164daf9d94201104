/*
 * Works out how the canvas groups on an object and its ancestors act together. ForEachGroup walks
 * upward from the object; the two permission queries stop at the first refusal, while the alpha
 * query multiplies every group it meets.
 */
#include "platform/CanvasGroup.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Load(const ComponentReader& r) {
    r.Read("alpha", alpha);
    r.Read("interactable", interactable);
    r.Read("blocksRaycasts", blocksRaycasts);
    r.Read("ignoreParentGroups", ignoreParentGroups);
}

namespace {
template <class F>
void ForEachGroup(const GameObject* obj, F&& f) {
    // A null obj visits no group, so the queries return true or 1.
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!f(*g)) return;
            // Takes effect only after all groups on this object were visited.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = g.interactable; return ok; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = g.blocksRaycasts; return ok; });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= g.alpha; return true; });
    return a;
}

}  // namespace orvo
