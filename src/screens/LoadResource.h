#pragma once
// The ball catalogue: for each kind of ball skin, the ball names and their
// shop pictures, read once at start-up from the folders "BallImage/Coin",
// "BallImage/Box" and "BallImage/Debris". A ball's name (its picture's file
// name) is the key of everything else about it: its shop item, its stored
// unlock and fragment keys, its display models and its object template
// "Prefabs/Ball/" + name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Single.h"
#include "screens/ShopItemEnum.h"

namespace orvo {
class Sprite;
}

class LoadResource : public Brantel::Single<LoadResource> {
public:
    static constexpr const char* kBallImageFolder = "BallImage/";

    // Entry i of a kind's name list names picture i of its picture list.
    std::map<ShopItemEnum, std::vector<std::shared_ptr<orvo::Sprite>>> BallSpritekeyValue;
    std::map<ShopItemEnum, std::vector<std::string>> BallNamekeyValue;

    void Init();
    // Reads the three folders, each in file name order.
    void LoadBallSprite();
    // The picture of that name in the kind's list, or null.
    std::shared_ptr<orvo::Sprite> GetBallSprite(ShopItemEnum kind, const std::string& name) const;

    // "BallImage/Coin" and so on.
    static std::string FolderOf(ShopItemEnum kind);

private:
    friend class Brantel::Single<LoadResource>;
    LoadResource() = default;
};
