/*
 * Turns a clip record into rotation and position curves per bone and samples them at a given time.
 * Parse checks the whole record first, so sampling can rely on rising key times within a positive
 * length. Callers pass a time through WrapTime, then call SampleAll, which runs the samplers for
 * each curve; these find the two neighbouring keys through Locate and blend them. Clips are handed
 * out as shared const objects, yet SampleAll keeps its last result in the clip, so sampling one
 * clip from several threads at once needs outside locking.
 */
#include "platform/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/KeyframeSampler.h"
#include "platform/RecordReader.h"
#include "platform/Resources.h"

namespace orvo {

namespace {

// Clips are shared by every animator that plays them; keyed by file so that
// another content root never sees a stale clip.
std::vector<float> Numbers(const RecordReader& key, size_t minCount, size_t maxCount, const char* shape) {
    // The callers index the result without looking at its size again, so the count check here is
    // what keeps v[3] or v[4] within bounds.
    const nlohmann::json& j = key.json();
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) key.Fail(std::string("expected ") + shape);
    std::vector<float> out;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) key.At(i).Fail(std::string("expected a number in ") + shape);
        float v = j[i].get<float>();
        // A double too large for a float can become infinite in the conversion, so the test is
        // made on the float.
        if (!std::isfinite(v)) key.At(i).Fail("expected a finite number");
        out.push_back(v);
    }
    return out;
}

// The make callback turns one record into a key, and the checks here are the same for rotation and
// position. Times must rise strictly: keys at 0.5 and 0.5 are refused, so two neighbouring keys
// never span zero seconds.
template <class Key, class Make>
std::vector<Key> ReadKeys(const RecordReader& list, float length, Make make) {
    if (!list.json().is_array() || list.json().empty()) list.Fail("expected a non-empty array of keys");
    std::vector<Key> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        RecordReader at = list.At(i);
        Key key = make(at);
        if (key.time < 0 || key.time > length)
            at.At(0).Fail("the key time must lie within the clip (0 to " + std::to_string(length) + " s)");
        if (!keys.empty() && key.time <= keys.back().time) at.At(0).Fail("key times must rise");
        keys.push_back(key);
    }
    return keys;
}

// Smooth mode bends the fraction but keeps both ends: 0 stays 0, 1 stays 1, and 0.25 becomes
// 0.0625 * 2.5 = 0.156.
float Ease(AnimationClip::Interpolation mode, float f) {
    return mode == AnimationClip::Interpolation::Smooth ? f * f * (3.0f - 2.0f * f) : f;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& resourcePath) {
    return Resources::LoadShared<AnimationClip>(resourcePath, &AnimationClip::Parse);
}

AnimationClip AnimationClip::Parse(const RecordReader& r, const std::string& name) {
    if (!r.json().is_object()) r.Fail("expected an object with \"length\" and \"bones\"");
    AnimationClip clip;
    clip.name_ = name;
    r.Read("length", clip.length_);
    // The negated form also refuses NaN. WrapTime divides by this length through fmod, so zero
    // must not pass.
    if (!(clip.length_ > 0)) r.Child("length").Fail("the length must be positive");
    r.Read("loop", clip.loop_);
    std::string interpolation = "linear";
    r.Read("interpolation", interpolation);
    if (interpolation == "smooth") clip.interpolation_ = Interpolation::Smooth;
    else if (interpolation != "linear") r.Child("interpolation").Fail("expected \"linear\" or \"smooth\"");

    RecordReader bones = r.Child("bones");
    if (!bones.json().is_object()) bones.Fail("expected an object of bone paths");
    // The length has to be read before the bones, because each key time is checked against it.
    const float length = clip.length_;
    for (const auto& [path, value] : bones.json().items()) {
        RecordReader b = bones.Child(path);
        if (!value.is_object()) b.Fail("expected an object with \"rotation\" and/or \"position\" keys");
        if (path.empty() || path.front() == '/' || path.back() == '/') b.Fail("a bone path names children, like \"Hips/Spine\"");
        Curve curve;
        curve.bone = path;
        if (b.Has("rotation")) {
            curve.rotation = ReadKeys<RotationKey>(b.Child("rotation"), length, [](const RecordReader& k) {
                std::vector<float> v = Numbers(k, 4, 5, "[time, x, y, z] Euler degrees or [time, x, y, z, w]");
                RotationKey key;
                key.time = v[0];
                // Four numbers are a time and Euler angles, five are a time and a quaternion; the
                // count alone decides.
                if (v.size() == 4) {
                    key.value = Quaternion::Euler(v[1], v[2], v[3]);
                } else {
                    Quaternion q(v[1], v[2], v[3], v[4]);
                    // Dot(q, q) is the squared length, so the limit refuses quaternions shorter
                    // than about 0.001, which could not be normalized reliably.
                    if (Quaternion::Dot(q, q) < 1e-6f) k.Fail("a quaternion key must not be zero");
                    key.value = q.normalized();
                }
                return key;
            });
        }
        if (b.Has("position")) {
            curve.position = ReadKeys<PositionKey>(b.Child("position"), length, [](const RecordReader& k) {
                std::vector<float> v = Numbers(k, 4, 4, "[time, x, y, z]");
                return PositionKey{v[0], Vector3(v[1], v[2], v[3])};
            });
        }
        // ReadKeys refuses empty lists, so an empty curve here means that the member was absent.
        if (curve.rotation.empty() && curve.position.empty()) b.Fail("a bone needs \"rotation\" or \"position\" keys");
        clip.curves_.push_back(std::move(curve));
    }
    return clip;
}

// With a length of 2, a time of 5 becomes 1 when looping and 2 otherwise. At exactly 2 a looping
// clip is back at 0, while the other holds its end.
float AnimationClip::WrapTime(float seconds) const {
    if (seconds <= 0) return 0;
    if (loop_) return std::fmod(seconds, length_);
    return std::min(seconds, length_);
}

// The key list must not be empty; both samplers return early in that case. The results index and
// next are positions in that same list.
template <class Key>
void AnimationClip::Locate(const std::vector<Key>& keys, float time, size_t& index, size_t& next,
                           float& fraction) const {
    KeyframeSampler::Span s =
        KeyframeSampler::Locate(keys, [](const Key& k) { return k.time; }, time, loop_ ? length_ : 0.0f);
    index = s.index;
    next = s.next;
    // The clamp comes before the easing because the smooth curve leaves the range outside 0 to 1:
    // a fraction of 2 would give -4.
    fraction = Ease(interpolation_, std::clamp(s.fraction, 0.0f, 1.0f));
}

Quaternion AnimationClip::SampleRotation(const Curve& curve, float time) const {
    // Identity, like the zero position below, is neutral when the Animator adds the sample to the
    // rest pose, so a missing channel leaves the bone at rest.
    if (curve.rotation.empty()) return Quaternion::identity();
    size_t a, b;
    float f;
    Locate(curve.rotation, time, a, b, f);
    return Quaternion::FastSlerp(curve.rotation[a].value, curve.rotation[b].value, std::clamp(f, 0.0f, 1.0f));
}

Vector3 AnimationClip::SamplePosition(const Curve& curve, float time) const {
    if (curve.position.empty()) return Vector3::zero();
    size_t a, b;
    float f;
    Locate(curve.position, time, a, b, f);
    return Vector3::Lerp(curve.position[a].value, curve.position[b].value, f);
}

// Samples come in the order of the curves, which the controller's curveBones relies on. The
// one-entry cache helps animators that ask for the same time; the returned reference is
// overwritten by the next call with another time, so copy what must last.
const std::vector<AnimationClip::Sample>& AnimationClip::SampleAll(float time) const {
    if (sampled_ && time == sampledTime_) return samples_;
    samples_.resize(curves_.size());
    for (size_t i = 0; i < curves_.size(); ++i) {
        samples_[i].position = SamplePosition(curves_[i], time);
        samples_[i].rotation = SampleRotation(curves_[i], time);
    }
    sampledTime_ = time;
    sampled_ = true;
    return samples_;
}

}  // namespace orvo
