// The two singleton bases.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/Single.h"
#include "core/SingleMono.h"

namespace {
int g_constructions = 0;

class Counter : public Brantel::Single<Counter> {
    friend class Brantel::Single<Counter>;
    Counter() { ++g_constructions; }
};

class Keeper : public OrvoEngine::SingleMono<Keeper> {
public:
    const char* TypeName() const override { return "Keeper"; }
};
}  // namespace

TEST(SingleTest, OneInstanceOneConstructorRun) {
    Counter::ResetInstanceForTesting();
    g_constructions = 0;
    Counter* a = Counter::Instance();
    Counter* b = Counter::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_constructions, 1);
}

TEST(SingleMonoTest, LivesOnItsOwnObjectAndIsReplacedWhenDestroyed) {
    GameFixture fx;
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject()->name(), "SingletonKeeper");
    EXPECT_TRUE(k->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(Keeper::Instance(), k);

    // One placed by hand is never the instance.
    fx.game.scene().CreateGameObject("Manual")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k);

    orvo::Object::Destroy(k->gameObject());
    fx.game.Frames(1);
    Keeper* fresh = Keeper::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "SingletonKeeper");
    EXPECT_EQ(fx.game.scene().Find("SingletonKeeper"), fresh->gameObject());
}
