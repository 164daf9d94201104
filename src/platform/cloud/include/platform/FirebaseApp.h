#pragma once
// The stand-in for the cloud services' app: the dependency check, and the
// owner of the analytics logger, the remote-configuration client and the
// worker threads they run on. One per engine, created on first use (on the
// main thread); destroying the engine joins its worker threads.
//
// The dependency check completes on a worker thread. Its status is
// Available unless
//   - the setting "firebase_status" names an unavailable status (for tests
//     and for trying the game's unavailable path), or
//   - the data folder cannot be written (UnavailablePermission).
// The setting's value "NoAnswer" makes the check-and-fix never complete, as
// on a device whose services never answer.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/DependencyStatus.h"
#include "platform/EngineSystem.h"
#include "platform/Task.h"
#include "platform/WorkerThreads.h"

namespace orvo {

class FirebaseAnalytics;
class FirebaseRemoteConfig;
class MainThreadDispatcher;

class FirebaseApp : public EngineSystem {
public:
    // Reads its settings (and the data folder) now, on the main thread.
    explicit FirebaseApp(MainThreadDispatcher& dispatcher);
    ~FirebaseApp() override;

    // The app of the running engine, created on first use; that first use
    // must be on the main thread. Throws std::logic_error without an engine.
    static FirebaseApp* DefaultInstance();

    // Creates the data folder if needed, then checks. The worker thread
    // starts in the next frame, as the real check never answers within the
    // call that asked for it.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // Checks without changing anything; starts at once (it is asked for on
    // the worker thread of the check above, which must not wait for a frame).
    static Task<DependencyStatus> CheckDependenciesAsync();

    // Main thread: waits until the worker threads of the running engine's
    // app (if any) have ended, those they start meanwhile included. Work they
    // posted to the main thread waits for the next frames.
    static void WaitForWorkers();

    FirebaseAnalytics& analytics() { return *analytics_; }
    FirebaseRemoteConfig& remoteConfig() { return *remoteConfig_; }
    const std::shared_ptr<WorkerThreads>& workers() const { return workers_; }
    const std::string& dataPath() const { return dataPath_; }

private:
    Task<DependencyStatus> StartCheck(bool fix);
    DependencyStatus Resolve(bool fix) const;
    bool DataFolderIsWritable(bool create) const;

    static inline std::atomic<FirebaseApp*> current_{nullptr};

    std::string dataPath_;
    std::optional<DependencyStatus> forcedStatus_;
    bool noAnswer_ = false;
    std::shared_ptr<WorkerThreads> workers_;
    std::unique_ptr<FirebaseAnalytics> analytics_;
    std::unique_ptr<FirebaseRemoteConfig> remoteConfig_;
};

}  // namespace orvo
