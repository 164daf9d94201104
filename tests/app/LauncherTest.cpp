// The executable end to end: options, summary, the store file.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "platform/SettingsStore.h"

namespace {
nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}
}  // namespace

TEST(LauncherTest, FirstHeadlessRunWritesTheSummaryAndTheStore) {
    TempDir dir;
    auto data = dir.path() / "data";
    auto summary = dir.path() / "s.json";
    ExeResult r = RunOrvo("--headless --frames 10 --data-dir " + data.string() + " --summary " + summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = ReadJson(summary);
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["coin"], 0);
    EXPECT_EQ(j["keyCount"], 0);
    EXPECT_EQ(j["nowBall"], "Coin4");
    EXPECT_EQ(j["frames"], 10);
    auto store = orvo::SettingsStore::Open((data / "prefs.sqlite3").string());
    EXPECT_FALSE(store->isInMemory());
    EXPECT_EQ(store->GetInt("IsUnLockCoin4", 0), 1);
}

TEST(LauncherTest, BadOptionsPrintTheProblemAndTheUsage) {
    struct Case { const char* args; const char* mention; } cases[] = {
        {"--frames -3", "--frames"},
        {"--screen 720by1280", "--screen"},
        {"--log-level loud", "--log-level"},
        {"--no-such-option", "no-such-option"},
    };
    for (auto& c : cases) {
        ExeResult r = RunOrvo(std::string("--headless ") + c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.mention), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage"), std::string::npos) << "usage shown for " << c.args << ":\n" << r.output;
    }
}

TEST(LauncherTest, CorruptStoreIsMovedAsideAndTheGameStarts) {
    TempDir dir;
    auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    {
        std::ofstream garbage(data / "prefs.sqlite3");
        for (int i = 0; i < 400; ++i) garbage << "not a database at all ";
    }
    auto summary = dir.path() / "s.json";
    ExeResult r = RunOrvo("--headless --frames 2 --data-dir " + data.string() + " --summary " + summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("prefs.sqlite3"), std::string::npos) << r.output;
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().find("prefs.sqlite3.corrupt") == 0) movedAside = true;
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(ReadJson(summary)["level"], 1);
}
