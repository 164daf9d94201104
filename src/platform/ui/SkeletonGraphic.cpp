/*
 * Plays keyframe animations on UI objects that serve as bones. Load() parses and checks the named
 * animations, SetAnimation() puts one on a numbered track, and Update() advances the tracks and
 * hands them to Apply(), which samples the channels and writes to the bones. Position, rotation
 * and scale are relative to the rest pose that FindBone() records on first use. Where two tracks
 * drive the same property, the one applied later wins.
 */
#include "platform/SkeletonGraphic.h"

#include <algorithm>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/KeyframeSampler.h"
#include "platform/Log.h"
#include "platform/ObjectPath.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(SkeletonGraphic)

namespace {
// Reads keys of the form [time, value] or [time, x, y], for values of 1 or 2. A missing member
// gives an empty list, which makes Apply() leave that property alone.
std::vector<SkeletonGraphic::Key> ReadKeys(const RecordReader& ch, const char* member, size_t values) {
    std::vector<SkeletonGraphic::Key> keys;
    if (!ch.Has(member)) return keys;
    RecordReader arr = ch.Child(member);
    if (!arr.json().is_array()) arr.Fail("expected an array of keys");
    for (size_t i = 0; i < arr.size(); ++i) {
        RecordReader k = arr.At(i);
        const auto& j = k.json();
        if (!j.is_array() || j.size() != values + 1) k.Fail("expected [time, " + std::to_string(values) + " value(s)]");
        for (auto& v : j)
            if (!v.is_number()) k.Fail("expected numbers");
        SkeletonGraphic::Key key{j[0].get<float>(), {j[1].get<float>(), values > 1 ? j[2].get<float>() : 0}};
        // Equal times pass; only a step back in time fails.
        if (!keys.empty() && key.t < keys.back().t) k.Fail("key times must not go backwards");
        keys.push_back(key);
    }
    return keys;
}

// Linear interpolation of one value of a channel at time t; the ends hold.
float Sample(const std::vector<SkeletonGraphic::Key>& keys, float t, int i, float fallback) {
    if (keys.empty()) return fallback;
    KeyframeSampler::Span s = KeyframeSampler::Locate(keys, [](const SkeletonGraphic::Key& k) { return k.t; }, t);
    const auto& a = keys[s.index];
    const auto& b = keys[s.next];
    // Between 10 at time 0 and 20 at time 2, time 0.5 has fraction 0.25 and gives 12.5.
    return a.v[i] + (b.v[i] - a.v[i]) * s.fraction;
}
}  // namespace

void SkeletonGraphic::Load(const ComponentReader& r) {
    r.Read("animation", startAnimation_);
    r.Read("loop", startLoop_);
    if (!r.Has("animations")) return;
    RecordReader anims = r.Child("animations");
    if (!anims.json().is_object()) anims.Fail("expected an object of named animations");
    for (auto& [name, value] : anims.json().items()) {
        RecordReader a = anims.Child(name);
        Animation anim;
        a.Read("duration", anim.duration);
        // Update() wraps looping time with fmod by this value, and fmod by zero yields NaN.
        if (anim.duration <= 0) a.Child("duration").Fail("the duration must be positive");
        if (a.Has("channels")) {
            RecordReader chans = a.Child("channels");
            if (!chans.json().is_array()) chans.Fail("expected an array");
            for (size_t i = 0; i < chans.size(); ++i) {
                RecordReader c = chans.At(i);
                Channel ch;
                c.Read("bone", ch.bone);
                ch.rotation = ReadKeys(c, "rotation", 1);
                ch.position = ReadKeys(c, "position", 2);
                ch.scale = ReadKeys(c, "scale", 1);
                ch.alpha = ReadKeys(c, "alpha", 1);
                anim.channels.push_back(std::move(ch));
            }
        }
        animations_[name] = std::move(anim);
    }
    // An unknown start name fails here at load, ahead of the mere warning SetAnimation() would log
    // from Awake().
    if (!startAnimation_.empty() && !animations_.count(startAnimation_))
        r.Child("animation").Fail("no animation named \"" + startAnimation_ + "\"");
}

void SkeletonGraphic::Awake() {
    if (!startAnimation_.empty()) SetAnimation(0, startAnimation_, startLoop_);
}

// Resolves a path once and caches the bone with the pose it has at that moment, so animated values
// do not leak into the rest pose. An empty path means this object. A failed lookup is cached as
// well, so an object added under that path later is not picked up.
SkeletonGraphic::Bone* SkeletonGraphic::FindBone(const std::string& path) {
    auto it = bones_.find(path);
    if (it != bones_.end()) return it->second.rect ? &it->second : nullptr;
    Bone bone;
    if (Transform* t = path.empty() ? transform() : ObjectPath::Resolve(transform(), path)) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
            bone.rect = rt;
            bone.restPos = rt->anchoredPosition();
            bone.restRot = t->localEulerAngles().z;
            // The rest scale is a single number taken from x; Apply() writes the scaled result to
            // all three axes.
            bone.restScale = t->localScale().x;
        }
    }
    auto& stored = bones_[path] = bone;
    return stored.rect ? &stored : nullptr;
}

bool SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
    if (!animations_.count(name)) {
        Log::Warning("SkeletonGraphic on {}: no animation \"{}\"", gameObject()->name(), name);
        return false;
    }
    // Restarts at time 0 even if the same animation is playing, and Complete is not raised for the
    // one replaced. Applying at once shows the first pose without waiting for Update(). Properties
    // without keys in the new animation keep their last written values.
    tracks_[track] = Track{name, loop, 0, false};
    Apply(tracks_[track]);
    return true;
}

std::string SkeletonGraphic::currentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? std::string() : it->second.name;
}

// A looping track does not become complete, and an unused track counts as not complete.
bool SkeletonGraphic::isComplete(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.complete;
}

void SkeletonGraphic::Update() {
    // Names are collected and announced after the loop, because a Complete listener may call
    // SetAnimation(), which can insert into tracks_ during the iteration.
    std::vector<std::string> finished;
    for (auto& [index, track] : tracks_) {
        // A finished track no longer writes to its bones, which stay in the final pose until
        // something else moves them.
        if (track.complete) continue;
        const Animation& anim = animations_[track.name];
        track.time += Time::deltaTime();
        if (track.time >= anim.duration) {
            if (track.loop) {
                // Keeps the overshoot so loops do not drift: 1.05 in a duration of 1 becomes 0.05.
                // A frame longer than several loops wraps correctly too.
                track.time = std::fmod(track.time, anim.duration);
            } else {
                // Stops on the end time, so the Apply() below writes the final pose before the
                // track is skipped.
                track.time = anim.duration;
                track.complete = true;
                finished.push_back(track.name);
            }
        }
        Apply(track);
    }
    for (auto& name : finished) Complete.Invoke(name);
}

void SkeletonGraphic::Apply(const Track& track) {
    const Animation& anim = animations_[track.name];
    for (const Channel& ch : anim.channels) {
        Bone* bone = FindBone(ch.bone);
        if (!bone) continue;
        RectTransform* rt = bone->rect.get();
        Transform* t = rt->transform();
        float time = track.time;
        // Samples are offsets from the rest pose: rest x 10 with a sample of 5 gives 15. Rotation
        // adds in the same way.
        if (!ch.position.empty())
            rt->set_anchoredPosition(bone->restPos + Vector2(Sample(ch.position, time, 0, 0), Sample(ch.position, time, 1, 0)));
        if (!ch.rotation.empty())
            t->set_localEulerAngles({0, 0, bone->restRot + Sample(ch.rotation, time, 0, 0)});
        if (!ch.scale.empty()) {
            // Scale multiplies: rest 2 with a sample of 0.5 gives 1.
            float s = bone->restScale * Sample(ch.scale, time, 0, 1);
            t->set_localScale({s, s, s});
        }
        // Alpha replaces the graphic's own alpha, as no rest value is kept for it.
        if (!ch.alpha.empty())
            if (auto* g = t->gameObject()->GetComponent<Graphic>()) g->color.a = Sample(ch.alpha, time, 0, 1);
    }
}

}  // namespace orvo
