/*
 * Exercises SettingsStore, a key/value store kept in an SQLite file, using real files under a
 * per-test folder. A test prepares the file through a store, raw SQL or overwritten bytes, then
 * opens a store on it and checks the values, the captured log lines and often the bytes on disk. A
 * store used for preparation is closed before its file is read or altered byte by byte, because
 * closing the last connection folds the write-ahead log into it. Second connections tell what has
 * reached the file from what the first store merely remembers.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/LogCapture.h"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;

namespace orvo {
namespace {

// Binary mode keeps the bytes exact for the before/after comparisons. A file that cannot be opened
// yields an empty string, not a failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and rewrites the same file instead of replacing it, so a connection that already has
// it open meets the new bytes. The parent folder must exist; a failed open is not reported.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Raw SQL on the file, as another program (or an older build) would write it.
void Exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // An ASSERT in a helper returns from the helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Waits up to a second for a lock held by a store that is open on the same file.
    sqlite3_busy_timeout(db, 1000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // A folder that does not exist yet: Open must create it.
    std::string file() const { return (dir_.path() / "save" / "settings.db").string(); }

    // Lists the main files that recovery has renamed, leaving out their -wal and -shm companions
    // so that one recovery counts as one entry. The "save" folder must exist, or the directory
    // iterator throws.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> result;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "save")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                result.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(result.begin(), result.end());
        return result;
    }

    // Stores are locals of the test bodies, so they are closed before this member is destroyed.
    TempDir dir_;
};

TEST_F(SettingsStoreTest, FreshFileAnswersWithTheDefaults) {
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_EQ(store->path(), file());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    EXPECT_EQ(store->GetInt("Coin"), 0);
    EXPECT_EQ(store->GetString("NowBall", "Coin4"), "Coin4");
    EXPECT_EQ(store->GetString("NowBall"), "");
    // The reads above passed a default for "Level"; asking with a default must not store it.
    EXPECT_FALSE(store->HasKey("Level"));
}

TEST_F(SettingsStoreTest, ValuesRoundTripAndSurviveReopening) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    // The explicit length 3 keeps the byte after the embedded NUL, which a plain literal would
    // lose. The 5000-byte string is longer than a 4096-byte page.
    const std::string strings[] = {"", "Coin4", "未找到该UI界面", std::string("a\0b", 3), std::string(5000, 'x')};
    {
        auto store = SettingsStore::Open(file());
        for (int i : ints) {
            store->SetInt("int" + std::to_string(i), 12345);  // overwritten below
            store->SetInt("int" + std::to_string(i), i);
        }
        for (size_t i = 0; i < std::size(strings); ++i) store->SetString("str" + std::to_string(i), strings[i]);
        // 77 is not among the stored numbers, so a missing key cannot pass for a stored one.
        for (int i : ints) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 77), i);
    }
    // The first store was destroyed with its block, so these answers have to come from the file.
    auto reopened = SettingsStore::Open(file());
    for (int i : ints) EXPECT_EQ(reopened->GetInt("int" + std::to_string(i), 77), i) << i;
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reopened->GetString("str" + std::to_string(i), "default"), strings[i]) << i;
    }
}

TEST_F(SettingsStoreTest, AnIntegerAndAStringNeverReadAsEachOther) {
    auto store = SettingsStore::Open(file());
    store->SetString("Coin", "12");
    // The text "12" is not parsed as a number: the caller gets its default, 7. The later SetInt
    // replaces both value and type, after which the string read falls back instead.
    EXPECT_EQ(store->GetInt("Coin", 7), 7);
    EXPECT_EQ(store->GetString("Coin"), "12");
    store->SetInt("Coin", 5);
    EXPECT_EQ(store->GetInt("Coin", 7), 5);
    EXPECT_EQ(store->GetString("Coin", "none"), "none");
    EXPECT_TRUE(store->HasKey("Coin"));
}

TEST_F(SettingsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    auto store = SettingsStore::Open(file());
    store->SetInt("Level", 0);  // a stored zero is still a key
    store->SetString("NowBall", "");
    EXPECT_TRUE(store->HasKey("Level"));
    EXPECT_TRUE(store->HasKey("NowBall"));
    store->DeleteKey("Level");
    // Deleting a key that was never stored is allowed and changes nothing.
    store->DeleteKey("NeverStored");
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    EXPECT_TRUE(store->HasKey("NowBall"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("NowBall"));
}

TEST_F(SettingsStoreTest, ReadsSeeAnotherConnectionsWritesAtOnce) {
    auto game = SettingsStore::Open(file());
    auto other = SettingsStore::Open(file());
    EXPECT_EQ(game->GetInt("Coin"), 0);  // the read statement is already prepared and used
    other->SetInt("Coin", 50);
    EXPECT_EQ(game->GetInt("Coin"), 50);
    // Changes the row from an integer to text behind both stores, so neither a remembered value
    // nor a remembered type may answer the next read.
    Exec(file(), "UPDATE kv SET value = 'Coin7' WHERE key = 'Coin'");
    EXPECT_EQ(game->GetString("Coin"), "Coin7");
    other->DeleteKey("Coin");
    EXPECT_FALSE(game->HasKey("Coin"));
}

// The file goes bad while the game runs: a read that fails answers with the
// value last read or written for that key, never with the default that the
// caller would then save over real progress.
TEST_F(SettingsStoreTest, AReadThatFailsAnswersWithTheValueLastSeen) {
    // The temporary store is destroyed at the end of this statement; it leaves behind a file with
    // the kv table that the raw INSERT needs.
    SettingsStore::Open(file());
    Exec(file(), "INSERT INTO kv VALUES ('Coin', 2500), ('NowBall', 'Box3'), ('Level', 4)");
    auto game = SettingsStore::Open(file());
    ASSERT_EQ(game->GetInt("Coin"), 2500);
    ASSERT_EQ(game->GetString("NowBall"), "Box3");
    ASSERT_EQ(game->GetInt("Stars", 3), 3);  // absent: the default, and remembered as absent
    game->SetInt("Level", 9);

    // Another program writes and folds the log into the file, so that the
    // next read goes to the file's pages; then the table's page is smashed.
    Exec(file(), "INSERT INTO kv VALUES ('Other', 1); PRAGMA wal_checkpoint(TRUNCATE)");
    std::string bytes = ReadFile(file());
    // Bytes 16 and 17 of an SQLite header hold the page size, high byte first: 0x10 0x00 gives 16
    // << 8 | 0 = 4096. The casts keep a byte of 0x80 or more from being sign-extended.
    const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    ASSERT_GE(bytes.size(), 2 * pageSize);
    // Overwrites the second page only, bytes 4096 to 8191 with 4096-byte pages. The first page,
    // with the header and the schema, stays intact, so the open connection fails on reading rows
    // and not on the file as a whole.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(pageSize), bytes.begin() + static_cast<std::ptrdiff_t>(2 * pageSize),
              static_cast<char>(0xA5));
    WriteFile(file(), bytes);

    LogCapture log;
    EXPECT_EQ(game->GetInt("Coin"), 2500);
    EXPECT_EQ(game->GetString("NowBall"), "Box3");
    EXPECT_EQ(game->GetInt("Level"), 9);
    EXPECT_EQ(game->GetInt("Stars", 3), 3);
    EXPECT_EQ(game->GetInt("Gems", 5), 5);  // never seen: nothing better than the default
    // The log must tell the two fallbacks apart: "Coin" was answered from memory, "Gems" had
    // nothing remembered.
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(AllOf(HasSubstr("could not read \"Coin\""), HasSubstr("the value last seen"))));
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(AllOf(HasSubstr("could not read \"Gems\""), HasSubstr("the default"))));
}

TEST_F(SettingsStoreTest, StoredValuesOfOtherKindsReadAsTheDefault) {
    SettingsStore::Open(file());
    // 1099511627776 is 2 to the power 40, which SQLite stores as an integer but an int (at most
    // 2147483647) cannot hold. It must give the default and a warning, not a truncated number.
    Exec(file(), "INSERT INTO kv VALUES ('Big', 1099511627776), ('Real', 2.5), ('Blob', x'00ff')");
    auto store = SettingsStore::Open(file());
    LogCapture log;
    EXPECT_EQ(store->GetInt("Big", 3), 3);
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("\"Big\"")).Times(1));
    // 2.5 is not rounded or cut to 2; a real is neither an integer nor text here.
    EXPECT_EQ(store->GetInt("Real", 3), 3);
    EXPECT_EQ(store->GetString("Real", "d"), "d");
    EXPECT_EQ(store->GetString("Blob", "d"), "d");
}

// One case of the recovery test. apply has to leave a damaged file at the given path, whose folder
// already exists; name becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
    // What still reads and is copied into the fresh store ("Level" = 3), or
    // nothing.
    bool levelSaved;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Repeats a 41-byte line until 4096 bytes are reached, 100 lines or 4100 bytes. That is longer
// than SQLite's 100-byte header but does not start with its signature, so SQLite refuses it as a
// database.
void WriteText(const std::string& file) {
    std::string text;
    while (text.size() < 4096) text += "this is not a database, just a text file\n";
    WriteFile(file, text);
}

void SmashPages(const std::string& file) {
    {
        auto store = SettingsStore::Open(file);
        // 400 values of 100 bytes make at least 40000 bytes, enough to spread the table over many
        // pages.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }  // closing the last connection folds the WAL into the file
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // With 4096-byte pages this spoils the second page after its first 200 bytes and the whole
    // third page, offsets 4296 to 12287. The first page keeps a valid header, so the file still
    // looks like a database.
    for (size_t i = 4096 + 200; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

// Readable pages, but the header claims two more than are in use: only the
// integrity check notices.
void ClaimUnusedPages(const std::string& file) {
    { SettingsStore::Open(file)->SetInt("Level", 3); }
    std::string bytes = ReadFile(file);
    ASSERT_GE(bytes.size(), 100u);
    const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize) + 2;
    // Offset 28 of the header holds the database size in pages as four bytes, high byte first. A
    // file of 3 pages claims 5 and gets 00 00 00 05.
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>((pages >> (24 - 8 * i)) & 0xff);
    // Lengthens the file to match the claimed count, so that the header and the file size agree.
    // The two zero pages belong to no table and no free list.
    bytes.append(2 * pageSize, '\0');
    WriteFile(file, bytes);
}

class SettingsStoreRecoveryTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreRecoveryTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(fs::path(file()).parent_path());
    GetParam().apply(file());
    // Written after apply, because the cases that open a store would otherwise deal with this
    // journal themselves. It must move along with its database under the matching name, or it
    // would lie beside the fresh one.
    WriteFile(file() + "-wal", "stale journal");
    const std::string damaged = ReadFile(file());

    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_FALSE(store->HasKey("key1"));
    // Only the case whose pages still read has a "Level" to bring over; -1 stands for a key that
    // is absent.
    EXPECT_EQ(store->GetInt("Level", -1), GetParam().levelSaved ? 3 : -1);
    store->SetInt("Level", 4);
    EXPECT_EQ(store->GetInt("Level"), 4);

    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "stale journal");
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(AllOf(HasSubstr(file()), HasSubstr(aside[0].string()))))
        << "an error line names both the store and where it went";
}

// The empty first argument leaves out the instantiation prefix, and the lambda ends each test's
// name with the case's name, as in "/TextFile".
INSTANTIATE_TEST_SUITE_P(, SettingsStoreRecoveryTest,
                         ::testing::Values(Damage{"TextFile", WriteText, false},
                                           Damage{"SmashedPages", SmashPages, false},
                                           Damage{"UnusedPages", ClaimUnusedPages, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three recoveries in quick succession must end in three different names; a reused name would
// overwrite an earlier file.
TEST_F(SettingsStoreTest, EachRecoveryKeepsEveryEarlierMovedFile) {
    fs::create_directories(fs::path(file()).parent_path());
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        WriteFile(file(), std::string(garbage) + std::string(4096, '#'));
        SettingsStore::Open(file());
    }
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    // Six characters are enough to tell the files apart ("first ", "second", "third "). The
    // contents are sorted so that the test does not depend on the moved files' names following
    // their age.
    for (const auto& path : aside) contents.push_back(ReadFile(path).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second", "third "}));
}

// SQLite takes an empty file for an empty database, so this must not set off recovery or log an
// error.
TEST_F(SettingsStoreTest, ZeroLengthFileIsAValidEmptyStore) {
    fs::create_directories(fs::path(file()).parent_path());
    WriteFile(file(), "");
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_THAT(log.texts(LogLevel::Error), IsEmpty());
    store->SetString("NowBall", "Coin2");
    EXPECT_EQ(SettingsStore::Open(file())->GetString("NowBall"), "Coin2");
}

TEST_F(SettingsStoreTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
    // A plain file where the folder should be: no folder can be made there
    // (and, unlike permissions, this holds for root too).
    WriteFile(dir_.path() / "save", "in the way");
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_TRUE(store->isInMemory());
    // The path still names the intended file although nothing is stored there.
    EXPECT_EQ(store->path(), file());
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr(file())).Times(1));
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("in-memory")).Times(1));
    store->SetInt("Coin", 9);
    EXPECT_EQ(store->GetInt("Coin"), 9);
    EXPECT_EQ(ReadFile(dir_.path() / "save"), "in the way");
}

// Another program holding the write lock (a second copy of the game, a
// backup tool) must neither lose the writes nor freeze the frames.
TEST_F(SettingsStoreTest, WritesMadeWhileAnotherProgramHoldsTheLockAreSavedInOrderOnceItIsFree) {
    auto store = SettingsStore::Open(file());
    store->SetInt("Coin", 1);
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    // Takes the write lock at once without changing anything. Other connections can still read,
    // which the check on "Coin" through a new store further down relies on.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_NO_THROW(store->SetInt("Coin", 2));
    store->SetInt("Level", 5);
    store->SetString("NowBall", "Coin2");
    store->DeleteKey("Gone");
    store->SetInt("Coin", 3);
    // Each call counts: the two writes to "Coin" are not merged, and deleting the absent "Gone" is
    // held back as well.
    EXPECT_EQ(store->unsavedCount(), 5u);
    EXPECT_EQ(store->GetInt("Coin"), 3) << "reads see the values held back";
    EXPECT_EQ(store->GetInt("Level"), 5);
    EXPECT_EQ(store->GetString("NowBall"), "Coin2");
    EXPECT_THAT(log.texts(LogLevel::Warning),
                Contains(HasSubstr("database is locked")).Times(1)) << "one warning, not one per write";
    store->SaveUnsaved();  // a frame while the lock is still held
    EXPECT_EQ(store->unsavedCount(), 5u);
    EXPECT_EQ(SettingsStore::Open(file())->GetInt("Coin"), 1) << "nothing half-written meanwhile";

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // Switched on just before the lock-free save, so that the lines collected below come from the
    // held-back writes.
    store->set_logSaves(true);
    store->SaveUnsaved();  // the next frame
    EXPECT_EQ(store->unsavedCount(), 0u);
    std::vector<std::string> saves;
    // The prefix is 22 characters long, so substr(22) leaves just the JSON: a deletion appears as
    // null, and "Coin" appears twice, 2 before 3, which proves the order was kept.
    for (const std::string& line : log.texts())
        if (line.rfind("Settings store: saved ", 0) == 0) saves.push_back(line.substr(22));
    EXPECT_EQ(saves, (std::vector<std::string>{"{\"Coin\":2}", "{\"Level\":5}", "{\"NowBall\":\"Coin2\"}",
                                               "{\"Gone\":null}", "{\"Coin\":3}"}));
    auto other = SettingsStore::Open(file());
    EXPECT_EQ(other->GetInt("Coin"), 3);
    EXPECT_EQ(other->GetInt("Level"), 5);
    EXPECT_EQ(other->GetString("NowBall"), "Coin2");
}

TEST_F(SettingsStoreTest, ValuesStillHeldBackAtExitAreSavedWhenTheLockGoesInTime) {
    auto store = SettingsStore::Open(file());
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Level", 9);
    ASSERT_EQ(store->unsavedCount(), 1u);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // No SaveUnsaved call comes before this: destroying the store must itself write what is held
    // back. The lock is already released, so the write can succeed.
    store.reset();
    EXPECT_EQ(SettingsStore::Open(file())->GetInt("Level"), 9);
}

TEST_F(SettingsStoreTest, ATransactionReachesTheFileWholeAtItsCommit) {
    auto store = SettingsStore::Open(file());
    store->SetInt("Coin", 1500);
    auto other = SettingsStore::Open(file());
    LogCapture log;
    store->set_logSaves(true);

    // Transactions nest. The inner commit leaves the outer one open and publishes nothing; the
    // file changes at the outer commit, when the second connection sees "Coin" go from 1500 to 500
    // together with the unlock.
    store->BeginTransaction();
    store->SetInt("Coin", 500);
    store->BeginTransaction();  // a part of the purchase that has its own
    store->SetInt("IsUnLockCoin2", 1);
    store->CommitTransaction();
    EXPECT_TRUE(store->inTransaction());
    EXPECT_EQ(store->GetInt("Coin"), 500) << "the writer sees its own writes";
    EXPECT_EQ(store->GetInt("IsUnLockCoin2"), 1);
    EXPECT_EQ(other->GetInt("Coin"), 1500) << "the file has none of it yet";
    EXPECT_FALSE(other->HasKey("IsUnLockCoin2"));
    store->CommitTransaction();
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(other->GetInt("Coin"), 500);
    EXPECT_EQ(other->GetInt("IsUnLockCoin2"), 1);
    EXPECT_THAT(log.texts(LogLevel::Info),
                Contains(HasSubstr("Settings store: saved {\"Coin\":500,\"IsUnLockCoin2\":1}")).Times(1))
        << "one transaction";

    store->BeginTransaction();
    store->SetInt("Coin", 0);
    // The 0 written inside is dropped, so both connections are back at the committed 500.
    store->RollbackTransaction();
    EXPECT_EQ(store->GetInt("Coin"), 500);
    EXPECT_EQ(other->GetInt("Coin"), 500);
}

TEST_F(SettingsStoreTest, AValueOfTheWrongTypeIsLoggedOnceWithItsKeyAndType) {
    SettingsStore::Open(file());
    Exec(file(), "INSERT INTO kv VALUES ('Level', '12'), ('NowBall', 7)");
    auto store = SettingsStore::Open(file());
    LogCapture log;
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    // Read a second time on purpose: the default comes back again, but the warning must not be
    // repeated.
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    EXPECT_EQ(store->GetString("NowBall", "Coin4"), "Coin4");
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("\"Level\" holds text, not an integer")).Times(1));
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("\"NowBall\" holds an integer, not text")).Times(1));
}

// A page of the table in the middle of the file smashed: the rows on the
// other pages still read.
void SmashOneLeafPage(const std::string& file) {
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("Coin", 2500);
        store->SetInt("Level", 17);
        store->SetString("NowBall", "Box3");  // "N" sorts before the filler
        for (int i = 0; i < 400; ++i) {
            char key[16];
            // Zero padding makes the text order match the number order, fill000 to fill399, so
            // neighbouring numbers share pages and one spoiled page loses one run of keys.
            std::snprintf(key, sizeof key, "fill%03d", i);
            store->SetString(key, "marker-" + std::string(key) + std::string(80, '.'));
        }
    }
    std::string bytes = ReadFile(file);
    const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // Finds the page to spoil through a value stored on it. An offset of 50000 with 4096-byte
    // pages gives index 12, that is bytes 49152 to 53247.
    const size_t at = bytes.find("marker-fill200");
    ASSERT_NE(at, std::string::npos);
    const size_t page = at / pageSize;
    // Indexes count from zero, so this keeps the file's first two pages out of the damage.
    ASSERT_GT(page, 1u);
    for (size_t i = page * pageSize; i < (page + 1) * pageSize; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

TEST_F(SettingsStoreTest, EveryKeyThatStillReadsFromADamagedStoreIsCopiedIntoTheFreshOne) {
    fs::create_directories(fs::path(file()).parent_path());
    SmashOneLeafPage(file());
    // A failed ASSERT inside the helper ends only the helper; without this check the test would go
    // on with a file that was never damaged.
    if (HasFatalFailure()) return;
    const std::string damaged = ReadFile(file());
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_EQ(store->GetInt("Level"), 17);
    EXPECT_EQ(store->GetInt("Coin"), 2500);
    EXPECT_EQ(store->GetString("NowBall"), "Box3");
    EXPECT_TRUE(store->HasKey("fill000"));
    EXPECT_TRUE(store->HasKey("fill399"));
    EXPECT_FALSE(store->HasKey("fill200"));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged) << "the damaged copy is kept as it was";
    ASSERT_THAT(log.texts(LogLevel::Error),
                Contains(HasSubstr("Keys saved from it: \"Coin\", \"Level\", \"NowBall\", \"fill000\"")).Times(1));
    // The lost keys cannot be read any more, so the log names the range between keys that did
    // survive.
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("Lost: the keys between \"fill")).Times(1));
    store.reset();
    EXPECT_EQ(SettingsStore::Open(file())->GetInt("Level"), 17) << "saved into the file, not only in memory";
}

TEST_F(SettingsStoreTest, AnotherProgramsDatabaseIsMovedAsideUntouched) {
    fs::create_directories(fs::path(file()).parent_path());
    Exec(file(), "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO photos VALUES (1, 'beach')");
    // Taken after Exec has closed its connection, so the file is complete when it is compared
    // later.
    const std::string foreign = ReadFile(file());
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), foreign) << "byte for byte: no WAL switch, no table of ours added";
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("another program's database")).Times(1));
    store->SetInt("Level", 2);
    EXPECT_EQ(store->GetInt("Level"), 2);
}

TEST_F(SettingsStoreTest, AKvTableOfTheWrongShapeIsCaughtAtOpenAndItsRowsKept) {
    fs::create_directories(fs::path(file()).parent_path());
    // An integer key: every write of ours would fail with "datatype mismatch".
    Exec(file(), "CREATE TABLE kv(key INTEGER PRIMARY KEY, value); INSERT INTO kv VALUES (7, 'seven')");
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(HasSubstr("wrong shape (key INTEGER PRIMARY KEY, value)")).Times(1));
    // The old key was the integer 7; it is carried over as the text key "7".
    EXPECT_EQ(store->GetString("7"), "seven");
    store->SetInt("Level", 3);
    EXPECT_THAT(log.texts(LogLevel::Error), Not(Contains(HasSubstr("datatype mismatch"))));
    store.reset();
    EXPECT_EQ(SettingsStore::Open(file())->GetInt("Level"), 3);
}

// Root writes through permissions; an immutable file is read-only for
// everyone. Returns false where the file system or the user cannot do it.
bool SetImmutable(const std::string& file, bool on) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the current flags first, so that setting or clearing the immutable bit leaves the
    // file's other flags alone.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST_F(SettingsStoreTest, AReadOnlyStoreIsPlayedWithItsValuesAndNeverMovedAside) {
    {
        auto store = SettingsStore::Open(file());
        store->SetInt("Level", 23);
        store->SetInt("Coin", 4100);
    }
    const std::string before = ReadFile(file());
    bool readOnly = false;
    // Permissions are enough for an ordinary user, but root ignores them and needs the immutable
    // flag.
    if (::geteuid() != 0) readOnly = ::chmod(file().c_str(), 0444) == 0;
    else readOnly = SetImmutable(file(), true);
    if (!readOnly) GTEST_SKIP() << "cannot make " << file() << " read-only here";
    // Undoes the protection however the test ends, a failed ASSERT included. The immutable flag
    // goes first because chmod fails while it is set. This runs before the fixture's folder is
    // destroyed.
    struct Restore {
        std::string file;
        ~Restore() {
            SetImmutable(file, false);
            ::chmod(file.c_str(), 0644);
        }
    } restore{file()};

    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(store->GetInt("Level"), 23);
    EXPECT_EQ(store->GetInt("Coin"), 4100);
    // These changes live only in this session; the last check finds the file byte for byte as it
    // was.
    store->SetInt("Level", 24);
    store->DeleteKey("Coin");
    EXPECT_EQ(store->GetInt("Level"), 24) << "the session goes on with its writes";
    EXPECT_FALSE(store->HasKey("Coin"));
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr(file() + " is read-only (")).Times(1));
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("progress will not be saved")).Times(1));
    EXPECT_THAT(log.texts(LogLevel::Error), IsEmpty());
    store.reset();
    EXPECT_EQ(ReadFile(file()), before);
}

}  // namespace
}  // namespace orvo
