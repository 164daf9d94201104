// The autoplay bot end to end: it plays through the real input (its
// recorded touches replay the same run without it), wins most placed
// levels, and a fresh player's first ten levels close with the level
// number at 9 or more.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {
nlohmann::json ReadSummary(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

struct BotRun {
    ExeResult exe;
    nlohmann::json summary;
};

BotRun Orvo(const TempDir& dir, const std::string& name, const std::string& args) {
    fs::path summary = dir.path() / (name + ".json");
    BotRun r;
    r.exe = RunOrvo("--headless --data-dir " + (dir.path() / name).string() + " --summary " + summary.string() +
                    " " + args);
    r.summary = ReadSummary(summary);
    return r;
}

int CountProgressLines(const std::string& output) {
    static const std::regex line(R"(^level \d+  \S+  (won|lost \(retry\)|lost \(skipped\))  coins \d+  keys [0-3]$)");
    std::istringstream in(output);
    int n = 0;
    for (std::string s; std::getline(in, s);)
        if (std::regex_match(s, line)) ++n;
    return n;
}
}  // namespace

TEST(AutoplayBotTest, TenLevelsFromAFreshDataFolderEndAtLevelNineOrMore) {
    TempDir dir;
    BotRun r = Orvo(dir, "fresh", "--autoplay --levels 10 --seed 1 --log-level warning");
    ASSERT_EQ(r.exe.exitCode, 0) << r.exe.output;
    EXPECT_EQ(r.summary["levelsClosed"], 10);
    EXPECT_GE(r.summary["level"].get<int>(), 9) << r.exe.output;
    EXPECT_EQ(CountProgressLines(r.exe.output), 10) << r.exe.output;
    EXPECT_THAT(r.exe.output, HasSubstr("level 1  Panl0  "));
    EXPECT_THAT(r.exe.output, HasSubstr("level 5  CoinLevel  won")) << "a bonus level always ends won";
}

TEST(AutoplayBotTest, ItsTapsAndSwipesAreOrdinaryTouchesThatReplayTheSameRun) {
    TempDir dir;
    fs::path touches = dir.path() / "touches.txt";
    BotRun bot = Orvo(dir, "bot", "--autoplay --levels 1 --seed 3 --log-level info --record " + touches.string());
    ASSERT_EQ(bot.exe.exitCode, 0) << bot.exe.output;
    // The start screen's Play button was tapped and the level was played
    // and closed through its result screen.
    EXPECT_THAT(bot.exe.output, HasSubstr("autoplay: tap Middle/StartUI/PlayBut"));
    EXPECT_EQ(bot.summary["levelsClosed"], 1);
    EXPECT_FALSE(bot.summary["outcome"].is_null());

    // Played back as a script without the bot, the touches alone give the
    // same game: the bot reached it only through the pointer.
    BotRun replay = Orvo(dir, "replay", "--seed 3 --log-level warning --script " + touches.string() + " --frames " +
                                         std::to_string(bot.summary["frames"].get<long>()));
    ASSERT_EQ(replay.exe.exitCode, 0) << replay.exe.output;
    for (const char* key : {"level", "coin", "keyCount", "outcome", "levelsClosed", "layout", "frames"})
        EXPECT_EQ(replay.summary[key], bot.summary[key]) << key;
}

TEST(AutoplayBotTest, WinsMostOfTheFirstTwelveLevelsPlacedByPlayLevel) {
    TempDir dir;
    int won = 0;
    std::string results;
    for (int level = 1; level <= 12; ++level) {
        std::string name = "level" + std::to_string(level);
        BotRun r = Orvo(dir, name,
                     "--play-level " + std::to_string(level) + " --autoplay --levels 1 --frames 8000 --seed 1 "
                     "--log-level error");
        ASSERT_EQ(r.exe.exitCode, 0) << name << "\n" << r.exe.output;
        bool win = r.summary["outcome"] == "won";
        won += win ? 1 : 0;
        results += " " + std::to_string(level) + (win ? ":won" : ":lost");
    }
    EXPECT_GE(won, 7) << results;
}

TEST(AutoplayBotTest, LevelsPlacedByPlayLevelCloseThroughTheirResultScreensPayouts) {
    // Both payouts count up on the top bar before the level closes: the
    // bonus level's coins (level 5) and the win screen's reward box (level
    // 8). The start screen is skipped, so the level placed by --play-level
    // must open the top bar as that screen would. Whether a win shows the
    // box is a draw of the game's random stream, which the bot's way
    // through the level moves on: level 8 is played with one seed after
    // another until a win shows it (a seed that loses shows none).
    TempDir dir;
    auto play = [&](const char* level, int seed) {
        std::string name = std::string("level") + level + "-seed" + std::to_string(seed);
        BotRun r = Orvo(dir, name,
                        std::string("--play-level ") + level + " --autoplay --levels 1 --frames 8000 --seed " +
                            std::to_string(seed) + " --log-level info");
        EXPECT_EQ(r.exe.exitCode, 0) << name << "\n" << r.exe.output;
        EXPECT_EQ(r.summary["levelsClosed"], 1) << name << "\n" << r.exe.output;
        // A win stores the next level; a loss of level 8 is only a seed that showed no box.
        if (r.summary["outcome"] == "won") {
            EXPECT_EQ(r.summary["level"], std::stoi(level) + 1) << name;
        }
        return r;
    };
    auto expectPaid = [](const BotRun& r, const std::string& name) {
        EXPECT_GT(r.summary["coin"].get<int>(), 0) << name << ": the payout reached the stored coins";
        EXPECT_THAT(r.exe.output, Not(HasSubstr("TopCoinUI is inactive"))) << name << "\n" << r.exe.output;
    };
    BotRun bonus = play("5", 1);
    EXPECT_EQ(bonus.summary["level"], 6) << "the bonus level always closes onto the next";
    expectPaid(bonus, "level 5");
    bool boxShown = false;
    for (int seed = 1; seed <= 20 && !boxShown && !HasFailure(); ++seed) {
        BotRun r = play("8", seed);
        boxShown = r.exe.output.find("autoplay: tap Middle/EndUI/Box/OpenBoxBut") != std::string::npos;
        if (boxShown) expectPaid(r, "level 8 with seed " + std::to_string(seed));
    }
    EXPECT_TRUE(boxShown) << "no win of level 8 showed the reward box";
}

TEST(AutoplayBotTest, ABallLeftRestingOnALimpFootballerEndsTheLevelInsteadOfStallingTheRun) {
    // The touches of the bot (seed 26) that leave the ball at rest at
    // (-4.8, 0.6, 147.4) on Panl7 (level 9), in front of the goal, held
    // up off the ground and touching no piece of the pitch, as a ball on a
    // collapsed footballer is: there it takes no swipe and no kick. The bot's own play changes with its reasoning, so
    // its touches are replayed as they were (a change to the layout or to
    // the physics calls for a fresh recording). The level must end as lost
    // after a few seconds and close through its result screen, not wait for
    // ever.
    TempDir dir;
    const std::string touches = std::string(ORVO_SOURCE_DIR) + "/tests/app/RestOnLimpFootballer.touches";
    BotRun r = Orvo(dir, "rest", "--play-level 9 --script " + touches + " --frames 943 --seed 26 --log-level info");
    ASSERT_EQ(r.exe.exitCode, 0) << r.exe.output;
    EXPECT_EQ(r.summary["levelsClosed"], 1) << r.exe.output;
    EXPECT_EQ(r.summary["outcome"], "lost");
    EXPECT_THAT(r.exe.output, HasSubstr("(Panl7) ends as lost: the ball has rested off the pitch"));
}

TEST(AutoplayBotTest, LevelsWithoutAutoplayIsAClearError) {
    ExeResult r = RunOrvo("--headless --levels 3");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_THAT(r.output, HasSubstr("--autoplay"));
    ExeResult zero = RunOrvo("--headless --autoplay --levels 0");
    EXPECT_NE(zero.exitCode, 0) << zero.output;
}

TEST(AutoplayBotTest, ItPlansAgainOnlyWhenThePlanNoLongerHolds) {
    // A plan every 6 frames would make one per 0.1 s of play. Footballers
    // standing still and a ball on its way leave the plan as it is; only a
    // footballer that wakes or runs (a step of a unit) asks for a new one.
    TempDir dir;
    for (const char* level : {"1", "12"}) {
        BotRun r = Orvo(dir, std::string("plans") + level,
                        std::string("--play-level ") + level + " --autoplay --levels 1 --seed 1 --log-level warning");
        ASSERT_EQ(r.exe.exitCode, 0) << r.exe.output;
        const nlohmann::json& bot = r.summary["autoplay"];
        ASSERT_TRUE(bot.is_object()) << r.summary.dump();
        double everySixFrames = bot["playSeconds"].get<double>() * 10.0;
        EXPECT_GT(bot["plans"].get<long>(), 0) << level;
        EXPECT_LT(bot["plans"].get<long>(), everySixFrames * 0.75) << level << ": " << bot.dump();
    }
}

TEST(AutoplayBotTest, TheSummaryTellsHowLongTheLevelTookAndWhatLostIt) {
    TempDir dir;
    BotRun won = Orvo(dir, "won", "--play-level 1 --autoplay --levels 1 --seed 1 --log-level warning");
    ASSERT_EQ(won.exe.exitCode, 0) << won.exe.output;
    EXPECT_EQ(won.summary["outcome"], "won");
    EXPECT_GT(won.summary["autoplay"]["playSeconds"].get<double>(), 1.0);
    EXPECT_TRUE(won.summary["autoplay"]["lossCause"].is_null());
    // A layout whose ball starts far outside the pitch: it falls, with no
    // footballer and no kick near.
    const fs::path content = dir.path() / "content";
    fs::copy(fs::path(ORVO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path panl0 = content / "Prefabs/Panl/Panl0.json";
    nlohmann::json layout;
    std::ifstream(panl0) >> layout;
    for (auto& child : layout["children"])
        if (child["name"] == "Pos")
            for (auto& marker : child["children"])
                if (marker["name"] == "Player") marker["position"] = {900.0, 0.0, 0.0};
    std::ofstream(panl0) << layout.dump();
    BotRun lost = Orvo(dir, "lost",
                       "--play-level 1 --autoplay --levels 1 --seed 1 --log-level warning --content " + content.string());
    ASSERT_EQ(lost.exe.exitCode, 0) << lost.exe.output;
    EXPECT_EQ(lost.summary["outcome"], "lost");
    EXPECT_EQ(lost.summary["autoplay"]["lossCause"], "rolled off the pitch") << lost.summary.dump();
}
