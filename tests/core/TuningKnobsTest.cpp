// The one table of tuning knobs: what GameTools starts from, what the
// panel's sliders span and what the development command line accepts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "RunExe.h"
#include "core/GameTools.h"
#include "core/TuningKnobs.h"

using ::testing::HasSubstr;

class TuningKnobsTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(TuningKnobsTest, GameToolsStartsFromTheTableAndEveryStartLiesInItsRange) {
    ASSERT_EQ(TuningKnobs::kCount, 15u);
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) {
        EXPECT_EQ(&TuningKnobs::Of(knob.id), &knob) << knob.name;
        EXPECT_EQ(TuningKnobs::Find(knob.name), &knob) << knob.name;
        EXPECT_EQ(GameTools::Tuning(knob.id), knob.start) << knob.name;
        EXPECT_LT(knob.min, knob.start) << knob.name;
        EXPECT_GT(knob.max, knob.start) << knob.name;
        if (knob.kind == TuningKnobs::Kind::Int) {
            EXPECT_EQ(knob.start, static_cast<int>(knob.start)) << knob.name;
        }
    }
    // The named accessors and the table address the same value.
    GameTools::SetTuning(TuningKnob::StartMove, 300);
    EXPECT_EQ(GameTools::StartMove(), 300);
    GameTools::SetCameraRota(0.5f);
    EXPECT_EQ(GameTools::Tuning(TuningKnob::CameraRota), 0.5);
    GameTools::ResetTuning();
    EXPECT_EQ(GameTools::StartMove(), 202);
    EXPECT_EQ(GameTools::CameraRota(), 0.82f);
}

TEST_F(TuningKnobsTest, ACommandLineListSetsKnobsOrNamesItsFaultAndChangesNothing) {
    std::string error;
    ASSERT_TRUE(TuningKnobs::ParseAndApply("MoveSpeed=30, Drag = 1.5,TouchSen=40", true, error)) << error;
    EXPECT_EQ(GameTools::MoveSpeed(), 30);
    EXPECT_EQ(GameTools::Drag(), 1.5f);
    EXPECT_EQ(GameTools::TouchSen(), 40.0f);
    ASSERT_TRUE(TuningKnobs::ParseAndApply("CameraMove=0.05", true, error)) << error;
    EXPECT_EQ(GameTools::CameraMove(), 0.05f) << "a float knob holds the float nearest the text";
    GameTools::ResetTuning();

    struct Case { const char* list; bool development; const char* fault; } cases[] = {
        {"MoveSpeed=30", false, "development builds"},
        {"Speed=3", true, "unknown name \"Speed\""},
        {"MoveSpeed=30,", true, "empty name"},
        {"MoveSpeed", true, "expected MoveSpeed=<number>"},
        {"MoveSpeed=fast", true, "expected MoveSpeed=<number>"},
        {"MoveSpeed=12.5", true, "whole number"},
        {"MoveSpeed=61", true, "must lie in 0..60"},
        {"FlyMax=80,BallMass=0", true, "BallMass must lie in 0.1..5"},
        {"Drag=nan", true, "expected Drag=<number>"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(TuningKnobs::ParseAndApply(c.list, c.development, error)) << c.list;
        EXPECT_THAT(error, HasSubstr(c.fault)) << c.list << " gave: " << error;
        EXPECT_EQ(GameTools::FlyMax(), 80) << c.list << ": a list with a fault changes nothing";
        EXPECT_EQ(GameTools::MoveSpeed(), 17) << c.list;
    }
}

TEST(TuningKnobsExeTest, HelpListsEveryKnobAndTuneReachesThePlay) {
    ExeResult help = RunOrvo("--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const TuningKnobs::Info& knob : TuningKnobs::All())
        EXPECT_THAT(help.output, HasSubstr(std::string(knob.name) + " (")) << knob.name;
    EXPECT_THAT(help.output, HasSubstr("MoveSpeed (int, 17 in 0..60)"));
    EXPECT_THAT(help.output, HasSubstr("CameraRota (float, 0.82 in 0..1)"));

    ExeResult bad = RunOrvo("--headless --frames 1 --tune MaxUp=99");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_THAT(bad.output, HasSubstr("--tune: MaxUp must lie in 0..40, got 99"));
}
