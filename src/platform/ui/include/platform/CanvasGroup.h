#pragma once
// Alpha and input switches for a UI subtree. A group that is not
// interactable (or does not block raycasts) switches its whole subtree off,
// up to a group that ignores its parents.
#include "platform/Component.h"

namespace orvo {

class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;
    const char* TypeName() const override { return "CanvasGroup"; }
    void Load(const ComponentReader& reader) override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over the groups on `obj` and its ancestors.
    static bool AllowsInteraction(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
    static float EffectiveAlpha(const GameObject* obj);
};

}  // namespace orvo
