// The executable end to end: options, summary, the store file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "app/ExitCode.h"
#include "platform/SettingsStore.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {
nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real content in a folder of the test's own, to be damaged.
fs::path CopyOfContent(const TempDir& dir) {
    fs::path content = dir.path() / "content";
    fs::copy(fs::path(ORVO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    return content;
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
        EXPECT_THAT(r.output, HasSubstr(c.mention));
        EXPECT_THAT(r.output, HasSubstr("Usage")) << "usage shown for " << c.args << ":\n" << r.output;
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
    EXPECT_THAT(r.output, HasSubstr("prefs.sqlite3"));
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().find("prefs.sqlite3.corrupt") == 0) movedAside = true;
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(ReadJson(summary)["level"], 1);
}

TEST(LauncherTest, UnusableOptionValuesStopTheRunBeforeItStarts) {
    TempDir dir;
    const fs::path file = dir.path() / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path badAds = dir.path() / "ads.json";
    std::ofstream(badAds) << R"({"units": 3})";
    const fs::path missing = dir.path() / "no-such-folder";
    struct Case {
        std::string args;
        const char* mention;
    } cases[] = {
        {"--data-dir " + file.string(), "--data-dir: "},
        {"--remote-config-url file:///etc/passwd", "--remote-config-url: only http and https"},
        {"--remote-config-url ftp://orvo:secret@127.0.0.1/c", "--remote-config-url: only http and https"},
        {"--remote-config-url 127.0.0.1/config", "--remote-config-url: only http and https"},
        {"--ads-config " + badAds.string(), "--ads-config: "},
        {"--ads-config /dev/zero", "larger than 1048576 bytes, the limit for an advert SDK config"},
        {"--summary " + (missing / "s.json").string(), "--summary: the folder"},
        {"--summary " + dir.str(), "--summary: "},
        {"--log-file " + (missing / "game.log").string(), "--log-file: the folder"},
        {"--record " + (missing / "touches.txt").string(), "--record: the folder"},
        {"--script " + dir.str(), "--script: "},
        {"--script /dev/zero", "larger than 67108864 bytes, the limit for a touch script"},
        {"--script " + (missing / "touches.txt").string(), "cannot read a touch script"},
    };
    for (const Case& c : cases) {
        const bool ownDataDir = c.args.rfind("--data-dir", 0) == 0;
        ExeResult r = RunOrvo("--headless --frames 2 " +
                              (ownDataDir ? "" : "--data-dir " + (dir.path() / "data").string() + " ") + c.args);
        EXPECT_EQ(r.exitCode, ExitCode::BadOptionValue) << c.args << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.mention)) << c.args << "\n" << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("secret"))) << "the address is not repeated: " << c.args;
    }
    EXPECT_FALSE(fs::exists(missing)) << "no folder is made for a mistyped path";
}

TEST(LauncherTest, EachRunStartsItsLogFileAfresh) {
    TempDir dir;
    const fs::path log = dir.path() / "game.log";
    std::ofstream(log) << "a line of an earlier run\n";
    ExeResult r = RunOrvo("--headless --frames 2 --data-dir " + (dir.path() / "data").string() + " --log-file " +
                          log.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string text = ReadText(log);
    EXPECT_THAT(text, Not(HasSubstr("an earlier run")));
    EXPECT_THAT(text, HasSubstr("[info]"));
    EXPECT_THAT(RunOrvo("--help").output, HasSubstr("afresh")) << "--help says so";
}

TEST(LauncherTest, AFailedStartUpStepIsNamedAndEndsTheRun) {
    struct Case {
        const char* removed;
        const char* step;
    } cases[] = {
        {"Prefabs/UI/BannerImage.json", "Start-up step AdsInit failed"},
        {"Prefabs/Data/AudioData.json", "Start-up step AudioManager.InitAudio failed"},
        {"Prefabs/UI/BootScreenUI.json", "OpenUI(\"BootScreenUI\") failed"},
        {"BootScreenUI's component", "OpenUI(\"BootScreenUI\") failed"},
        {"AdsData.json", "Start-up step loading the advert records failed"},
        // Opened by the boot screen after its 3.2 s: the player would face an empty screen.
        {"Prefabs/UI/StartUI.json", "OpenUI(\"StartUI\") failed"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path content = CopyOfContent(dir);
        if (std::string(c.removed) == "BootScreenUI's component") {
            // A screen that cannot be built is as bad as a missing one.
            nlohmann::json boot = ReadJson(content / "Prefabs/UI/BootScreenUI.json");
            boot["components"] = nlohmann::json::array();
            std::ofstream(content / "Prefabs/UI/BootScreenUI.json") << boot.dump();
        } else {
            fs::remove(content / c.removed);
        }
        const fs::path summary = dir.path() / "s.json";
        ExeResult r = RunOrvo("--headless --frames 400 --content " + content.string() + " --data-dir " +
                              (dir.path() / "data").string() + " --summary " + summary.string());
        EXPECT_EQ(r.exitCode, ExitCode::StartupFailed) << c.removed << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.step)) << c.removed << "\n" << r.output;
        ASSERT_TRUE(fs::exists(summary)) << c.removed;
        EXPECT_LT(ReadJson(summary)["frames"].get<long>(), 400) << c.removed << ": the run ends at the fault";
    }
}

TEST(LauncherTest, ADataFolderThatCannotBeMadeIsAStoreFault) {
    TempDir dir;
    std::ofstream(dir.path() / "a-file") << "not a folder";
    ExeResult r = RunOrvo("--headless --frames 2 --data-dir " + (dir.path() / "a-file" / "data").string());
    EXPECT_EQ(r.exitCode, ExitCode::StoreFault) << r.output;
    EXPECT_THAT(r.output, HasSubstr("cannot be made"));
}
