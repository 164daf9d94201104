#pragma once
// Command-line options that only development builds have (--play-level):
// a release build refuses them with a message rather than letting a player
// (or a script) reach development paths that rewrite saved progress.
#include <string>

namespace orvo {

class DevelopmentOption {
public:
    // True when `option` may be used in this build; otherwise `error` says why.
    static bool Allowed(const std::string& option, bool developmentBuild, std::string& error);
};

}  // namespace orvo
