#pragma once
// The object tree and the per-frame dispatch of behaviour hooks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

class Behaviour;
class Component;
class GameObject;
class Transform;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active, empty object (at the root when parent is null).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Template instantiation builds a detached tree first and wakes it in
    // one go, so components see their siblings and children in Awake.
    GameObject* CreateDetached(std::string name);
    void FinishBuild(GameObject* root, Transform* parent, bool worldPositionStays = false);

    // Root objects in creation order.
    std::vector<GameObject*> roots() const;
    // First root with that name, or a slash path starting at a root.
    GameObject* Find(std::string_view path) const;
    size_t objectCount() const { return objects_.size(); }

    void DestroyLater(GameObject* obj);
    void DestroyLater(Component* c);
    void DestroyNow(GameObject* obj);
    // Runs the deferred destroys of this frame.
    void FlushDestroys();

    // Hook passes, in creation order of the behaviours. Behaviours added
    // during a pass join the next one.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    // Runs a hook, logging (not propagating) what it throws.
    static void SafeCall(Behaviour* b, const char* hook, const std::function<void()>& fn);

    // Internal: bookkeeping used by GameObject and Behaviour.
    void RegisterBehaviour(Behaviour* b);
    // A behaviour may have become ready to start (enabled, or its object
    // activated): the next frame looks for behaviours to start again.
    void BehaviourMayStart() { mayStart_ = true; }
    void OnComponentAttached(GameObject* owner, Component* c);
    void NotifyActivation(GameObject* obj, bool active);

private:
    void DestroyTree(GameObject* obj);
    void MarkPendingDestroy(GameObject* obj);
    void RemoveObject(GameObject* obj);
    void Compact();
    template <class F> void ForEachLive(unsigned char hook, F&& f);
    template <class F> void ForEachWithHook(int list, unsigned char hook, F&& f);
    void Forget(Behaviour* b);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // null slots are compacted after destroys
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool needsCompact_ = false;
    // FixedUpdate, Update and LateUpdate: the behaviours not yet found
    // without that hook (null where one went during a pass).
    std::vector<Behaviour*> hookLists_[3];
    bool hookListsStale_ = true;
    std::vector<GameObject*> buildTrees_;  // trees being woken by FinishBuild
    std::vector<Component*> spareComponentBatch_;  // buffers FlushDestroys reuses
    std::vector<GameObject*> spareObjectBatch_;
    // Whether a behaviour may be waiting for its Start: a frame without
    // one skips the pass over every behaviour.
    bool mayStart_ = true;
};

}  // namespace orvo
