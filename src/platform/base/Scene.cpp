#include "platform/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace orvo {

Scene::Scene() = default;

Scene::~Scene() {
    // Teardown of the whole scene: no hooks run, objects simply go.
    behaviours_.clear();
    for (auto& o : objects_) o->transform_.children_.clear();
    objects_.clear();
}

namespace {

void LogThrow(Behaviour* b, const char* hook, const std::exception& e) {
    std::string who = b && b->gameObject() ? b->gameObject()->name() : std::string("?");
    Log::Error("{}.{} on {}: {}", b ? b->TypeName() : "?", hook, who, e.what());
}

// SafeCall for the hooks of every frame, without a std::function per call.
template <class F>
void CallHook(Behaviour* b, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogThrow(b, hook, e);
    }
}

}  // namespace

void Scene::SafeCall(Behaviour* b, const char* hook, const std::function<void()>& fn) { CallHook(b, hook, fn); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject* obj = CreateDetached(std::move(name));
    FinishBuild(obj, parent, false);
    return obj;
}

GameObject* Scene::CreateDetached(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    return objects_.back().get();
}

namespace {
void CollectPreorder(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform()->children()) CollectPreorder(c->gameObject(), out);
}
}  // namespace

void Scene::FinishBuild(GameObject* root, Transform* parent, bool worldPositionStays) {
    // The tree goes on a list kept for every build (a level places hundreds
    // of objects and should not allocate for it). Hooks below may build
    // trees of their own: they add past `end` and take away only their part.
    const size_t mark = buildTrees_.size();
    struct Release {
        std::vector<GameObject*>& list;
        size_t mark;
        ~Release() { list.resize(mark); }
    } release{buildTrees_, mark};
    CollectPreorder(root, buildTrees_);
    const size_t end = buildTrees_.size();
    // Mark the tree as not yet in the scene while it is attached, so the
    // activation pass below is the single place that wakes it.
    for (size_t k = mark; k < end; ++k) buildTrees_[k]->inScene_ = false;
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    // Compute the activation of the whole tree without notifications.
    for (size_t k = mark; k < end; ++k) {
        GameObject* o = buildTrees_[k];
        Transform* p = o->transform()->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    for (size_t k = mark; k < end; ++k) buildTrees_[k]->inScene_ = true;
    mayStart_ = true;
    for (size_t k = mark; k < end; ++k) {
        GameObject* o = buildTrees_[k];
        if (!o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->pendingDestroy()) c->OnOwnerActivated();
        }
    }
}

void Scene::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    mayStart_ = true;
    hookListsStale_ = true;
}

void Scene::OnComponentAttached(GameObject* owner, Component* c) {
    if (auto* b = c->AsBehaviour()) RegisterBehaviour(b);
    if (owner->inScene_ && owner->activeInHierarchy_) c->OnOwnerActivated();
}

void Scene::NotifyActivation(GameObject* obj, bool active) {
    // Hooks may add components (appended, they are not told) but never
    // remove one: that waits for the end of the frame. So indices hold.
    const size_t count = obj->components_.size();
    if (active) mayStart_ = true;
    for (size_t i = 0; i < count; ++i) {
        Component* c = obj->components_[i].get();
        if (c->pendingDestroy()) continue;
        if (active) c->OnOwnerActivated();
        else c->OnOwnerDeactivated();
    }
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent() && o->inScene_ && !o->pendingDestroy()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // The roots in creation order, as roots() lists them, without the list:
    // screens look their parts up by path in every frame.
    for (auto& o : objects_) {
        GameObject* r = o.get();
        if (r->transform_.parent() || !r->inScene_ || r->pendingDestroy() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Scene::MarkPendingDestroy(GameObject* obj) {
    obj->pendingDestroy_ = true;
    for (auto& c : obj->components_) c->pendingDestroy_ = true;
    for (Transform* child : obj->transform()->children()) MarkPendingDestroy(child->gameObject());
}

void Scene::DestroyLater(GameObject* obj) {
    if (!obj || obj->pendingDestroy()) return;
    MarkPendingDestroy(obj);
    destroyQueue_.push_back(obj);
}

void Scene::DestroyLater(Component* c) {
    if (!c || c->pendingDestroy()) return;
    c->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(c);
}

void Scene::DestroyNow(GameObject* obj) {
    if (!obj) return;
    DestroyTree(obj);
    Compact();
}

void Scene::DestroyTree(GameObject* obj) {
    std::vector<GameObject*> tree;
    CollectPreorder(obj, tree);
    // Hooks first, while the whole tree still exists.
    for (GameObject* o : tree) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) {
            c->pendingDestroy_ = true;
            if (o->inScene_) c->OnComponentDestroyed();
        }
    }
    obj->transform_.DetachFromParent();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) RemoveObject(*it);
}

void Scene::RemoveObject(GameObject* obj) {
    for (auto& c : obj->components_) {
        auto* b = c->AsBehaviour();
        if (!b) continue;
        Forget(b);
    }
    obj->transform_.children_.clear();
    auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) {
        std::swap(*it, objects_.back());
        objects_.pop_back();
    }
}

void Scene::FlushDestroys() {
    // Destroys requested by OnDestroy hooks run in the same flush.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // The batch takes the queue and leaves the queue a kept buffer, so a
        // level change's destroys allocate nothing (a nested flush finds the
        // spare taken and works with a fresh one).
        std::vector<Component*> comps;
        comps.swap(spareComponentBatch_);
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            GameObject* owner = c->gameObject();
            // Skip components whose object goes as a whole below.
            if (std::find(destroyQueue_.begin(), destroyQueue_.end(), owner) != destroyQueue_.end()) continue;
            c->OnComponentDestroyed();
            if (auto* b = c->AsBehaviour()) {
                Forget(b);
            }
            owner->RemoveComponentNow(c);
        }
        comps.clear();
        spareComponentBatch_.swap(comps);
        std::vector<GameObject*> objs;
        objs.swap(spareObjectBatch_);
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) {
            // An ancestor may have been removed already in this batch.
            bool exists = std::any_of(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
            if (exists) DestroyTree(o);
        }
        objs.clear();
        spareObjectBatch_.swap(objs);
    }
    Compact();
}

// A behaviour that goes: its slots are emptied at once (a pass may be
// walking the lists) and the lists compacted later.
void Scene::Forget(Behaviour* b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it != behaviours_.end()) {
        *it = nullptr;
        needsCompact_ = true;
    }
    for (auto& list : hookLists_) {
        auto h = std::find(list.begin(), list.end(), b);
        if (h != list.end()) *h = nullptr;
    }
}

void Scene::Compact() {
    if (!needsCompact_) return;
    std::erase(behaviours_, nullptr);
    needsCompact_ = false;
    hookListsStale_ = true;
}

template <class F>
void Scene::ForEachLive(unsigned char hook, F&& f) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !(b->hooks_ & hook) || b->pendingDestroy() || !b->enabled_ || !b->gameObject()->activeInHierarchy())
            continue;
        f(b);
    }
}

// The frame hooks walk lists of the behaviours that may use them, in the
// same order as all behaviours; the lists are made again after a behaviour
// comes or goes, and a hook found empty leaves its list then.
template <class F>
void Scene::ForEachWithHook(int list, unsigned char hook, F&& f) {
    if (hookListsStale_) {
        hookListsStale_ = false;
        for (int k = 0; k < 3; ++k) {
            hookLists_[k].clear();
            for (Behaviour* b : behaviours_)
                if (b && (b->hooks_ & (1u << k))) hookLists_[k].push_back(b);
        }
    }
    std::vector<Behaviour*>& hooked = hookLists_[list];
    size_t count = hooked.size();
    size_t dropped = 0;
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = hooked[i];
        if (!b) continue;
        if (!(b->hooks_ & hook)) {
            ++dropped;
            continue;
        }
        if (b->pendingDestroy() || !b->enabled_ || !b->gameObject()->activeInHierarchy()) continue;
        f(b);
    }
    if (dropped > 0) hookListsStale_ = true;
}

void Scene::RunStarts() {
    if (!mayStart_) return;
    // Cleared before the pass, so whatever the Starts add or enable gets
    // its look in a later pass, as before.
    mayStart_ = false;
    ForEachLive(Behaviour::kStartHook, [](Behaviour* b) {
        if (b->started_ || !b->awoken_) return;
        b->started_ = true;
        CallHook(b, "Start", [b] { b->Start(); });
    });
}

void Scene::RunFixedUpdate() {
    ForEachWithHook(0, Behaviour::kFixedUpdateHook, [](Behaviour* b) {
        if (b->started_) CallHook(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    });
}

void Scene::RunUpdate() {
    ForEachWithHook(1, Behaviour::kUpdateHook, [](Behaviour* b) {
        if (b->started_) CallHook(b, "Update", [b] { b->Update(); });
    });
}

void Scene::RunLateUpdate() {
    ForEachWithHook(2, Behaviour::kLateUpdateHook, [](Behaviour* b) {
        if (b->started_) CallHook(b, "LateUpdate", [b] { b->LateUpdate(); });
    });
}

}  // namespace orvo
