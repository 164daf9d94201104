/*
 * Hands out level objects built from templates and takes the pooled kinds back for reuse. Init has
 * to run first: it creates the parent for pooled objects and checks the numbered layouts that
 * PanlIndex relies on. AI players, pickups and pickup effects leave their free list when taken and
 * rejoin it when recycled, whereas a ball stays in its map and is switched on and off. Layouts and
 * goal effects are created anew on each request.
 */
#include "level/ObjectPool.h"

#include <algorithm>

#include "level/IkRagdoll.h"
#include "level/PlayerScript.h"
#include "level/PropGetFX.h"
#include "level/PropScript.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"

using namespace orvo;

namespace {
template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
}

// Pooled objects stay alive for the run; a slot whose object was destroyed
// from outside is simply skipped.
template <class T>
T* TakeFirstAlive(std::vector<Ref<T>>& list) {
    // Taking from the front while recycling appends to the back hands out the object that has been
    // free longest. The entry leaves the list, so nobody else gets it until it is recycled.
    while (!list.empty()) {
        T* item = list.front().get();
        list.erase(list.begin());
        if (item) return item;
    }
    return nullptr;
}

void MissingTemplate(const std::string& path, const char* what) {
    // A ball's path holds the stored ball name, which may be anything.
    Log::Error("Missing {} template {} under content/", what, Log::Quote(path));
}
}  // namespace

void ObjectPool::Init() {
    BaseObj = Engine::Current()->scene().CreateGameObject("BaseObj");
    BaseObj->MarkDontDestroyOnLoad();
    BallKeyValue.clear();
    AIList.clear();
    PropkeyValue.clear();
    PropGetFXeslist.clear();

    std::vector<std::string> layouts = Resources::LoadAll(kPanlFolder);
    for (const std::string& path : layouts) Resources::Load(path);
    PanlCount = static_cast<int>(layouts.size());

    // The mapping wraps to Panl2 and never terminates below three layouts,
    // and a gap in the numbering would leave some levels without a layout:
    // refuse such content here rather than at some later level.
    const std::string folder = std::string("content/") + kPanlFolder;
    if (PanlCount < kMinimumPanlCount) {
        int found = PanlCount;
        // Zeroed before the throw, so that GetPanl refuses ordinary levels if the program carries
        // on after the exception.
        PanlCount = 0;
        throw ContentError(folder, "",
                           "the level layouts need at least " + std::to_string(kMinimumPanlCount) +
                               " templates Panl0, Panl1, Panl2, …; found " + std::to_string(found));
    }
    // The folder's count sets how many names must exist: files Panl0, Panl1, Panl2 and Panl4 make
    // four, and the check stops at Panl3.
    for (int n = 0; n < PanlCount; ++n) {
        std::string path = std::string(kPanlFolder) + "/Panl" + std::to_string(n);
        if (!Resources::Exists(path)) {
            int found = PanlCount;
            PanlCount = 0;
            throw ContentError(folder, "",
                               "the " + std::to_string(found) + " layout templates must be Panl0 … Panl" +
                                   std::to_string(found - 1) + "; Panl" + std::to_string(n) + " is missing");
        }
    }
}

int ObjectPool::PanlIndex(int level, int panlCount) {
    if (IsCoinLevelNumber(level)) return -1;
    int i = level;
    // Bonus levels use no numbered layout, so the ones already passed are subtracted: level 6
    // becomes 5 and n = 4, directly after level 4 with n = 3.
    if (i > 5) i -= i / 5;
    // Past the last layout the number wraps to Panl2 or later, leaving Panl0 and Panl1 to the
    // first levels. One pass may not be enough: with three layouts n = 5 becomes 4, then 3, then
    // 2.
    int n = i - 1;
    while (n >= panlCount) n = (n % panlCount) + 2;
    return n;
}

std::string ObjectPool::PanlPath(int level) const {
    if (IsCoinLevelNumber(level)) return kCoinLevelPath;
    return std::string(kPanlFolder) + "/Panl" + std::to_string(PanlIndex(level, PanlCount));
}

GameObject* ObjectPool::GetPanl(int index) {
    // Bonus levels pass even when the count is zero, because their path does not depend on it.
    if (!IsCoinLevelNumber(index) && PanlCount < kMinimumPanlCount) {
        Log::Error("No level layouts to place level {} (the layout folder was refused at start-up)", index);
        return nullptr;
    }
    std::string path = PanlPath(index);
    GameObject* panl = Resources::Instantiate(path);
    if (!panl) MissingTemplate(path, "layout");
    return panl;
}

void ObjectPool::RemovePanl(GameObject* pl) {
    if (pl) Object::Destroy(pl);
}

GameObject* ObjectPool::InstantiatePooled(const std::string& path) {
    GameObject* obj = Resources::Instantiate(path, BaseObj ? BaseObj->transform() : nullptr);
    return obj;
}

PlayerScript* ObjectPool::GetBall(const std::string& name) {
    auto it = BallKeyValue.find(name);
    // A ball destroyed from outside leaves a dead entry, which is rebuilt here and overwritten by
    // insert_or_assign.
    if (it == BallKeyValue.end() || !it->second) {
        std::string path = kBallFolder + name;
        GameObject* ball = InstantiatePooled(path);
        if (!ball) {
            MissingTemplate(path, "ball");
            return nullptr;
        }
        std::string missing = PlayerScript::MissingParts(ball);
        if (!missing.empty()) {
            Log::Error("Ball template {} {}", Log::Quote(path), missing);
            Object::DestroyImmediate(ball);
            return nullptr;
        }
        // The ball's Recycle hands itself back by its object name.
        ball->set_name(name);
        PlayerScript* script = ball->AddComponent<PlayerScript>();
        script->Init();
        it = BallKeyValue.insert_or_assign(name, Ref<PlayerScript>(script)).first;
    }
    PlayerScript* script = it->second.get();
    script->gameObject()->SetActive(true);
    return script;
}

// The entry stays in the map, so the next GetBall with this name switches the same object on
// again. An unknown name is ignored.
void ObjectPool::RecycleBall(const std::string& name) {
    auto it = BallKeyValue.find(name);
    if (it != BallKeyValue.end() && it->second) it->second->gameObject()->SetActive(false);
}

IkRagdoll* ObjectPool::GetAI() {
    if (std::none_of(AIList.begin(), AIList.end(), [](const Ref<IkRagdoll>& r) { return bool(r); })) {
        GameObject* obj = InstantiatePooled(kAIPath);
        if (!obj) {
            MissingTemplate(kAIPath, "AI player");
            return nullptr;
        }
        IkRagdoll* ik = obj->GetComponent<IkRagdoll>();
        if (!ik) {
            Log::Error("AI player template \"{}\" has no IkRagdoll component on its root", kAIPath);
            Object::DestroyImmediate(obj);
            return nullptr;
        }
        ik->Init();
        AIList.push_back(ik);
    }
    // Cannot be null: either the test above found a living entry or a new one was just appended.
    IkRagdoll* ik = TakeFirstAlive(AIList);
    ik->gameObject()->SetActive(true);
    return ik;
}

void ObjectPool::RecycleAI(IkRagdoll* ik) {
    if (!ik) return;
    ik->gameObject()->SetActive(false);
    // A second recycle of the same player must not add it twice, or two GetAI calls would return
    // one object for two places.
    if (!Holds(AIList, ik)) AIList.push_back(ik);
}

PropScript* ObjectPool::GetProp(PropType type) {
    // Lists are kept per type, so a reused pickup already has the right type and Init is not
    // repeated.
    std::vector<Ref<PropScript>>& free = PropkeyValue[type];
    if (PropScript* prop = TakeFirstAlive(free)) {
        prop->gameObject()->SetActive(true);
        return prop;
    }
    std::string path = kPropFolder + std::string(PropTypeName(type));
    GameObject* obj = InstantiatePooled(path);
    if (!obj) {
        MissingTemplate(path, "pickup");
        return nullptr;
    }
    PropScript* prop = obj->AddComponent<PropScript>();
    prop->Init(type);
    return prop;
}

void ObjectPool::RecycleProp(PropScript* script) {
    if (!script) return;
    std::vector<Ref<PropScript>>& free = PropkeyValue[script->_PropType];
    if (Holds(free, script)) return;
    script->gameObject()->SetActive(false);
    free.push_back(script);
}

size_t ObjectPool::FreePropCount(PropType type) const {
    auto it = PropkeyValue.find(type);
    return it == PropkeyValue.end() ? 0 : it->second.size();
}

PropGetFX* ObjectPool::GetPropGetFX() {
    // Effects are never deactivated: a recycled one may still be fading out.
    if (PropGetFX* fx = TakeFirstAlive(PropGetFXeslist)) return fx;
    GameObject* obj = InstantiatePooled(kGetFXPath);
    if (!obj) {
        MissingTemplate(kGetFXPath, "pickup effect");
        return nullptr;
    }
    PropGetFX* fx = obj->GetComponent<PropGetFX>();
    if (!fx) {
        Log::Error("Pickup effect template \"{}\" has no PropGetFX component on its root", kGetFXPath);
        Object::DestroyImmediate(obj);
        return nullptr;
    }
    fx->Init();
    return fx;
}

void ObjectPool::RecyclePropGetFX(PropGetFX* getFX) {
    if (getFX && !Holds(PropGetFXeslist, getFX)) PropGetFXeslist.push_back(getFX);
}

// Not pooled and not placed under BaseObj: each call creates an instance that the pool keeps no
// reference to.
ParticleSystem* ObjectPool::GetGoalFX() {
    GameObject* obj = Resources::Instantiate(kGoalFXPath);
    if (!obj) {
        MissingTemplate(kGoalFXPath, "goal effect");
        return nullptr;
    }
    ParticleSystem* fx = obj->GetComponent<ParticleSystem>();
    if (!fx) {
        Log::Error("Goal effect template \"{}\" has no ParticleSystem on its root", kGoalFXPath);
        // fx is null here, so the return below reports the failure to the caller.
        Object::Destroy(obj);
    }
    return fx;
}
