// The start screen: Play, the settings drawer with its two switches, and the
// development build's tuning panel.
#include <gtest/gtest.h>

#include <cmath>

#include "ScreenGame.h"
#include "core/GameTools.h"
#include "level/PlayerScript.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Camera.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "../platform/MathPrinters.h"

using namespace orvo;

class StartUITest : public ::testing::Test {
protected:
    // The override is static and would outlive the fixture, so it is handed back after each test.
    // Otherwise a build type forced here would leak into the next test of the process.
    void TearDown() override { Application::SetDevelopmentBuildOverride(std::nullopt); }

    // Returns null for a path that does not exist, so a test can assert on it before use. Find
    // also reaches the panel while it is closed, which lets tests move sliders without opening it.
    Slider* PanelSlider(const std::string& path) {
        Transform* t = g.start()->transform()->Find("Test/" + path);
        return t ? t->gameObject()->GetComponent<Slider>() : nullptr;
    }
    Text* PanelLabel(const std::string& path) {
        Transform* t = g.start()->transform()->Find("Test/" + path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
    static Color ColourOf(Button* b) { return b->gameObject()->GetComponent<Image>()->color; }
    // The drawer moves along x only: -67 is closed, 201 is open, and y has to stay at -60 in both.
    static void ExpectAt(RectTransform* drawer, float x) {
        EXPECT_NEAR(drawer->anchoredPosition().x, x, 1e-3f);
        EXPECT_NEAR(drawer->anchoredPosition().y, -60.0f, 1e-3f);
    }

    ScreenGame g;
};

TEST_F(StartUITest, OpeningShowsTheTopBarAndPlacesTheLevelPlayStartsIt) {
    g.LaunchToStart();
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_TRUE(g.Shown("TopCoinUI"));
    EXPECT_EQ(g.top()->transform()->parent(), g.ui()->GetUILayer(UILayer::Top));
    ASSERT_NE(g.level()->PlacedLayout(), nullptr) << "the level is built behind the screen";
    EXPECT_FALSE(g.level()->IsPlay());

    g.touch.Tap(g.start()->playButton());
    EXPECT_FALSE(g.Shown("StartUI"));
    EXPECT_TRUE(g.level()->IsPlay());
    EXPECT_TRUE(g.Shown("TopCoinUI")) << "the top bar stays up during play";
}

TEST_F(StartUITest, AgainOpenShowsTheScreenWithoutLoadingOrTheTopBar) {
    g.LaunchToStart();
    // Kept to compare addresses afterwards: the same layout object means that AgainOpen did not
    // build the level a second time.
    GameObject* layout = g.level()->PlacedLayout();
    g.start()->Close();
    // Closed by hand too; only then can the check below show that AgainOpen leaves the bar alone.
    g.ui()->CloceUI("TopCoinUI");
    g.start()->AgainOpen();
    EXPECT_TRUE(g.Shown("StartUI"));
    EXPECT_TRUE(g.start()->inputGroup()->interactable);
    EXPECT_FALSE(g.Shown("TopCoinUI"));
    EXPECT_EQ(g.level()->PlacedLayout(), layout);
}

TEST_F(StartUITest, DrawerSlidesOutAndBackAndKeepsItsPlaceAcrossOpenings) {
    g.LaunchToStart();
    RectTransform* drawer = g.start()->drawer();
    ExpectAt(drawer, -67);

    g.touch.Tap(g.start()->installButton());
    g.fx.game.Seconds(0.25);
    EXPECT_TRUE(g.start()->installOpen());
    ExpectAt(drawer, 201);

    // The start screen opens again after a level; the drawer stays out.
    g.PlayAndEnd(false);
    g.level()->LevelClose(false);
    g.fx.game.Frames(2);
    ExpectAt(drawer, 201);

    g.touch.Tap(g.start()->installButton());
    g.fx.game.Seconds(0.25);
    EXPECT_FALSE(g.start()->installOpen());
    ExpectAt(drawer, -67);
}

TEST_F(StartUITest, APressDuringASlideTurnsTheDrawerBackFromWhereItIs) {
    g.LaunchToStart();
    RectTransform* drawer = g.start()->drawer();
    // Calls the handler instead of tapping, so no frames of a tap are added and the 0.1 s ends
    // inside the slide.
    g.start()->OnInstallBut();
    g.fx.game.Seconds(0.1);
    float midway = drawer->anchoredPosition().x;
    EXPECT_GT(midway, -67.0f);
    EXPECT_LT(midway, 201.0f);
    g.start()->OnInstallBut();
    // One frame is enough to tell two behaviours apart: a slide restarted from the open position
    // would put the drawer near 201, to the right of midway.
    g.fx.game.Frames(1);
    EXPECT_LT(drawer->anchoredPosition().x, midway) << "the new slide starts where the drawer was";
    g.fx.game.Seconds(0.25);
    ExpectAt(drawer, -67);
}

TEST_F(StartUITest, SoundOffStillClicksAndSoundOnIsSilent) {
    g.LaunchToStart();
    // The switches lie off screen while the drawer is closed, so it has to be out before they can
    // be tapped. This tap can click as well, which is why TouchUI is stopped before the switch
    // itself is tested.
    g.touch.Tap(g.start()->installButton());
    g.fx.game.Seconds(0.25);
    AudioManager::Instance()->Stop("TouchUI");

    g.touch.Tap(g.start()->audioButton());
    EXPECT_FALSE(GameTools::IsSound());
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", -1), 0);
    EXPECT_TRUE(ScreenGame::SoundPlaying("TouchUI")) << "the click is asked for before sound goes off";
    EXPECT_EQ(ColourOf(g.start()->audioButton()), Color(0.5f, 0.5f, 0.5f, 1));

    // The first click may still be sounding; unless it is stopped, the check for silence would
    // fail for the wrong reason.
    AudioManager::Instance()->Stop("TouchUI");
    g.touch.Tap(g.start()->audioButton());
    EXPECT_TRUE(GameTools::IsSound());
    EXPECT_FALSE(ScreenGame::SoundPlaying("TouchUI")) << "the click was asked for while sound was still off";
    EXPECT_EQ(ColourOf(g.start()->audioButton()), Color(1, 1, 1, 1));
}

TEST_F(StartUITest, VibrationSwitchFlipsTheStoredValueAndItsColour) {
    g.LaunchToStart();
    g.touch.Tap(g.start()->installButton());
    g.fx.game.Seconds(0.25);
    // Vibration is expected to start switched on: the first tap stores 0 and greys the button, the
    // second brings back 1 and white. The default of -1 tells a stored 0 from a key that was not
    // written.
    g.touch.Tap(g.start()->vibrationButton());
    EXPECT_EQ(PlayerPrefs::GetInt("IsVibration", -1), 0);
    EXPECT_EQ(ColourOf(g.start()->vibrationButton()), Color(0.5f, 0.5f, 0.5f, 1));
    g.touch.Tap(g.start()->vibrationButton());
    EXPECT_EQ(PlayerPrefs::GetInt("IsVibration", -1), 1);
    EXPECT_EQ(ColourOf(g.start()->vibrationButton()), Color(1, 1, 1, 1));
}

TEST_F(StartUITest, TheClosedDrawerShowsOnlyItsOwnButton) {
    g.LaunchToStart();
    // Corners come in the order bottom left, top left, top right, bottom right, so 0 gives the
    // left edge and 2 the right one. Converting to screen pixels makes the result comparable with
    // the edges at 0 and 720.
    auto screenX = [](Button* b, int corner) {
        Vector3 c[4];
        b->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
        return GlobalCanvas::Instance()->UICamera->WorldToScreenPoint(c[corner]).x;
    };
    EXPECT_LT(screenX(g.start()->audioButton(), 2), 0.0f) << "right edge off screen";
    EXPECT_LT(screenX(g.start()->vibrationButton(), 2), 0.0f);
    EXPECT_GT(screenX(g.start()->installButton(), 0), 0.0f) << "left edge on screen";
    g.touch.Tap(g.start()->installButton());
    g.fx.game.Seconds(0.25);
    EXPECT_GT(screenX(g.start()->vibrationButton(), 0), 0.0f);
    EXPECT_LT(screenX(g.start()->installButton(), 2), 720.0f);
}

// ---- tuning panel ----

TEST_F(StartUITest, IntegerRowsTruncateTowardZeroAndShowTheirPrefix) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    StartUI* s = g.start();
    // Truncation differs from rounding at 12.9 (12, not 13) and from rounding down at -0.5 (0, not
    // -1) and -1.7 (-1, not -2).
    struct Case { float slider; int stored; } cases[] = {{12.9f, 12}, {-0.5f, 0}, {-1.7f, -1}, {17.0f, 17}};
    for (const Case& c : cases) {
        // Called directly with the value, since a slider limits what it is given to its own range
        // and might not let the negative ones through.
        s->OnMoveSlider(c.slider);
        EXPECT_EQ(GameTools::MoveSpeed(), c.stored) << c.slider;
        EXPECT_EQ(PanelLabel("Move")->text, "Move" + std::to_string(c.stored));
    }
    // Through the slider itself (whole numbers off, so nothing rounds first).
    PanelSlider("Move/Slider")->set_value(12.9f);
    EXPECT_EQ(GameTools::MoveSpeed(), 12);
    PanelSlider("flyspeed/Slider")->set_value(99.99f);
    EXPECT_EQ(GameTools::FlySpeed(), 99);
    EXPECT_EQ(PanelLabel("flyspeed")->text, "飞行最大速度\n99");
    PanelSlider("Fly/Min")->set_value(33.3f);
    EXPECT_EQ(GameTools::FlyMin(), 33);
    EXPECT_EQ(PanelLabel("Fly/Min/Text")->text, "33");
}

TEST_F(StartUITest, FloatRowsStoreTheValueAndShowItsShortForm) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    PanelSlider("CRota")->set_value(0.5f);
    EXPECT_EQ(GameTools::CameraRota(), 0.5f);
    EXPECT_EQ(PanelLabel("CRota/text")->text, "Rota0.5");
    PanelSlider("Drag/Slider")->set_value(2.25f);
    EXPECT_EQ(GameTools::Drag(), 2.25f);
    EXPECT_EQ(PanelLabel("Drag")->text, "阻力，摩擦力\n2.25");
    // As a double, 0.82f is about 0.81999999, so the text has to be a short form that stands for
    // the float, without trailing zeros: 1.0f becomes 1.
    EXPECT_EQ(StartUI::FloatText(0.82f), "0.82");
    EXPECT_EQ(StartUI::FloatText(1.0f), "1");
    EXPECT_EQ(StartUI::FloatText(1.33f), "1.33");
}

TEST_F(StartUITest, TextShowFillsEveryRowFromTheStartValuesWithinTheSliderRanges) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    // slider and label are paths below Test, and where the label sits relative to its slider
    // differs by row. text is the row's prefix, if it has one, plus the start value, so changing a
    // start value means editing both columns.
    struct Row { const char* slider; const char* label; const char* text; float value; } rows[] = {
        {"Move/Slider", "Move", "Move17", 17},
        {"Fly/Min", "Fly/Min/Text", "20", 20},
        {"Fly/Max", "Fly/Max/Text", "80", 80},
        {"ByFly/Slider", "ByFly", "被踢60", 60},
        {"MaxUp/Slider", "MaxUp", "最大高度11", 11},
        {"StartMove/Slider", "StartMove/Text", "202", 202},
        {"flyspeed/Slider", "flyspeed", "飞行最大速度\n146", 146},
        {"CRota", "CRota/text", "Rota0.82", 0.82f},
        {"Cmove", "Cmove/text", "Move0.02", 0.02f},
        {"BallMass/Slider", "BallMass", "重力1", 1},
        {"FlyUp/Slider", "FlyUp", "击飞时向上的最大力度\n1.33", 1.33f},
        {"flymove/Slider", "flymove", "飞行力度10", 10},
        {"Drag/Slider", "Drag", "阻力，摩擦力\n0.82", 0.82f},
        {"TouchSen/Slider", "TouchSen", "灵敏度35", 35},
        {"DownForce/Slider", "DownForce", "下落力度10", 10},
    };
    for (const Row& r : rows) {
        Slider* slider = PanelSlider(r.slider);
        ASSERT_NE(slider, nullptr) << r.slider;
        ASSERT_NE(PanelLabel(r.label), nullptr) << r.label;
        EXPECT_EQ(PanelLabel(r.label)->text, r.text) << r.label;
        EXPECT_EQ(slider->value(), r.value) << r.slider << " holds the start value inside its range";
        // The strict bounds matter: a slider pulls an outside value to its nearest end, so with a
        // maximum of 15 the start value 17 would turn into 15. A start value resting exactly on an
        // end is refused too, which leaves room to tune both ways.
        EXPECT_LT(slider->minValue(), r.value) << r.slider;
        EXPECT_GT(slider->maxValue(), r.value) << r.slider;
    }
    // TextShow put every value back unchanged.
    EXPECT_EQ(GameTools::MoveSpeed(), 17);
    EXPECT_EQ(GameTools::CameraMove(), 0.02f);
    EXPECT_EQ(GameTools::DownForce(), 10.0f);
}

TEST_F(StartUITest, TextShowRunsOnEveryOpening) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    GameTools::SetMaxUp(7);  // changed elsewhere while the screen was closed
    // Playing and closing the level brings the start screen up a second time. Label and slider
    // then have to show 7 instead of the 11 filled in at the first opening.
    g.PlayAndEnd(false);
    g.level()->LevelClose(false);
    EXPECT_EQ(PanelLabel("MaxUp")->text, "最大高度7");
    EXPECT_EQ(PanelSlider("MaxUp/Slider")->value(), 7.0f);
}

TEST_F(StartUITest, BallMassAndDragReachTheBallOnlyInPlay) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    Rigidbody* body = g.level()->_playerScript->mainRigidbody;
    float placedMass = body->mass();
    PanelSlider("BallMass/Slider")->set_value(2.5f);
    EXPECT_EQ(GameTools::BallMass(), 2.5f);
    EXPECT_EQ(body->mass(), placedMass) << "outside play the placed ball keeps its mass";

    g.touch.Tap(g.start()->playButton());
    ASSERT_TRUE(g.level()->IsPlay());
    // Play has closed the start screen, so its sliders cannot be reached by touch; the handlers
    // are called directly.
    g.start()->OnBallMassSlider(3.0f);
    g.start()->OnDrag(1.5f);
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->drag(), 1.5f);
}

TEST_F(StartUITest, DevelopmentBuildsOpenAndCloseThePanelWithTheTuneButton) {
    Application::SetDevelopmentBuildOverride(true);
    g.LaunchToStart();
    Button* tune = g.start()->testButton();
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->gameObject()->activeInHierarchy());
    GameObject* panel = g.start()->transform()->Find("Test")->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    g.touch.Tap(tune);
    EXPECT_TRUE(panel->activeInHierarchy());
    // A real drag along a slider's track changes its value.
    Slider* touchSen = PanelSlider("TouchSen/Slider");
    // Pressing the centre of the slider must set the value halfway between its two ends, give or
    // take half a unit.
    Vector2 c = UITouch::ScreenCentre(touchSen);
    g.touch.Tap(c);
    EXPECT_NEAR(GameTools::TouchSen(), (touchSen->minValue() + touchSen->maxValue()) / 2, 0.5f)
        << "a press at the middle of the track";
    g.touch.Tap(tune);
    EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(StartUITest, ReleaseBuildsHaveNoWayToThePanelAndItsSlidersDoNothing) {
    Application::SetDevelopmentBuildOverride(false);
    g.LaunchToStart();
    // The button's object still exists in the layout but is inactive, and the accessor gives null,
    // so code that uses testButton has to check it first.
    EXPECT_EQ(g.start()->testButton(), nullptr);
    EXPECT_FALSE(g.start()->transform()->Find("TestBut")->gameObject()->activeSelf());
    EXPECT_FALSE(g.start()->transform()->Find("Test")->gameObject()->activeSelf());
    // 40 differs from the start value of 17, so a slider still connected to its handler would show
    // up in both checks below.
    PanelSlider("Move/Slider")->set_value(40);
    EXPECT_EQ(GameTools::MoveSpeed(), 17);
    EXPECT_EQ(PanelLabel("Move")->text, "Move17") << "the template's text, never refreshed";
}

// Both switch colours follow the stored values from Init on, before any click.
struct SwitchCase { int sound, vibration; bool soundOn, vibrationOn; };

class StartUISwitchColourTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    ScreenGame g;
};

TEST_P(StartUISwitchColourTest, MatchesTheStoredValuesRightAfterInit) {
    const SwitchCase c = GetParam();
    // Written before Init, so that the screen finds them when it is set up. Init is called
    // directly instead of LaunchToStart, so the colours are checked before an opening could
    // refresh them.
    PlayerPrefs::SetInt("IsSound", c.sound);
    PlayerPrefs::SetInt("IsVibration", c.vibration);
    GlobalCanvas::Instance()->Init();
    StartUI* s = g.start();
    ASSERT_NE(s, nullptr);
    const Color white(1, 1, 1, 1), gray(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(s->audioButton()->gameObject()->GetComponent<Image>()->color, c.soundOn ? white : gray);
    EXPECT_EQ(s->vibrationButton()->gameObject()->GetComponent<Image>()->color, c.vibrationOn ? white : gray);
}

// Covers the four combinations of the two switches, then a stored 2, which is neither 0 nor 1 and
// has to count as off.
INSTANTIATE_TEST_SUITE_P(StoredSwitches, StartUISwitchColourTest,
                         ::testing::Values(SwitchCase{1, 1, true, true}, SwitchCase{0, 1, false, true},
                                           SwitchCase{1, 0, true, false}, SwitchCase{0, 0, false, false},
                                           SwitchCase{2, 1, false, true}));  // only a stored 1 is on
