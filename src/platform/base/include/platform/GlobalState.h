#pragma once
// Process-wide state in one list. Each global (a singleton, a static value
// of the game, the settings, the caches every renderer shares, the audio
// mode) registers, where it is defined, how to put itself back as a fresh
// process has it; ResetAll runs them all. Tests call it between cases, so
// that no state leaks from one case into the next and a new global cannot
// be forgotten in some fixture's list of resets.
//
//   namespace { GlobalState::Registration resetScreen("Screen size", [] { ... }); }
//
// at namespace scope of the .cpp that defines the state, or as a function
// local static where the state is created on first use (a singleton). The
// game itself never resets anything.
#include <string>
#include <vector>

namespace orvo {

class GlobalState {
public:
    using ResetFunction = void (*)();

    class Registration {
    public:
        Registration(const char* name, ResetFunction reset) { Register(name, reset); }
    };

    // A name registers once; registering it again keeps the first reset.
    static void Register(const char* name, ResetFunction reset);
    // Latest registration first, as destructors run: what was made on top
    // of something else goes before it.
    static void ResetAll();
    static std::vector<std::string> Names();
};

}  // namespace orvo
