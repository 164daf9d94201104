/*
 * Holds what the simulated cloud services share: the worker threads, the analytics log and the
 * remote configuration. The app is created through the engine on first use and published in
 * current_, where later lookups find it. A dependency check runs on a worker and answers with the
 * status forced by a setting or, without one, with the result of a trial write into the data
 * folder. A check that may fix things first passes through the main thread's queue.
 */
#include "platform/FirebaseApp.h"

#include <unistd.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FirebaseAnalytics.h"
#include "platform/FirebaseRemoteConfig.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orvo {

namespace {
constexpr const char* kPrefix = "Firebase (simulated): ";
constexpr const char* kNoAnswer = "NoAnswer";
// Atomic because several checks can run at once on different workers; together with the process id
// it gives each probe file its own name.
std::atomic<unsigned> g_probeCounter{0};
}  // namespace

FirebaseApp::FirebaseApp(MainThreadDispatcher& dispatcher)
    : dataPath_(Application::dataPath()), workers_(std::make_shared<WorkerThreads>(&dispatcher)) {
    const std::string status = AppSettings::Get("firebase_status");
    if (status == kNoAnswer) {
        noAnswer_ = true;
    } else if (!status.empty()) {
        const std::optional<DependencyStatus> named = ParseDependencyStatus(status);
        if (!named)
            Log::Error("{}setting firebase_status \"{}\" is not {} or one of {}; ignored", kPrefix, status, kNoAnswer,
                       DependencyStatusNames());
        // "Available" asks for the usual check: the setting can only take the
        // services away.
        if (named && *named != DependencyStatus::Available) forcedStatus_ = named;
    }
    analytics_ = std::make_unique<FirebaseAnalytics>((fs::path(dataPath_) / FirebaseAnalytics::kFileName).string());
    remoteConfig_ =
        std::make_unique<FirebaseRemoteConfig>(FirebaseRemoteConfig::SettingsFromAppSettings(dataPath_), workers_);
    // Published last, so a thread that finds the app through current_ sees its services already
    // built.
    current_.store(this);
}

FirebaseApp::~FirebaseApp() {
    // The workers use the members below and post to the engine's dispatcher:
    // they end first.
    workers_->Close();
    FirebaseApp* self = this;
    // Clears the pointer only if it still names this app; one that has since been published by
    // another instance stays.
    current_.compare_exchange_strong(self, nullptr);
}

FirebaseApp* FirebaseApp::DefaultInstance() {
    // This path needs no engine and works from a worker too. Creation below is for the main thread
    // alone.
    if (FirebaseApp* app = current_.load()) return app;
    assert(!WorkerThreads::IsWorkerThread() && "the cloud services are created on the main thread");
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("the cloud services need a running engine");
    return engine->GetOrCreateSystem<FirebaseApp>(engine->dispatcher());
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() { return DefaultInstance()->StartCheck(true); }

Task<DependencyStatus> FirebaseApp::CheckDependenciesAsync() { return DefaultInstance()->StartCheck(false); }

// Does not create the app: with none there is nothing to wait for.
void FirebaseApp::WaitForWorkers() {
    if (FirebaseApp* app = current_.load()) app->workers_->JoinAll();
}

Task<DependencyStatus> FirebaseApp::StartCheck(bool fix) {
    TaskCompletionSource<DependencyStatus> source(workers_);
    // With the NoAnswer setting the task is handed out and never completed here, which lets a
    // caller's waiting be tried out. The plain check ignores the setting and still answers.
    if (fix && noAnswer_) return source.task();
    // The lambda holds its own copy of the source, since it may run after StartCheck has returned.
    // Run refuses work once the workers are closed, and the task is then canceled rather than left
    // pending.
    auto start = [this, source, fix]() mutable {
        if (!workers_->Run([this, source, fix]() mutable { source.SetResult(Resolve(fix)); })) source.SetCanceled();
    };
    if (!fix) {
        start();
    } else if (!workers_->PostToMainThread(start)) {
        source.SetCanceled();
    }
    return source.task();
}

DependencyStatus FirebaseApp::Resolve(bool fix) const {
    if (forcedStatus_) return *forcedStatus_;
    if (!DataFolderIsWritable(fix)) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

// Tries a real write instead of reading permission bits. Without create, a missing folder stays
// missing, the probe cannot be opened and the check reports UnavailablePermission.
bool FirebaseApp::DataFolderIsWritable(bool create) const {
    std::error_code ec;
    const fs::path folder(dataPath_);
    if (create) fs::create_directories(folder, ec);
    const fs::path probe =
        folder / (".firebase-check-" + std::to_string(::getpid()) + "-" + std::to_string(g_probeCounter++));
    bool written = false;
    {
        // The inner scope closes the file before it is removed; the flush brings a failed write to
        // light before the stream's state is read.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "check\n";
        out.flush();
        written = static_cast<bool>(out);
    }
    fs::remove(probe, ec);
    if (!written) Log::Warning("{}the data folder {} cannot be written", kPrefix, dataPath_);
    return written;
}

}  // namespace orvo
