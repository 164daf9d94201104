#pragma once
// What the remote-configuration client knows about its fetches.
#include <chrono>

#include "platform/FetchFailureReason.h"
#include "platform/LastFetchStatus.h"

namespace orvo {

struct ConfigInfo {
    // Before the first fetch: Failure with reason Invalid (nothing failed,
    // nothing fetched).
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // Fetches before this time fail at once as throttled; the epoch when
    // the server never throttled.
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the latest successful fetch got its answer; the epoch before one.
    std::chrono::system_clock::time_point fetchTime{};
};

}  // namespace orvo
