#pragma once
// The stand-in for the cloud remote-configuration client (one per
// FirebaseApp, reached through DefaultInstance()).
//
// - Values are text. The current value of a key is its last activated value,
//   else its default, else "".
// - A fetch asks the endpoint (setting "remote_config_url", option
//   --remote-config-url) with an HTTP GET on a worker thread; the answer is a
//   JSON object of key → text. Fetched values take effect only when
//   activated. Activated values are kept in the data folder
//   (remote_config.json), so the next run starts with them.
// - Without an endpoint a fetch fails at once with reason Error; an HTTP 429
//   answer throttles the fetches until the time its Retry-After gives.
//
// Thread-safe. Tasks finish on worker threads; use ContinueWithOnMainThread
// to come back to the game.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ConfigInfo.h"
#include "platform/RemoteConfigAnswer.h"
#include "platform/RemoteConfigEndpoint.h"
#include "platform/RemoteConfigFile.h"
#include "platform/Task.h"

namespace orvo {

class FirebaseRemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";
    // The cache expiry of fetch-and-activate: a fetch younger than this is
    // activated without asking the server again.
    static constexpr std::chrono::seconds kMinimumFetchInterval{12 * 60 * 60};
    static constexpr std::chrono::seconds kDefaultTimeout{10};

    struct Settings {
        std::optional<RemoteConfigEndpoint> endpoint;  // none: fetches fail at once
        std::chrono::seconds timeout = kDefaultTimeout;
        std::string dataPath;                          // folder of remote_config.json
    };
    // From the settings "remote_config_url" and "remote_config_timeout_seconds"
    // (1 to 120); a bad value is logged and left out. Main thread.
    static Settings SettingsFromAppSettings(const std::string& dataPath);

    FirebaseRemoteConfig(Settings settings, std::weak_ptr<WorkerThreads> workers);

    // The default app's client. The first use must be on the main thread.
    static FirebaseRemoteConfig& DefaultInstance();

    // Completes at once.
    Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults);
    std::string GetString(const std::string& key) const;

    // Asks the server unless the latest successful fetch of this run is
    // younger than `cacheExpiration`. Faults when the fetch fails (the reason
    // is in Info() and in the log).
    Task<void> FetchAsync(std::chrono::seconds cacheExpiration);
    // Fetch with kMinimumFetchInterval, then activate; true when fetched
    // values were activated, false when there were none new.
    Task<bool> FetchAndActivateAsync();
    ConfigInfo Info() const;

private:
    // Under the lock: the fetch fails at once with `reason`.
    void FailLocked(FetchFailureReason reason);
    void FinishFetch(TaskCompletionSource<void> source, const RemoteConfigAnswer& answer);
    bool Activate();

    mutable std::mutex mutex_;
    const Settings settings_;
    const std::weak_ptr<WorkerThreads> workers_;
    const RemoteConfigFile file_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> activated_;
    std::map<std::string, std::string> fetched_;
    bool hasFetched_ = false;       // fetched_ holds an answer of this run
    bool fetchedIsActive_ = false;  // ... and it has been activated
    ConfigInfo info_;
};

}  // namespace orvo
