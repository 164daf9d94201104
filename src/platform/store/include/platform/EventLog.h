#pragma once
// A log of events with one parameter each and the time they were logged, a
// row each of the table "events" in an SQLite file (opened on first use).
//
// A file that is not a usable database is moved aside and a fresh one
// started; when no file can be used the events of the run are kept in
// memory. Each case logs an error that starts with the log's prefix.
// Thread-safe.
#include <mutex>
#include <string>
#include <vector>

#include "platform/AnalyticsEvent.h"

struct sqlite3;

namespace orvo {

class EventLog {
public:
    EventLog(std::string filePath, std::string logPrefix);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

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
    const std::string prefix_;
    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
};

}  // namespace orvo
