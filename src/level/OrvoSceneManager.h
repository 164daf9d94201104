#pragma once
// The level loader and the level flow: places the layout of the stored
// level number with its ball, pickups and AI players, aims the follow
// camera, runs play from the Play button to the first goal or border
// contact, opens the result screen and finally clears the level.
//
// States: Empty → LoadLevel → Placed → ShowLevel → Playing → EndLevel →
// Ended → LevelClose → Empty (and, through the start screen, Placed again).
#include <optional>
#include <string>
#include <vector>

#include "core/SingleMono.h"
#include "level/AICharacter.h"
#include "level/LostBallWatch.h"
#include "level/PropType.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace orvo {
class GameObject;
class Transform;
}
class CameraSp;
class IkRagdoll;
class PlayerScript;
class PropScript;

class OrvoSceneManager : public OrvoEngine::SingleMono<OrvoSceneManager> {
public:
    const char* TypeName() const override { return "OrvoSceneManager"; }

    orvo::Ref<CameraSp> _CameraSp;
    int AcquisitionCoin = 0;
    int AcquisitionKey = 0;
    // The layout's goal marker "GoalPos"; null while no level is placed.
    orvo::Transform* GoalTrm = nullptr;
    orvo::Ref<PlayerScript> _playerScript;

    bool IsPlay() const { return isplay; }
    // From the goal to the follow camera.
    orvo::Vector3 GoalGotoCamerV3() const;

    void Init();
    void LoadLevel();
    // A development run (--play-level): the level loader places `level`
    // instead of the stored one until a level is closed with advance, and
    // the stored level is only written then (to the level after it), so a
    // player's progress is left alone unless that level is played through.
    void PlayLevelInstead(int level);
    // The level LoadLevel places: the one of PlayLevelInstead, or the stored one.
    int LevelToPlay() const;
    void ShowLevel();
    void EndLevel(bool win);
    void LevelClose(bool isup);
    void UpdateLoadPlayer();
    void PlayerShow();
    void GetProp(PropType prop);

    // Each frame of play: a ball that can no longer be played (fallen out
    // of the level, or at rest off the pitch) ends the level as lost, as
    // the border would; a bonus level then pays what was collected.
    void Update() override;

    // Diagnostics for the launcher's summary and the tests.
    // Template name of the placed layout ("Panl2", "CoinLevel"), empty when
    // none is placed.
    const std::string& LayoutName() const { return layoutName_; }
    // Result of the last ended level: true won, false lost, none before the
    // first end.
    std::optional<bool> LastOutcome() const { return lastOutcome_; }
    bool IsCoinLevelPlaced() const { return IsCoinLevel; }
    const std::vector<orvo::Ref<IkRagdoll>>& PlacedAI() const { return AIlists; }
    const std::vector<orvo::Ref<PropScript>>& PlacedCoins() const { return Coinlist; }
    const std::vector<orvo::Ref<PropScript>>& PlacedKeys() const { return Keylist; }
    const std::vector<orvo::Vector3>& BoxMarkers() const { return BoxPos; }
    orvo::GameObject* PlacedLayout() const { return Panl.get(); }
    // What a LevelClose closed: the level number and layout it cleared, how
    // that level ended and whether the close raised the level number.
    struct ClosedLevel {
        int level = 0;
        std::string layout;
        std::optional<bool> outcome;
        bool isup = false;
    };
    // LevelClose calls since start-up, and the latest one.
    int ClosedLevelCount() const { return closedLevels_; }
    const ClosedLevel& LastClosedLevel() const { return lastClosed_; }

private:
    bool LoadPanl(int level);
    void LoadPlayer(const orvo::Vector3& pos);
    void LoadCoin(const orvo::Vector3& pos);
    void LoadKey(const orvo::Vector3& pos);
    void LoadAI(const orvo::Vector3& pos, AICharacter character);
    void AIShow();
    void ReMovePanl();
    void AIRecycle();
    void RecyclePrpo();

    // The named child of parent, or null after reporting which one of the
    // layout is missing.
    orvo::Transform* FindLayoutChild(orvo::Transform* parent, const char* child, const char* path) const;
    void CollectMarkers(orvo::Transform* holder, std::vector<orvo::Vector3>& out) const;

    bool IsCoinLevel = false;
    bool isplay = false;
    orvo::Ref<orvo::GameObject> Panl;
    std::vector<orvo::Vector3> AIPos;
    orvo::Vector3 PlayerPos;
    std::vector<orvo::Vector3> CoinPos;
    std::vector<orvo::Vector3> KeyPos;
    std::vector<orvo::Vector3> BoxPos;
    std::vector<orvo::Ref<IkRagdoll>> AIlists;
    std::vector<orvo::Ref<PropScript>> Coinlist;
    std::vector<orvo::Ref<PropScript>> Keylist;

    LostBallWatch lostBall_;
    float floorY_ = 0.0f;  // the lowest marker of the placed layout

    std::string layoutPath_;
    std::string layoutName_;
    std::optional<bool> lastOutcome_;
    std::optional<int> levelInstead_;
    int closedLevels_ = 0;
    ClosedLevel lastClosed_;
};
