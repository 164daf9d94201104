#include "platform/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orvo {
namespace {

constexpr const char* kMemory = ":memory:";

// Result of a failed step of opening: SQLite's primary code and a message.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    bool failed() const { return code != SQLITE_OK; }
};

Failure FailureOf(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Failure{rc & 0xff, message ? message : sqlite3_errstr(rc)};
}

// Runs `sql`, collecting the first column of every row.
Failure Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    auto collect = [](void* out, int columns, char** values, char**) -> int {
        if (out && columns > 0) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
        }
        return 0;
    };
    int rc = sqlite3_exec(db, sql, collect, rows, nullptr);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    return {};
}

// Codes that say the file itself is not a usable store (as opposed to the
// disk being full or another program holding a lock, where the file may be
// perfectly good and must stay where it is).
bool FileIsUnusable(int code) {
    switch (code) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // e.g. a "kv" table of another shape
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AnyExists(const std::string& base) {
    std::error_code ec;
    return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

// Moves the file and its WAL companions to "<file>.corrupt-<UTC time>[-n]",
// never over an earlier one. The companions keep their suffixes so that the
// moved copy can still be opened whole. Returns the new name, or empty with
// `error` set.
std::string MoveAside(const std::string& file, std::string& error) {
    const std::string base = file + ".corrupt-" + UtcTimestamp();
    std::string target = base;
    for (int n = 1; AnyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target + suffix, ec);
        // An old WAL left beside a fresh file would be replayed into it.
        if (ec) fs::remove(companion, ec);
    }
    return target;
}

// Closing the damaged connection may leave a new -shm (or -wal) under the
// old name; the fresh store must not start with them.
void RemoveCompanions(const std::string& file) {
    std::error_code ec;
    fs::remove(file + "-wal", ec);
    fs::remove(file + "-shm", ec);
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    bool inMemory = false;
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Impl() { Close(); }

    // Every write is its own committed transaction; the host makes it last.
    void Committed() {
        if (!inMemory) Backend::Current().MakeDurable(path);
    }

    void Close() {
        for (sqlite3_stmt** statement : {&get, &has, &set, &erase, &eraseAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens `target` (a file or ":memory:") and makes it ready for use, or
    // says why not. On failure the connection stays open until Close(), so
    // that a damaged file can be moved aside before SQLite lets go of it.
    Failure Connect(const std::string& target) {
        const bool memory = target == kMemory;
        int rc = sqlite3_open_v2(target.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db, rc);
        // A second copy of the game writing at the same moment: wait briefly
        // rather than lose the write.
        sqlite3_busy_timeout(db, 1000);
        if (!memory && sqlite3_db_readonly(db, "main") == 1) {
            return Failure{SQLITE_READONLY, "the file is read-only"};
        }
        if (!memory) {
            std::vector<std::string> mode;
            if (Failure f = Query(db, "PRAGMA journal_mode=WAL", &mode); f.failed()) return f;
            if (mode.empty() || mode[0] != "wal") {
                Log::Warning("Settings store " + target + ": WAL journal not available, using " +
                             (mode.empty() ? std::string("the default") : mode[0]));
            }
            if (Failure f = Query(db, "PRAGMA synchronous=NORMAL", nullptr); f.failed()) return f;
            std::vector<std::string> check;
            if (Failure f = Query(db, "PRAGMA quick_check", &check); f.failed()) return f;
            if (check.size() != 1 || check[0] != "ok") {
                std::string report = check.empty() ? std::string("no answer") : check[0];
                std::replace(report.begin(), report.end(), '\n', ' ');  // one log line
                return Failure{SQLITE_CORRUPT, "integrity check failed: " + report};
            }
        }
        if (Failure f = Query(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
                              nullptr);
            f.failed()) {
            return f;
        }
        return PrepareStatements();
    }

    Failure PrepareStatements() {
        struct Entry {
            sqlite3_stmt** statement;
            const char* sql;
        };
        const Entry entries[] = {
            {&get, "SELECT value FROM kv WHERE key = ?1"},
            {&has, "SELECT 1 FROM kv WHERE key = ?1"},
            {&set, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&erase, "DELETE FROM kv WHERE key = ?1"},
            {&eraseAll, "DELETE FROM kv"},
        };
        for (const Entry& entry : entries) {
            int rc = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
            if (rc != SQLITE_OK) return FailureOf(db, rc);
        }
        return {};
    }
};

namespace {

// Ends a statement's use so that the read transaction closes at once (and the
// next read sees other connections' writes).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void LogFailure(sqlite3* db, const char* action, const std::string& key) {
    Log::Error(std::string("Settings store: could not ") + action + " \"" + key + "\": " + sqlite3_errmsg(db));
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->inMemory = true;
    Failure failure = impl->Connect(kMemory);
    if (failure.failed()) impl->Close();
    // Only running out of memory makes this fail; nothing sensible is left to do.
    assert(!failure.failed());
    if (failure.failed()) Log::Error("Settings store: cannot open an in-memory store: " + failure.message);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& filePath) {
    auto fallBackToMemory = [&filePath](const std::string& reason) {
        Log::Error("Settings store " + filePath + " cannot be used (" + reason +
                   "); running with an in-memory store: progress will not be saved this session");
        std::unique_ptr<SettingsStore> store = OpenInMemory();
        store->impl_->path = filePath;
        return store;
    };
    if (filePath.empty()) return fallBackToMemory("no file name given");

    std::error_code ec;
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return fallBackToMemory("cannot create folder " + parent.string() + ": " + ec.message());
    }

    auto impl = std::make_unique<Impl>();
    impl->path = filePath;
    Failure failure = impl->Connect(filePath);
    if (failure.failed() && FileIsUnusable(failure.code) && fs::exists(filePath, ec)) {
        // Moved while SQLite still holds it: closing first would let SQLite
        // delete the WAL that belongs with the damaged copy.
        std::string moveError;
        const std::string aside = MoveAside(filePath, moveError);
        impl->Close();
        if (aside.empty()) {
            return fallBackToMemory(failure.message + "; moving it aside failed: " + moveError);
        }
        RemoveCompanions(filePath);
        Log::Error("Settings store " + filePath + " is unusable (" + failure.message + "); moved it to " + aside +
                   " and started a fresh store");
        failure = impl->Connect(filePath);
    }
    if (failure.failed()) {
        impl->Close();
        return fallBackToMemory(failure.message);
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->get;
    if (!statement) return defaultValue;
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        LogFailure(impl_->db, "read", key);
        return defaultValue;
    }
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Log::Warning("Settings store: \"" + key + "\" holds " + std::to_string(value) +
                     ", outside the integer range; using the default");
        return defaultValue;
    }
    return static_cast<int>(value);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->set;
    if (!statement) return;
    StatementUse use(statement);
    BindKey(statement, key);
    sqlite3_bind_int64(statement, 2, value);
    if (sqlite3_step(statement) != SQLITE_DONE) LogFailure(impl_->db, "save", key);
    else impl_->Committed();
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->get;
    if (!statement) return defaultValue;
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        LogFailure(impl_->db, "read", key);
        return defaultValue;
    }
    if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->set;
    if (!statement) return;
    StatementUse use(statement);
    BindKey(statement, key);
    sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(statement) != SQLITE_DONE) LogFailure(impl_->db, "save", key);
    else impl_->Committed();
}

bool SettingsStore::HasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->has;
    if (!statement) return false;
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(impl_->db, "read", key);
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->erase;
    if (!statement) return;
    StatementUse use(statement);
    BindKey(statement, key);
    if (sqlite3_step(statement) != SQLITE_DONE) LogFailure(impl_->db, "delete", key);
    else impl_->Committed();
}

void SettingsStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    sqlite3_stmt* statement = impl_->eraseAll;
    if (!statement) return;
    StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error(std::string("Settings store: could not delete all keys: ") + sqlite3_errmsg(impl_->db));
        return;
    }
    impl_->Committed();
}

std::string SettingsStore::path() const { return impl_->path; }

bool SettingsStore::isInMemory() const { return impl_->inMemory; }

}  // namespace orvo
