#pragma once
// Keyframed motion of a character's bones: per bone (a child path below the
// animated root) local rotations and offsets from the bone's rest position.
// Authored as content, for example content/Animations/AI/Run.json:
//
//   { "length": 0.6, "loop": true, "interpolation": "smooth",
//     "bones": {
//       "Armature/Hips": { "position": [[0, 0, 0, 0], [0.3, 0, 0.12, 0]] },
//       "Armature/Hips/UpperLeg.L": { "rotation": [[0, -35, 0, 0], [0.3, 35, 0, 0]] } } }
//
// Rotation keys are [time, x, y, z] Euler degrees or [time, x, y, z, w] a
// quaternion, applied on top of the bone's rest rotation; position keys are
// [time, x, y, z] added to the rest position. Times are seconds from 0 to
// length. A looping clip runs from its last key back to its first at
// `length`; a clip that does not loop holds its last pose.
#include <memory>
#include <string>
#include <vector>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace orvo {

class RecordReader;

class AnimationClip {
public:
    enum class Interpolation { Linear, Smooth };

    struct RotationKey {
        float time = 0;
        Quaternion value;
    };
    struct PositionKey {
        float time = 0;
        Vector3 value;
    };
    struct Curve {
        std::string bone;  // path below the animated root
        std::vector<RotationKey> rotation;
        std::vector<PositionKey> position;
    };

    // The clip at a resource path, parsed once per file; null when there is
    // no such file. Faults of the file throw ContentError (file and JSON path).
    static std::shared_ptr<const AnimationClip> Load(const std::string& resourcePath);
    // Parses a clip from its JSON; `name` labels it in messages.
    static AnimationClip Parse(const RecordReader& reader, const std::string& name);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    Interpolation interpolation() const { return interpolation_; }
    const std::vector<Curve>& curves() const { return curves_; }

    // Clip time of a play time: wrapped for a looping clip, held at the end
    // otherwise.
    float WrapTime(float seconds) const;
    // The curve's value at a clip time (from WrapTime); a curve without keys
    // of that kind gives the rest value (identity, zero).
    Quaternion SampleRotation(const Curve& curve, float time) const;
    Vector3 SamplePosition(const Curve& curve, float time) const;

    struct Sample {
        Vector3 position;
        Quaternion rotation;
    };
    // Every curve's values at a clip time, in the order of curves(). The
    // clip keeps the last time it was asked for: the players of one clip
    // that run in step (woken together) sample it once a frame between them.
    // The reference holds until the next call.
    const std::vector<Sample>& SampleAll(float time) const;

private:
    // Index of the key at or before `time` and the fraction toward the next
    // one (which wraps to the first key for a looping clip).
    template <class Key>
    void Locate(const std::vector<Key>& keys, float time, size_t& index, size_t& next, float& fraction) const;

    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    Interpolation interpolation_ = Interpolation::Linear;
    std::vector<Curve> curves_;
    mutable std::vector<Sample> samples_;
    mutable float sampledTime_ = 0;
    mutable bool sampled_ = false;
};

}  // namespace orvo
