#pragma once
// The development entry point --play-level N (development builds only):
// once start-up is done, open what the start screen opens with a level (the
// top bar), place level N and start play, skipping the boot and
// start screens. The stored level changes only if level N is played through
// (to N + 1, as the level flow does). Also the level part of the run summary.
#include <nlohmann/json_fwd.hpp>

class DevelopmentPlay {
public:
    // False (with an error logged) when the level could not be placed.
    static bool Start(int level);
    // "layout", "outcome" ("won", "lost" or null), "acquisitionCoin",
    // "acquisitionKey", "isPlay".
    static void AddToSummary(nlohmann::json& summary);
};
