/*
 * Keeps analytics events as rows of an SQLite table and reads them back in insertion order. The
 * database is opened lazily by the first Record or Events call. A damaged file is renamed and a
 * fresh one started; if no file can be used, events go to a database in memory. One mutex guards
 * the connection, and the methods ending in Locked expect the caller to hold it.
 */
#include "platform/EventLog.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orvo {

namespace {
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"  // milliseconds since 1970-01-01 UTC
    " name TEXT NOT NULL,"
    " parameter_name TEXT NOT NULL,"
    " parameter_value TEXT NOT NULL)";

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// SQLite returns a null pointer for a NULL column, and a std::string must not be built from one.
std::string Text(const unsigned char* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
}  // namespace

EventLog::EventLog(std::string filePath, std::string logPrefix)
    : path_(std::move(filePath)), prefix_(std::move(logPrefix)) {}

EventLog::~EventLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
}

// sqlite3_close refuses while statements are unfinalised, which is why Record and Events finalise
// theirs before releasing the lock.
void EventLog::CloseLocked() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Leaves db_ open on success and null on failure; code tells OpenLocked why it failed.
bool EventLog::OpenFileLocked(int& code) {
    std::error_code ec;
    // The error is not checked here, because a folder that could not be made shows up as a failed
    // open on the next line.
    fs::create_directories(fs::path(path_).parent_path(), ec);
    code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        // Opening alone may not read the file, so a damaged one can first be noticed here.
        code = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) return true;
    // The message belongs to the connection, so it must be fetched before closing.
    Log::Error("{}cannot use {}: {}", prefix_, path_, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    CloseLocked();
    return false;
}

bool EventLog::OpenLocked() {
    if (db_) return true;
    int code = SQLITE_OK;
    if (OpenFileLocked(code)) return true;
    // Extended result codes carry the primary code in the low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    // Other failures, such as a lock held elsewhere or a full disk, say nothing against the file's
    // content, so it stays in place.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        const std::string aside = path_ + ".damaged-" + UtcStamp();
        std::error_code ec;
        fs::rename(path_, aside, ec);
        if (!ec) {
            Log::Error("{}moved the damaged {} to {}", prefix_, path_, aside);
            if (OpenFileLocked(code)) return true;
        }
    }
    Log::Error("{}the events of this run are kept in memory only", prefix_);
    // Once this succeeds db_ is set, so the file is not tried again by this object. If it fails,
    // db_ is null and the next call starts over with the file.
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        CloseLocked();
        return false;
    }
    inMemory_ = true;
    return true;
}

void EventLog::Record(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue) {
    using namespace std::chrono;
    // Taken before the lock, so waiting for another thread or for the open does not shift the
    // event's time.
    const long long timeMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!OpenLocked()) {
        Log::Error("{}event \"{}\" not kept: no database", prefix_, name);
        return;
    }
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "INSERT INTO events (time_ms, name, parameter_name, parameter_value) VALUES (?, ?, ?, ?)", -1, &insert,
        nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(insert, 1, timeMs);
        sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, parameterName.c_str(), static_cast<int>(parameterName.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, parameterValue.c_str(), static_cast<int>(parameterValue.size()), SQLITE_TRANSIENT);
        // No transaction is open, so the insert commits by itself and SQLITE_DONE means the row is
        // stored.
        rc = sqlite3_step(insert);
    }
    if (rc != SQLITE_DONE) Log::Error("{}event \"{}\" not kept: {}", prefix_, name, sqlite3_errmsg(db_));
    else if (!inMemory_) Backend::Current().MakeDurable(path_);
    // Also runs after a failed prepare, where insert is null and finalising does nothing.
    sqlite3_finalize(insert);
}

std::vector<AnalyticsEvent> EventLog::Events() {
    std::vector<AnalyticsEvent> events;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!OpenLocked()) return events;
    sqlite3_stmt* select = nullptr;
    // Ordered by id rather than time, so a change of the system clock cannot reorder events.
    if (sqlite3_prepare_v2(db_, "SELECT time_ms, name, parameter_name, parameter_value FROM events ORDER BY id", -1,
                           &select, nullptr) != SQLITE_OK) {
        Log::Error("{}cannot read the events: {}", prefix_, sqlite3_errmsg(db_));
        return events;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        AnalyticsEvent event;
        event.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(sqlite3_column_int64(select, 0)));
        event.name = Text(sqlite3_column_text(select, 1));
        event.parameterName = Text(sqlite3_column_text(select, 2));
        event.parameterValue = Text(sqlite3_column_text(select, 3));
        events.push_back(std::move(event));
    }
    sqlite3_finalize(select);
    return events;
}

// Does not open the database, so the fallback shows only after a Record or Events call has needed
// it.
bool EventLog::isInMemory() {
    std::lock_guard<std::mutex> lock(mutex_);
    return inMemory_;
}

}  // namespace orvo
