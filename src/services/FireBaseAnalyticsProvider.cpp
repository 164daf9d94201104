#include "services/FireBaseAnalyticsProvider.h"

#include <exception>
#include <string>

#include "platform/FirebaseAnalytics.h"
#include "platform/FirebaseApp.h"
#include "platform/GlobalState.h"
#include "platform/Log.h"
#include "services/RemoteConfigManager.h"

using namespace orvo;

namespace {
GlobalState::Registration resetIsDone("FireBaseAnalyticsProvider::IsDone",
                                      [] { FireBaseAnalyticsProvider::IsDone = false; });
}  // namespace

void FireBaseAnalyticsProvider::FirebaseInit() {
    Log::Info("Firebase初始化开始");
    // Created here, on the main thread: the singleton base has no lock, and
    // the worker thread reaches the manager first otherwise.
    RemoteConfigManager::Instance();
    try {
        FirebaseApp::CheckAndFixDependenciesAsync().ContinueWith(&FireBaseAnalyticsProvider::OnDependenciesChecked);
    } catch (const std::exception& e) {
        IsDone = false;
        Log::Error("Firebase dependency check not started: {}", e.what());
    }
    Log::Info("Firebase初始化代码结束");
}

void FireBaseAnalyticsProvider::OnDependenciesChecked(const Task<DependencyStatus>&) {
    Task<DependencyStatus> check = FirebaseApp::CheckDependenciesAsync();
    check.Wait();
    if (!check.IsCompletedSuccessfully()) {
        // Only when the services shut down (the game is quitting) before the check ran.
        Log::Info("Firebase dependency check cancelled");
        IsDone = false;
        return;
    }
    const DependencyStatus status = check.Result();
    if (status != DependencyStatus::Available) {
        Log::Error("Could not resolve all Firebase dependencies: {}", DependencyStatusName(status));
        IsDone = false;
        return;
    }
    RemoteConfigManager::Instance()->InitRemote();
    IsDone = true;
}

void FireBaseAnalyticsProvider::SendPlayerRankEvent(int32_t point) {
    if (!IsDone) return;
    FirebaseAnalytics::LogEvent("RankCount", "PlayerRank", std::to_string(point));
}
