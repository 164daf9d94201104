#pragma once
// The stand-in for the cloud analytics logger: every event, with one
// parameter and the time it was logged, is a row of the table "events" in
// analytics.sqlite3 in the data folder (opened on the first event).
//
// A file that is not a usable database is moved aside and a fresh one
// started; when no file can be used the events of the run are kept in
// memory. Each case logs an error. Thread-safe.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AnalyticsEvent.h"

struct sqlite3;

namespace orvo {

class FirebaseAnalytics {
public:
    static constexpr const char* kFileName = "analytics.sqlite3";

    explicit FirebaseAnalytics(std::string filePath);
    ~FirebaseAnalytics();
    FirebaseAnalytics(const FirebaseAnalytics&) = delete;
    FirebaseAnalytics& operator=(const FirebaseAnalytics&) = delete;

    // Logs through the default app (first use on the main thread).
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static FirebaseAnalytics& DefaultInstance();

    void Record(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    // Every event kept, oldest first.
    std::vector<AnalyticsEvent> Events();

    const std::string& path() const { return path_; }
    bool isInMemory();

private:
    bool OpenLocked();
    bool OpenFileLocked(int& code);
    void CloseLocked();

    std::mutex mutex_;
    const std::string path_;
    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
};

}  // namespace orvo
