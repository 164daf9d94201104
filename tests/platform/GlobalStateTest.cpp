// One registry puts every process-wide value back: a global registers its
// reset where it is defined, so no fixture has to know the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "core/GameTools.h"
#include "core/Single.h"
#include "core/SingleMono.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/AudioListener.h"
#include "platform/AudioSystem.h"
#include "platform/GlobalState.h"
#include "platform/GlyphAtlas.h"
#include "platform/Screen.h"
#include "services/FireBaseAnalyticsProvider.h"

using namespace orvo;

namespace {
// Singletons that no fixture has ever heard of.
class ProbeManager : public Brantel::Single<ProbeManager> {
public:
    int value = 0;
};

class ProbeMono : public OrvoEngine::SingleMono<ProbeMono> {
public:
    const char* TypeName() const override { return "ProbeMono"; }
    int value = 0;
};

// The callbacks registered below capture nothing and reach the list through this function. Being a
// function static, it lives on after a test body has ended, so a callback the registry still holds
// has a list to write to.
std::vector<int>& Order() {
    static std::vector<int> order;
    return order;
}
}  // namespace

TEST(GlobalStateTest, ANewSingletonIsResetWithoutBeingListedAnywhere) {
    TestEngine game;
    ProbeManager::Instance()->value = 7;
    ProbeMono* mono = ProbeMono::Instance();
    mono->value = 9;
    GlobalState::ResetAll();
    EXPECT_EQ(ProbeManager::Instance()->value, 0) << "a fresh plain singleton";
    // Asked before the next Instance() call, because that call makes a new object and would hide
    // whether the old one was dropped. After the reset both probes are read through Instance()
    // again, not through a pointer taken earlier.
    EXPECT_FALSE(ProbeMono::HasInstance()) << "the component singleton is forgotten";
    EXPECT_NE(ProbeMono::Instance()->value, 9);
}

TEST(GlobalStateTest, EveryProcessWideValueComesBackAsAFreshProcessHasIt) {
    AppSettings::Set("probe", "on");
    Application::SetDevelopmentBuildOverride(!Application::isDevelopmentBuild());
    // The override is already the opposite of the starting value, so negating once more gives that
    // value back: a start of false is overridden with true, and !true is false again.
    bool developmentDefault = !Application::isDevelopmentBuild();
    Screen::SetSize(300, 400);
    AudioSystem::UseLoopback(22050);
    AudioListener::set_volume(0.25f);
    GameTools::SetMoveSpeed(40);
    GameTools::SetDrag(3.0f);
    int fired = 0;
    // The callback refers to the local fired, so it must be off the list before this test returns.
    GameTools::updateCoinAction += [&fired] { ++fired; };
    FireBaseAnalyticsProvider::IsDone = true;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (atlas.HasFont(TextFont::Regular)) atlas.Glyph(TextFont::Regular, 'A');
    // Read after the glyph request, so that a different number below comes from ResetAll and not
    // from adding the glyph.
    int generation = atlas.generation();

    GlobalState::ResetAll();

    EXPECT_FALSE(AppSettings::Has("probe"));
    EXPECT_EQ(Application::isDevelopmentBuild(), developmentDefault);
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(GameTools::MoveSpeed(), 17);
    EXPECT_EQ(GameTools::Drag(), 0.82f);
    EXPECT_FALSE(FireBaseAnalyticsProvider::IsDone);
    EXPECT_EQ(atlas.glyphCount(), 0);
    EXPECT_NE(atlas.generation(), generation) << "the renderer uploads the whole emptied atlas";
    {
        TestEngine game;
        // Changing the coins is what would call the subscriber added above, so fired staying 0
        // shows that the reset removed it.
        GameTools::SetCoin(5);
        EXPECT_EQ(fired, 0) << "the notification lists are empty";
        EXPECT_NE(AudioSystem::Get()->mode(), AudioSystem::Mode::Loopback) << "the audio mode is the default again";
    }
    std::vector<std::string> names = GlobalState::Names();
    for (const char* name : {"AppSettings", "Audio mode", "Glyph atlas", "MeshRenderer list", "TrailRenderer list",
                             "GameTools notifications and tuning"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(GlobalStateTest, LaterRegistrationsResetFirstAndANameRegistersOnce) {
    Order().clear();
    GlobalState::Register("probe: first", [] { Order().push_back(1); });
    GlobalState::Register("probe: second", [] { Order().push_back(2); });
    GlobalState::Register("probe: first", [] { Order().push_back(3); });
    GlobalState::ResetAll();
    std::vector<int> seen;
    for (int v : Order())
        if (v == 1 || v == 2 || v == 3) seen.push_back(v);
    // The third registration repeats a name and is dropped: 3 does not appear and the first
    // callback stays in its place. Going backwards through the registrations then gives 2 before
    // 1.
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}
