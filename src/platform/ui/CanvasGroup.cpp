/*
 * Answers whether the canvas groups on an object and above it allow interaction and raycasts, and
 * how opaque they make it together. Groups enter a shared list on construction and leave it on
 * destruction; the queries walk from the object towards the root and match ancestors against that
 * list.
 */
#include "platform/CanvasGroup.h"

#include <vector>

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
// Every group alive: a UI has a handful, and every control asks about its
// ancestors in every frame, so matching objects against this short list
// beats looking through each ancestor's components.
std::vector<const CanvasGroup*>& LiveGroups() {
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

// Visits the nearest groups first. f returns false to end the walk at once, while
// ignoreParentGroups lets the other groups on the same object be visited before it ends. A null
// obj visits nothing, so the queries return their starting values.
template <class F>
void ForEachGroup(const GameObject* obj, F&& f) {
    const auto& groups = LiveGroups();
    if (groups.empty()) return;
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        const GameObject* here = t->gameObject();
        bool stop = false;
        for (const CanvasGroup* g : groups) {
            if (g->gameObject() != here || g->pendingDestroy()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

CanvasGroup::CanvasGroup() { LiveGroups().push_back(this); }
CanvasGroup::~CanvasGroup() { std::erase(LiveGroups(), this); }

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    // Returning ok stops the walk at the first group that refuses, so a parent cannot turn the
    // answer back to true.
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
    // Alphas multiply: 0.5 inside a parent with 0.5 gives 0.25.
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= g.alpha; return true; });
    return a;
}

}  // namespace orvo
