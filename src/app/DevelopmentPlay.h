#pragma once
// The development entry point --play-level N: once start-up is done, store
// Level = N, open what the start screen opens with a level (the top bar),
// place that level and start play, skipping the boot and start screens.
// Also the level part of the run summary.
#include <nlohmann/json_fwd.hpp>

class DevelopmentPlay {
public:
    // False (with an error logged) when the level could not be placed.
    static bool Start(int level);
    // "layout", "outcome" ("won", "lost" or null), "acquisitionCoin",
    // "acquisitionKey", "isPlay".
    static void AddToSummary(nlohmann::json& summary);
};
