#pragma once
// Result of the cloud services' dependency check: available, or the reason
// they are not.
#include <optional>
#include <string>
#include <string_view>

namespace orvo {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);
// The status of that exact name; nullopt for anything else.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);
// Every name, comma-separated (for messages).
std::string DependencyStatusNames();

}  // namespace orvo
