#pragma once
// The autoplay bot's finger during play. It reads the level as a player
// sees it (pitch, goal, ball, camera, footballers), plans the cheapest way
// to the goal and moves one finger: a held swipe steers the rolling ball
// (the accumulated swipe sets its velocity), a quick flick that ends on the
// pitch kicks it over gaps and at the goal.
#include <string>
#include <vector>

#include "app/AutoplayDefenders.h"
#include "app/AutoplayFlight.h"
#include "app/AutoplayPitchMap.h"
#include "app/AutoplayTakeOff.h"
#include "platform/RandomStream.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {
class GameObject;
}
class PlayerScript;
class PropScript;

class AutoplayPilot {
public:
    struct Finger {
        bool down = false;
        orvo::Vector2 position;
    };

    explicit AutoplayPilot(uint32_t seed);

    // Where the finger is this frame while a level is in play.
    Finger Frame();
    // Play stopped: lift the finger (a small last move first, so the lift
    // is never read as a flick) and forget the level's plan.
    Finger Idle();

    // The horizontal flick (screen pixels) that the controller maps onto
    // the world direction `world`, for the camera as it stands.
    static orvo::Vector2 ScreenFromWorld(const orvo::Vector3& world);
    // Flick length (pixels) for a kick whose landing lies `range` units
    // ahead of a ball rolling at `speedAlong` along the kick.
    static float FlickForRange(float range, float speedAlong);

    // Whether three keys lead anywhere (the key chest exists). Without it a
    // third key would end the run on the win screen's get-ball panel, so
    // the pilot then steers clear of keys once it holds two.
    void set_chestAvailable(bool available) { chestAvailable_ = available; }

    // Kicks attempted in the current level (for the log line).
    int kicks() const { return kicks_; }
    const std::string& lastDecision() const { return decision_; }
    // The last level played: seconds from the kick-off to its end (so far,
    // while it is still in play) and, when lost, what lost it ("tackled by
    // a footballer", "off the pitch after a jump", ...).
    float playSeconds() const { return inLevel_ ? playFrames_ / 60.0f : lastPlaySeconds_; }
    const std::string& lossCause() const { return lastLossCause_; }
    // Plans made so far (cost fields computed), over every level.
    long plans() const { return map_.solves(); }

    // Flick lengths beyond the controller's threshold TouchSen.
    static constexpr float kMinFlick = 36.5f;
    static constexpr float kMaxFlick = 75.0f;

private:
    enum class Kick { None, Flick, Release, Wait };

    bool EnsureMap();
    void WatchPlay(PlayerScript* ball);
    void NoteLevelEnd();
    // The plan is made again only when it no longer holds: an AI player
    // woke, fell or moved, a pickup was taken or given up, or the ball left
    // the ground the plan covers.
    void Replan(bool force);
    std::vector<AutoplayPitchMap::Hazard> CurrentHazards() const;
    bool PlanHolds(const std::vector<AutoplayPitchMap::Hazard>& hazards, const PropScript* pickup,
                   const orvo::Vector3& ball, int cell) const;
    Finger Steer(PlayerScript* ball);
    bool TryJump(PlayerScript* ball, int cell);
    bool TryShot(PlayerScript* ball);
    bool TryHop(PlayerScript* ball, int cell);
    // The footballer a hop on the way from `cell` would pass over (null:
    // none), and the first cell of the way inside his reach.
    const AutoplayPitchMap::Hazard* HopTarget(int cell, int* hardCell) const;
    const AutoplayPitchMap::Hazard* FindHopTarget(int cell, int* hardCell) const;
    bool HopComing(PlayerScript* ball, int cell) const;
    // A hop over a sleeping footballer goes before any roll round the
    // footballers (a just-landed ball first comes to rest for it).
    bool HopFirst(PlayerScript* ball, int cell) const;
    // Where a hop over the footballer in the way would land, and him.
    bool HopLanding(PlayerScript* ball, int cell, const AutoplayPitchMap::Hazard** over, orvo::Vector3* to) const;
    bool FlatBetween(const orvo::Vector3& a, const orvo::Vector3& b) const;
    // The swipe that curves a jump's or a hop's flight onto ground with
    // room (zero for other flights).
    orvo::Vector2 InFlight(PlayerScript* ball);
    // A kick to land at `towards` (range < 0: the low shot); with `over`,
    // a hop over the footballer standing there (false: no such hop lands
    // near its spot, and nothing is kicked).
    bool StartKick(PlayerScript* ball, const orvo::Vector3& towards, float range,
                   const orvo::Vector3* over = nullptr);
    // The ball's flights as the ball, the held swipe and the camera stand.
    AutoplayFlight Flight(PlayerScript* ball) const;
    Finger KickFrame(PlayerScript* ball);
    Finger HoldSwipe(PlayerScript* ball, const orvo::Vector2& swipe);
    orvo::Vector3 AimAlongPath(int cell, float* narrowest) const;
    bool Unstick(PlayerScript* ball, int cell);
    bool Evade(PlayerScript* ball, int cell);
    bool RunPast(PlayerScript* ball, int cell);
    bool KeeperAwake() const;
    // The pickup worth a detour now (nearest first), or null.
    const PropScript* NextPickup(const orvo::Vector3& from) const;

    orvo::RandomStream random_;
    AutoplayPitchMap map_;
    AutoplayDefenders defenders_;
    AutoplayTakeOff takeOff_;
    float patienceCost_ = AutoplayPitchMap::kUnreachable;  // best way left while rolling round footballers
    long patienceFrame_ = -1;
    const orvo::GameObject* mapLayout_ = nullptr;
    long mapFrame_ = -1;  // frame of the last plan, -1 before the level's first
    long levelFrame_ = 0;
    std::vector<AutoplayPitchMap::Hazard> hazards_;
    bool onGoal_ = true;     // the plan leads to the goal (not a pickup)
    const PropScript* plannedPickup_ = nullptr;  // the plan's pickup, null for the goal
    bool wantKeys_ = false;  // this level detours for its keys
    bool chestAvailable_ = false;
    std::vector<const PropScript*> skipped_;
    Finger finger_;
    bool fingerBegan_ = false;  // the finger went down this frame
    orvo::Vector2 origin_;
    Kick kick_ = Kick::None;
    orvo::Vector2 flick_;
    int kickWait_ = 0;
    int kicks_ = 0;
    bool shotTaken_ = false;
    int cooldown_ = 0;  // frames before another kick is considered
    int groundFrames_ = 0;  // frames the ball has rolled since it last flew
    float bestCost_ = AutoplayPitchMap::kUnreachable;
    long bestFrame_ = 0;
    // Where the ball was when it last moved on, and when: the plan's cost
    // can fall while the ball stays put (a hazard moving away).
    orvo::Vector3 stayAt_;
    long stayFrame_ = 0;
    int wiggle_ = 0;
    orvo::Vector3 wiggleDir_;
    std::string decision_;
    // For the level's result: frames in play, the last knock and kick.
    bool inLevel_ = false;
    long playFrames_ = 0;
    long knockFrame_ = -100000;
    bool knockByKeeper_ = false;
    long kickFrame_ = -100000;
    bool kickWasShot_ = false;
    float lastPlaySeconds_ = 0;
    std::string lastLossCause_;
    orvo::Vector3 kickFrom_;
    orvo::Vector3 kickTarget_;
    bool kickWasJump_ = false;
    bool watchLanding_ = false, flying_ = false;
    // The last HopTarget answer, for its cell and plan.
    struct HopTargetAnswer {
        int cell = -1;
        long plan = -1;
        int hardCell = -1;
        const AutoplayPitchMap::Hazard* over = nullptr;
    };
    mutable HopTargetAnswer hopTarget_;
};
