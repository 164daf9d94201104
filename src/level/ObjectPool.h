#pragma once
// Creates the objects of a level from their templates and keeps balls, AI
// players, pickups and pickup effects for reuse, so that changing levels
// creates nothing new of those kinds once the largest level has been seen.
// Also maps a level number to its layout template.
#include <map>
#include <string>
#include <vector>

#include "core/Single.h"
#include "level/PropType.h"
#include "platform/Ref.h"

namespace orvo {
class GameObject;
class ParticleSystem;
}
class IkRagdoll;
class PlayerScript;
class PropGetFX;
class PropScript;

class ObjectPool : public Brantel::Single<ObjectPool> {
public:
    static constexpr const char* kPanlFolder = "Prefabs/Panl";
    static constexpr const char* kCoinLevelPath = "Prefabs/CoinLevel/CoinLevel";
    static constexpr const char* kBallFolder = "Prefabs/Ball/";
    static constexpr const char* kAIPath = "Prefabs/AI/AI";
    static constexpr const char* kPropFolder = "Prefabs/Prop/";
    static constexpr const char* kGetFXPath = "Prefabs/Prop/GetFX";
    static constexpr const char* kGoalFXPath = "Prefabs/Prop/GoalFX";
    // The wrap rule of the layout mapping continues from the third layout,
    // so fewer than this can never be mapped.
    static constexpr int kMinimumPanlCount = 3;

    // Parent of every pooled object.
    orvo::Ref<orvo::GameObject> BaseObj;

    // Counts the layouts and refuses (ContentError) a layout folder that the
    // mapping cannot use: fewer than three layouts, or a gap in
    // Panl0 … Panl(n-1).
    void Init();

    // A new instance of the layout for a level number (null after an error
    // naming the missing template).
    orvo::GameObject* GetPanl(int index);
    void RemovePanl(orvo::GameObject* pl);
    PlayerScript* GetBall(const std::string& name);
    void RecycleBall(const std::string& name);
    IkRagdoll* GetAI();
    void RecycleAI(IkRagdoll* ik);
    PropScript* GetProp(PropType type);
    void RecycleProp(PropScript* script);
    PropGetFX* GetPropGetFX();
    void RecyclePropGetFX(PropGetFX* getFX);
    orvo::ParticleSystem* GetGoalFX();

    // Resource path of the layout of a level number.
    std::string PanlPath(int level) const;
    // The mapping itself: -1 for a bonus coin level, else the n of "Panl" + n.
    // panlCount must be at least kMinimumPanlCount.
    static int PanlIndex(int level, int panlCount);
    static bool IsCoinLevelNumber(int level) { return level % 5 == 0; }

    int panlCount() const { return PanlCount; }
    // Free objects, for the tests and the level-change benchmark.
    size_t FreeAICount() const { return AIList.size(); }
    size_t FreePropCount(PropType type) const;
    size_t FreePropGetFXCount() const { return PropGetFXeslist.size(); }
    size_t BallCount() const { return BallKeyValue.size(); }

private:
    friend class Brantel::Single<ObjectPool>;
    ObjectPool() = default;

    orvo::GameObject* InstantiatePooled(const std::string& path);

    std::map<std::string, orvo::Ref<PlayerScript>> BallKeyValue;
    std::vector<orvo::Ref<IkRagdoll>> AIList;
    int PanlCount = 0;
    std::map<PropType, std::vector<orvo::Ref<PropScript>>> PropkeyValue;
    std::vector<orvo::Ref<PropGetFX>> PropGetFXeslist;
};
