// Scripted touches: parsing, frame numbering, derived phases, taps on UI
// objects through the canvas camera, recording and the launcher's handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "MathPrinters.h"
#include "RunExe.h"
#include "TestEngine.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "platform/TouchRecorder.h"
#include "platform/TouchScript.h"

using ::testing::HasSubstr;

using namespace orvo;

namespace {

// Gives each test its own engine, into which Script loads the touches that Frames then plays.
class TouchScriptTest : public ::testing::Test {
protected:
    TestEngine game;

    // The script is a system of the engine, so running frames plays it with no further call. A
    // text that does not parse fails the test here with the parser's message.
    TouchScript* Script(const std::string& text) {
        auto* s = game.engine().GetOrCreateSystem<TouchScript>();
        EXPECT_TRUE(s->Parse(text)) << s->error();
        return s;
    }

    // A canvas far from the origin and scaled down, drawn by its own camera,
    // so a tap is only right if it goes through that camera.
    RectTransform* BuildCanvasWithButton() {
        Scene& s = game.scene();
        GameObject* group = s.CreateGameObject("GlobalCanvasGroup");
        GameObject* canvasObj = s.CreateGameObject("GlobalCanvas", group->transform());
        canvasObj->AddComponent<RectTransform>();
        canvasObj->transform()->set_position({500, 300, 0});
        canvasObj->transform()->set_localScale({0.01f, 0.01f, 0.01f});
        GameObject* camObj = s.CreateGameObject("UICamera", group->transform());
        auto* cam = camObj->AddComponent<Camera>();
        auto* canvas = canvasObj->AddComponent<Canvas>();
        canvas->set_worldCamera(cam);
        GameObject* middle = s.CreateGameObject("Middle", canvasObj->transform());
        auto* mrt = middle->AddComponent<RectTransform>();
        // Anchors at opposite corners and a sizeDelta of 0 make Middle fill the whole canvas, so
        // the button's offsets count from the corner of the canvas.
        mrt->set_anchorMin({0, 0});
        mrt->set_anchorMax({1, 1});
        mrt->set_sizeDelta({0, 0});
        GameObject* button = s.CreateGameObject("PlayBut", middle->transform());
        auto* rt = button->AddComponent<RectTransform>();
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        // With anchors and pivot at the lower left, the button covers x from 100 to 150 and y from
        // 200 to 240. Its centre is (125, 220).
        rt->set_pivot({0, 0});
        rt->set_anchoredPosition({100, 200});
        rt->set_sizeDelta({50, 40});
        return rt;
    }
};

}  // namespace

TEST_F(TouchScriptTest, FramesCountFromZeroAndPhasesAreDerived) {
    Script(
        "# a drag\n"
        "\n"
        "0 down 10 20\n"
        "1 move 10 20\n"
        "2 move 15.5 20\n"
        "   4 up 15.5 30   \n");
    struct Want {
        bool touching;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // Row k is what Input must show on script frame k. The delta is the step from the frame
    // before: 15.5 - 10 = 5.5 on frame 2, and 10 upwards on the release.
    const Want frames[] = {
        {true, TouchPhase::Began, {10, 20}, {0, 0}},
        {true, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {true, TouchPhase::Moved, {15.5f, 20}, {5.5f, 0}},
        {true, TouchPhase::Stationary, {15.5f, 20}, {0, 0}},  // nothing on frame 3: the finger rests
        {true, TouchPhase::Ended, {15.5f, 30}, {0, 10}},
        {false, TouchPhase::Began, {}, {}},
    };
    for (int k = 0; k < 6; ++k) {
        game.Frames(1);
        // Script frames count from 0 while Time::frameCount is already 1 after the first frame, so
        // the two differ by one throughout.
        EXPECT_EQ(Time::frameCount(), k + 1);
        ASSERT_EQ(Input::touchCount(), frames[k].touching ? 1 : 0) << "frame " << k;
        // The last row has no touch, so its phase and positions are fillers that must not be
        // compared.
        if (!frames[k].touching) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, frames[k].phase) << "frame " << k;
        EXPECT_EQ(t.position, frames[k].position) << "frame " << k;
        EXPECT_EQ(t.deltaPosition, frames[k].delta) << "frame " << k;
    }
}

TEST_F(TouchScriptTest, TapPressesAndReleasesAtTheCentreSeenThroughTheCanvasCamera) {
    BuildCanvasWithButton();
    TouchScript* s = Script("1 tap Middle/PlayBut\n");
    game.Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // The second frame is script frame 1, the one on which the tap is due.
    game.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Bottom-left anchored at (100, 200), 50 × 40 on a 720 × 1280 screen.
    EXPECT_NEAR(t.position.x, 125.0f, 0.01f);
    EXPECT_NEAR(t.position.y, 220.0f, 0.01f);
    game.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // A tap takes two frames: pressed on its own frame and released on the next, with no line for
    // the release.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(s->failed());
    EXPECT_TRUE(s->finished());
}

TEST_F(TouchScriptTest, TapOnAMissingOrInactiveObjectStopsTheRunWithItsLine) {
    RectTransform* button = BuildCanvasWithButton();
    TouchScript* s = Script("0 down 1 1\n1 up 1 1\n# then\n3 tap Middle/Nope\n");
    // Plays frames 0 to 2, the drag before the tap, and nothing has failed yet. The next frame is
    // 3, where the path is looked up.
    game.Frames(3);
    EXPECT_FALSE(s->failed());
    game.Frames(1);
    ASSERT_TRUE(s->failed());
    EXPECT_THAT(s->error(), HasSubstr("script:4:"));
    EXPECT_THAT(s->error(), HasSubstr("Middle/Nope"));
    EXPECT_EQ(Input::touchCount(), 0) << "nothing pressed";

    // The button exists but is switched off.
    button->gameObject()->SetActive(false);
    ASSERT_TRUE(s->Parse("\n6 tap Middle/PlayBut\n"));
    game.Frames(3);
    ASSERT_TRUE(s->failed());
    EXPECT_THAT(s->error(), HasSubstr("script:2:"));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(TouchScriptParse, MalformedLinesFailAtLoadWithLineNumberAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    // Besides the form of a line the parser checks the sequence: frames must rise, a finger must
    // be down before move or up, and a tap needs the finger up. A tap also takes the next frame
    // for its release, so a tap on frame 0 rules out a line on frame 1.
    const Case cases[] = {
        {"0 down 1 2\n\n# c\n5 jump 1 2\n", 4, "unknown verb \"jump\""},
        {"0 down 1\n", 1, "exactly two numbers"},
        {"0 down 1 2 3\n", 1, "exactly two numbers"},
        {"0 down 1 abc\n", 1, "\"abc\" is not a number"},
        {"x down 1 2\n", 1, "not a frame number"},
        {"-1 down 1 2\n", 1, "not a frame number"},
        {"7\n", 1, "a verb"},
        {"3 down 1 2\n2 up 1 2\n", 2, "does not come after frame 3"},
        {"3 down 1 2\n3 move 1 2\n", 2, "does not come after frame 3"},
        {"0 move 1 2\n", 1, "no finger is down"},
        {"0 down 1 2\n1 up 1 2\n2 up 1 2\n", 3, "no finger is down"},
        {"0 down 1 2\n4 tap A/B\n", 2, "still down"},
        {"0 tap A/B\n1 down 1 2\n", 2, "release of the tap on line 1"},
        {"0 tap   \n", 1, "needs the path"},
        // Any white space separates and trims, not only spaces and tabs.
        {"0\ftap\v\n", 1, "needs the path"},
        {"\v\n\f\r\n0\vjump 1 2\n", 3, "unknown verb \"jump\""},
    };
    for (const Case& c : cases) {
        TouchScript s;
        EXPECT_FALSE(s.Parse(c.text, "level.touch")) << c.text;
        EXPECT_TRUE(s.failed());
        std::string where = "level.touch:" + std::to_string(c.line) + ": ";
        // rfind from position 0 gives 0 only if the error begins with this text, so file name and
        // line number must come first.
        EXPECT_EQ(s.error().rfind(where, 0), 0u) << s.error();
        EXPECT_THAT(s.error(), HasSubstr(c.reason));
        EXPECT_TRUE(s.lines().empty()) << "nothing of a bad script is played";
    }
    TouchScript ok;
    EXPECT_TRUE(ok.Parse("0 tap Middle/Start UI/Play But\n2 down 1e2 -3.5\n")) << ok.error();
    // The tap on frame 0 is released on frame 1, so frame 2 is the earliest the next line may use.
    ASSERT_EQ(ok.lines().size(), 2u);
    // The path runs to the end of the line and keeps the spaces inside it.
    EXPECT_EQ(ok.lines()[0].path, "Middle/Start UI/Play But");
    EXPECT_EQ(ok.lines()[1].position, Vector2(100, -3.5f));

    // A line of a lone vertical tab is blank; the path of a tap starts after
    // its verb whatever white space comes before it.
    TouchScript spaced;
    EXPECT_TRUE(spaced.Parse("\v\n0\vtap\fMiddle/Play But\v\n2\fdown\v1\f2\n")) << spaced.error();
    ASSERT_EQ(spaced.lines().size(), 2u);
    EXPECT_EQ(spaced.lines()[0].lineNumber, 2);
    EXPECT_EQ(spaced.lines()[0].path, "Middle/Play But");
    EXPECT_EQ(spaced.lines()[1].position, Vector2(1, 2));
}

TEST(TouchRecorderTest, RecordsDownMovesAndUpThatReplayToTheSameTouches) {
    TempDir dir;
    std::string path = dir.str() + "/touches.txt";
    {
        // The recorder lives in its own block, so it is destroyed, and its file finished, before
        // the file is read back.
        TouchRecorder rec;
        ASSERT_TRUE(rec.Open(path)) << rec.error();
        // No finger is down yet, so there is nothing to write.
        rec.Record(0, false, {0, 0});
        rec.Record(3, true, {10, 20});
        rec.Record(4, true, {10, 20});  // resting: no line
        rec.Record(5, true, {12.25f, 0.1f});
        // The change from pressed to not pressed writes the up line, here at the place of the last
        // move.
        rec.Record(6, false, {12.25f, 0.1f});
        // Still not pressed: the new position writes nothing.
        rec.Record(7, false, {90, 90});
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    TouchScript s;
    ASSERT_TRUE(s.Parse(text.str())) << s.error() << "\n" << text.str();
    // Six calls leave three lines: down on frame 3, move on 5 and up on 6.
    ASSERT_EQ(s.lines().size(), 3u) << text.str();
    EXPECT_EQ(s.lines()[0].frame, 3);
    EXPECT_EQ(s.lines()[0].verb, TouchScript::Verb::Down);
    EXPECT_EQ(s.lines()[1].verb, TouchScript::Verb::Move);
    // 0.1f has no exact decimal form of one digit, so this holds only if enough digits are written
    // to read the same float back.
    EXPECT_EQ(s.lines()[1].position, Vector2(12.25f, 0.1f)) << "positions read back exactly";
    EXPECT_EQ(s.lines()[2].frame, 6);
    EXPECT_EQ(s.lines()[2].verb, TouchScript::Verb::Up);

    TouchRecorder bad;
    // Open does not create missing folders: it returns false and names the path in error().
    EXPECT_FALSE(bad.Open(dir.str() + "/no/such/dir/t.txt"));
    EXPECT_THAT(bad.error(), HasSubstr("no/such/dir"));
}

TEST(TouchScriptLauncher, BadScriptsStopTheRunNamingTheLine) {
    TempDir dir;
    std::string bad = dir.str() + "/bad.touch";
    std::ofstream(bad) << "0 down 5 5\n1 wiggle 5 5\n";
    ExeResult r = RunOrvo("--headless --frames 5 --data-dir " + dir.str() + "/data --script " + bad);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("bad.touch:2:"));

    std::string tap = dir.str() + "/tap.touch";
    std::ofstream(tap) << "# no such button\n2 tap Middle/NoSuchButton\n";
    // This script is well formed, so it fails only once the run reaches frame 2. The 20 frames
    // leave room for that.
    r = RunOrvo("--headless --frames 20 --data-dir " + dir.str() + "/data --script " + tap);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("tap.touch:2:"));
    EXPECT_THAT(r.output, HasSubstr("Middle/NoSuchButton"));
}

TEST(TouchScriptLauncher, RecordingAScriptedRunGivesTheScriptBack) {
    TempDir dir;
    std::string script = dir.str() + "/in.touch";
    std::string recorded = dir.str() + "/out.touch";
    std::ofstream(script) << "3 down 10 10\n4 move 20.5 10\n5 move 20.5 10\n8 up 20.5 12\n";
    // Twelve frames run past the script's last line on frame 8, so the release is played and
    // recorded as well.
    ExeResult r = RunOrvo("--headless --frames 12 --data-dir " + dir.str() + "/data --script " + script +
                          " --record " + recorded);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(recorded);
    std::stringstream text;
    text << in.rdbuf();
    TouchScript replay;
    // The recording is read by the same parser that reads scripts, so it must itself be a valid
    // script.
    ASSERT_TRUE(replay.Parse(text.str())) << replay.error();
    std::vector<std::string> got;
    // Turns each line into text, so that a mismatch prints the whole list at once. std::to_string
    // writes six decimals, hence 20.500000.
    for (const auto& l : replay.lines())
        got.push_back(std::to_string(l.frame) + " " + std::to_string(static_cast<int>(l.verb)) + " " +
                      std::to_string(l.position.x) + " " + std::to_string(l.position.y));
    // The second number is the verb's value: 0 for down, 1 for move, 2 for up. The up line has its
    // own position, since y goes from 10 to 12 on the release.
    EXPECT_EQ(got, (std::vector<std::string>{"3 0 10.000000 10.000000", "4 1 20.500000 10.000000",
                                             "8 2 20.500000 12.000000"}))
        << "the resting frame 5 leaves no line\n" << text.str();
}
