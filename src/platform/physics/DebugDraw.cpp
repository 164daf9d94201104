/*
 * Collects debug lines for the world and the screen, and adds its own drawings on render. Callers
 * get the instance through Active, which answers null while a switch is off, and then add lines or
 * named path points. OnInputSampled tracks where the first touch began; OnRender asks the physics
 * world for outlines, then turns stored paths and the current swipe into lines. Lines last until
 * Clear, whereas path points expire by age.
 */
#include "platform/DebugDraw.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"

namespace orvo {

namespace {
const Color kSwipe{1.0f, 0.2f, 0.8f, 1.0f};
constexpr float kSwipeMark = 12.0f;  // half size of the cross where the finger went down, pixels
}  // namespace

// Callers must test for null: no engine, no installed system and a switched-off drawing all give
// it.
DebugDraw* DebugDraw::Active(DebugSwitch s) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    DebugDraw* draw = engine->FindSystem<DebugDraw>();
    return draw && draw->switches_.on(s) ? draw : nullptr;
}

DebugDraw* DebugDraw::Install(const DebugSwitches& switches) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    DebugDraw* draw = engine->GetOrCreateSystem<DebugDraw>();
    draw->switches_ = switches;
    return draw;
}

void DebugDraw::AddLine(const Vector3& a, const Vector3& b, const Color& color) { lines_.push_back({a, b, color}); }

void DebugDraw::AddScreenLine(const Vector2& a, const Vector2& b, const Color& color) {
    screenLines_.push_back({a, b, color});
}

void DebugDraw::AddPathPoint(const std::string& name, const Vector3& point, const Color& color) {
    // A new name starts a new path. The latest color applies to the whole trail, older points
    // included.
    Path& path = paths_[name];
    path.color = color;
    path.points.push_back({point, Time::time()});
}

void DebugDraw::Clear() {
    // paths_ is left alone, because its lines are made again from the points on each render.
    lines_.clear();
    screenLines_.clear();
}

void DebugDraw::OnInputSampled() {
    // With no touches left, a finger whose end was not seen must not stay marked as down.
    if (Input::touchCount() == 0) {
        fingerDown_ = false;
        return;
    }
    Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        fingerDown_ = true;
        swipeStart_ = t.position;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        fingerDown_ = false;
    }
}

void DebugDraw::OnRender() {
    if (PhysicsWorld* world = Engine::Current() ? Engine::Current()->FindSystem<PhysicsWorld>() : nullptr) {
        // Copied on each render, so turning the switch off reaches the world as well.
        world->debugDrawColliders = switches_.on(DebugSwitch::Colliders);
        if (world->debugDrawColliders) world->DrawColliderOutlines(*this);
    }
    AddPaths();
    if (switches_.on(DebugSwitch::Swipe)) AddSwipe();
}

void DebugDraw::AddPaths() {
    double now = Time::time();
    for (auto it = paths_.begin(); it != paths_.end();) {
        // Points are appended with the current time, so the oldest sit at the front and are
        // dropped from there.
        Path& path = it->second;
        while (!path.points.empty() && now - path.points.front().time > kPathSeconds) path.points.pop_front();
        if (path.points.empty()) {
            // erase returns the next entry, which is why the loop header does not advance the
            // iterator.
            it = paths_.erase(it);
            continue;
        }
        // Starts at 1 since each segment needs a predecessor; a single point draws nothing.
        for (size_t i = 1; i < path.points.size(); ++i) {
            // Older parts fade so the direction of travel reads at a glance.
            float age = static_cast<float>((now - path.points[i].time) / kPathSeconds);
            Color c = path.color;
            // Alpha falls from full at age 0 to 0.65 of it at half the lifetime and 0.3 at the
            // end.
            c.a *= 1.0f - 0.7f * age;
            AddLine(path.points[i - 1].position, path.points[i].position, c);
        }
        ++it;
    }
}

void DebugDraw::AddSwipe() {
    // The touch count is checked again here because GetTouch(0) follows.
    if (!fingerDown_ || Input::touchCount() == 0) return;
    Vector2 now = Input::GetTouch(0).position;
    // The two diagonals of the cross: a start at (100, 200) runs from (88, 188) to (112, 212)
    // here.
    AddScreenLine(swipeStart_ + Vector2(-kSwipeMark, -kSwipeMark), swipeStart_ + Vector2(kSwipeMark, kSwipeMark), kSwipe);
    AddScreenLine(swipeStart_ + Vector2(-kSwipeMark, kSwipeMark), swipeStart_ + Vector2(kSwipeMark, -kSwipeMark), kSwipe);
    AddScreenLine(swipeStart_, now, kSwipe);
}

}  // namespace orvo
