#pragma once
// The named debug drawing switches of development builds. One value holds
// them all, so that the command line, the tuning panel and the drawing
// read the same place; a release build never turns any on.
#include <array>
#include <string>

namespace orvo {

enum class DebugSwitch { Colliders, BallPath, Swipe };

class DebugSwitches {
public:
    struct Info {
        DebugSwitch id;
        const char* name;  // as written on the command line
        const char* help;
    };
    static const std::array<Info, 3>& All();
    // "colliders, ball-path, swipe"
    static std::string AllowedNames();

    bool on(DebugSwitch s) const { return on_[static_cast<int>(s)]; }
    void Set(DebugSwitch s, bool value) { on_[static_cast<int>(s)] = value; }
    bool any() const;

    // Turns on the switches of a comma-separated list of names (spaces
    // around a name are allowed). On a bad list returns false with `error`
    // naming the fault and leaves `out` unchanged; a release build refuses
    // any list.
    static bool Parse(const std::string& list, bool developmentBuild, DebugSwitches& out, std::string& error);

private:
    std::array<bool, 3> on_{};
};

}  // namespace orvo
