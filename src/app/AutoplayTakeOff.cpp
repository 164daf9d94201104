#include "app/AutoplayTakeOff.h"

#include <algorithm>
#include <cmath>

#include "app/AutoplayHeightField.h"

using namespace orvo;

namespace {
// Closer than this to the take-off the jump is held on to.
constexpr float kCommitFar = 4.0f;
// Further than this off the line to the landing, the jump is given up.
constexpr float kOffLine = 3.0f;
constexpr long kCommitFrames = 120;
// A kick that comes down this near the landing is taken at once.
constexpr float kGoodMiss = 1.5f;
// Past its best (no worse than this), a kick only gets worse by waiting.
constexpr float kFairMiss = 3.0f;
constexpr float kWorsening = 0.5f;
constexpr float kBrake = 0.35f;
constexpr float kLevel = 0.05f;
constexpr float kRunLook = 2.0f;

// Ground ends this far ahead (or drops by more than a step): last chance.
constexpr float kEdgeLook = 1.2f;
constexpr float kDrop = 0.3f;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// The ball rolls from a to b without crossing a ramp's side (with
// `toTheEdge`, open air ahead ends the roll instead: that is the gap).
bool StepFree(const AutoplayPitchMap& map, const Vector3& a, const Vector3& b, bool toTheEdge = false) {
    Vector3 d = Flat(b - a);
    int samples = std::max(1, static_cast<int>(d.magnitude() / 0.5f));
    int last = map.CellAt(a);
    for (int i = 1; i <= samples; ++i) {
        int c = map.CellAt(a + d * (float(i) / samples));
        if (!map.IsGround(c)) return toTheEdge && (c < 0 || map.TypeOf(c) == AutoplayPitchMap::Cell::Void);
        if (c != last && map.IsGround(last) && !map.Joined(last, c)) return false;
        last = c;
    }
    return true;
}
}  // namespace

AutoplayTakeOff::Decision AutoplayTakeOff::Decide(const AutoplayPitchMap& map, const AutoplayFlight& flight,
                                                  const Vector3& ball, const Vector3& velocity,
                                                  const AutoplayPitchMap::Jump* jump, long frame,
                                                  const Vector3* landing) {
    Decision d;
    if (!committed_ && jump) {
        Vector3 from = map.CentreOf(jump->from), to = landing ? *landing : map.CentreOf(jump->to);
        float ahead = Vector3::Dot(Flat(from - ball), Flat(to - from).normalized());
        if (ahead <= kCommitFar && StepFree(map, ball, from)) {
            committed_ = true;
            from_ = from;
            target_ = to;
            since_ = frame;
            bestMiss_ = 1e9f;
        }
    }
    if (!committed_) return d;
    Vector3 line = Flat(target_ - from_).normalized();
    Vector3 rel = Flat(ball - from_);
    Vector3 across = rel - line * Vector3::Dot(rel, line);
    if (across.magnitude() > kOffLine || frame - since_ > kCommitFrames) {
        committed_ = false;
        return d;
    }
    d.target = target_;
    d.kick = flight.Aim(ball, velocity, target_, 36.5f, 75.0f);
    const AutoplayHeightField& heights = map.heights();
    Vector3 dir = Flat(target_ - ball).normalized();
    float here = heights.HeightAt(ball.x, ball.z);
    Vector3 next = ball + dir * kEdgeLook;
    float there = heights.HeightAt(next.x, next.z);
    bool lastChance = there == AutoplayHeightField::kNone || (here != AutoplayHeightField::kNone && there < here - kDrop);
    bool clear = map.LineClearOfBlocks(ball, target_);
    bool worsening = d.kick.miss > bestMiss_ + kWorsening && bestMiss_ <= kFairMiss;
    if (d.kick.miss < bestMiss_) bestMiss_ = d.kick.miss;
    if ((clear && (d.kick.miss <= kGoodMiss || worsening)) || (lastChance && d.kick.miss < 1e9f)) {
        d.act = Act::Kick;
        committed_ = false;
        return d;
    }
    if (lastChance) {
        // No kick from here lands: the old way, at the landing's range.
        d.act = Act::Kick;
        d.kick.miss = 1e9f;
        committed_ = false;
        return d;
    }
    // Straight at the landing unless that rolls across a ramp's side: then
    // the way on (which keeps off such steps) leads to the take-off.
    if (!StepFree(map, ball, ball + dir * kRunLook, true)) return d;
    d.act = Act::Roll;
    d.direction = dir;
    // Even the shortest kick would carry past the landing: brake (a held
    // swipe caps the roll's speed by its length). Not up a ramp, whose
    // launch wants the speed.
    bool level = here != AutoplayHeightField::kNone && there != AutoplayHeightField::kNone &&
                 std::fabs(there - here) < kLevel;
    bool over = (level || d.kick.miss > kFairMiss) && d.kick.miss < 1e9f &&
                Vector3::Dot(Flat(d.kick.landing.at - target_), dir) > 0.0f;
    d.speed = over ? kBrake : 1.0f;
    return d;
}
