#pragma once
// The HTTP side of the remote-configuration stand-in: one GET to the
// endpoint, answered by a JSON object of key → text value. A 429 answer
// throttles for the time its Retry-After gives. Never throws.
//
// The timeout is the deadline of the whole request, not of each read: a
// server that trickles its answer a byte at a time cannot hold the worker
// thread for longer. A stop request (the game closing) ends the request
// at once, or once its connection is made (kLongestConnect at most).
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/StopToken.h"
#include "platform/RemoteConfigAnswer.h"
#include "platform/RemoteConfigEndpoint.h"

namespace orvo {

class RemoteConfigHttp {
public:
    // Larger answers are refused: nothing the game keeps comes near it.
    static constexpr size_t kMaximumAnswerBytes = 1 << 20;
    // A 429 without a usable Retry-After still throttles, for this long.
    static constexpr std::chrono::seconds kDefaultThrottle{60};
    // Longer waits are cut to this, so a hostile answer cannot stop the
    // fetches for good or overflow the clock.
    static constexpr std::chrono::seconds kLongestThrottle{24 * 60 * 60};
    // A connection being made cannot be stopped from outside, so this bounds
    // how long a stop request (the exit) may wait for a request in flight.
    static constexpr std::chrono::seconds kLongestConnect{3};

    static RemoteConfigAnswer Fetch(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout,
                                    StopToken stop = {});
    // The same, answered through `done`: at once on the calling thread where
    // the host's GET waits, later on the main thread in a browser.
    static void FetchAsync(const RemoteConfigEndpoint& endpoint, std::chrono::seconds timeout, StopToken stop,
                           std::function<void(const RemoteConfigAnswer&)> done);

    // The body of a 200 answer.
    static RemoteConfigAnswer ReadValues(const std::string& body);
    // A Retry-After header (seconds or an HTTP date) as a wait from `now`,
    // held to [0, kLongestThrottle]; kDefaultThrottle when missing or unreadable.
    static std::chrono::seconds RetryAfter(const std::string& header, std::chrono::system_clock::time_point now);
};

}  // namespace orvo
