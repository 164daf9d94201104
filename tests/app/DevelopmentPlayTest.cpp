// --play-level: a development option that plays one level without touching
// the player's saved level unless that level is played through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "platform/DevelopmentOption.h"
#include "platform/SettingsStore.h"

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {
int StoredLevel(const fs::path& data) {
    return orvo::SettingsStore::Open((data / "prefs.sqlite3").string())->GetInt("Level", 1);
}
}  // namespace

TEST(DevelopmentPlayTest, PlayLevelLeavesTheStoredLevelUnlessThatLevelIsPlayedThrough) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    orvo::SettingsStore::Open((data / "prefs.sqlite3").string())->SetInt("Level", 7);

    ExeResult placed = RunOrvo("--headless --play-level 2 --frames 30 --log-level error --data-dir " + data.string());
    ASSERT_EQ(placed.exitCode, 0) << placed.output;
    EXPECT_EQ(StoredLevel(data), 7) << "placing and playing level 2 is no progress of the player's";

    const fs::path summary = dir.path() / "s.json";
    ExeResult played = RunOrvo("--headless --play-level 2 --autoplay --levels 1 --frames 8000 --seed 1 "
                               "--log-level error --data-dir " + data.string() + " --summary " + summary.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream in(summary);
    nlohmann::json j = nlohmann::json::parse(in);
    ASSERT_EQ(j["levelsClosed"], 1) << played.output;
    const bool advanced = played.output.find("level 2  Panl1  won") != std::string::npos ||
                          played.output.find("level 2  Panl1  lost (skipped)") != std::string::npos;
    EXPECT_EQ(StoredLevel(data), advanced ? 3 : 7) << played.output;
}

TEST(DevelopmentPlayTest, ReleaseBuildsRefusePlayLevel) {
    std::string error;
    EXPECT_TRUE(orvo::DevelopmentOption::Allowed("--play-level", true, error));
    EXPECT_FALSE(orvo::DevelopmentOption::Allowed("--play-level", false, error));
    EXPECT_THAT(error, HasSubstr("--play-level is only in development builds"));
}
