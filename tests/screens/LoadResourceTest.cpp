// The ball catalogue as start-up reads it from the real content.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "core/OrvoGameManager.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "screens/LoadResource.h"
#include "screens/ShopItemScript.h"

using namespace orvo;

// Checks the catalogue's two parallel lists, names and sprites for one kind, against the resources
// they came from, then the lookup by kind and name. The fixture member gives each test its own
// game, and an Init has to run before the singleton's lists are read.
class LoadResourceTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(LoadResourceTest, StartUpReadsEveryKindWithItsNamesInFileOrder) {
    OrvoGameManager::Instance()->Init();
    LoadResource* catalogue = LoadResource::Instance();
    for (ShopItemEnum kind : kShopItemKinds) {
        const auto& names = catalogue->BallNamekeyValue[kind];
        const auto& sprites = catalogue->BallSpritekeyValue[kind];
        SCOPED_TRACE(ShopItemEnumName(kind));
        EXPECT_GE(names.size(), 6u);
        // The loop uses one index for both lists, so unequal sizes must end the test here instead
        // of reading past the shorter one.
        ASSERT_EQ(names.size(), sprites.size());
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(sprites[i]->resourcePath(), LoadResource::FolderOf(kind) + "/" + names[i]);
            EXPECT_EQ(catalogue->GetBallSprite(kind, names[i]), sprites[i]);
            EXPECT_TRUE(Resources::Exists("Prefabs/Ball/" + names[i])) << names[i];
            if (kind == ShopItemEnum::Debris) {
                EXPECT_TRUE(ShopItemScript::DebrisCountOf(names[i])) << names[i];
            }
        }
    }
    const auto& coins = catalogue->BallNamekeyValue[ShopItemEnum::Coin];
    EXPECT_NE(std::find(coins.begin(), coins.end(), "Coin4"), coins.end());
}

TEST_F(LoadResourceTest, APictureIsFoundOnlyUnderItsOwnKind) {
    LoadResource::Instance()->Init();
    LoadResource* catalogue = LoadResource::Instance();
    // front() needs a non-empty list, so this relies on Init having filled the Box kind.
    const std::string box = catalogue->BallNamekeyValue[ShopItemEnum::Box].front();
    EXPECT_NE(catalogue->GetBallSprite(ShopItemEnum::Box, box), nullptr);
    // The name is real but belongs to Box; a lookup that ignored the kind would return a picture
    // here.
    EXPECT_EQ(catalogue->GetBallSprite(ShopItemEnum::Coin, box), nullptr);
    EXPECT_EQ(catalogue->GetBallSprite(ShopItemEnum::Box, "NoSuchBall"), nullptr);
    EXPECT_EQ(catalogue->GetBallSprite(ShopItemEnum::Box, ""), nullptr);
}
