#pragma once
// How the stand-in mediation SDK treats one advert unit.
//
//   { "id": "unit", "fill": true, "load_seconds": 0.5,
//     "show": "watched" | "closed_early" | "fails_to_display",
//     "show_seconds": 3, "close_seconds": 1 }
//
// "watched": the advert runs show_seconds, grants its reward (rewarded
// units) and closes; "closed_early": the player closes it after
// close_seconds, no reward; "fails_to_display": the show fails at once.
// Times are real frame time: the game's time scale does not stretch them.
#include <string>

#include "platform/RecordReader.h"

namespace orvo {

enum class MaxSdkShowOutcome { Watched, ClosedEarly, FailsToDisplay };

class MaxSdkUnitConfig {
public:
    std::string id;  // empty for the default that every other unit gets
    bool fill = true;
    float load_seconds = 0.5f;
    MaxSdkShowOutcome show = MaxSdkShowOutcome::Watched;
    float show_seconds = 3.0f;
    float close_seconds = 1.0f;

    void ReadRecord(const RecordReader& r);

    static const char* OutcomeName(MaxSdkShowOutcome outcome);
    static bool ParseOutcome(const std::string& name, MaxSdkShowOutcome& out);
};

}  // namespace orvo
