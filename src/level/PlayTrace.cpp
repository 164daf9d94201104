/*
 * Samples the level manager and its ball after a fixed step and formats the values by hand as one
 * JSON object. OnFixedStep asks Line for the text and takes an empty string to mean that nothing
 * is written, so steps outside play add neither a line nor a count. A failed Open leaves its
 * reason in error_.
 */
#include "level/PlayTrace.h"

#include <cstdio>

#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
const char* BallStateName(BallState s) {
    switch (s) {
        case BallState::Idle: return "Idle";
        case BallState::Active: return "Active";
        case BallState::Fly: return "Fly";
    }
    return "?";
}

std::string Vec(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.4f,%.4f,%.4f]", v.x, v.y, v.z);
    return buf;
}

std::string Vec(const Vector2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.3f,%.3f]", v.x, v.y);
    return buf;
}

const char* Bool(bool b) { return b ? "true" : "false"; }
}  // namespace

bool PlayTrace::Open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error_ = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

std::string PlayTrace::Line() {
    // Asked before Instance(), so the trace only reads a manager that already exists.
    if (!OrvoSceneManager::HasInstance()) return {};
    OrvoSceneManager* level = OrvoSceneManager::Instance();
    PlayerScript* ball = level->_playerScript.get();
    if (!level->IsPlay() || !ball) return {};
    Vector3 vel = ball->mainRigidbody ? ball->mainRigidbody->velocity() : Vector3::zero();
    // The frame is written zero-based: a frameCount() of 496 gives 495.
    std::string line = "{\"step\":" + std::to_string(Time::fixedStepCount()) +
                       ",\"frame\":" + std::to_string(Time::frameCount() - 1) +
                       ",\"pos\":" + Vec(ball->transform()->position()) + ",\"vel\":" + Vec(vel) +
                       ",\"ballState\":\"" + BallStateName(ball->ballState) + "\"" +
                       ",\"isCollPanl\":" + Bool(ball->isCollPanl) + ",\"IsWaitFly\":" + Bool(ball->IsWaitFly) +
                       ",\"_touchPhase\":\"" + TouchPhaseName(ball->touchPhase()) + "\"" +
                       ",\"SwipeDeltaPos\":" + Vec(ball->swipeDeltaPos()) +
                       ",\"EndTouchdeltaPos\":" + Vec(ball->endTouchdeltaPos()) + "}";
    return line;
}

void PlayTrace::OnFixedStep(float) {
    // After a failed Open or a failed write the stream tests false, and later steps stop here
    // without building a line.
    if (!out_) return;
    std::string line = Line();
    if (line.empty()) return;
    out_ << line << '\n';
    ++lines_;
}
