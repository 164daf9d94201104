#pragma once
// What one request to the remote-configuration endpoint came back with.
#include <chrono>
#include <map>
#include <string>

namespace orvo {

struct RemoteConfigAnswer {
    enum class Outcome { Values, Throttled, Failed };

    Outcome outcome = Outcome::Failed;
    // Outcome::Values: key → text value.
    std::map<std::string, std::string> values;
    // Outcome::Throttled: how long the server asks us to wait.
    std::chrono::seconds retryAfter{0};
    // Throttled or Failed: why, for the log (never holds credentials).
    std::string reason;
};

}  // namespace orvo
