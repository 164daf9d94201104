/*
 * Serves configuration strings from three maps guarded by mutex_: fetched values, activated values
 * and defaults. A fetch is started from a worker thread and ends in FinishFetch, which stores the
 * answer where readers do not yet see it. Activate then copies it to the activated map and saves
 * it to a file, from which the next run starts. Info reports how the latest attempt went; a call
 * answered from the cache leaves that report as it was.
 */
#include "platform/FirebaseRemoteConfig.h"

#include <filesystem>

#include "platform/AppSettings.h"
#include "platform/FirebaseApp.h"
#include "platform/Log.h"
#include "platform/RemoteConfigHttp.h"

namespace orvo {

namespace {
constexpr const char* kPrefix = "RemoteConfig (simulated): ";
constexpr int kLongestTimeoutSeconds = 120;

std::chrono::seconds TimeoutFromSetting() {
    const std::string text = AppSettings::Get("remote_config_timeout_seconds");
    if (text.empty()) return FirebaseRemoteConfig::kDefaultTimeout;
    // stoi stops at the first character that is not part of the number, hence the check on used:
    // "30s" reads 30 but uses 2 of 3 characters and is refused. Text without a number, or one too
    // large for an int, throws and falls through to the same error message. 0 and 121 fail the
    // range.
    try {
        size_t used = 0;
        const int seconds = std::stoi(text, &used);
        if (used == text.size() && seconds >= 1 && seconds <= kLongestTimeoutSeconds) return std::chrono::seconds(seconds);
    } catch (const std::exception&) {
    }
    Log::Error("{}setting remote_config_timeout_seconds {} is not a whole number of seconds from 1 to {}; using {}",
               kPrefix, Log::Quote(text), kLongestTimeoutSeconds, FirebaseRemoteConfig::kDefaultTimeout.count());
    return FirebaseRemoteConfig::kDefaultTimeout;
}
}  // namespace

// The endpoint stays empty both when no address is set and when it cannot be parsed. Neither stops
// the start; fetches then fail with an error instead.
FirebaseRemoteConfig::Settings FirebaseRemoteConfig::SettingsFromAppSettings(const std::string& dataPath) {
    Settings settings;
    settings.dataPath = dataPath;
    settings.timeout = TimeoutFromSetting();
    const std::string url = AppSettings::Get("remote_config_url");
    if (!url.empty()) {
        std::string whyNot;
        settings.endpoint = RemoteConfigEndpoint::Parse(url, &whyNot);
        // The address itself is not repeated: it may carry a key or a password.
        if (!settings.endpoint) Log::Error("{}remote_config_url is not used: {}", kPrefix, whyNot);
    }
    return settings;
}

// file_ takes its folder from settings_, because the parameter has been moved from by then;
// settings_ must therefore be declared before file_. The weak pointer does not keep the workers
// alive.
FirebaseRemoteConfig::FirebaseRemoteConfig(Settings settings, std::weak_ptr<WorkerThreads> workers)
    : settings_(std::move(settings)),
      workers_(std::move(workers)),
      file_((std::filesystem::path(settings_.dataPath) / kFileName).string()) {
    // Values activated in an earlier run are readable at once, before any fetch.
    activated_ = file_.Load();
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() { return FirebaseApp::DefaultInstance()->remoteConfig(); }

Task<void> FirebaseRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces the whole map: a key missing from the new defaults is gone, not kept from the
        // old ones.
        defaults_ = std::move(defaults);
    }
    TaskCompletionSource<void> source(workers_);
    source.SetResult();
    return source.task();
}

// An activated value wins over a default, even when it is empty. An unknown key also gives "", so
// the caller cannot tell the two apart.
std::string FirebaseRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = activated_.find(key); it != activated_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

ConfigInfo FirebaseRemoteConfig::Info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

// The caller must already hold mutex_; locking here again would hang, as a std::mutex is not
// recursive.
void FirebaseRemoteConfig::FailLocked(FetchFailureReason reason) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
}

// Answers in a fixed order: fresh values, then throttling, then a missing endpoint, then the
// network. The lock is released before the source is completed on each path, so code that reacts
// to the result can call back into this object.
Task<void> FirebaseRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    TaskCompletionSource<void> source(workers_);
    std::unique_lock<std::mutex> lock(mutex_);
    const auto now = std::chrono::system_clock::now();
    // With an expiration of 3600 s, a call 3599 s after the last good fetch succeeds without the
    // network and one at 3600 s goes on. hasFetched_ starts a run unset by the file's values, so
    // those do not count as fresh. Standing before the throttle check, this succeeds even while
    // throttled.
    if (hasFetched_ && now - info_.fetchTime < cacheExpiration) {
        lock.unlock();
        source.SetResult();
        return source.task();
    }
    if (now < info_.throttledEndTime) {
        FailLocked(FetchFailureReason::Throttled);
        lock.unlock();
        source.SetException("fetches are throttled");
        return source.task();
    }
    if (!settings_.endpoint) {
        FailLocked(FetchFailureReason::Error);
        lock.unlock();
        Log::Info("{}no endpoint is set (--remote-config-url); nothing fetched", kPrefix);
        source.SetException("no remote configuration endpoint is set");
        return source.task();
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Tested and set under the lock, so overlapping fetches give one warning per instance; the
    // logging itself waits until the lock is released.
    const bool warnPlainCredentials =
        settings_.endpoint->hasCredentials() && settings_.endpoint->scheme() == "http" && !warnedPlainCredentials_;
    if (warnPlainCredentials) warnedPlainCredentials_ = true;
    lock.unlock();
    if (warnPlainCredentials)
        Log::Warning("{}the user name and password go to {} over plain http, readable on the way: use an https address",
                     kPrefix, settings_.endpoint->origin());

    std::shared_ptr<WorkerThreads> workers = workers_.lock();
    const RemoteConfigEndpoint endpoint = *settings_.endpoint;
    const std::chrono::seconds timeout = settings_.timeout;
    // The worker gets copies of the endpoint and timeout, and the stop token lets Close() break
    // off a slow request. The source travels along in the callback, so the task is completed by
    // FinishFetch.
    const bool started = workers && workers->Run([this, source, endpoint, timeout, stop = workers->stopToken()] {
        RemoteConfigHttp::FetchAsync(endpoint, timeout, stop,
                                     [this, source](const RemoteConfigAnswer& answer) { FinishFetch(source, answer); });
    });
    // No worker took the job, so FinishFetch will not run: the Pending status set above has to be
    // replaced here and the task canceled, or both would wait for good.
    if (!started) {
        {
            std::lock_guard<std::mutex> relock(mutex_);
            FailLocked(FetchFailureReason::Error);
        }
        source.SetCanceled();
    }
    return source.task();
}

// Records the outcome under the lock and completes the task after releasing it, so whoever sees
// the task finished also finds Info up to date. The endpoint is present, since FetchAsync turns
// back without one.
void FirebaseRemoteConfig::FinishFetch(TaskCompletionSource<void> source, const RemoteConfigAnswer& answer) {
    const auto now = std::chrono::system_clock::now();
    const std::string origin = settings_.endpoint->origin();
    switch (answer.outcome) {
        case RemoteConfigAnswer::Outcome::Values: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fetched_ = answer.values;
                hasFetched_ = true;
                // Marks the values as new even if they equal the active ones, so the next Activate
                // returns true.
                fetchedIsActive_ = false;
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.lastFetchFailureReason = FetchFailureReason::Invalid;
                info_.fetchTime = now;
            }
            source.SetResult();
            return;
        }
        case RemoteConfigAnswer::Outcome::Throttled: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                FailLocked(FetchFailureReason::Throttled);
                // An answer with retryAfter 60 makes FetchAsync refuse calls for the next 60
                // seconds without asking the server. Values fetched earlier are kept and can still
                // be activated.
                info_.throttledEndTime = now + answer.retryAfter;
            }
            Log::Warning("{}{} throttles the fetches for {} s ({})", kPrefix, origin, answer.retryAfter.count(),
                         answer.reason);
            source.SetException("throttled by the server");
            return;
        }
        case RemoteConfigAnswer::Outcome::Failed: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                FailLocked(FetchFailureReason::Error);
            }
            Log::Warning("{}fetch from {} failed: {}", kPrefix, origin, answer.reason);
            source.SetException(answer.reason);
            return;
        }
    }
}

// True means newly fetched values took effect; a second call without a fetch between returns
// false. The result does not depend on the save: if that fails, the values still hold for this
// run.
bool FirebaseRemoteConfig::Activate() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasFetched_ || fetchedIsActive_) return false;
    activated_ = fetched_;
    fetchedIsActive_ = true;
    file_.Save(activated_);
    return true;
}

Task<bool> FirebaseRemoteConfig::FetchAndActivateAsync() {
    TaskCompletionSource<bool> source(workers_);
    // Cancellation and errors pass through unchanged. A fetch answered from the cache whose values
    // are already active gives a successful task holding false, which is not a failure.
    FetchAsync(kMinimumFetchInterval).ContinueWith([this, source](const Task<void>& fetch) mutable {
        if (fetch.IsCanceled()) source.SetCanceled();
        else if (fetch.IsFaulted()) source.SetException(fetch.error());
        else source.SetResult(Activate());
    });
    return source.task();
}

}  // namespace orvo
