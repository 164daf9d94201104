// orvo --check-content --prove-layouts: the bot plays every layout of the
// content from a fresh start and the check names a layout it could not win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "app/ExitCode.h"
#include "app/LayoutProof.h"

namespace fs = std::filesystem;

TEST(LayoutProofTest, ALayoutNoTryWinsIsNamedAndFailsTheCheck) {
    // Three layouts, the least the ladder may have; in the middle one the
    // ball starts far outside the pitch and falls, so no try can win it.
    TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(fs::path(ORVO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    for (int i = 3; fs::exists(content / "Prefabs/Panl" / ("Panl" + std::to_string(i) + ".json")); ++i)
        fs::remove(content / "Prefabs/Panl" / ("Panl" + std::to_string(i) + ".json"));
    const fs::path panl1 = content / "Prefabs/Panl/Panl1.json";
    nlohmann::json layout;
    std::ifstream(panl1) >> layout;
    for (auto& child : layout["children"])
        if (child["name"] == "Pos")
            for (auto& marker : child["children"])
                if (marker["name"] == "Player") marker["position"] = {900.0, 0.0, 0.0};
    std::ofstream(panl1) << layout.dump();

    ExeResult r = RunOrvo("--check-content --prove-layouts --log-level error --content " + content.string());
    EXPECT_EQ(r.exitCode, ExitCode::ContentFault) << r.output;
    EXPECT_NE(r.output.find("layout proof: Panl0 (level 1) won 3 of 3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("layout proof: Panl1 (level 2) won 0 of 3 (seed 1: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("layout proof: not won by the bot: Panl1\n"), std::string::npos) << r.output;
}

TEST(LayoutProofTest, TheProofNeedsTheContentCheck) {
    ExeResult r = RunOrvo("--headless --prove-layouts");
    EXPECT_EQ(r.exitCode, ExitCode::BadOption) << r.output;
    EXPECT_NE(r.output.find("--check-content"), std::string::npos) << r.output;
}

TEST(LayoutProofTest, EachLayoutIsPlayedAtTheFirstLevelThatPlacesIt) {
    // Every fifth level is the bonus level; past the series the ladder
    // starts again at Panl2, so every layout is found on the first pass.
    struct Case {
        int index, count, level;
    } cases[] = {{0, 12, 1}, {3, 12, 4}, {4, 12, 6}, {7, 12, 9}, {8, 12, 11}, {11, 12, 14},
                 {11, 20, 14}, {12, 20, 16}, {15, 20, 19}, {16, 20, 21}, {19, 20, 24}, {2, 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(LayoutProof::LevelOfLayout(c.index, c.count), c.level) << c.index << " of " << c.count;
    EXPECT_EQ(LayoutProof::LevelOfLayout(20, 20), 0);
}
