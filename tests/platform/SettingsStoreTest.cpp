#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/LogCapture.h"

namespace fs = std::filesystem;

namespace orvo {
namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Raw SQL on the file, as another program (or an older build) would write it.
void Exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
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

    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> result;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "save")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                result.push_back(entry.path());
            }
        }
        std::sort(result.begin(), result.end());
        return result;
    }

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
    EXPECT_FALSE(store->HasKey("Level"));
}

TEST_F(SettingsStoreTest, ValuesRoundTripAndSurviveReopening) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const std::string strings[] = {"", "Coin4", "未找到该UI界面", std::string("a\0b", 3), std::string(5000, 'x')};
    {
        auto store = SettingsStore::Open(file());
        for (int i : ints) {
            store->SetInt("int" + std::to_string(i), 12345);  // overwritten below
            store->SetInt("int" + std::to_string(i), i);
        }
        for (size_t i = 0; i < std::size(strings); ++i) store->SetString("str" + std::to_string(i), strings[i]);
        for (int i : ints) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 77), i);
    }
    auto reopened = SettingsStore::Open(file());
    for (int i : ints) EXPECT_EQ(reopened->GetInt("int" + std::to_string(i), 77), i) << i;
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reopened->GetString("str" + std::to_string(i), "default"), strings[i]) << i;
    }
}

TEST_F(SettingsStoreTest, AnIntegerAndAStringNeverReadAsEachOther) {
    auto store = SettingsStore::Open(file());
    store->SetString("Coin", "12");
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
    Exec(file(), "UPDATE kv SET value = 'Coin7' WHERE key = 'Coin'");
    EXPECT_EQ(game->GetString("Coin"), "Coin7");
    other->DeleteKey("Coin");
    EXPECT_FALSE(game->HasKey("Coin"));
}

TEST_F(SettingsStoreTest, StoredValuesOfOtherKindsReadAsTheDefault) {
    SettingsStore::Open(file());
    Exec(file(), "INSERT INTO kv VALUES ('Big', 1099511627776), ('Real', 2.5), ('Blob', x'00ff')");
    auto store = SettingsStore::Open(file());
    LogCapture log;
    EXPECT_EQ(store->GetInt("Big", 3), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Big\""), 1);
    EXPECT_EQ(store->GetInt("Real", 3), 3);
    EXPECT_EQ(store->GetString("Real", "d"), "d");
    EXPECT_EQ(store->GetString("Blob", "d"), "d");
}

struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void WriteText(const std::string& file) {
    std::string text;
    while (text.size() < 4096) text += "this is not a database, just a text file\n";
    WriteFile(file, text);
}

void SmashPages(const std::string& file) {
    {
        auto store = SettingsStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }  // closing the last connection folds the WAL into the file
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 4u * 4096u);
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
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>((pages >> (24 - 8 * i)) & 0xff);
    bytes.append(2 * pageSize, '\0');
    WriteFile(file, bytes);
}

class SettingsStoreRecoveryTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsStoreRecoveryTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(fs::path(file()).parent_path());
    GetParam().apply(file());
    WriteFile(file() + "-wal", "stale journal");
    const std::string damaged = ReadFile(file());

    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_FALSE(store->HasKey("Level"));
    store->SetInt("Level", 4);
    EXPECT_EQ(store->GetInt("Level"), 4);

    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "stale journal");
    bool named = false;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error && line.text.find(file()) != std::string::npos &&
            line.text.find(aside[0].string()) != std::string::npos) {
            named = true;
        }
    }
    EXPECT_TRUE(named) << "no error line names both " << file() << " and " << aside[0];
}

INSTANTIATE_TEST_SUITE_P(, SettingsStoreRecoveryTest,
                         ::testing::Values(Damage{"TextFile", WriteText}, Damage{"SmashedPages", SmashPages},
                                           Damage{"UnusedPages", ClaimUnusedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EachRecoveryKeepsEveryEarlierMovedFile) {
    fs::create_directories(fs::path(file()).parent_path());
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        WriteFile(file(), std::string(garbage) + std::string(4096, '#'));
        SettingsStore::Open(file());
    }
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : aside) contents.push_back(ReadFile(path).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second", "third "}));
}

TEST_F(SettingsStoreTest, ZeroLengthFileIsAValidEmptyStore) {
    fs::create_directories(fs::path(file()).parent_path());
    WriteFile(file(), "");
    LogCapture log;
    auto store = SettingsStore::Open(file());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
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
    EXPECT_EQ(store->path(), file());
    EXPECT_EQ(log.Count(LogLevel::Error, file()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "in-memory"), 1);
    store->SetInt("Coin", 9);
    EXPECT_EQ(store->GetInt("Coin"), 9);
    EXPECT_EQ(ReadFile(dir_.path() / "save"), "in the way");
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedWithTheKeyAndDoesNotThrow) {
    auto store = SettingsStore::Open(file());
    store->SetInt("Coin", 1);
    // Another connection holds the write lock past the store's busy wait.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_NO_THROW(store->SetInt("Coin", 2));
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Coin\": database is locked"), 1);
    EXPECT_EQ(store->GetInt("Coin"), 1);
    store->SetInt("Coin", 3);  // the store keeps working once the lock is gone
    EXPECT_EQ(store->GetInt("Coin"), 3);
}

}  // namespace
}  // namespace orvo
