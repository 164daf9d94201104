#pragma once
// Starts the cloud services at launch and sends the one analytics event.
// The dependency check completes on a worker thread; when the services are
// available that thread starts the remote configuration and then marks them
// ready (IsDone).
#include <atomic>
#include <cstdint>

#include "platform/DependencyStatus.h"
#include "platform/Task.h"

class FireBaseAnalyticsProvider {
public:
    // Written once by the worker thread, read on the main thread.
    static inline std::atomic<bool> IsDone{false};

    // Returns before the check completes.
    static void FirebaseInit();
    // Sends "RankCount" with "PlayerRank" = point, once the services are ready.
    static void SendPlayerRankEvent(int32_t point);

private:
    // The continuation of the check-and-fix, on the worker thread that
    // completed it.
    static void OnDependenciesChecked(const orvo::Task<orvo::DependencyStatus>& checkAndFix);
};
