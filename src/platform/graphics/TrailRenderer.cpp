/*
 * Records where a moving object has been as a list of timed points. Each frame LateUpdate drops
 * aged points first, then, while emitting, moves the head and may append a new point.
 */
#include "platform/TrailRenderer.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(TrailRenderer)

namespace {
std::vector<TrailRenderer*>& Live() {
    static std::vector<TrailRenderer*> list;
    return list;
}
}  // namespace

TrailRenderer::TrailRenderer() { Live().push_back(this); }
TrailRenderer::~TrailRenderer() { std::erase(Live(), this); }

const std::vector<TrailRenderer*>& TrailRenderer::all() { return Live(); }

void TrailRenderer::Load(const ComponentReader& r) {
    r.Read("time", time);
    r.Read("width", width);
    r.Read("endWidth", endWidth);
    r.Read("startColor", startColor);
    r.Read("endColor", endColor);
    r.Read("minVertexDistance", minVertexDistance);
    r.Read("emitting", emitting);
    if (time <= 0) r.Child("time").Fail("a trail's time must be greater than zero");
    if (width < 0) r.Child("width").Fail("a trail's width cannot be negative");
    if (endWidth < 0) r.Child("endWidth").Fail("a trail's end width cannot be negative");
    if (minVertexDistance < 0) r.Child("minVertexDistance").Fail("expected a distance of zero or more");
}

void TrailRenderer::OnEnable() {
    // The object may have been moved while it was away: start the ribbon
    // afresh from where it is now rather than joining it to the old head.
    hasHead_ = false;
    DropExpired();
}

void TrailRenderer::LateUpdate() {
    DropExpired();
    // Expiry comes before this test, so a trail that has stopped emitting still ages out.
    if (!emitting) return;
    Vector3 pos = transform()->position();
    head_ = pos;
    hasHead_ = true;
    // The head follows each emitting frame, but a point is stored only after enough travel: with
    // 0.1 set, 0.04 from the last point adds none and 0.12 adds one.
    if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, Time::time()});
}

void TrailRenderer::Clear() {
    points_.clear();
    hasHead_ = false;
}

float TrailRenderer::AgeOf(const TrailPoint& p) const { return Time::time() - p.time; }

// Points are appended oldest first, so everything before the first one young enough can go. With
// time 0.5 and now 2.0, a point from 1.5 stays and one from 1.4 goes; if none qualifies, the list
// empties.
void TrailRenderer::DropExpired() {
    float now = Time::time();
    auto firstAlive = std::find_if(points_.begin(), points_.end(),
                                   [&](const TrailPoint& p) { return now - p.time <= time; });
    points_.erase(points_.begin(), firstAlive);
}

}  // namespace orvo
