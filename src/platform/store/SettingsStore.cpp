#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orvo {
namespace {

constexpr const char* kMemory = ":memory:";

// Result of a failed step: SQLite's primary code and a message. `damaged`
// says the file itself is no usable store (as opposed to the disk being
// full or another program holding a lock, where the file may be perfectly
// good and must stay where it is).
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    bool damaged = false;
    bool foreign = false;  // a database of another program: nothing of ours in it
    bool failed() const { return code != SQLITE_OK; }
};

Failure FailureOf(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Failure f{rc & 0xff, message ? message : sqlite3_errstr(rc)};
    f.damaged = f.code == SQLITE_NOTADB || f.code == SQLITE_CORRUPT || f.code == SQLITE_FORMAT;
    return f;
}

Failure Damaged(std::string message) { return Failure{SQLITE_CORRUPT, std::move(message), true}; }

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

// Why the file cannot be opened for writing, in the system's words.
std::string WhyNotWritable(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "the file cannot be written";
    }
    return std::strerror(errno);
}

// A file name as an SQLite URI path.
std::string UriPath(const std::string& file) {
    std::string out = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_TEXT: return "text";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

// One stored value as the store sees it.
struct Value {
    enum class Kind { Absent, Int, Text, Other };
    Kind kind = Kind::Absent;
    sqlite3_int64 number = 0;
    std::string text;
    int sqliteType = SQLITE_NULL;  // for Other: what it really holds

    static Value Int(sqlite3_int64 v) { return Value{Kind::Int, v, {}, SQLITE_INTEGER}; }
    static Value Text(std::string v) { return Value{Kind::Text, 0, std::move(v), SQLITE_TEXT}; }
};

const Value kAbsent{};

// One write: a value for a key, a deletion (Absent), or every key deleted.
struct Write {
    std::string key;
    Value value;
    bool all = false;
};
using Batch = std::vector<Write>;

std::string Describe(const Batch& batch) {
    nlohmann::json j = nlohmann::json::object();
    for (const Write& w : batch) {
        if (w.all) {
            j = nlohmann::json::object();
            j["*"] = nullptr;
        } else if (w.value.kind == Value::Kind::Int) {
            j[w.key] = w.value.number;
        } else if (w.value.kind == Value::Kind::Text) {
            j[w.key] = w.value.text;
        } else {
            j[w.key] = nullptr;
        }
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The keys for a log line: the first ones by name, then how many more.
std::string KeyList(const std::vector<std::string>& keys) {
    constexpr size_t kNamed = 24;
    std::string out;
    for (size_t i = 0; i < keys.size() && i < kNamed; ++i) out += (out.empty() ? "\"" : ", \"") + keys[i] + "\"";
    if (keys.size() > kNamed) out += " and " + std::to_string(keys.size() - kNamed) + " more";
    return out.empty() ? "none" : out;
}

// What could still be read from a damaged store.
struct Salvage {
    Batch rows;
    std::vector<std::string> skipped;  // keys whose values the store cannot hold
    std::string lost;                  // the part that could not be read, or empty
};

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    bool inMemory = false;
    bool readOnly = false;
    bool logSaves = false;
    mutable std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // The transaction being built (BeginTransaction .. CommitTransaction).
    int depth = 0;
    Batch open;
    // Committed writes the file does not have yet, oldest first, and what
    // they add up to, which reads see before the file.
    std::deque<Batch> unsaved;
    std::map<std::string, Value> overlay;
    bool overlayClearsAll = false;
    // A retry failed since the last SaveUnsaved: writes do not wait again
    // before the next frame.
    bool retryFailed = false;
    std::string heldBackReason;
    // The last value read or written per key: the answer when a read fails.
    std::unordered_map<std::string, Value> known;
    std::set<std::string> typeWarned;

    ~Impl() {
        if (!unsaved.empty() && db) {
            sqlite3_busy_timeout(db, kExitWaitMilliseconds);
            SaveQueued();
        }
        if (!unsaved.empty()) {
            std::vector<std::string> keys;
            for (const Batch& b : unsaved)
                for (const Write& w : b) keys.push_back(w.all ? "*" : w.key);
            Log::Error("Settings store {}: could not save {} before closing ({})", path, KeyList(keys), heldBackReason);
        }
        if (depth > 0) Log::Error("Settings store {}: a transaction was never committed; its writes are lost", path);
        Close();
    }

    // After each committed transaction: the host makes it last.
    void Committed() {
        if (!inMemory) Backend::Current().MakeDurable(path);
    }

    void Close() {
        for (sqlite3_stmt** statement : {&get, &set, &erase, &eraseAll, &begin, &commit, &rollback}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens `target` (a file or ":memory:") and makes it ready for use, or
    // says why not. The file is looked at before anything is written to it,
    // so that a file that is not ours stays byte for byte as it was. On
    // failure the connection stays open until Close(), so that a damaged
    // file can be read for what is left and moved aside before SQLite lets
    // go of it.
    Failure Connect(const std::string& target) {
        const bool memory = target == kMemory;
        int rc = sqlite3_open_v2(target.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db, rc);
        sqlite3_busy_timeout(db, kOpenWaitMilliseconds);
        if (memory) {
            if (Failure f = CreateTable(); f.failed()) return f;
            return PrepareStatements();
        }
        readOnly = sqlite3_db_readonly(db, "main") == 1;

        bool hasTable = false;
        Failure f = InspectSchema(hasTable);
        if (f.failed() && readOnly && !f.damaged) {
            // A WAL file in a folder where the shared-memory file cannot be
            // made: read the file as it stands.
            sqlite3_close_v2(db);
            db = nullptr;
            rc = sqlite3_open_v2((UriPath(target) + "?immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc != SQLITE_OK) return FailureOf(db, rc);
            f = InspectSchema(hasTable);
        }
        if (f.failed()) return f;

        std::vector<std::string> check;
        if (Failure q = Query(db, "PRAGMA quick_check", &check); q.failed()) return q;
        if (check.size() != 1 || check[0] != "ok") {
            std::string report = check.empty() ? std::string("no answer") : check[0];
            std::replace(report.begin(), report.end(), '\n', ' ');  // one log line
            return Damaged("integrity check failed: " + report);
        }

        if (!readOnly) {
            std::vector<std::string> mode;
            Failure w = Query(db, "PRAGMA journal_mode=WAL", &mode);
            if (w.failed() || mode.empty() || mode[0] != "wal") {
                // Another program's lock, or a file system without shared
                // memory: the default journal is just as safe, only slower.
                Log::Warning("Settings store {}: WAL journal not available ({}), using the file's own journal",
                             target, w.failed() ? w.message : mode.empty() ? std::string("no answer") : mode[0]);
            }
            if (Failure s = Query(db, "PRAGMA synchronous=NORMAL", nullptr); s.failed()) return s;
            if (!hasTable) {
                if (Failure c = CreateTable(); c.failed()) return c;
            }
        } else if (!hasTable) {
            return Failure{SQLITE_READONLY, "the file is read-only and has no settings in it"};
        }
        if (Failure p = PrepareStatements(); p.failed()) return p;
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        return {};
    }

    Failure CreateTable() {
        return Query(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", nullptr);
    }

    // A store file holds nothing or our "kv" table of the right shape; a
    // "kv" of another shape is damage (every write would fail), a database
    // without it another program's.
    Failure InspectSchema(bool& hasTable) {
        hasTable = false;
        std::vector<std::string> tables;
        if (Failure f = Query(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &tables); f.failed())
            return f;
        if (std::find(tables.begin(), tables.end(), "kv") == tables.end()) {
            if (!tables.empty()) {
                Failure f = Damaged("it holds no settings table but " + std::to_string(tables.size()) +
                                    " other table(s), such as \"" + tables[0] + "\": another program's database?");
                f.foreign = true;
                return f;
            }
            return {};
        }
        sqlite3_stmt* info = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &info, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db, rc);
        std::string shape;
        bool keyOk = false, valueOk = false;
        int columns = 0;
        while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
            ++columns;
            auto text = [info](int c) {
                const unsigned char* t = sqlite3_column_text(info, c);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            std::string name = text(1), type = text(2);
            std::string upper = type;
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            int pk = sqlite3_column_int(info, 5);
            shape += (shape.empty() ? "" : ", ") + name + (type.empty() ? "" : " " + type) + (pk ? " PRIMARY KEY" : "");
            if (name == "key" && upper == "TEXT" && pk == 1) keyOk = true;
            else if (name == "value" && (upper.empty() || upper == "BLOB") && pk == 0) valueOk = true;
        }
        Failure f = rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
        sqlite3_finalize(info);
        if (f.failed()) return f;
        if (!keyOk || !valueOk || columns != 2)
            return Damaged("its \"kv\" table has the wrong shape (" + shape +
                           "), where (key TEXT PRIMARY KEY, value) is expected");
        hasTable = true;
        return {};
    }

    Failure PrepareStatements() {
        struct Entry {
            sqlite3_stmt** statement;
            const char* sql;
        };
        const Entry entries[] = {
            {&get, "SELECT value FROM kv WHERE key = ?1"},
            {&set, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&erase, "DELETE FROM kv WHERE key = ?1"},
            {&eraseAll, "DELETE FROM kv"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const Entry& entry : entries) {
            int rc = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
            if (rc != SQLITE_OK) return FailureOf(db, rc);
        }
        return {};
    }

    // Every row that still reads, from both ends of the table, so that one
    // damaged page loses only the keys on it.
    Salvage ReadWhatIsLeft() {
        Salvage s;
        std::map<std::string, Value> found;
        std::set<std::string> skipped;
        struct Scan {
            std::string edge;  // the last key reached
            bool broke = false;
        };
        auto scan = [&](const char* sql) {
            Scan result;
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) != SQLITE_OK) {
                result.broke = true;
                return result;
            }
            int rc;
            while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(rows, 0);
                std::string key = k ? std::string(reinterpret_cast<const char*>(k),
                                                  static_cast<size_t>(sqlite3_column_bytes(rows, 0)))
                                    : std::string();
                result.edge = key;
                int type = sqlite3_column_type(rows, 1);
                if (type == SQLITE_INTEGER) {
                    found[key] = Value::Int(sqlite3_column_int64(rows, 1));
                } else if (type == SQLITE_TEXT) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                    found[key] = Value::Text(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(rows, 1)))
                                               : std::string());
                } else {
                    skipped.insert(key + " (" + TypeName(type) + ")");
                }
            }
            result.broke = rc != SQLITE_DONE;
            sqlite3_finalize(rows);
            return result;
        };
        Scan up = scan("SELECT CAST(key AS TEXT), value FROM kv ORDER BY key");
        Scan down;
        if (up.broke) down = scan("SELECT CAST(key AS TEXT), value FROM kv ORDER BY key DESC");
        if (up.broke) {
            if (!down.broke) s.lost = "nothing";  // the backward scan read it all
            else if (up.edge.empty() && down.edge.empty()) s.lost = "every key (no row could be read)";
            else
                s.lost = "the keys between " + (up.edge.empty() ? std::string("the first") : "\"" + up.edge + "\"") +
                         " and " + (down.edge.empty() ? std::string("the last") : "\"" + down.edge + "\"") +
                         " (unreadable pages)";
        }
        for (auto& [key, value] : found) s.rows.push_back(Write{key, value, false});
        s.skipped.assign(skipped.begin(), skipped.end());
        return s;
    }

    // --- reads ---------------------------------------------------------

    // Whether any write is still on its way to the file (an open
    // transaction, or writes held back): only then can a read be answered
    // from memory.
    bool HasPending() const { return !open.empty() || !overlay.empty() || overlayClearsAll; }

    // A value written but not in the file yet, if any.
    const Value* Pending(const std::string& key) const {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->all) return &kAbsent;
            if (it->key == key) return &it->value;
        }
        if (auto it = overlay.find(key); it != overlay.end()) return &it->second;
        if (overlayClearsAll) return &kAbsent;
        return nullptr;
    }

    // The value for `key`, valid until the next write (the caller holds the
    // lock throughout).
    const Value& Read(const std::string& key) {
        if (HasPending())
            if (const Value* pending = Pending(key)) return *pending;
        if (!get) return kAbsent;
        // The key outlives the step, and the reset below ends the read
        // transaction at once (the next read sees other connections' writes).
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(get);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            std::string message = sqlite3_errmsg(db);
            EndRead();
            // Answering with the default here could have the caller write a
            // default over real progress: the last value seen is better.
            auto it = known.find(key);
            Log::Error("Settings store: could not read \"{}\": {}{}", key, message,
                       it != known.end() ? "; using the value last seen" : "; using the default");
            return it != known.end() ? it->second : kAbsent;
        }
        // What the file answered becomes the last value seen, filled in place.
        Value& seen = known[key];
        if (rc == SQLITE_DONE) {
            seen = Value{};
        } else if (const int type = sqlite3_column_type(get, 0); type == SQLITE_INTEGER) {
            seen.kind = Value::Kind::Int;
            seen.number = sqlite3_column_int64(get, 0);
            seen.text.clear();
            seen.sqliteType = SQLITE_INTEGER;
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
            seen.kind = Value::Kind::Text;
            seen.number = 0;
            seen.text.assign(text ? text : "", text ? static_cast<size_t>(sqlite3_column_bytes(get, 0)) : 0);
            seen.sqliteType = SQLITE_TEXT;
        } else {
            seen = Value{};
            seen.kind = Value::Kind::Other;
            seen.sqliteType = type;
        }
        EndRead();
        return seen;
    }

    void EndRead() {
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
    }

    void WarnType(const std::string& key, const Value& v, const char* wanted) {
        if (!typeWarned.insert(key).second) return;
        Log::Warning("Settings store: \"{}\" holds {}, not {}; using the default", key, TypeName(v.sqliteType), wanted);
    }

    // --- writes --------------------------------------------------------

    void Add(Write w) {
        typeWarned.erase(w.key);
        if (depth > 0) {
            open.push_back(std::move(w));
            return;
        }
        Batch batch;
        batch.push_back(std::move(w));
        Commit(std::move(batch));
    }

    void Commit(Batch batch) {
        if (batch.empty()) return;
        for (const Write& w : batch) {
            if (w.all) known.clear();
            else known[w.key] = w.value;
        }
        if (readOnly || !db) {
            AddToOverlay(batch);
            return;
        }
        if (!unsaved.empty() && !retryFailed) SaveQueued();
        if (unsaved.empty()) {
            Failure f = WriteBatch(batch);
            if (!f.failed()) {
                LogSaved(batch);
                return;
            }
            HoldBack(f);
        }
        AddToOverlay(batch);
        unsaved.push_back(std::move(batch));
    }

    void HoldBack(const Failure& f) {
        retryFailed = true;
        if (!heldBackReason.empty()) return;
        heldBackReason = f.message;
        Log::Warning("Settings store {}: {}; keeping the values in memory and saving them as soon as the file can be "
                     "written", path, f.message);
    }

    void SaveQueued() {
        while (!unsaved.empty()) {
            Failure f = WriteBatch(unsaved.front());
            if (f.failed()) {
                HoldBack(f);
                break;
            }
            LogSaved(unsaved.front());
            unsaved.pop_front();
        }
        RebuildOverlay();
        if (unsaved.empty() && !heldBackReason.empty()) {
            Log::Info("Settings store {}: saved the values held in memory", path);
            heldBackReason.clear();
        }
    }

    // One SQLite transaction for the whole batch.
    Failure WriteBatch(const Batch& batch) {
        int rc = sqlite3_step(begin);
        sqlite3_reset(begin);
        if (rc != SQLITE_DONE) return FailureOf(db, rc);
        Failure f;
        for (const Write& w : batch) {
            sqlite3_stmt* statement = w.all ? eraseAll : w.value.kind == Value::Kind::Absent ? erase : set;
            sqlite3_clear_bindings(statement);
            if (!w.all) sqlite3_bind_text(statement, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
            if (w.value.kind == Value::Kind::Int) sqlite3_bind_int64(statement, 2, w.value.number);
            if (w.value.kind == Value::Kind::Text)
                sqlite3_bind_text(statement, 2, w.value.text.data(), static_cast<int>(w.value.text.size()),
                                  SQLITE_STATIC);
            rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            if (rc != SQLITE_DONE) {
                f = FailureOf(db, rc);
                f.message = "could not save \"" + w.key + "\": " + f.message;
                break;
            }
        }
        if (!f.failed()) {
            rc = sqlite3_step(commit);
            sqlite3_reset(commit);
            if (rc == SQLITE_DONE) {
                Committed();
                return {};
            }
            f = FailureOf(db, rc);
        }
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback);
            sqlite3_reset(rollback);
        }
        return f;
    }

    void LogSaved(const Batch& batch) const {
        if (logSaves) Log::Info("Settings store: saved {}", Describe(batch));
    }

    void AddToOverlay(const Batch& batch) {
        for (const Write& w : batch) {
            if (w.all) {
                overlay.clear();
                overlayClearsAll = true;
            } else {
                overlay[w.key] = w.value;
            }
        }
    }

    void RebuildOverlay() {
        overlay.clear();
        overlayClearsAll = false;
        for (const Batch& b : unsaved) AddToOverlay(b);
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->inMemory = true;
    Failure failure = impl->Connect(kMemory);
    if (failure.failed()) impl->Close();
    // Only running out of memory makes this fail; nothing sensible is left to do.
    assert(!failure.failed());
    if (failure.failed()) Log::Error("Settings store: cannot open an in-memory store: {}", failure.message);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& filePath) {
    auto fallBackToMemory = [&filePath](const std::string& reason) {
        Log::Error("Settings store {} cannot be used ({}); running with an in-memory store: progress will not be "
                   "saved this session", filePath, reason);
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
    std::optional<Salvage> salvage;
    if (failure.failed() && failure.damaged && fs::exists(filePath, ec)) {
        if (failure.foreign) salvage = Salvage{};
        else salvage = impl->ReadWhatIsLeft();
        // Moved while SQLite still holds it: closing first would let SQLite
        // delete the WAL that belongs with the damaged copy.
        std::string moveError;
        const std::string aside = MoveAside(filePath, moveError);
        impl->Close();
        impl->readOnly = false;
        if (aside.empty()) {
            return fallBackToMemory(failure.message + "; moving it aside failed: " + moveError);
        }
        RemoveCompanions(filePath);
        std::vector<std::string> saved;
        for (const Write& w : salvage->rows) saved.push_back(w.key);
        std::string lost = salvage->lost.empty() ? std::string("nothing") : salvage->lost;
        if (!salvage->skipped.empty()) lost += "; values the store cannot hold: " + KeyList(salvage->skipped);
        Log::Error("Settings store {} is unusable ({}); moved it to {} and started a fresh store. Keys saved from it: "
                   "{}. Lost: {}", filePath, failure.message, aside, KeyList(saved), lost);
        failure = impl->Connect(filePath);
    }
    if (failure.failed()) {
        impl->Close();
        return fallBackToMemory(failure.message);
    }
    if (salvage && !salvage->rows.empty()) {
        if (Failure f = impl->WriteBatch(salvage->rows); f.failed())
            Log::Error("Settings store {}: could not copy the saved keys into the fresh store: {}", filePath,
                       f.message);
    }
    if (impl->readOnly) {
        Log::Warning("Settings store {} is read-only ({}): playing with its values, but progress will not be saved "
                     "this session", filePath, WhyNotWritable(filePath));
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value& v = impl_->Read(key);
    if (v.kind == Value::Kind::Absent) return defaultValue;
    if (v.kind != Value::Kind::Int) {
        impl_->WarnType(key, v, "an integer");
        return defaultValue;
    }
    if (v.number < std::numeric_limits<int>::min() || v.number > std::numeric_limits<int>::max()) {
        if (impl_->typeWarned.insert(key).second)
            Log::Warning("Settings store: \"{}\" holds {}, outside the integer range; using the default", key,
                         v.number);
        return defaultValue;
    }
    return static_cast<int>(v.number);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Add(Write{key, Value::Int(value), false});
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value& v = impl_->Read(key);
    if (v.kind == Value::Kind::Absent) return defaultValue;
    if (v.kind != Value::Kind::Text) {
        impl_->WarnType(key, v, "text");
        return defaultValue;
    }
    return v.text;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Add(Write{key, Value::Text(value), false});
}

bool SettingsStore::HasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->Read(key).kind != Value::Kind::Absent;
}

void SettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Add(Write{key, Value{}, false});
}

void SettingsStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Add(Write{"", Value{}, true});
}

void SettingsStore::BeginTransaction() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->depth;
}

void SettingsStore::CommitTransaction() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->depth == 0) {
        Log::Error("Settings store: CommitTransaction without BeginTransaction");
        return;
    }
    if (--impl_->depth > 0) return;
    Batch batch = std::move(impl_->open);
    impl_->open.clear();
    impl_->Commit(std::move(batch));
}

void SettingsStore::RollbackTransaction() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->depth = 0;
    impl_->open.clear();
}

bool SettingsStore::inTransaction() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->depth > 0;
}

void SettingsStore::SaveUnsaved() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->retryFailed = false;
    if (!impl_->unsaved.empty() && impl_->db && !impl_->readOnly) impl_->SaveQueued();
}

size_t SettingsStore::unsavedCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->unsaved.size();
}

std::string SettingsStore::path() const { return impl_->path; }

bool SettingsStore::isInMemory() const { return impl_->inMemory; }

bool SettingsStore::isReadOnly() const { return impl_->readOnly; }

void SettingsStore::set_logSaves(bool on) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->logSaves = on;
}

}  // namespace orvo
