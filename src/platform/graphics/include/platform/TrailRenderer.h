#pragma once
// A ribbon behind a moving object. Samples its transform's world position
// after every frame's LateUpdate (headless too, so its points can be
// checked) and drops points older than `time`. An inactive object does not
// sample; its old points still age out. The renderer draws the points,
// newest first, as a camera-facing strip whose width and colour go from
// the start values at the head to the end values at the tail.
//
// Content settings: "time" (s), "width", "endWidth", "startColor",
// "endColor", "minVertexDistance", "emitting".
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Vector3.h"

namespace orvo {

struct TrailPoint {
    Vector3 position;
    float time = 0;  // Time::time() when sampled
};

class TrailRenderer : public Behaviour {
public:
    TrailRenderer();
    ~TrailRenderer() override;
    const char* TypeName() const override { return "TrailRenderer"; }
    void Load(const ComponentReader& reader) override;
    void OnEnable() override;
    void LateUpdate() override;

    float time = 0.5f;
    float width = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    // False: no new points (the old ones still fade out).
    bool emitting = true;

    // Forgets every point (for example when a pooled object is reused).
    void Clear();

    // Oldest first. The ribbon also runs from the last point to head().
    const std::vector<TrailPoint>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // The object's position at the last sample while emitting.
    const Vector3& head() const { return head_; }
    bool hasHead() const { return hasHead_; }
    // Age of a point in seconds, now.
    float AgeOf(const TrailPoint& p) const;

    static const std::vector<TrailRenderer*>& all();

private:
    void DropExpired();

    std::vector<TrailPoint> points_;
    Vector3 head_;
    bool hasHead_ = false;
};

}  // namespace orvo
