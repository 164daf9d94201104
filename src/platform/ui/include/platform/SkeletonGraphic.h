#pragma once
// A 2D skeletal-style animation for UI pictures: named animations of
// keyframed bone channels (rotation, position offset, uniform scale, alpha)
// played on tracks, looping or once. Bones are child objects named by path.
//
//   { "type": "SkeletonGraphic", "animation": "idle1", "loop": true,
//     "animations": { "idle1": { "duration": 1.2, "channels": [
//         { "bone": "Lid", "rotation": [[0, 0], [0.6, -4], [1.2, 0]] },
//         { "bone": "Glow", "alpha": [[0, 0], [0.6, 1], [1.2, 0]],
//           "position": [[0, 0, 0], [0.6, 0, 6]], "scale": [[0, 1], [0.6, 1.1]] } ] } } }
#include <map>
#include <string>
#include <vector>

#include "platform/Action.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"

namespace orvo {

class RectTransform;

class SkeletonGraphic : public Behaviour {
public:
    struct Key { float t; float v[2]; };
    struct Channel {
        std::string bone;
        std::vector<Key> rotation, position, scale, alpha;
    };
    struct Animation {
        float duration = 1;
        std::vector<Channel> channels;
    };

    const char* TypeName() const override { return "SkeletonGraphic"; }
    void Load(const ComponentReader& reader) override;
    void Awake() override;
    void Update() override;

    // Starts `name` on a track from its first frame. Unknown names are
    // logged and leave the track as it was.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    std::string currentAnimation(int track = 0) const;
    bool isComplete(int track = 0) const;
    bool HasAnimation(const std::string& name) const { return animations_.count(name) > 0; }

    // Fired with the animation's name when a non-looping animation ends.
    Action<const std::string&> Complete;

private:
    struct Track { std::string name; bool loop = false; float time = 0; bool complete = false; };
    struct Bone { Ref<RectTransform> rect; Vector2 restPos; float restRot = 0; float restScale = 1; };
    void Apply(const Track& track);
    Bone* FindBone(const std::string& path);

    std::map<std::string, Animation> animations_;
    std::map<int, Track> tracks_;
    std::map<std::string, Bone> bones_;
    std::string startAnimation_;
    bool startLoop_ = true;
};

}  // namespace orvo
