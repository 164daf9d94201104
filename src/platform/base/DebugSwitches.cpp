/*
 * Reads a comma-separated list of debug drawing names into a set of switches. One table supplies
 * the names for both parsing and error messages, so a new entry reaches both.
 */
#include "platform/DebugSwitches.h"

namespace orvo {

namespace {

std::string Trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = s.find_last_not_of(" \t");
    // For "  swipe " first is 2 and last is 6, which gives 5 characters.
    return s.substr(first, last - first + 1);
}

}  // namespace

const std::array<DebugSwitches::Info, 3>& DebugSwitches::All() {
    static const std::array<Info, 3> all{{
        {DebugSwitch::Colliders, "colliders",
         "outline every collider: triggers yellow, statics blue, rigid bodies green (dimmer while asleep)"},
        {DebugSwitch::BallPath, "ball-path", "the ball's path over the last two seconds"},
        {DebugSwitch::Swipe, "swipe", "the touch from where the finger went down to where it is, while it is down"},
    }};
    return all;
}

std::string DebugSwitches::AllowedNames() {
    std::string names;
    for (const Info& info : All()) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

bool DebugSwitches::any() const {
    for (bool b : on_)
        if (b) return true;
    return false;
}

bool DebugSwitches::Parse(const std::string& list, bool developmentBuild, DebugSwitches& out, std::string& error) {
    if (!developmentBuild) {
        error = "debug drawing is only in development builds (configure with -DORVO_DEVELOPMENT_BUILD=ON)";
        return false;
    }
    // Starting from the caller's switches means names only add to what is on. Working on a copy
    // leaves out unchanged if a later name is wrong.
    DebugSwitches parsed = out;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        // In "swipe, colliders" the comma is at 5, so the first name is characters 0 to 4 and the
        // next search starts at 6. The last name has no comma and takes the rest.
        std::string name = Trimmed(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const Info* found = nullptr;
        for (const Info& info : All())
            if (name == info.name) found = &info;
        // An empty list, a doubled comma or a trailing one as in "swipe," yields an empty name and
        // is refused.
        if (!found) {
            error = (name.empty() ? std::string("empty name") : "unknown name \"" + name + "\"") + " in \"" + list +
                    "\"; the names are " + AllowedNames();
            return false;
        }
        parsed.Set(found->id, true);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = parsed;
    return true;
}

}  // namespace orvo
