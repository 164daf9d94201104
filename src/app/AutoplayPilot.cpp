#include "app/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/AutoplayJumpLanding.h"
#include "core/GameTools.h"
#include "level/IkRagdoll.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "level/PropScript.h"
#include "level/ToolMagazine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Rigidbody.h"
#include "platform/Screen.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
// A footballer that moved this far since the plan may stand in its way.
constexpr float kReplanMove = 1.0f;
// What happened this long before a lost level ended is its cause.
constexpr long kCauseFrames = 180;
// A hop over a footballer: looked for this many cells along the way, taken
// from this far (its flight is highest about there), landing this much
// further on than the footballer.
constexpr int kHopLook = 30;
constexpr float kHopFar = 16.0f;
constexpr float kHopNear = 7.0f;
constexpr float kHopBeyond = 10.0f;
// Up to this much further off than the hop's take-off, the ball rolls on to it.
constexpr float kHopApproach = 8.0f;
// Shorter kicks stay too low to pass over a standing footballer.
constexpr float kHopMinRange = 30.0f;
// A hop is not started with a footballer running this near the ball, nor
// before the ball has rolled this many frames since it came down (a kick
// from a bounce is caught by the ground and rolls off at walking pace).
constexpr float kHopCrowd = AutoplayDefenders::kTackle + 2.0f;
constexpr int kHopSettle = 6;
// With nobody chasing the ball, a hop goes before drawing a sleeping
// footballer out only when its line passes at least this far beside him.
constexpr float kHopBeside = 3.0f;
// The ball passes this high over the footballer's feet.
// How much further a kick flies for each unit the ball stands above the pitch.
constexpr float kRaisedRange = 0.45f;
constexpr int kLookahead = 7;
constexpr float kSwipeFull = 100.0f;  // the controller saturates a swipe here
// Footballers wake 15 units from the ball and tackle inside 5.
constexpr float kFootballerHard = 7.5f;
constexpr float kPursuerHard = 9.0f;  // it runs at the ball
constexpr float kPursuerSoft = 16.0f;
// A way whose cost at the ball holds a hard-zone step leads through an AI.
constexpr float kBlockedCost = AutoplayPitchMap::kHazardHardPenalty * 0.75f;
constexpr float kEvadeRange = 14.0f;
constexpr float kEvadeSafe = 11.0f;
constexpr int kEvadeLook = 12;
// Detours for pickups: keys on ordinary levels, coins on bonus levels.
constexpr float kKeyChance = 0.8f;
constexpr long kPickupFrames = 1500;
constexpr float kKeyHard = 2.5f;
constexpr float kKeySoft = 4.0f;
constexpr float kFootballerSoft = 15.0f;
// The keeper wakes 15 units from the ball: the shot comes from further out.
constexpr float kKeeperHard = 9.0f;
constexpr float kKeeperSoft = 16.0f;
constexpr float kShotMin = 15.5f;
constexpr float kShotMax = 23.0f;
// A skimming kick stays below the height (1 unit) at which the keeper dives.
constexpr float kShotFlick = 39.0f;
constexpr float kShotPostMargin = 2.0f;
constexpr float kShotSide = 8.0f;
constexpr float kShotAngle = 0.65f;  // lateral over frontal distance to the goal
constexpr int kStuckFrames = 360;
// Frames of rolling round footballers with no progress before the plan's
// own way is tried for kBoldFrames.
constexpr long kPatienceFrames = 600;
constexpr long kBoldFrames = 120;
// The ball counts as moving on once it is this far from where it stayed.
constexpr float kStayRadius = 2.0f;
constexpr float kBallRadius = 0.5f;
// Ground counts as flat while it stays this close to one height.
constexpr float kFlatStep = 0.3f;
constexpr float kHopMiss = 4.0f;
constexpr float kHopSide = 1.0f;
// In-flight steering: not in a flight's last moments, and no swipe this
// short (the controller ignores it).
constexpr float kSteerLast = 0.12f;
constexpr float kSteerDead = 12.0f;
constexpr float kSafeLanding = 2.0f;
// Room from the footballers counts for a steered landing up to a tackle and
// a landing's spread away.
constexpr float kFlightRoom = AutoplayDefenders::kTackle + AutoplayDefenders::kLandingSpread;

// Flick length → landing distance of a kick from a ball rolling at about
// 20.7 units per second, measured with the default tuning (--trace).
struct RangePoint {
    float flick, range;
};
constexpr RangePoint kRanges[] = {{36.0f, 3.0f},  {37.0f, 7.3f},  {40.0f, 18.0f}, {43.0f, 29.9f},
                                  {46.0f, 42.3f}, {50.0f, 48.0f}, {60.0f, 63.0f}, {75.0f, 85.0f}};
constexpr float kMeasuredSpeed = 20.7f;

float KickStrength(float flick) {
    float touchSen = GameTools::TouchSen();
    float q = (flick - touchSen) / touchSen;
    return Mathf::Lerp(static_cast<float>(GameTools::FlyMin()), static_cast<float>(GameTools::FlyMax()), q);
}

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// An AI player that can no longer knock the ball (a ragdoll) is no hazard.
bool IsRagdoll(const IkRagdoll* ai) { return ai->_AIState == AIState::Ik; }
}  // namespace

AutoplayPilot::AutoplayPilot(uint32_t seed) : random_(seed) {}

Vector2 AutoplayPilot::ScreenFromWorld(const Vector3& world) {
    // Inverse of the controller's mapping: screen-up runs from the camera
    // toward the goal.
    Vector3 g = OrvoSceneManager::Instance()->GoalGotoCamerV3();
    float theta = ToolMagazine::AngleSigned(Flat(g), Vector3::forward(), Vector3::up());
    Vector3 lifted = -PlayerScript::RotateAboutUp(Flat(world), theta);
    return {lifted.x, lifted.z};
}

float AutoplayPilot::FlickForRange(float range, float speedAlong) {
    for (float flick = kMinFlick; flick <= kMaxFlick; flick += 0.25f) {
        float table = kRanges[0].range;
        for (size_t i = 1; i < std::size(kRanges); ++i) {
            if (flick <= kRanges[i].flick) {
                float t = (flick - kRanges[i - 1].flick) / (kRanges[i].flick - kRanges[i - 1].flick);
                table = Mathf::Lerp(kRanges[i - 1].range, kRanges[i].range, t);
                break;
            }
            table = kRanges[i].range;
        }
        float s = KickStrength(flick);
        float scaled = table * (std::max(0.0f, speedAlong) + s) / (kMeasuredSpeed + s);
        if (scaled >= range) return flick;
    }
    return kMaxFlick;
}

bool AutoplayPilot::EnsureMap() {
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    const GameObject* layout = scene->PlacedLayout();
    if (!layout || !scene->GoalTrm) return false;
    if (layout != mapLayout_) {
        mapLayout_ = layout;
        map_.Build(layout, scene->GoalTrm->gameObject());
        defenders_.Forget();
        mapFrame_ = -1;
        levelFrame_ = Engine::Current()->clock().frameCount;
        wantKeys_ = random_.value() < kKeyChance;
        skipped_.clear();
        kicks_ = 0;
        shotTaken_ = false;
        plannedPickup_ = nullptr;
        takeOff_.Reset();
        playFrames_ = 0;
        knockFrame_ = kickFrame_ = -100000;
        bestCost_ = AutoplayPitchMap::kUnreachable;
        bestFrame_ = Engine::Current()->clock().frameCount;
    }
    return map_.built();
}

std::vector<AutoplayPitchMap::Hazard> AutoplayPilot::CurrentHazards() const {
    std::vector<AutoplayPitchMap::Hazard> hazards;
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    for (const auto& ref : scene->PlacedAI()) {
        IkRagdoll* ai = ref.get();
        if (!ai || !ai->gameObject()->activeInHierarchy() || IsRagdoll(ai)) continue;
        bool keeper = ai->_AICharacter == AICharacter::Goalie;
        bool pursuing = ai->_AI_AimState != AI_AimState::Idle;
        float hard = keeper ? kKeeperHard : (pursuing ? kPursuerHard : kFootballerHard);
        float soft = keeper ? kKeeperSoft : (pursuing ? kPursuerSoft : kFootballerSoft);
        hazards.push_back({ai->transform()->position(), hard, soft, keeper});
    }
    if (!chestAvailable_ && GameTools::SaturatingAdd(GameTools::KeyCount(), scene->AcquisitionKey) >= 2)
        for (const auto& key : scene->PlacedKeys())
            if (key && key->gameObject()->activeInHierarchy())
                hazards.push_back({key->transform()->position(), kKeyHard, kKeySoft});
    return hazards;
}

bool AutoplayPilot::PlanHolds(const std::vector<AutoplayPitchMap::Hazard>& hazards, const PropScript* pickup,
                              const Vector3& /*ball*/, int cell) const {
    if (mapFrame_ < 0 || pickup != plannedPickup_) return false;
    if (hazards.size() != hazards_.size()) return false;  // one fell or was collected
    for (size_t i = 0; i < hazards.size(); ++i) {
        const AutoplayPitchMap::Hazard& a = hazards[i];
        const AutoplayPitchMap::Hazard& b = hazards_[i];
        if (a.hard != b.hard || a.soft != b.soft) return false;                      // it woke
        if (Flat(a.position - b.position).magnitude() > kReplanMove) return false;  // it moved into the way
    }
    // The ball left the ground the plan covers.
    if (map_.IsGround(cell) && map_.CostOf(cell) >= AutoplayPitchMap::kUnreachable) return false;
    return true;
}

void AutoplayPilot::Replan(bool force) {
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    PlayerScript* ball = scene->_playerScript.get();
    Vector3 pos = ball ? ball->transform()->position() : Vector3::zero();
    int cell = map_.NearestGround(pos, 4);
    std::vector<AutoplayPitchMap::Hazard> hazards = CurrentHazards();
    if (!force && PlanHolds(hazards, NextPickup(pos), pos, cell)) return;
    mapFrame_ = Engine::Current()->clock().frameCount;
    hazards_ = std::move(hazards);
    while (const PropScript* pickup = NextPickup(pos)) {
        map_.PlanTo(hazards_, pickup->transform()->position(), cell);
        if (map_.CostOf(cell) < kBlockedCost) {
            onGoal_ = false;
            plannedPickup_ = pickup;
            return;
        }
        skipped_.push_back(pickup);  // not worth passing an AI player for
    }
    onGoal_ = true;
    plannedPickup_ = nullptr;
    map_.Plan(hazards_, cell);
}

const PropScript* AutoplayPilot::NextPickup(const Vector3& from) const {
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    long frame = Engine::Current()->clock().frameCount;
    if (frame - levelFrame_ > kPickupFrames) return nullptr;
    bool bonus = scene->IsCoinLevelPlaced();
    if (!bonus && (!wantKeys_ || !chestAvailable_)) return nullptr;
    const auto& list = bonus ? scene->PlacedCoins() : scene->PlacedKeys();
    const PropScript* best = nullptr;
    float bestD = 1e9f;
    for (const auto& ref : list) {
        const PropScript* p = ref.get();
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        if (std::find(skipped_.begin(), skipped_.end(), p) != skipped_.end()) continue;
        float d = Flat(p->transform()->position() - from).magnitude();
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

void AutoplayPilot::WatchPlay(PlayerScript* ball) {
    long frame = Engine::Current()->clock().frameCount;
    ++playFrames_;
    inLevel_ = true;
    if (watchLanding_ && ball->ballState == BallState::Fly) flying_ = true;
    if (watchLanding_ && flying_ && ball->isCollPanl) {
        Vector3 p = ball->transform()->position();
        Log::Info("autoplay: landed at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") " +
                  std::to_string(Flat(p - kickFrom_).magnitude()) + " from the kick, h " + std::to_string(p.y) +
                  " after " + std::to_string((frame - kickFrame_) / 60.0f));
        watchLanding_ = flying_ = false;
    }
    // Knocked: waiting to fly without a kick of ours.
    if (ball->IsWaitFly && frame - kickFrame_ > 8 && frame - knockFrame_ > 8) {
        Vector3 pos = ball->transform()->position();
        const auto& ais = OrvoSceneManager::Instance()->PlacedAI();
        float nearest = 1e9f;
        for (size_t i = 0; i < ais.size(); ++i) {
            if (!ais[i]) continue;
            float d = Flat(ais[i]->transform()->position() - pos).magnitude();
            if (d < nearest) {
                nearest = d;
                knockByKeeper_ = i == 0;  // the goalkeeper is placed first
            }
        }
        knockFrame_ = frame;
        // Where everyone stood and what they did, to tell a slide that was
        // misjudged from one that could not be avoided.
        Log::Info("autoplay: knocked at ({:.1f}, {:.1f}); {}", pos.x, pos.z, defenders_.Describe(pos, 25.0f));
    }
}

void AutoplayPilot::NoteLevelEnd() {
    if (!inLevel_) return;
    inLevel_ = false;
    long frame = Engine::Current()->clock().frameCount;
    lastPlaySeconds_ = playFrames_ / 60.0f;
    std::optional<bool> outcome = OrvoSceneManager::Instance()->LastOutcome();
    if (outcome && *outcome) lastLossCause_.clear();
    else if (frame - knockFrame_ < kCauseFrames)
        lastLossCause_ = knockByKeeper_ ? "knocked away by the keeper" : "tackled by a footballer";
    else if (frame - kickFrame_ < kCauseFrames)
        lastLossCause_ = kickWasShot_ ? "off the pitch after a shot" : "off the pitch after a jump";
    else lastLossCause_ = "rolled off the pitch";
}

AutoplayPilot::Finger AutoplayPilot::Idle() {
    NoteLevelEnd();
    mapLayout_ = nullptr;
    kick_ = Kick::None;
    if (finger_.down) {
        if (!fingerBegan_) {
            // One tiny move, then the lift on the next frame.
            finger_.position.x += 1.0f;
            fingerBegan_ = true;
            return finger_;
        }
        finger_.down = false;
    }
    fingerBegan_ = false;
    return finger_;
}

AutoplayPilot::Finger AutoplayPilot::Frame() {
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    PlayerScript* ball = scene->_playerScript.get();
    if (!ball || !EnsureMap()) return Idle();
    WatchPlay(ball);
    {
        std::vector<const IkRagdoll*> players;
        for (const auto& ref : scene->PlacedAI()) players.push_back(ref.get());
        defenders_.Read(players, Engine::Current()->clock().frameCount);
    }
    Replan(false);
    if (cooldown_ > 0) --cooldown_;
    if (kick_ != Kick::None) return KickFrame(ball);
    bool began = fingerBegan_;
    fingerBegan_ = false;
    if (!finger_.down) {
        // Down near the lower middle of the screen: room to swipe every way.
        origin_ = Vector2(Screen::width() * 0.5f, Screen::height() * 0.4f);
        finger_ = {true, origin_};
        fingerBegan_ = true;
        decision_ = "touch";
        return finger_;
    }
    (void)began;
    std::string before = decision_;
    Finger f = Steer(ball);
    if (decision_ != before) {
        Vector3 p = ball->transform()->position();
        Log::Info("autoplay: " + decision_ + " at (" + std::to_string(int(std::lround(p.x))) + ", " +
                  std::to_string(int(std::lround(p.z))) + ")");
    }
    return f;
}

AutoplayPilot::Finger AutoplayPilot::HoldSwipe(PlayerScript* ball, const Vector2& swipe) {
    // The controller adds each frame's movement to its swipe: move by the
    // difference to the wanted swipe.
    Vector2 delta = swipe - ball->swipeDeltaPos();
    finger_.position = finger_.position + delta;
    return finger_;
}

Vector3 AutoplayPilot::AimAlongPath(int cell, float* narrowest) const {
    int c = cell;
    *narrowest = map_.ClearanceOf(cell);
    for (int i = 0; i < kLookahead; ++i) {
        const AutoplayPitchMap::Jump* jump = nullptr;
        int next = map_.NextStep(c, &jump);
        if (next < 0 || jump) break;
        c = next;
        *narrowest = std::min(*narrowest, map_.ClearanceOf(c));
        if (map_.IsTargetCell(c)) break;
    }
    return map_.CentreOf(c);
}

AutoplayPilot::Finger AutoplayPilot::Steer(PlayerScript* ball) {
    Vector3 pos = ball->transform()->position();
    bool grounded = ball->isCollPanl && ball->ballState != BallState::Fly && !ball->IsWaitFly;
    int cell = map_.CellAt(pos);
    if (!map_.IsGround(cell)) cell = map_.NearestGround(pos, 4);
    groundFrames_ = grounded ? groundFrames_ + 1 : 0;
    if (cell < 0 || !grounded) {
        // In the air only a jump's flight is steered, sideways onto its
        // landing; anything else flies as kicked.
        decision_ = "air";
        return HoldSwipe(ball, InFlight(ball));
    }
    if (Unstick(ball, cell)) return finger_;
    bool hopFirst = HopFirst(ball, cell);
    if (hopFirst && groundFrames_ < kHopSettle) {
        // Come to rest short of the sleeper's reach before the kick.
        Vector3 v = ball->mainRigidbody ? Flat(ball->mainRigidbody->velocity()) : Vector3::zero();
        decision_ = "settle for a hop";
        if (v.magnitude() < 1.0f) return HoldSwipe(ball, Vector2::zero());
        return HoldSwipe(ball, ScreenFromWorld(-v.normalized()) * kSwipeFull);
    }
    if (!HopComing(ball, cell) && !hopFirst && RunPast(ball, cell)) return finger_;
    if (cooldown_ < 30 && groundFrames_ >= kHopSettle && TryHop(ball, cell)) return KickFrame(ball);
    if (Evade(ball, cell)) return finger_;
    if (cooldown_ == 0 && TryJump(ball, cell)) return KickFrame(ball);
    if (cooldown_ == 0 && onGoal_ && TryShot(ball)) return KickFrame(ball);

    float narrowest = 0;
    Vector3 aim = AimAlongPath(cell, &narrowest);
    Vector3 to = Flat(aim - pos);
    if (to.magnitude() < 0.3f) to = Flat(map_.goalCentre() - pos);
    Vector3 w = to.normalized();
    float speed = narrowest < 2.0f ? 0.75f : 1.0f;
    Vector2 s = ScreenFromWorld(w) * (kSwipeFull * speed);
    float m = std::max(std::fabs(s.x), std::fabs(s.y));
    if (m > kSwipeFull) s = s * (kSwipeFull / m);
    decision_ = "roll";
    return HoldSwipe(ball, s);
}

bool AutoplayPilot::Unstick(PlayerScript* ball, int cell) {
    long frame = Engine::Current()->clock().frameCount;
    float cost = map_.CostOf(cell);
    if (cost < bestCost_ - 1.0f) {
        bestCost_ = cost;
        bestFrame_ = frame;
    }
    Vector3 pos = ball->transform()->position();
    if (Flat(pos - stayAt_).magnitude() > kStayRadius || stayFrame_ < levelFrame_) {
        stayAt_ = pos;
        stayFrame_ = frame;
    }
    bool stuck = frame - bestFrame_ > kStuckFrames || frame - stayFrame_ > kStuckFrames;
    if (wiggle_ == 0 && stuck) {
        // No progress for a while (against a board or a goal post, or boxed
        // in by the plan): roll somewhere else for a moment.
        wiggleDir_ = Vector3::zero();
        for (int tries = 0; tries < 16 && wiggleDir_.sqrMagnitude() == 0.0f; ++tries) {
            float a = random_.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            Vector3 d(std::sin(a), 0.0f, std::cos(a));
            if (map_.LineOnGround(pos, pos + d * 8.0f, 2.0f)) wiggleDir_ = d;
        }
        // Pressed into a corner by a goal post or a board: any short way
        // out along the ground beats pushing on for ever.
        for (int tries = 0; tries < 16 && wiggleDir_.sqrMagnitude() == 0.0f; ++tries) {
            float a = random_.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            Vector3 d(std::sin(a), 0.0f, std::cos(a));
            if (map_.LineOnGround(pos, pos + d * 4.0f, 1.0f)) wiggleDir_ = d;
        }
        // Where the ball lies is itself tight (against a fallen footballer,
        // by a board's end): judge only the way out, from a step away, and
        // take any ground at all.
        for (int tries = 0; tries < 16 && wiggleDir_.sqrMagnitude() == 0.0f; ++tries) {
            float a = random_.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            Vector3 d(std::sin(a), 0.0f, std::cos(a));
            if (map_.LineOnGround(pos + d, pos + d * 4.0f, 0.0f)) wiggleDir_ = d;
        }
        wiggle_ = wiggleDir_.sqrMagnitude() > 0.0f ? 30 : 0;
        bestFrame_ = frame;
        bestCost_ = AutoplayPitchMap::kUnreachable;
        stayFrame_ = frame;
    }
    if (wiggle_ == 0) return false;
    --wiggle_;
    decision_ = "unstick";
    HoldSwipe(ball, ScreenFromWorld(wiggleDir_) * (kSwipeFull * 0.8f));
    return true;
}

bool AutoplayPilot::RunPast(PlayerScript* ball, int cell) {
    // Near a footballer the roll is chosen by what it will do: slide at a
    // ball that comes within 5, miss one that has gone by, lie down after.
    // Waiting for a footballer who never comes gets nowhere: after a long
    // wait with no progress the plan has its way for a while.
    long frame = Engine::Current()->clock().frameCount;
    float along = map_.FreeCostOf(cell);
    if (along < patienceCost_ - 2.0f || patienceFrame_ < levelFrame_) {
        patienceCost_ = along;
        patienceFrame_ = frame;
    }
    if (frame - patienceFrame_ > kPatienceFrames) {
        if (frame - patienceFrame_ < kPatienceFrames + kBoldFrames) return false;
        patienceCost_ = along;
        patienceFrame_ = frame;
    }
    Vector3 pos = ball->transform()->position();
    float narrowest = 0;
    Vector3 planned = Flat(AimAlongPath(cell, &narrowest) - pos);
    Vector3 v = ball->mainRigidbody ? ball->mainRigidbody->velocity() : Vector3::zero();
    Vector3 dir;
    float speed = 1.0f;
    if (!defenders_.ChooseRoll(map_, pos, v, planned, static_cast<float>(GameTools::MoveSpeed()), &dir, &speed))
        return false;
    decision_ = "run past";
    HoldSwipe(ball, ScreenFromWorld(dir) * (kSwipeFull * speed));
    return true;
}

bool AutoplayPilot::KeeperAwake() const {
    // The keeper is placed first; once it runs out it guards the whole mouth.
    const auto& ais = OrvoSceneManager::Instance()->PlacedAI();
    return !ais.empty() && ais[0] && !IsRagdoll(ais[0].get()) && ais[0]->_AI_AimState != AI_AimState::Idle;
}

bool AutoplayPilot::Evade(PlayerScript* ball, int cell) {
    // The way on leads through an awake AI player's reach: keep away from
    // it (it runs slower than the ball) until it has left the way.
    if (map_.CostOf(cell) < kBlockedCost) return false;
    // A block far down the way (a footballer on a bridge ahead) is no reason
    // to turn away now.
    bool near = false;
    for (int i = 0, c = cell; i < kEvadeLook && !near; ++i) {
        const AutoplayPitchMap::Jump* jump = nullptr;
        c = map_.NextStep(c, &jump);
        if (c < 0) break;
        near = map_.InHardZone(c);
    }
    if (!near && !map_.InHardZone(cell) && !KeeperAwake()) return false;
    Vector3 pos = ball->transform()->position();
    std::vector<Vector3> chasers;
    for (const auto& ref : OrvoSceneManager::Instance()->PlacedAI()) {
        IkRagdoll* ai = ref.get();
        if (!ai || !ai->gameObject()->activeInHierarchy() || IsRagdoll(ai)) continue;
        if (ai->_AI_AimState == AI_AimState::Idle) continue;
        Vector3 p = ai->transform()->position();
        if (Flat(p - pos).magnitude() < kEvadeRange) chasers.push_back(p);
    }
    if (chasers.empty()) return false;
    float bestScore = -1e9f;
    Vector3 bestDir;
    for (int i = 0; i < 16; ++i) {
        float a = i * 22.5f * Mathf::Deg2Rad;
        Vector3 d(std::sin(a), 0.0f, std::cos(a));
        Vector3 ahead = pos + d * 4.0f;
        if (!map_.LineOnGround(pos, ahead, 1.5f)) continue;
        float nearest = 1e9f;
        for (const Vector3& c : chasers) nearest = std::min(nearest, Flat(c - ahead).magnitude());
        // Far enough from the chasers, circle round them toward the goal.
        int at = map_.CellAt(ahead);
        float score = std::min(nearest, kEvadeSafe) + 0.3f * map_.ClearanceOf(at) - 0.08f * map_.FreeCostOf(at);
        if (score > bestScore) {
            bestScore = score;
            bestDir = d;
        }
    }
    if (bestScore <= -1e9f) return false;
    decision_ = "evade";
    HoldSwipe(ball, ScreenFromWorld(bestDir) * (kSwipeFull * 0.9f));
    return true;
}

bool AutoplayPilot::TryJump(PlayerScript* ball, int cell) {
    // A jump starts from this cell or one of the next on the way, never
    // from the very edge (the ball may already be rolling off it).
    const AutoplayPitchMap::Jump* found = nullptr;
    if (map_.ClearanceOf(cell) >= 1.5f) {
        int c = cell;
        for (int i = 0; i < 3 && !found; ++i) {
            const AutoplayPitchMap::Jump* jump = nullptr;
            int next = map_.NextStep(c, &jump);
            if (next < 0) break;
            found = jump;
            c = next;
        }
    }
    if (!found && !takeOff_.committed()) return false;
    Vector3 pos = ball->transform()->position();
    Vector3 velocity = ball->mainRigidbody ? ball->mainRigidbody->velocity() : Vector3::zero();
    Vector3 landing;
    if (found) landing = AutoplayJumpLanding::Choose(map_, defenders_.defenders(), *found);
    AutoplayTakeOff::Decision d = takeOff_.Decide(map_, Flight(ball), pos, velocity, found,
                                                  Engine::Current()->clock().frameCount, found ? &landing : nullptr);
    if (d.act == AutoplayTakeOff::Act::None) return false;
    if (d.act == AutoplayTakeOff::Act::Roll) {
        decision_ = "take-off run";
        HoldSwipe(ball, ScreenFromWorld(d.direction) * (kSwipeFull * d.speed));
        return true;
    }
    StartKick(ball, d.target, Flat(d.target - pos).magnitude() - 1.0f);
    kickWasJump_ = true;
    decision_ = "jump";
    return true;
}

Vector2 AutoplayPilot::InFlight(PlayerScript* ball) {
    // Jumps and hops are steered onto their landing; a shot flies as kicked.
    if (!watchLanding_ || kickWasShot_ || ball->ballState != BallState::Fly || ball->isCollPanl ||
        !ball->mainRigidbody)
        return Vector2::zero();
    Vector3 pos = ball->transform()->position();
    Vector3 v = ball->mainRigidbody->velocity();
    Vector3 along = Flat(v);
    if (along.magnitude() < 1.0f) return Vector2::zero();
    along = along.normalized();
    AutoplayFlight flight = Flight(ball);
    AutoplayFlight::Landing l = flight.Coast(pos, v);
    if (l.onGround && l.seconds < kSteerLast) return Vector2::zero();  // about to touch down: land on a still finger
    // A flight that comes down on ground with room is left alone, unless a
    // jump carries the ball nearer the footballers than its landing meant:
    // into another sleeper's waking range or within a slide of one. (A hop
    // lands past the footballer it goes over, on the spot chosen for it.)
    bool nearer = kickWasJump_ && (defenders_.WakesAt(l.at) > defenders_.WakesAt(kickTarget_) ||
                                   std::min(defenders_.RoomAt(l.at), kFlightRoom) <
                                       std::min(defenders_.RoomAt(kickTarget_), kFlightRoom));
    if (l.onGround && map_.ClearanceOf(map_.CellAt(l.at)) >= kSafeLanding && !nearer) return Vector2::zero();
    // Work the flight out under each swipe that curves it (the controller
    // turns a swipe square to the travel, whichever way it points, and
    // keeps its length: a swipe into a screen corner curves hardest) and
    // hold the one that comes down with most room, nearest the landing
    // meant.
    // The same safety the landing was chosen by: a curve that brings the
    // ball down within a sleeper's waking range or beside a footballer up
    // trades the room it finds for a tackle.
    auto landingScore = [&](const Vector3& at) {
        float edge = std::min(map_.ClearanceOf(map_.CellAt(at)), kSafeLanding + 1.0f);
        return edge + defenders_.LandingWorth(at, kFlightRoom) - 0.1f * Flat(at - kickTarget_).magnitude();
    };
    Vector3 across(along.z, 0.0f, -along.x);
    Vector2 right = ScreenFromWorld(across);
    Vector2 best = Vector2::zero();
    float bestScore = -1e9f;
    auto consider = [&](const Vector2& swipe) {
        Vector2 s(std::clamp(swipe.x, -kSwipeFull, kSwipeFull), std::clamp(swipe.y, -kSwipeFull, kSwipeFull));
        float length = s.magnitude();
        if (length <= kSteerDead) return;
        float side = Vector2::Dot(s, right) >= 0.0f ? 1.0f : -1.0f;
        AutoplayFlight::Landing c = flight.Coast(pos, v, side * length / kSwipeFull);
        if (!c.onGround || c.seconds < kSteerLast) return;
        float score = landingScore(c.at);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    };
    for (float side : {1.0f, -1.0f}) {
        for (float share : {0.25f, 0.5f, 0.75f, 1.0f}) consider(right * (side * share * kSwipeFull));
        // The screen corner on that side.
        Vector2 r = right * side;
        consider(Vector2(r.x >= 0.0f ? kSwipeFull : -kSwipeFull, r.y >= 0.0f ? kSwipeFull : -kSwipeFull));
    }
    float stillScore = l.onGround ? landingScore(l.at) : -1e9f;
    if (bestScore <= stillScore) return Vector2::zero();
    decision_ = "steer in flight";
    return best;
}

bool AutoplayPilot::FlatBetween(const Vector3& a, const Vector3& b) const {
    // Ground all the way at one height: no gap and no ramp under the flight.
    const AutoplayHeightField& heights = map_.heights();
    float base = heights.HeightAt(a.x, a.z);
    Vector3 d = Flat(b - a);
    int samples = std::max(1, static_cast<int>(d.magnitude() / 0.5f));
    for (int i = 0; i <= samples; ++i) {
        Vector3 p = a + d * (float(i) / samples);
        float h = heights.HeightAt(p.x, p.z);
        if (h == AutoplayHeightField::kNone || std::fabs(h - base) > kFlatStep) return false;
    }
    return true;
}

const AutoplayPitchMap::Hazard* AutoplayPilot::HopTarget(int cell, int* hardCell) const {
    // Asked a few times a frame of the same plan: the answer holds until
    // the next plan.
    if (hopTarget_.cell != cell || hopTarget_.plan != map_.solves()) {
        hopTarget_.over = FindHopTarget(cell, &hopTarget_.hardCell);
        hopTarget_.cell = cell;
        hopTarget_.plan = map_.solves();
    }
    *hardCell = hopTarget_.hardCell;
    return hopTarget_.over;
}

const AutoplayPitchMap::Hazard* AutoplayPilot::FindHopTarget(int cell, int* hardCell) const {
    // The way on runs into a footballer's reach with no way round it (a
    // bridge, a gap between boards).
    int c = cell;
    *hardCell = -1;
    for (int i = 0; i < kHopLook; ++i) {
        const AutoplayPitchMap::Jump* jump = nullptr;
        int next = map_.NextStep(c, &jump);
        if (next < 0) return nullptr;  // the goal comes first
        c = next;
        if (map_.InHardZone(c)) {
            *hardCell = c;
            break;
        }
    }
    if (*hardCell < 0) return nullptr;
    const AutoplayPitchMap::Hazard* over = nullptr;
    float nearest = 1e9f;
    for (const AutoplayPitchMap::Hazard& h : hazards_) {
        float d = Flat(h.position - map_.CentreOf(*hardCell)).magnitude();
        if (d < h.hard + 0.5f && d < nearest) {
            nearest = d;
            over = &h;
        }
    }
    if (!over || over->keeper) return nullptr;  // the shot deals with the keeper
    return over;
}

bool AutoplayPilot::HopComing(PlayerScript* ball, int cell) const {
    // A footballer asleep on the way with no way round, still too far off
    // for the hop: rolling on toward the hop's take-off wakes nobody, while
    // hanging back out of his reach waits for ever.
    int hardCell = -1;
    const AutoplayPitchMap::Hazard* over = HopTarget(cell, &hardCell);
    if (!over || over->hard != kFootballerHard) return false;
    float distance = Flat(over->position - ball->transform()->position()).magnitude();
    if (distance <= kHopFar || distance > kHopFar + kHopApproach) return false;
    for (const AutoplayPitchMap::Hazard& h : hazards_)
        if (&h != over && !h.keeper && Flat(h.position - ball->transform()->position()).magnitude() < kPursuerSoft)
            return false;  // someone else is near: the roll is chosen round him
    return true;
}

bool AutoplayPilot::HopFirst(PlayerScript* ball, int cell) const {
    // A footballer asleep on the way, in reach of a hop now, while another
    // runs at the ball: the hop goes before any roll round the runner,
    // which would only carry the ball on into the sleeper's reach and wake
    // him with the runner still behind.
    if (cooldown_ >= 30) return false;
    int hardCell = -1;
    const AutoplayPitchMap::Hazard* over = HopTarget(cell, &hardCell);
    if (!over || over->hard != kFootballerHard) return false;
    Vector3 pos = ball->transform()->position();
    float distance = Flat(over->position - pos).magnitude();
    if (distance > kHopFar || distance < kHopNear) return false;
    bool chased = false;
    for (const AutoplayPitchMap::Hazard& h : hazards_) {
        if (&h == over || h.keeper || h.hard == kFootballerHard) continue;
        float d = Flat(h.position - pos).magnitude();
        if (d < kHopCrowd) return false;  // about to slide at the ball as it lifts
        chased = chased || d < kPursuerSoft;
    }
    if (chased) return true;
    // With nobody after the ball and no hop from here (a board in its line,
    // no landing yet), the plan's own way leads on round his reach to where
    // a hop is: a roll chosen to draw him out would wake him first.
    const AutoplayPitchMap::Hazard* hopOver = nullptr;
    Vector3 to;
    if (!HopLanding(ball, cell, &hopOver, &to)) return true;
    // A hop goes first only when it passes beside him (a low flight
    // straight over a standing footballer meets his slide); else the roll
    // may still draw him out.
    Vector3 line = Flat(to - pos);
    float length = line.magnitude();
    if (length < 1.0f) return false;
    Vector3 rel = Flat(hopOver->position - pos);
    float along = Vector3::Dot(rel, line / length);
    return (rel - line * (along / length)).magnitude() >= kHopBeside;
}

bool AutoplayPilot::HopLanding(PlayerScript* ball, int cell, const AutoplayPitchMap::Hazard** hopOver,
                               Vector3* to) const {
    int hardCell = -1;
    const AutoplayPitchMap::Hazard* over = HopTarget(cell, &hardCell);
    if (!over) return false;
    int c = hardCell;
    Vector3 pos = ball->transform()->position();
    float distance = Flat(over->position - pos).magnitude();
    if (distance > kHopFar || distance < kHopNear) return false;
    // Land past every reach, on ground with room round it.
    int landing = -1, clear = 0;
    for (int i = 0; i < 4 * kHopLook && landing < 0; ++i) {
        const AutoplayPitchMap::Jump* jump = nullptr;
        int next = map_.NextStep(c, &jump);
        if (next < 0) break;
        c = next;  // a gap on the way is flown over too
        clear = map_.InHardZone(c) ? 0 : clear + 1;
        if (clear >= 3 && map_.ClearanceOf(c) >= 1.5f &&
            Flat(map_.CentreOf(c) - pos).magnitude() >= std::max(distance + kHopBeyond, kHopMinRange))
            landing = c;
    }
    if (landing < 0 && map_.IsTargetCell(c)) landing = c;
    if (landing < 0) return false;
    *to = defenders_.SafeLanding(map_, pos, map_.CentreOf(landing));
    if (!map_.LineClearOfBlocks(pos, *to)) return false;
    *hopOver = over;
    return true;
}

bool AutoplayPilot::TryHop(PlayerScript* ball, int cell) {
    // Kick high over the footballer in the way, so that the ball is near
    // the top of its flight where he stands, and land on the way beyond.
    const AutoplayPitchMap::Hazard* over = nullptr;
    Vector3 to;
    if (!HopLanding(ball, cell, &over, &to)) return false;
    Vector3 pos = ball->transform()->position();
    Vector3 footballer = over->position;
    footballer.y = map_.heights().HeightAt(footballer.x, footballer.z);
    if (footballer.y == AutoplayHeightField::kNone) footballer.y = map_.groundY();
    if (!StartKick(ball, to, Flat(to - pos).magnitude(), &footballer)) return false;
    decision_ = "hop";
    return true;
}

bool AutoplayPilot::TryShot(PlayerScript* ball) {
    if (shotTaken_) return false;
    Vector3 pos = ball->transform()->position();
    Vector3 goal = map_.goalCentre();
    const auto& ais = OrvoSceneManager::Instance()->PlacedAI();
    IkRagdoll* keeper = !ais.empty() && ais[0] && !IsRagdoll(ais[0].get()) ? ais[0].get() : nullptr;
    Vector3 guard = keeper ? keeper->transform()->position() : goal;
    float distance = Flat(guard - pos).magnitude();
    if (distance < kShotMin || distance > kShotMax) return false;
    // Only from well in front of the mouth: a shot from the side runs along
    // the goal line into the keeper's reach.
    Vector3 rel = Flat(pos - goal);
    float front = -Vector3::Dot(rel, map_.goalForward());
    float lateral = Vector3::Dot(rel, map_.goalRight());
    if (front < 0.0f || std::fabs(lateral) > front * kShotAngle) return false;
    // Into the side of the goal away from the keeper (the nearer side when
    // it stands in the middle).
    float side = lateral >= 0.0f ? 1.0f : -1.0f;
    float keeperLateral = Vector3::Dot(Flat(guard - goal), map_.goalRight());
    if (keeper && std::fabs(keeperLateral) > 1.0f) side = keeperLateral > 0.0f ? -1.0f : 1.0f;
    // Well inside the posts (a narrower goal gets a nearer aim).
    float offset = std::clamp(map_.goalHalfWidth() - kShotPostMargin, 1.0f, kShotSide);
    Vector3 aim = goal + map_.goalRight() * (side * offset);
    aim.y = 0.0f;
    if (!map_.LineClearOfBlocks(pos, aim)) return false;
    for (const auto& ref : ais) {  // nobody in the lane
        if (!ref || IsRagdoll(ref.get()) || ref.get() == keeper) continue;
        Vector3 p = Flat(ref->transform()->position() - pos);
        Vector3 lane = Flat(aim - pos).normalized();
        float along = Vector3::Dot(p, lane);
        if (along > 0.0f && (p - lane * along).magnitude() < 4.0f) return false;
    }
    shotTaken_ = true;
    StartKick(ball, aim, -1.0f);
    kickWasShot_ = true;
    decision_ = "shot";
    return true;
}

AutoplayFlight AutoplayPilot::Flight(PlayerScript* ball) const {
    AutoplayFlight::Ball b;
    if (ball->mainRigidbody) b = {ball->mainRigidbody->mass(), ball->mainRigidbody->drag(), kBallRadius};
    Vector3 g = OrvoSceneManager::Instance()->GoalGotoCamerV3();
    AutoplayFlight::Finger f{ball->swipeDeltaPos(), ToolMagazine::AngleSigned(Flat(g), Vector3::forward(), Vector3::up())};
    return AutoplayFlight(map_.heights(), b, f);
}

bool AutoplayPilot::StartKick(PlayerScript* ball, const Vector3& towards, float range, const Vector3* over) {
    Vector3 pos = ball->transform()->position();
    Vector3 w = Flat(towards - pos).normalized();
    Vector3 velocity = ball->mainRigidbody ? ball->mainRigidbody->velocity() : Vector3::zero();
    Vector3 v0 = Flat(velocity);
    float along = Vector3::Dot(v0, w);
    Vector3 u = w;
    float flick = kShotFlick;
    bool flat = over && FlatBetween(pos, towards);
    if (range > 0.0f && flat) {
        // Over flat ground a hop keeps the measured flick for its range,
        // which carries it high over the footballer.
        float raised = pos.y - kBallRadius - map_.groundY();
        if (raised > 0.5f) range /= 1.0f + kRaisedRange * raised;
        flick = FlickForRange(range, along);
    } else if (range > 0.0f) {
        // Worked out over the pitch's heights: the flick whose flight comes
        // down nearest the landing.
        AutoplayFlight::Kick k = Flight(ball).Aim(pos, velocity, towards, kMinFlick, kMaxFlick);
        // A hop over a gap or a ramp that comes down nowhere near its spot
        // is not taken.
        if (over && k.miss > kHopMiss) return false;
        // Nor one aimed across a narrow leg close to its side (a long
        // diagonal onto it): a flight strays most along its line.
        Vector3 side(w.z, 0.0f, -w.x);
        if (over && std::min(map_.RoomAlong(towards, side, kHopSide), map_.RoomAlong(towards, -side, kHopSide)) <
                        kHopSide)
            return false;
        if (k.miss < 1e9f) {
            flick = k.flick;
            u = k.direction;
        } else {
            flick = FlickForRange(range, along);
        }
        Log::Info("autoplay: kick to land at (" + std::to_string(k.landing.at.x) + ", " +
                  std::to_string(k.landing.at.z) + ") missing by " + std::to_string(k.miss));
    }
    if (range <= 0.0f || flat) {
        // The impulse adds to the ball's velocity: lean the kick so that the
        // sideways part of the roll is cancelled.
        float s = std::max(1.0f, KickStrength(flick));
        Vector3 sideways = v0 - w * along;
        Vector3 correction = sideways * (-1.0f / s);
        if (correction.magnitude() > 0.8f) correction = correction.normalized() * 0.8f;
        float forward = std::sqrt(std::max(0.0f, 1.0f - correction.sqrMagnitude()));
        u = w * forward + correction;
    }
    flick_ = ScreenFromWorld(u).normalized() * flick;
    Log::Info("autoplay: kick flick " + std::to_string(flick) + " range " + std::to_string(range) + " speed " +
              std::to_string(along) + " to (" + std::to_string(towards.x) + ", " + std::to_string(towards.z) + ")");
    kickFrom_ = pos;
    kickTarget_ = towards;
    watchLanding_ = true;
    kick_ = Kick::Flick;
    ++kicks_;
    kickFrame_ = Engine::Current()->clock().frameCount;
    kickWasShot_ = false;
    kickWasJump_ = false;
    cooldown_ = 45;
    return true;
}

AutoplayPilot::Finger AutoplayPilot::KickFrame(PlayerScript* ball) {
    switch (kick_) {
        case Kick::Flick:
            if (fingerBegan_) {  // the flick must be a move of a held finger
                fingerBegan_ = false;
                return finger_;
            }
            finger_.position = finger_.position + flick_;
            kick_ = Kick::Release;
            return finger_;
        case Kick::Release:
            finger_.down = false;
            kick_ = Kick::Wait;
            kickWait_ = 0;
            return finger_;
        case Kick::Wait:
            // A new touch would overwrite the ended phase before the next
            // physics step has read it.
            if ((ball->touchPhase() != TouchPhase::Ended && kickWait_ >= 1) || ++kickWait_ > 12) kick_ = Kick::None;
            return finger_;
        case Kick::None: break;
    }
    return finger_;
}
