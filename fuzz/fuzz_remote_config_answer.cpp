// What the remote-configuration endpoint sends back: the body of a 200
// answer (a JSON object of key → text) and the Retry-After header of a 429.
// Neither may throw; a wait stays within [0, the longest throttle].
#include <chrono>
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/RemoteConfigHttp.h"

using namespace orvo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzSetup::Text(data, size);
    const RemoteConfigAnswer answer = RemoteConfigHttp::ReadValues(text);
    if (answer.outcome == RemoteConfigAnswer::Outcome::Throttled) std::abort();
    if (answer.outcome == RemoteConfigAnswer::Outcome::Failed && (answer.reason.empty() || !answer.values.empty()))
        std::abort();

    // 2024-05-01 12:00:00 UTC: a fixed "now" keeps runs repeatable.
    const auto now = std::chrono::system_clock::from_time_t(1714564800);
    const std::chrono::seconds wait = RemoteConfigHttp::RetryAfter(text, now);
    if (wait < std::chrono::seconds(0) || wait > RemoteConfigHttp::kLongestThrottle) std::abort();
    return 0;
}
