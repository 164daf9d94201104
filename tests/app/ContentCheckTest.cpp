// orvo --check-content on damaged copies of the content: everything that
// start-up and play load by name is checked, each fault named with its file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "app/ExitCode.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

void WriteJson(const fs::path& p, const nlohmann::json& j) { std::ofstream(p) << j.dump(); }

// Drops the entries of `list` for which `drop` holds.
void EraseIf(nlohmann::json& list, const std::function<bool(const nlohmann::json&)>& drop) {
    for (size_t i = list.size(); i-- > 0;)
        if (drop(list[i])) list.erase(i);
}
}  // namespace

TEST(ContentCheckTest, EveryResourceLoadedByNameIsChecked) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* fault;
    } cases[] = {
        {"no ReviveUI screen", [](const fs::path& c) { fs::remove(c / "Prefabs/UI/ReviveUI.json"); },
         "ReviveUI.json: missing template \"Prefabs/UI/ReviveUI\""},
        {"no banner image", [](const fs::path& c) { fs::remove(c / "Prefabs/UI/BannerImage.json"); },
         "BannerImage.json: missing template \"Prefabs/UI/BannerImage\""},
        {"no sound table", [](const fs::path& c) { fs::remove(c / "Prefabs/Data/AudioData.json"); },
         "AudioData.json: missing record \"Prefabs/Data/AudioData\""},
        {"a sound table without Goal",
         [](const fs::path& c) {
             nlohmann::json table = ReadJson(c / "Prefabs/Data/AudioData.json");
             EraseIf(table["sounds"], [](const nlohmann::json& s) { return s["name"] == "Goal"; });
             WriteJson(c / "Prefabs/Data/AudioData.json", table);
         },
         "AudioData.json: has no sound \"Goal\", which the game plays"},
        {"no advert record", [](const fs::path& c) { fs::remove(c / "AdsData.json"); },
         "AdsData.json: missing record \"AdsData\""},
        {"no first scene", [](const fs::path& c) { fs::remove(c / "Scenes/Main.json"); }, "Main.json: missing: the first scene"},
        {"a UI root without its camera",
         [](const fs::path& c) {
             nlohmann::json root = ReadJson(c / "Prefabs/UI/GlobalCanvasGroup.json");
             EraseIf(root["children"], [](const nlohmann::json& o) { return o["name"] == "UICamera"; });
             WriteJson(c / "Prefabs/UI/GlobalCanvasGroup.json", root);
         },
         "GlobalCanvasGroup.json: GlobalCanvasGroup: lacks the child \"UICamera\""},
        {"a screen without its canvas group",
         [](const fs::path& c) {
             nlohmann::json screen = ReadJson(c / "Prefabs/UI/StartUI.json");
             EraseIf(screen["components"], [](const nlohmann::json& k) { return k["type"] == "CanvasGroup"; });
             WriteJson(c / "Prefabs/UI/StartUI.json", screen);
         },
         "StartUI.json: StartUI: needs a CanvasGroup on its root"},
        {"no key pickup", [](const fs::path& c) { fs::remove(c / "Prefabs/Prop/Key.json"); },
         "Key.json: missing template \"Prefabs/Prop/Key\""},
        {"no goal effect", [](const fs::path& c) { fs::remove(c / "Prefabs/Prop/GoalFX.json"); },
         "GoalFX.json: missing template \"Prefabs/Prop/GoalFX\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path content = dir.path() / "content";
        fs::copy(fs::path(ORVO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        c.damage(content);
        ExeResult r = RunOrvo("--check-content --log-level error --content " + content.string());
        EXPECT_EQ(r.exitCode, ExitCode::ContentFault) << c.what << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.fault)) << c.what << "\n" << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("no faults"))) << c.what;
    }
}
