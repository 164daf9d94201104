/*
 * Turns dependency statuses into text and back, for settings that name a status and for messages
 * that list the accepted names. The spellings live in one switch, and both parsing and listing go
 * through it over a table of the values, so the two directions cannot disagree.
 */
#include "platform/DependencyStatus.h"

namespace orvo {

namespace {
// Parsing and listing see just what stands here. A status added to the enum and the switch but not
// to this table would print correctly, yet never be parsed or offered in the list.
constexpr DependencyStatus kAll[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached for a value outside the cases above, such as one cast from an integer, so the caller
    // never gets a null pointer.
    return "UnavailableOther";
}

// The match is exact and case-sensitive: "Available" is found, while "available" or an empty text
// gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (DependencyStatus status : kAll)
        if (name == DependencyStatusName(status)) return status;
    return std::nullopt;
}

std::string DependencyStatusNames() {
    std::string names;
    for (DependencyStatus status : kAll) {
        if (!names.empty()) names += ", ";
        names += DependencyStatusName(status);
    }
    return names;
}

}  // namespace orvo
