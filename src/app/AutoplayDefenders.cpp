#include "app/AutoplayDefenders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "app/AutoplayPitchMap.h"
#include "level/IkRagdoll.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
constexpr float kStep = 1.0f / 40.0f;  // look-ahead step: half a unit of a full roll
// The ball's centre stands this high above a footballer's feet.
constexpr float kBallHeight = 0.5f;
// How far the sliding body reaches ahead of the footballer's feet (front)
// and where it begins behind them (back), over the slide clip's keys.
struct SlideKey {
    float t, front, back;
};
constexpr SlideKey kSlide[] = {
    {0.0f, 2.1f, -0.8f}, {0.07f, 2.9f, -0.6f}, {0.16f, 4.0f, 0.0f}, {0.38f, 5.1f, 0.8f}, {0.6333f, 5.6f, 1.2f}};
// A ball this near the sliding body's line is touched (ball, limb and a
// margin); the body and arms, behind the legs' length, reach wider.
constexpr float kSlideTouch = 1.45f;
constexpr float kLegs = 2.3f;
constexpr float kArms = 0.7f;
// The steering force brings the ball to the held swipe's velocity in about this.
constexpr float kEase = 0.09f;
// The look-ahead: the roll under choice, then on along the way to the goal.
constexpr float kFirstLeg = 0.45f;
constexpr float kSecondLeg = 1.0f;
constexpr int kDirections = 16;
// How much better another roll must look before the last one is given up.
constexpr float kHold = 3.0f;
// The plan's roll is left alone while it passes every footballer this far off.
constexpr float kQuiet = AutoplayDefenders::kWake + 1.0f;
// Frames a choice is held before the next search, unless a slide is near.
constexpr int kSearchEvery = 3;
constexpr float kSpeeds[] = {1.0f, 0.4f};
// The second leg's rolls, as turns from the way on and speed factors: on,
// round, and back off slowly to let a footballer come and slide short.
struct Turn {
    float degrees, speed;
};
constexpr Turn kTurns[] = {{0.0f, 1.0f},   {45.0f, 1.0f},   {-45.0f, 1.0f}, {90.0f, 1.0f},
                           {-90.0f, 1.0f}, {180.0f, 0.4f}};
// The turns' cosines and sines, worked out once rather than for every
// candidate roll.
struct TurnTrig {
    float cos, sin;
};
const std::array<TurnTrig, std::size(kTurns)> kTurnTrig = [] {
    std::array<TurnTrig, std::size(kTurns)> t{};
    for (size_t k = 0; k < std::size(kTurns); ++k) {
        float a = kTurns[k].degrees * Mathf::Deg2Rad;
        t[k] = {std::cos(a), std::sin(a)};
    }
    return t;
}();
// What a footballer brought down is worth, in units of the way.
constexpr float kDownedWorth = 8.0f;
// Defenders further than this from the ball leave the plan's roll alone.
constexpr float kThreatRange = AutoplayDefenders::kWake + 6.0f;
constexpr float kRunnerRange = 22.0f;
// A kick lands at least this far from a footballer where it can, shifting
// its landing along the kick's line by up to kLandingShift.
constexpr float kLandingRoom = 15.0f;
constexpr float kLandingShift = 12.0f;
// What each footballer a landing wakes costs it.
constexpr float kWokenWorth = 100.0f;

// A second leg that reaches the goal scores this; above it only a first leg
// that does.
constexpr float kScoredLater = 1e5f;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

float Horizontal(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void SlideAt(float age, float* front, float* back) {
    *front = kSlide[0].front;
    *back = kSlide[0].back;
    for (size_t i = 1; i < std::size(kSlide); ++i) {
        if (age <= kSlide[i].t) {
            float u = (age - kSlide[i - 1].t) / (kSlide[i].t - kSlide[i - 1].t);
            *front = Mathf::Lerp(kSlide[i - 1].front, kSlide[i].front, u);
            *back = Mathf::Lerp(kSlide[i - 1].back, kSlide[i].back, u);
            return;
        }
        *front = kSlide[i].front;
        *back = kSlide[i].back;
    }
}

// The least x whose square root is `limit` or more: x below it is the
// same test as sqrt(x) below `limit`, bit for bit, without the root.
float RootBelowBound(float limit) {
    float t = limit * limit;
    while (std::sqrt(t) < limit) t = std::nextafter(t, std::numeric_limits<float>::infinity());
    while (std::sqrt(std::nextafter(t, 0.0f)) >= limit) t = std::nextafter(t, 0.0f);
    return t;
}

const float kTackleBound = RootBelowBound(AutoplayDefenders::kTackle);
const float kTouchBound = RootBelowBound(kSlideTouch);

// Distance on the ground from p to the sliding body of d, squared.
float SlideGap2(const AutoplayDefenders::Defender& d, const Vector3& p) {
    float front = 0, back = 0;
    SlideAt(d.slideAge, &front, &back);
    Vector3 rel = Flat(p - d.position);
    float along = Vector3::Dot(rel, d.facing);
    float side = (rel - d.facing * along).magnitude();
    float beyond = along > front ? along - front : (along < back ? back - along : 0.0f);
    // The arms spread out beside the body; the legs ahead of it are narrow.
    if (along < front - kLegs) side -= kArms;
    return std::max(0.0f, side) * std::max(0.0f, side) + beyond * beyond;
}

// The lowest neighbour of the free cost field, `steps` times from p.
Vector3 DownTheWay(const AutoplayPitchMap& map, const Vector3& p, int steps) {
    int cell = map.CellAt(p);
    if (!map.IsGround(cell)) return p;
    for (int i = 0; i < steps; ++i) {
        int best = map.DownhillOf(cell);
        if (best < 0) break;
        cell = best;
    }
    return map.CentreOf(cell);
}
}  // namespace

void AutoplayDefenders::Read(const std::vector<const IkRagdoll*>& players, long frame) {
    defenders_.clear();
    std::vector<Seen> seen;
    for (const IkRagdoll* ai : players) {
        if (!ai || !ai->gameObject()->activeInHierarchy()) continue;
        Defender d;
        const Transform* t = ai->transform();
        d.position = t->position();
        Vector3 f = Flat(t->forward());
        d.facing = f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3::forward();
        d.keeper = ai->_AICharacter == AICharacter::Goalie;
        Seen s{ai, -1};
        for (const Seen& old : seen_)
            if (old.player == ai) s = old;
        if (ai->_AIState == AIState::Ik) d.state = State::Down;
        else if (ai->_AI_AimState == AI_AimState::Idle) d.state = State::Asleep;
        else if (ai->_AI_AimState != AI_AimState::Att) d.state = State::Running;
        else if (d.keeper) d.state = State::Diving;
        else d.state = State::Sliding;
        if (d.state == State::Sliding) {
            if (s.slideFrame < 0) s.slideFrame = frame;
            d.slideAge = (frame - s.slideFrame) / 60.0f;
        } else {
            s.slideFrame = -1;
        }
        seen.push_back(s);
        defenders_.push_back(d);
    }
    seen_ = std::move(seen);
}

std::string AutoplayDefenders::Describe(const Vector3& ball, float range) const {
    static const char* const kNames[] = {"asleep", "running", "sliding", "diving", "down"};
    std::string text;
    for (const Defender& d : defenders_) {
        if (Horizontal(d.position, ball) >= range) continue;
        if (!text.empty()) text += ", ";
        text += fmt::format("{}{} at ({:.1f}, {:.1f}) facing ({:.2f}, {:.2f})", d.keeper ? "keeper " : "",
                            kNames[static_cast<int>(d.state)], d.position.x, d.position.z, d.facing.x, d.facing.z);
        if (d.state == State::Sliding) text += fmt::format(" {:.2f} s into the slide", d.slideAge);
    }
    return text.empty() ? "nobody near" : text;
}

namespace {
// Every goal cell lies within the goal's half width and this of its centre.
constexpr float kGoalDepth = 10.0f;
// One step of the defenders against the ball at p; true when it is touched.
bool StepDefenders(std::vector<AutoplayDefenders::Defender>& ds, const Vector3& p, float dt, int* downed,
                   float* closest2) {
    using State = AutoplayDefenders::State;
    for (AutoplayDefenders::Defender& d : ds) {
        if (d.state == State::Down || d.state == State::Diving) continue;
        float dx = p.x - d.position.x, dz = p.z - d.position.z;
        float flat2 = dx * dx + dz * dz;
        *closest2 = std::min(*closest2, flat2);
        if (d.state == State::Asleep) {
            if (flat2 + kBallHeight * kBallHeight < AutoplayDefenders::kWake * AutoplayDefenders::kWake)
                d.state = State::Running;
            continue;  // it starts running next step
        }
        switch (d.state) {
            case State::Asleep: break;
            case State::Running: {
                float flat = std::sqrt(flat2);
                // The same as normalising the way to the ball, whose length is `flat`.
                if (flat2 > 1e-6f) d.facing = Vector3(dx / flat, 0.0f, dz / flat);
                // Within tackling reach of the ball's centre, above the feet.
                if (flat * flat + kBallHeight * kBallHeight < kTackleBound) {
                    d.state = State::Sliding;
                    d.slideAge = 0.0f;
                } else {
                    d.position = d.position + d.facing * (AutoplayDefenders::kRun * dt);
                }
                break;
            }
            case State::Sliding:
                d.slideAge += dt;
                if (d.slideAge >= AutoplayDefenders::kSlideSeconds) {
                    d.state = State::Down;
                    ++*downed;
                }
                break;
            case State::Diving:
            case State::Down: break;
        }
        if (d.state == State::Sliding && SlideGap2(d, p) < kTouchBound) return true;
    }
    return false;
}

template <typename Wanted, typename Scored>
void Play(std::vector<AutoplayDefenders::Defender>& ds, Vector3* p, Vector3* v, float t0, float seconds,
          Wanted wanted, Scored scored, AutoplayDefenders::Outcome* out) {
    float ease = std::min(1.0f, kStep / kEase);
    float closest2 = out->closest * out->closest;  // squared while stepping
    for (float t = 0.0f; t < seconds && !out->knocked && !out->scored; t += kStep) {
        Vector3 w = wanted(*p);
        *v = *v + (w - *v) * ease;
        *p = *p + *v * kStep;
        if (scored(*p)) {
            out->scored = true;
            break;
        }
        if (StepDefenders(ds, *p, kStep, &out->downed, &closest2)) {
            out->knocked = true;
            out->knockSeconds = t0 + t;
        }
    }
    out->closest = std::sqrt(closest2);
}

// Plays the legs at once, step by step: each leg just as Play would play
// it alone from its own start. Every kDropEvery steps `dropped(leg, t)`
// may give up a leg whose outcome can no longer matter; it is then left
// unfinished.
constexpr int kDropEvery = 4;
template <typename Scored, typename Dropped>
void PlaySideBySide(AutoplayDefenders::SecondLeg* legs, size_t count, float t0, float seconds, Scored scored,
                    Dropped dropped) {
    float ease = std::min(1.0f, kStep / kEase);
    size_t playing = count;
    int step = 0;
    for (float t = 0.0f; t < seconds && playing > 0; t += kStep, ++step) {
        bool ask = step % kDropEvery == kDropEvery - 1;
        for (size_t k = 0; k < count; ++k) {
            AutoplayDefenders::SecondLeg& leg = legs[k];
            if (!leg.playing) continue;
            if (ask && dropped(leg, t)) {
                leg.dropped = true;
                leg.playing = false;
                --playing;
                continue;
            }
            leg.v = leg.v + (leg.w - leg.v) * ease;
            leg.p = leg.p + leg.v * kStep;
            if (scored(leg.p)) {
                leg.out.scored = true;
                leg.playing = false;
                --playing;
                continue;
            }
            if (StepDefenders(leg.ds, leg.p, kStep, &leg.out.downed, &leg.closest2)) {
                leg.out.knocked = true;
                leg.out.knockSeconds = t0 + t;
                leg.playing = false;
                --playing;
            }
        }
    }
    for (size_t k = 0; k < count; ++k) legs[k].out.closest = std::sqrt(legs[k].closest2);
}

void Finish(const std::vector<AutoplayDefenders::Defender>& ds, const Vector3& p, AutoplayDefenders::Outcome* out) {
    out->end = p;
    for (const AutoplayDefenders::Defender& d : ds)
        if (d.state == AutoplayDefenders::State::Running || d.state == AutoplayDefenders::State::Sliding)
            out->nearestRunner = std::min(out->nearestRunner, Horizontal(d.position, p));
}
}  // namespace

AutoplayDefenders::Outcome AutoplayDefenders::Predict(const std::vector<Defender>& defenders, const Roll& roll,
                                                      float seconds) {
    std::vector<Defender> ds = defenders;
    Outcome out;
    Vector3 p = Flat(roll.from), v = Flat(roll.velocity);
    Vector3 w = Flat(roll.wanted);
    Play(ds, &p, &v, 0.0f, seconds, [&](const Vector3&) { return w; }, [](const Vector3&) { return false; }, &out);
    Finish(ds, p, &out);
    return out;
}

namespace {
// The most any second leg from p can score: a goal where one is within
// reach, else the cheapest way on within reach plus every footballer
// near enough to slide and lie down in time. Safe to judge against: it
// is never below the score the turns would give.
float SecondLegBound(const AutoplayPitchMap& map, const std::vector<AutoplayDefenders::Defender>& ds,
                     const Vector3& p, const Vector3& v, float fullSpeed, int downed, const Vector3& goal,
                     float nearGoal) {
    using State = AutoplayDefenders::State;
    // The ball eases between its speed now and the held swipe's.
    float fastest = std::max(v.magnitude(), fullSpeed) * 1.001f;
    float reach = (kSecondLeg + 2.0f * kStep) * fastest + 0.5f;
    if (Horizontal(p, goal) < nearGoal + reach + 1.0f) return kScoredLater;
    // A slide must begin in the leg's first 0.4 s to end inside it.
    float slideReach = AutoplayDefenders::kTackle + 0.5f +
                       (kSecondLeg - AutoplayDefenders::kSlideSeconds + 2.0f * kStep) *
                           (fastest + AutoplayDefenders::kRun);
    int mayFall = downed;
    for (const AutoplayDefenders::Defender& d : ds)
        if (d.state == State::Sliding || ((d.state == State::Running || d.state == State::Asleep) &&
                                          Horizontal(d.position, p) < slideReach))
            ++mayFall;
    float cheapest = map.FreeCostFloorNear(p, reach);
    float way = -cheapest + kDownedWorth * mayFall;
    way += 0.01f + 1e-5f * std::fabs(way) + 1e-5f * cheapest;  // the turns' own rounding
    // A turn that is knocked scores at most this.
    return std::max(way, -1e7f + 2.0f);
}
}  // namespace

bool AutoplayDefenders::ChooseRoll(const AutoplayPitchMap& map, const Vector3& ball, const Vector3& velocity,
                                   const Vector3& planned, float fullSpeed, Vector3* direction, float* speed) {
    std::vector<Defender> near;
    for (const Defender& d : defenders_) {
        if (d.state == State::Down || d.state == State::Diving) continue;
        float r = Horizontal(d.position, ball);
        if (r < kThreatRange || (d.state != State::Asleep && r < kRunnerRange)) near.push_back(d);
    }
    if (near.empty()) {
        hasLast_ = false;
        return false;
    }
    Vector3 from = Flat(ball);
    Vector3 v0 = Flat(velocity);
    Vector3 plannedDir = Flat(planned);
    if (plannedDir.sqrMagnitude() < 1e-6f) plannedDir = Flat(velocity);
    if (plannedDir.sqrMagnitude() < 1e-6f) plannedDir = Vector3::forward();
    plannedDir = plannedDir.normalized();

    // Only near the goal is the cell looked up: the search asks every step.
    Vector3 goal = map.goalCentre();
    float nearGoal = map.goalHalfWidth() + kGoalDepth;
    auto inGoal = [&](const Vector3& p) {
        float dx = p.x - goal.x, dz = p.z - goal.z;
        return dx * dx + dz * dz < nearGoal * nearGoal && map.IsGoalCell(map.CellAt(p));
    };
    // A candidate: its own roll for the first leg, then the best of a few
    // turns from the way on (a player who goes round a footballer does not
    // stop there).
    // `beat` is what the caller needs the score to exceed: once the roll
    // can no longer get there, the rest of its look-ahead is not played.
    auto judge = [&](const Vector3& dir, float s, float beat) {
        // Scratch copies kept between calls: the search copies the
        // defenders a few hundred times a frame.
        std::vector<Defender>& ds = scratch_;
        ds = near;
        Vector3 p = from, v = v0;
        Vector3 w = dir * (fullSpeed * s);
        Outcome first;
        Play(ds, &p, &v, 0.0f, kFirstLeg, [&](const Vector3&) { return w; }, inGoal, &first);
        if (first.scored) return 1e6f - first.knockSeconds;
        if (!map.LineOnGround(from, p, 1.0f)) return -1e9f;  // the first leg keeps to the pitch
        if (first.knocked) return -1e8f + first.knockSeconds;
        // Nothing after the first leg scores above a goal.
        if (beat >= kScoredLater) return -1e8f;
        if (SecondLegBound(map, ds, p, v, fullSpeed, first.downed, goal, nearGoal) <= beat) return -1e8f;
        Vector3 on = Flat(DownTheWay(map, p, 8) - p);
        Vector3 way = on.sqrMagnitude() > 0.25f ? on.normalized() : dir;
        // The turns, then the same roll kept up (drawing a footballer on),
        // played side by side: each is its own chain of steps, and the
        // processor overlaps them.
        constexpr size_t kLegs = std::size(kTurns) + 1;
        static_assert(kLegs == sizeof(legs_) / sizeof(legs_[0]));
        SecondLeg* legs = legs_;
        for (size_t k = 0; k < kLegs; ++k) {
            SecondLeg& leg = legs[k];
            leg.w = w;
            if (k < std::size(kTurns)) {
                float c = kTurnTrig[k].cos, sn = kTurnTrig[k].sin;
                leg.w = Vector3(way.x * c + way.z * sn, 0.0f, -way.x * sn + way.z * c) *
                        (fullSpeed * kTurns[k].speed);
            }
            leg.ds = ds;
            leg.p = p;
            leg.v = v;
            leg.out = first;
            leg.closest2 = first.closest * first.closest;
            leg.playing = true;
            leg.dropped = false;
        }
        // A leg is given up once nothing it can still do scores above
        // `beat`: no goal within reach, no cell within reach cheap enough
        // even with every footballer that can still lie down by the end
        // counted, and not the way back off either (knocked, it scores
        // below any such beat). The roll's score is then either the best
        // of the other legs, as before, or at most `beat`, which the
        // caller passes over all the same.
        const float offCost = map.FreeCostOf(map.CellAt(p)) + 40.0f;
        auto dropped = [&](const SecondLeg& leg, float t) {
            if (!(beat >= -1e7f + 2.0f)) return false;
            // Steps still to come, with one to spare, and how far they
            // carry the ball.
            float left = (kSecondLeg - t) / kStep + 2.0f;
            float fastest = std::max(leg.v.magnitude(), leg.w.magnitude()) * 1.001f;
            float reach = left * kStep * fastest + 0.05f;
            // A footballer lies down in time only from a slide under way, or
            // from one he starts early enough: within tackling reach of the
            // ball, which he and the ball close on no faster than both run.
            float slideBy = left * kStep + 3.0f * kStep - kSlideSeconds;
            int mayFall = leg.out.downed;
            for (const Defender& d : leg.ds) {
                if (d.state == State::Sliding) ++mayFall;
                else if ((d.state == State::Running || d.state == State::Asleep) && slideBy >= 0.0f &&
                         Horizontal(d.position, leg.p) - (kTackle + 0.5f) <= slideBy * (fastest + kRun))
                    ++mayFall;
            }
            if (-offCost + kDownedWorth * mayFall > beat) return false;
            if (Horizontal(leg.p, goal) < nearGoal + reach + 1.0f) return false;
            return -map.FreeCostFloorNear(leg.p, reach) + kDownedWorth * mayFall <= beat;
        };
        PlaySideBySide(legs, kLegs, kFirstLeg, kSecondLeg, inGoal, dropped);
        float best = -1e8f;
        for (size_t k = 0; k < kLegs; ++k) {
            if (legs[k].dropped) continue;
            Outcome& out = legs[k].out;
            Finish(legs[k].ds, legs[k].p, &out);
            float score;
            if (out.scored) {
                // No other turn beats a goal.
                best = kScoredLater;
                break;
            } else if (out.knocked) {
                score = -1e7f + out.knockSeconds;
            } else {
                int endCell = map.CellAt(out.end);
                float along = -map.FreeCostOf(endCell) + kDownedWorth * out.downed;
                float off = -(map.FreeCostOf(map.CellAt(p)) + 40.0f) + kDownedWorth * out.downed;
                // The line is walked only when it decides something.
                if (along == off || (along <= best && off <= best)) score = along;
                else score = map.LineOnGround(p, out.end, 0.5f) ? along : off;
            }
            best = std::max(best, score);
        }
        return best;
    };

    // Nobody comes near the plan's own roll: nothing to choose.
    Outcome straight = Predict(near, {from, v0, plannedDir * fullSpeed}, kFirstLeg + kSecondLeg);
    if (!straight.knocked && straight.closest > kQuiet) {
        hasLast_ = false;
        return false;
    }
    // The choice is made afresh a few times a second, and every frame once
    // a footballer is about to slide; in between the last one holds.
    bool urgent = straight.closest < kTackle + 3.0f;
    for (const Defender& d : near) urgent = urgent || d.state == State::Sliding;
    if (hasLast_ && !urgent && ++sinceSearch_ < kSearchEvery) {
        *direction = lastDir_;
        *speed = lastSpeed_;
        return true;
    }
    sinceSearch_ = 0;
    const float anything = -std::numeric_limits<float>::infinity();
    float bestScore = judge(plannedDir, 1.0f, anything);
    Vector3 bestDir = plannedDir;
    float bestSpeed = 1.0f;
    bool planned_ = true;
    // The last choice is one of the rolls searched below: its score is
    // kept for when the search comes to it.
    bool lastJudged = false;
    float lastScore = 0;
    // The last choice is held while it stays about as good: a roll that
    // changes its mind every frame never gets up to speed.
    if (hasLast_) {
        lastScore = judge(lastDir_, lastSpeed_, anything);
        lastJudged = true;
        float score = lastScore + kHold;
        if (score > bestScore) {
            bestScore = score;
            bestDir = lastDir_;
            bestSpeed = lastSpeed_;
            planned_ = false;
        }
    }
    for (int i = 0; i < kDirections; ++i) {
        float a = i * (360.0f / kDirections) * Mathf::Deg2Rad;
        Vector3 d(std::sin(a), 0.0f, std::cos(a));
        for (float s : kSpeeds) {
            bool isLast = lastJudged && SameBits(d, lastDir_) && SameBits(s, lastSpeed_);
            float score = isLast ? lastScore : judge(d, s, bestScore + 0.5f);
            if (score > bestScore + 0.5f) {
                bestScore = score;
                bestDir = d;
                bestSpeed = s;
                planned_ = false;
            }
        }
    }
    bool safe = bestScore > -1e7f;
    // With no safe roll the least bad one still beats the plan's when a
    // footballer has already committed to the ball: the latest touch
    // leaves the most room for luck. Otherwise a hop may do better.
    bool committed = false;
    for (const Defender& d : near)
        committed = committed || d.state == State::Sliding ||
                    (d.state == State::Running && Horizontal(d.position, ball) < kTackle + 3.0f);
    if ((!safe && (!committed || bestScore <= -1e9f)) || (safe && planned_)) {
        hasLast_ = false;
        return false;
    }
    hasLast_ = true;
    lastDir_ = bestDir;
    lastSpeed_ = bestSpeed;
    *direction = bestDir;
    *speed = bestSpeed;
    return true;
}

float AutoplayDefenders::RoomAt(const Vector3& p) const {
    float nearest = 1e9f;
    for (const Defender& d : defenders_)
        if (d.state != State::Down) nearest = std::min(nearest, Horizontal(d.position, p));
    return nearest;
}

int AutoplayDefenders::WakesAt(const Vector3& p) const {
    // A kick lands within a few units of its aim and rolls on a little after.
    int n = 0;
    for (const Defender& d : defenders_)
        if (d.state == State::Asleep && Horizontal(d.position, p) < kWake + kLandingSpread) ++n;
    return n;
}

float AutoplayDefenders::LandingWorth(const Vector3& p, float roomCap) const {
    // Waking one footballer fewer beats any room round the landing.
    return -kWokenWorth * WakesAt(p) + std::min(RoomAt(p), roomCap);
}

Vector3 AutoplayDefenders::SafeLanding(const AutoplayPitchMap& map, const Vector3& from, const Vector3& to) const {
    if (RoomAt(to) >= kWake + kLandingSpread) return to;
    Vector3 line = Flat(to - from);
    float length = line.magnitude();
    if (length < 1.0f) return to;
    Vector3 dir = line / length;
    Vector3 best = to;
    auto score = [&](const Vector3& p, float shift) { return LandingWorth(p, kLandingRoom) - 0.05f * shift; };
    float bestScore = score(to, 0.0f);
    // Along the same line, shorter or longer: a kick lands where it is aimed
    // within a few units, so a landing needs room round it.
    for (float along = length - kLandingShift; along <= length + kLandingShift; along += 0.5f) {
        if (along < 0.5f * length) continue;
        Vector3 p = from + dir * along;
        p.y = to.y;
        int cell = map.CellAt(p);
        if (!map.IsGround(cell) || map.ClearanceOf(cell) < 2.0f) continue;
        float s = score(p, std::fabs(along - length));
        if (s > bestScore) {
            bestScore = s;
            best = p;
        }
    }
    return best;
}
