#include "app/AutoplayFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AutoplayHeightField.h"
#include "core/GameTools.h"
#include "level/PlayerScript.h"
#include "platform/Mathf.h"
#include "platform/Physics.h"
#include "platform/Time.h"

using namespace orvo;

namespace {
constexpr float kMaxSeconds = 4.0f;
// Below its own top face by more than this, the ball has met a side.
constexpr float kSideDepth = 0.6f;
// Off the ground by more than this, the ball has left it.
constexpr float kClear = 0.05f;
// A flight that passes this close over the ground touches it (a crest).
constexpr float kGraze = 0.3f;
// A kick's wait to fly ends after six frames: about five physics steps.
constexpr int kWaitSteps = 5;
constexpr float kCoarseStep = 2.0f;
constexpr float kFineStep = 0.25f;
// The impulse leans this far at most against the sideways roll.
constexpr float kMaxLean = 0.8f;
constexpr float kSwipeCap = 100.0f;

float Strength(float flick) {
    float touchSen = GameTools::TouchSen();
    float q = (flick - touchSen) / touchSen;
    return Mathf::Lerp(static_cast<float>(GameTools::FlyMin()), static_cast<float>(GameTools::FlyMax()), q);
}
}  // namespace

Vector2 AutoplayFlight::ScreenFrom(const Vector3& world) const {
    Vector3 lifted = -PlayerScript::RotateAboutUp(Vector3(world.x, 0.0f, world.z), finger_.cameraAngle);
    return {lifted.x, lifted.z};
}

Vector3 AutoplayFlight::WorldFrom(const Vector2& screen) const {
    return -PlayerScript::RotateAboutUp(Vector3(screen.x, 0.0f, screen.y), -finger_.cameraAngle);
}

Vector3 AutoplayFlight::GroundStep(const Vector3& velocity, const Vector2& held) const {
    // One physics step of a rolling ball under a held swipe (or none).
    Vector2 swipe(std::clamp(held.x, -kSwipeCap, kSwipeCap), std::clamp(held.y, -kSwipeCap, kSwipeCap));
    float move = static_cast<float>(GameTools::MoveSpeed());
    Vector3 v = velocity;
    if (swipe.magnitude() <= 10.0f) {
        v = Vector3(std::clamp(v.x, -move, move), v.y, std::clamp(v.z, -move, move));
    } else {
        Vector3 e = WorldFrom(swipe) * (1.0f / kSwipeCap);
        float bx = std::fabs(e.x * move), bz = std::fabs(e.z * move);
        v = Vector3(std::clamp(v.x, -bx, bx), v.y, std::clamp(v.z, -bz, bz));
        v = v + e * (static_cast<float>(GameTools::StartMove()) / ball_.mass * Time::kFixedDeltaTime);
    }
    return v / (1.0f + ball_.drag * Time::kFixedDeltaTime);
}

Vector3 AutoplayFlight::BeforeKick(const Vector3& velocity, const Vector3& direction, float flick, Steps steps,
                                   Vector3* moved) const {
    const float dt = Time::kFixedDeltaTime;
    Vector3 v = velocity, p = Vector3::zero();
    if (steps.held) {
        v = GroundStep(v, finger_.swipe);
        p = p + v * dt;
    }
    if (steps.flick) {
        v = GroundStep(v, finger_.swipe + ScreenFrom(direction).normalized() * flick);
        p = p + v * dt;
    }
    if (moved) *moved = Vector3(p.x, 0.0f, p.z);
    return v;
}

Vector3 AutoplayFlight::Impulse(const Vector3& direction, float flick) const {
    float touchSen = GameTools::TouchSen();
    float q = (flick - touchSen) / touchSen;
    Vector3 d = direction + Vector3(0.0f, std::clamp(q, 0.0f, GameTools::FlyUp()), 0.0f);
    return d * (Strength(flick) / ball_.mass);
}

Vector3 AutoplayFlight::Kicked(const Vector3& velocity, const Vector3& direction, float flick, Steps steps) const {
    return BeforeKick(velocity, direction, flick, steps) + Impulse(direction, flick);
}

Vector3 AutoplayFlight::KickedFrom(const Vector3& from, const Vector3& velocity, const Vector3& direction, float flick,
                                   Steps steps) const {
    Vector3 moved;
    BeforeKick(velocity, direction, flick, steps, &moved);
    return from + moved;
}

Vector3 AutoplayFlight::NormalAt(float x, float z) const {
    const float e = 0.25f;
    float hx0 = ground_.HeightAt(x - e, z), hx1 = ground_.HeightAt(x + e, z);
    float hz0 = ground_.HeightAt(x, z - e), hz1 = ground_.HeightAt(x, z + e);
    if (hx0 == AutoplayHeightField::kNone || hx1 == AutoplayHeightField::kNone ||
        hz0 == AutoplayHeightField::kNone || hz1 == AutoplayHeightField::kNone)
        return Vector3::up();
    return Vector3(-(hx1 - hx0) / (2 * e), 1.0f, -(hz1 - hz0) / (2 * e)).normalized();
}

AutoplayFlight::Landing AutoplayFlight::Fly(const Vector3& from, const Vector3& kicked) const {
    // Nothing controls the ball while the kick waits to fly: not while it
    // slides up a ramp, nor in the step that sees it leave (and the next).
    return Simulate(from, kicked, false, std::numeric_limits<int>::max());
}

AutoplayFlight::Landing AutoplayFlight::Coast(const Vector3& from, const Vector3& velocity, float steer) const {
    return Simulate(from, velocity, true, 0, steer);
}

AutoplayFlight::Landing AutoplayFlight::Simulate(const Vector3& from, const Vector3& velocity, bool airborne,
                                                 int controlFrom, float steer) const {
    const float dt = Time::kFixedDeltaTime;
    const Vector3 g = Physics::gravity();
    const float down = GameTools::DownForce() / ball_.mass;
    const float maxUp = static_cast<float>(GameTools::MaxUp());
    const float flyCap = static_cast<float>(GameTools::FlySpeed());
    const float rollCap = static_cast<float>(GameTools::MoveSpeed());
    const float sideways = steer * static_cast<float>(GameTools::FlyStartMove()) / ball_.mass;
    Vector3 p = from, v = velocity;
    Landing out;
    // Until it has once left the ground, the ball slides along it (up a
    // ramp, say): the kick waits to fly while it touches, and a wait that
    // runs out on the ground leaves a rolling ball, capped as one.
    bool rolling = false;
    for (int step = 0; step * dt < kMaxSeconds; ++step) {
        if (step >= controlFrom) {
            float cap = rolling ? rollCap : flyCap;
            v = Vector3(std::clamp(v.x, -cap, cap), std::min(v.y, maxUp), std::clamp(v.z, -cap, cap));
            v.y -= down * dt;
            // A swipe set now is read after this frame's steps.
            Vector3 travel(v.x, 0.0f, v.z);
            if (sideways != 0.0f && airborne && step >= 1 && travel.sqrMagnitude() > 1e-6f)
                v = v + Vector3(travel.z, 0.0f, -travel.x) * (sideways * dt / travel.magnitude());
        }
        v = v / (1.0f + ball_.drag * dt);
        v = v + g * dt;
        p = p + v * dt;
        float h = ground_.HeightAt(p.x, p.z);
        float bottom = p.y - ball_.radius;
        // The ball's front meets a side before its centre is over it.
        Vector3 heading(v.x, 0.0f, v.z);
        if (heading.sqrMagnitude() > 1e-6f) {
            Vector3 front = p + heading.normalized() * ball_.radius;
            float hf = ground_.HeightAt(front.x, front.z);
            if (hf != AutoplayHeightField::kNone && p.y < hf - kSideDepth) return out;
        }
        // Coming down, a flight that skims a crest touches it.
        float touch = airborne && v.y < 0.0f ? kGraze : kClear;
        if (h == AutoplayHeightField::kNone || bottom > h + touch) {
            if (!airborne && !rolling) controlFrom = step + 2;
            airborne = true;
        } else if (bottom < h - kSideDepth) {
            // Met well below a top face: the side of a piece, or a ramp's
            // edge, which throws the ball back.
            return out;
        } else if (!airborne) {
            Vector3 n = NormalAt(p.x, p.z);
            p.y = h + ball_.radius;
            float into = Vector3::Dot(v, n);
            if (into < 0.0f) v = v - n * into;
            if (!rolling && step + 1 >= kWaitSteps) {
                rolling = true;
                controlFrom = step + 1;
            }
        } else {
            out.onGround = true;
            out.at = p;
            out.seconds = (step + 1) * dt;
            return out;
        }
        if (p.y < from.y - 40.0f) return out;
    }
    return out;
}

Vector3 AutoplayFlight::Lean(const Vector3& velocity, const Vector3& towards, float flick) const {
    Vector3 flat(velocity.x, 0.0f, velocity.z);
    Vector3 sideways = flat - towards * Vector3::Dot(flat, towards);
    float s = std::max(1.0f, Strength(flick) / ball_.mass);
    Vector3 lean = sideways * (-1.0f / s);
    if (lean.magnitude() > kMaxLean) lean = lean.normalized() * kMaxLean;
    return towards * std::sqrt(std::max(0.0f, 1.0f - lean.sqrMagnitude())) + lean;
}

float AutoplayFlight::MissOf(const Landing& l, const Vector3& target) const {
    if (!l.onGround) return 1e9f;
    return Vector3(l.at.x - target.x, 0.0f, l.at.z - target.z).magnitude();
}

AutoplayFlight::Kick AutoplayFlight::Toward(const Vector3& from, const Vector3& velocity, const Vector3& target,
                                            float flick) const {
    return Toward(from, velocity, target, flick, true);
}

AutoplayFlight::Kick AutoplayFlight::Toward(const Vector3& from, const Vector3& velocity, const Vector3& target,
                                            float flick, bool everyWay) const {
    Vector3 w = Vector3(target.x - from.x, 0.0f, target.z - from.z).normalized();
    // The roll the kick adds to is the one left after the flick's own steps.
    Vector3 u = Lean(velocity, w, flick);
    u = Lean(BeforeKick(velocity, u, flick), w, flick);
    Kick k;
    k.direction = u;
    k.flick = flick;
    k.landing = Fly(KickedFrom(from, velocity, u, flick), Kicked(velocity, u, flick));
    k.miss = MissOf(k.landing, target);
    if (everyWay && k.miss < 1e9f)
        for (Steps steps : kOtherSteps)
            k.miss = std::max(
                k.miss, MissOf(Fly(KickedFrom(from, velocity, u, flick, steps), Kicked(velocity, u, flick, steps)),
                               target));
    return k;
}

AutoplayFlight::Kick AutoplayFlight::Aim(const Vector3& from, const Vector3& velocity, const Vector3& target,
                                         float minFlick, float maxFlick) const {
    // Coarsely by the usual steps, finely by the worst of them all.
    Kick best;
    for (float flick = minFlick; flick <= maxFlick + 1e-3f; flick += kCoarseStep) {
        Kick k = Toward(from, velocity, target, flick, false);
        if (k.miss < best.miss) best = k;
    }
    if (best.miss >= 1e9f) return best;
    float around = best.flick;
    best = Kick();
    for (float flick = std::max(minFlick, around - kCoarseStep); flick <= std::min(maxFlick, around + kCoarseStep);
         flick += kFineStep) {
        Kick k = Toward(from, velocity, target, flick, true);
        if (k.miss < best.miss) best = k;
    }
    return best;
}
