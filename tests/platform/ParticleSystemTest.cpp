// Particles simulate headless: these run without any GL.
#include "platform/ParticleSystem.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace orvo {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Returns a system set up for a short burst. The object is inactive while the component is
    // added and its fields are set, because activation is what starts a playOnAwake system; on an
    // active object it would start with the default values.
    ParticleSystem* Make(bool playOnAwake) {
        GameObject* obj = game_.scene().CreateGameObject("FX");
        obj->SetActive(false);
        auto* ps = obj->AddComponent<ParticleSystem>();
        ps->count = 30;
        ps->lifetime = 0.5f;
        ps->randomness = 0.4f;
        ps->playOnAwake = playOnAwake;
        obj->SetActive(true);
        return ps;
    }
    TestEngine game_;
};

TEST_F(ParticleSystemTest, BurstPlaysThenEveryParticleFadesAndDies) {
    ParticleSystem* ps = Make(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 30);
    // Six frames are 0.1 seconds, less than the shortest lifetime of 0.4, so the particles are
    // still alive.
    game_.Frames(6);
    ASSERT_GT(ps->particleCount(), 0);
    for (const Particle& p : ps->particles()) {
        EXPECT_LT(ps->ColorOf(p).a, 1.0f);  // fading from the start colour's alpha
        EXPECT_GT(ps->ColorOf(p).a, 0.0f);
    }
    // Lifetimes vary by up to a fifth either side.
    game_.Seconds(0.5 * 1.2 + 0.05);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, WaitsForPlayWithoutPlayOnAwakeAndReplaysOnActivation) {
    ParticleSystem* ps = Make(false);
    game_.Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);

    ParticleSystem* pooled = Make(true);
    pooled->gameObject()->SetActive(false);
    EXPECT_EQ(pooled->particleCount(), 0);  // deactivation clears
    pooled->gameObject()->SetActive(true);
    EXPECT_EQ(pooled->particleCount(), 30);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndEndsLooping) {
    ParticleSystem* ps = Make(false);
    ps->loop = true;
    ps->Play();
    // Half a second is one lifetime, so the first particles are being replaced by now.
    game_.Frames(30);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 20);  // about count per lifetime keeps coming
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int live = ps->particleCount();
    game_.Frames(1);
    EXPECT_GT(ps->particleCount(), 0);
    // Nothing new is emitted after Stop(), so the number can fall but not rise.
    EXPECT_LE(ps->particleCount(), live);
    game_.Seconds(0.7);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameBurst) {
    auto burst = [&] {
        // Seeded before Make(), since activation already emits the burst and draws from the random
        // numbers.
        Random::InitState(1234);
        ParticleSystem* ps = Make(true);
        game_.Frames(10);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        // Clears this burst, so it is not simulated alongside the next one.
        ps->gameObject()->SetActive(false);
        return out;
    };
    std::vector<Vector3> a = burst(), b = burst();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleSystemTest, ParticlesStayInsideTheirConeAndFall) {
    ParticleSystem* ps = Make(false);
    ps->spread = 40;
    ps->gravity = 1;
    ps->randomness = 0;
    ps->Play();
    for (const Particle& p : ps->particles()) {
        float angle = Vector3::Angle(Vector3::up(), p.velocity);
        // The spread is the full opening of the cone, so 40 degrees allows 20 either side of up.
        EXPECT_LE(angle, 20.0f + 1e-3f);
    }
    float vy = ps->particles().front().velocity.y;
    game_.Frames(6);
    // Six frames are 0.1 seconds, so full gravity takes 0.981 off the upward speed.
    EXPECT_NEAR(ps->particles().front().velocity.y, vy - 9.81f * 0.1f, 1e-3f);
}

}  // namespace
}  // namespace orvo
