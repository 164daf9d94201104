#pragma once
// What the autoplay bot knows of the footballers and the keeper, and what
// it expects them to do: a footballer wakes when the ball comes within 15,
// runs straight at it, and inside 5 commits to a slide along the way it
// faces; the slide reaches about five and a half units ahead and ends with
// the footballer down for good. With that the bot picks the roll that
// times a run past the slide, or draws it early and goes by while the
// footballer is down, instead of keeping a fixed distance from everyone.
#include <string>
#include <vector>

#include "platform/Vector3.h"

class AutoplayPitchMap;
class IkRagdoll;

class AutoplayDefenders {
public:
    enum class State { Asleep, Running, Sliding, Diving, Down };

    struct Defender {
        orvo::Vector3 position;
        orvo::Vector3 facing;  // on the ground, unit length
        State state = State::Asleep;
        float slideAge = 0;  // seconds since its slide began
        bool keeper = false;
    };

    // A roll: the ball from `from` at `velocity`, the velocity eased toward
    // the wanted one the way the controller's steering force does.
    struct Roll {
        orvo::Vector3 from;
        orvo::Vector3 velocity;  // the ball's now
        orvo::Vector3 wanted;    // the held swipe's
    };

    struct Outcome {
        bool knocked = false;
        float knockSeconds = 0;
        bool scored = false;  // the ball reached the goal first
        orvo::Vector3 end;  // the ball at the end of the look-ahead
        // A defender still up and running at the end, and how near it is
        // to the ball then (1e9 when none).
        float nearestRunner = 1e9f;
        int downed = 0;  // slides that began and ended in the look-ahead
        float closest = 1e9f;  // nearest any footballer still up came to the ball
    };

    // Reads the placed AI players; `frame` is the game's frame count (the
    // age of a slide is counted from the frame it was first seen).
    void Read(const std::vector<const IkRagdoll*>& players, long frame);
    void Forget() {
        seen_.clear();
        defenders_.clear();
        hasLast_ = false;
    }
    const std::vector<Defender>& defenders() const { return defenders_; }

    // Who is within `range` of the ball and what each is doing, for the log.
    std::string Describe(const orvo::Vector3& ball, float range) const;
    // Plays the roll forward for `seconds` against the defenders.
    static Outcome Predict(const std::vector<Defender>& defenders, const Roll& roll, float seconds);

    // The best roll direction (unit, on the ground) and speed factor (of
    // the full swipe) near the defenders: safe from every slide, on the
    // ground, furthest along the way to the goal. False when the way
    // ahead has no defender worth a change, or no roll is safe.
    bool ChooseRoll(const AutoplayPitchMap& map, const orvo::Vector3& ball, const orvo::Vector3& velocity,
                    const orvo::Vector3& planned, float fullSpeed, orvo::Vector3* direction, float* speed);

    // Where to land a kick from `from` aimed at `to`: `to` itself unless a
    // footballer stands near it (a ball landing on one is knocked at once,
    // one landing beside a sleeping one wakes it with no room to pass),
    // then a point along the same line with ground that wakes the fewest
    // sleepers and has the most room round it.
    orvo::Vector3 SafeLanding(const AutoplayPitchMap& map, const orvo::Vector3& from, const orvo::Vector3& to) const;
    // For a ball coming down at `p`: the nearest footballer still up (1e9
    // when none), the sleepers it wakes, and what the landing is worth for
    // both (each sleeper woken costs more than any room, room counts up to
    // `roomCap`).
    float RoomAt(const orvo::Vector3& p) const;
    int WakesAt(const orvo::Vector3& p) const;
    float LandingWorth(const orvo::Vector3& p, float roomCap) const;

    static constexpr float kWake = 15.0f;
    static constexpr float kTackle = 5.0f;
    static constexpr float kRun = 8.0f;
    static constexpr float kSlideSeconds = 0.6333333f;
    // How far a kick may come down and roll on from its aim: a landing
    // wakes the footballers asleep within kWake and this of it.
    static constexpr float kLandingSpread = 2.5f;

    // A second leg of the roll search under way (scratch of ChooseRoll).
    struct SecondLeg {
        std::vector<Defender> ds;
        orvo::Vector3 p, v, w;
        Outcome out;
        float closest2 = 0;
        bool playing = false;
        bool dropped = false;  // given up: it cannot matter
    };

private:
    struct Seen {
        const IkRagdoll* player = nullptr;
        long slideFrame = -1;
    };
    std::vector<Seen> seen_;
    std::vector<Defender> defenders_;
    std::vector<Defender> scratch_;
    SecondLeg legs_[7];  // the turns and the roll kept up
    bool hasLast_ = false;
    int sinceSearch_ = 0;
    orvo::Vector3 lastDir_;
    float lastSpeed_ = 1.0f;
};
