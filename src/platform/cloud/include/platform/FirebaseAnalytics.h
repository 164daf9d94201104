#pragma once
// The stand-in for the cloud analytics logger: every event, with one
// parameter and the time it was logged, is kept in analytics.sqlite3 in the
// data folder (an EventLog, opened on the first event). Thread-safe.
#include <string>
#include <vector>

#include "platform/AnalyticsEvent.h"
#include "platform/EventLog.h"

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

    const std::string& path() const { return log_.path(); }
    bool isInMemory();

private:
    EventLog log_;
};

}  // namespace orvo
