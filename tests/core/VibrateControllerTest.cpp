// The haptics switch: pulses only while Vibrate is on. Without a rumble
// device the pulses are counted, not felt.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/VibrateController.h"
#include "platform/Haptics.h"

using orvo::Haptics;

class VibrateControllerTest : public ::testing::Test {
protected:
    VibrateControllerTest() {
        VibrateController::ResetInstanceForTesting();
        Haptics::ResetCountForTesting();
    }
    ~VibrateControllerTest() override {
        VibrateController::Instance()->ReleaseHaptics();
        VibrateController::ResetInstanceForTesting();
    }
    GameFixture fx;
};

TEST_F(VibrateControllerTest, PulsesOnlyWhileSwitchedOn) {
    VibrateController* v = VibrateController::Instance();
    EXPECT_TRUE(v->Vibrate) << "on from the start";
    v->Init();
    struct Case { bool on; int pulses; } cases[] = {{true, 1}, {false, 0}, {true, 1}};
    for (auto c : cases) {
        v->SetVibrate(c.on);
        EXPECT_EQ(v->Vibrate, c.on);
        int before = Haptics::pulseCount();
        v->TriggerSelection();
        EXPECT_EQ(Haptics::pulseCount() - before, c.pulses) << "selection, switch " << c.on;
        before = Haptics::pulseCount();
        v->TriggerDefault();
        EXPECT_EQ(Haptics::pulseCount() - before, c.pulses) << "default, switch " << c.on;
    }
}

TEST_F(VibrateControllerTest, PulsesPrepareTheServiceThemselvesAndSurviveARelease) {
    VibrateController* v = VibrateController::Instance();
    v->TriggerSelection();  // no Init first
    v->ReleaseHaptics();
    v->ReleaseHaptics();
    v->TriggerSelection();
    EXPECT_EQ(Haptics::pulseCount(), 2);
}
