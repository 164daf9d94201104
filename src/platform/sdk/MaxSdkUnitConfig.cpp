/*
 * Reads one unit's settings from a record, range-checking its three times, and translates show
 * outcomes to and from their JSON names.
 */
#include "platform/MaxSdkUnitConfig.h"

namespace orvo {

namespace {
void ReadSeconds(const RecordReader& r, const char* member, float& field) {
    r.Read(member, field);
    // The negated test also catches NaN; 0 passes and 86400 does not.
    if (!(field >= 0.0f && field < 86400.0f)) r.Child(member).Fail("expected seconds from 0 to 86400");
}
}  // namespace

void MaxSdkUnitConfig::ReadRecord(const RecordReader& r) {
    r.Read("id", id);
    r.Read("fill", fill);
    ReadSeconds(r, "load_seconds", load_seconds);
    // Without "show" the outcome already in the object stays, which is how an entry inherits the
    // default's.
    if (r.Has("show")) {
        std::string name;
        r.Read("show", name);
        if (!ParseOutcome(name, show)) r.Child("show").Fail("expected \"watched\", \"closed_early\" or \"fails_to_display\", got \"" + name + "\"");
    }
    ReadSeconds(r, "show_seconds", show_seconds);
    ReadSeconds(r, "close_seconds", close_seconds);
}

const char* MaxSdkUnitConfig::OutcomeName(MaxSdkShowOutcome outcome) {
    switch (outcome) {
        case MaxSdkShowOutcome::Watched: return "watched";
        case MaxSdkShowOutcome::ClosedEarly: return "closed_early";
        case MaxSdkShowOutcome::FailsToDisplay: return "fails_to_display";
    }
    return "?";
}

// Searches by comparing with OutcomeName, so a new outcome needs both a case there and a place in
// this list. On false, out is untouched.
bool MaxSdkUnitConfig::ParseOutcome(const std::string& name, MaxSdkShowOutcome& out) {
    for (MaxSdkShowOutcome o : {MaxSdkShowOutcome::Watched, MaxSdkShowOutcome::ClosedEarly, MaxSdkShowOutcome::FailsToDisplay}) {
        if (name == OutcomeName(o)) {
            out = o;
            return true;
        }
    }
    return false;
}

}  // namespace orvo
