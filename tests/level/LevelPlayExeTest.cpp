// The executable end to end: scripted levels through --play-level, the
// per-step trace and the content check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {
// Runs the built program as a separate process and judges it by its exit code, its printed output
// and the JSON files it leaves behind. PlayLevel builds the command line for one scripted level
// and keeps the save data and the summary inside the caller's TempDir, so no test starts from
// another's progress. The flick test also reads the trace step by step, the content test damages a
// copy of the content tree, and the last test replays a recording and compares two summaries.
std::string Script(const std::string& name) { return std::string(ORVO_SOURCE_DIR) + "/tests/level/scripts/" + name; }

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// The summary stays JSON null when the run wrote none. Looking up a key in it then gives null, so
// a comparison fails with its message.
struct Played {
    ExeResult run;
    nlohmann::json summary;
};

Played PlayLevel(const TempDir& dir, int level, const std::string& script, int frames,
                 const std::string& extra = "") {
    fs::path summary = dir.path() / "summary.json";
    Played p;
    p.run = RunOrvo("--headless --play-level " + std::to_string(level) + " --script " + Script(script) +
                    " --frames " + std::to_string(frames) + " --data-dir " + (dir.path() / "data").string() +
                    " --summary " + summary.string() + " " + extra);
    // A run that failed early may leave no summary. Parsing a missing file would throw here and
    // hide the exit code and output that the caller is about to print.
    if (fs::exists(summary)) p.summary = ReadJson(summary);
    return p;
}
}  // namespace

TEST(LevelPlayExeTest, LevelOneIsWonThroughTheGoal) {
    TempDir dir;
    Played p = PlayLevel(dir, 1, "win_level1.txt", 420);
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    EXPECT_EQ(p.summary["layout"], "Panl0");
    EXPECT_EQ(p.summary["outcome"], "won") << p.run.output;
    EXPECT_EQ(p.summary["isPlay"], false);
    EXPECT_EQ(p.summary["level"], 1) << "the level rises only when the result screen closes it";
}

TEST(LevelPlayExeTest, RollingOffThePitchLosesOverTheBorder) {
    TempDir dir;
    Played p = PlayLevel(dir, 1, "lose_level1.txt", 300);
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    EXPECT_EQ(p.summary["outcome"], "lost") << p.run.output;
    EXPECT_EQ(p.summary["isPlay"], false);
}

TEST(LevelPlayExeTest, BonusLevelFiveEndsThroughItsGoalWithItsCoins) {
    TempDir dir;
    Played p = PlayLevel(dir, 5, "win_bonus5.txt", 480);
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    EXPECT_EQ(p.summary["layout"], "CoinLevel");
    EXPECT_EQ(p.summary["outcome"], "won") << p.run.output;
    EXPECT_GT(p.summary["acquisitionCoin"].get<int>(), 0) << "the run goes through the centre line of coins";
    EXPECT_EQ(p.summary["acquisitionKey"], 0);
}

TEST(LevelPlayExeTest, AFlickOnThePitchKicksTheBallAndTheTraceShowsIt) {
    TempDir dir;
    fs::path trace = dir.path() / "trace.jsonl";
    Played p = PlayLevel(dir, 1, "flick_level1.txt", 70, "--trace " + trace.string());
    ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
    // Both longer texts below end in this one. Searching for them from `end` on cannot match the
    // occurrence just found, because their match would have to begin before it; a second, later
    // message is required.
    size_t end = p.run.output.find("结束");
    ASSERT_NE(end, std::string::npos) << p.run.output;
    size_t timer = p.run.output.find("计时结束", end);
    size_t left = p.run.output.find("离开碰撞结束", end);
    EXPECT_TRUE(timer != std::string::npos || left != std::string::npos) << p.run.output;

    // One line per physics step of play; the ball is seen flying.
    std::ifstream in(trace);
    std::string line;
    long steps = 0, lastStep = -1;
    bool flew = false;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // The first line is compared with itself, so the trace may begin at any step. After that
        // each number must be one above the last: 3, 4, 6 fails at 6, where 5 was expected.
        EXPECT_EQ(j["step"].get<long>(), lastStep < 0 ? j["step"].get<long>() : lastStep + 1);
        lastStep = j["step"].get<long>();
        // Checked before the reads below, because operator[] on a non-const object would insert a
        // missing key as null.
        for (const char* key : {"frame", "pos", "vel", "ballState", "isCollPanl", "IsWaitFly", "_touchPhase",
                                "SwipeDeltaPos", "EndTouchdeltaPos"})
            EXPECT_TRUE(j.contains(key)) << key;
        // Index 1 of the position is the height. The state alone is not enough: the ball must also
        // have risen above 2.
        if (j["ballState"] == "Fly" && j["pos"][1].get<double>() > 2.0) flew = true;
        ++steps;
    }
    // The bound leaves three steps to spare below the expected 58.
    EXPECT_GE(steps, 55) << "70 frames of 1/60 s hold 58 steps of 0.02 s";
    EXPECT_TRUE(flew);
}

TEST(LevelPlayExeTest, ContentCheckPassesTheRealContentAndNamesEveryFault) {
    ExeResult clean = RunOrvo("--check-content --log-level error");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_THAT(clean.output, HasSubstr("no faults"));

    TempDir dir;
    // The faults are planted in a copy, so the source tree that the other tests run on stays
    // intact.
    fs::copy(std::string(ORVO_SOURCE_DIR) + "/content", dir.path() / "content", fs::copy_options::recursive);
    fs::path panl3 = dir.path() / "content/Prefabs/Panl/Panl3.json";
    nlohmann::json layout = ReadJson(panl3);
    // Taken by reference, so that the erase below changes the layout that is written back.
    auto& markers = layout["children"][0]["children"];
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i]["name"] == "KeyPos") markers.erase(i);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(panl3) << layout.dump();
    fs::path ball = dir.path() / "content/Prefabs/Ball/Coin4.json";
    nlohmann::json b = ReadJson(ball);
    b["tag"] = "Untagged";
    std::ofstream(ball) << b.dump();
    fs::remove(dir.path() / "content/Prefabs/Panl/Panl7.json");

    // One run has to report all three planted faults, so the check must carry on after the first.
    ExeResult broken = RunOrvo("--check-content --log-level error --content " + (dir.path() / "content").string());
    EXPECT_NE(broken.exitCode, 0) << broken.output;
    for (const char* fault : {"Panl3.json: Panl3: lacks the child \"Pos/KeyPos\"",
                              "Coin4.json: Coin4: lacks the tag \"Player\"", "Panl7.json: missing"})
        EXPECT_THAT(broken.output, HasSubstr(fault)) << fault << "\n" << broken.output;
}

TEST(LevelPlayExeTest, TheBrowserTestsRecordedLevelStillEndsAsItsSummarySays) {
    // The browser test replays a recorded level 1 and compares it with the
    // summary the desktop wrote. A change of level 1's layout or of the
    // ball's control makes that recording stale; it shows here, in the
    // desktop suite, rather than only as a failed browser run.
    const fs::path fixtures = fs::path(ORVO_SOURCE_DIR) / "web" / "test" / "fixtures";
    const nlohmann::json expected = ReadJson(fixtures / "level1.summary.json");
    TempDir dir;
    fs::path summary = dir.path() / "summary.json";
    // The frame count comes from the recorded summary and the seed is fixed, so the replay has the
    // recording's length and a repeatable start.
    ExeResult run = RunOrvo("--headless --seed 1 --script " + (fixtures / "level1.txt").string() + " --frames " +
                            std::to_string(expected["frames"].get<int>()) + " --data-dir " +
                            (dir.path() / "data").string() + " --summary " + summary.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json got = ReadJson(summary);
    for (const char* key : {"level", "coin", "keyCount", "nowBall", "outcome", "layout"})
        EXPECT_EQ(got[key], expected[key]) << key << " (re-record web/test/fixtures/level1.txt with --autoplay --record)";
}
