/*
 * Builds and searches the ball catalogue. Pictures and names are kept as two lists per kind that
 * are tied together only by index, so whatever changes one must change the other in step.
 */
#include "screens/LoadResource.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"

using namespace orvo;

std::string LoadResource::FolderOf(ShopItemEnum kind) { return std::string(kBallImageFolder) + ShopItemEnumName(kind); }

void LoadResource::Init() { LoadBallSprite(); }

void LoadResource::LoadBallSprite() {
    // Clearing both maps lets a second call rebuild the catalogue instead of appending duplicates.
    BallSpritekeyValue.clear();
    BallNamekeyValue.clear();
    for (ShopItemEnum kind : kShopItemKinds) {
        std::vector<std::shared_ptr<Sprite>>& sprites = BallSpritekeyValue[kind];
        std::vector<std::string>& names = BallNamekeyValue[kind];
        for (const std::string& path : Resources::LoadAll(FolderOf(kind), ".png")) {
            std::shared_ptr<Sprite> sprite = Sprite::Load(path);
            // A file that is no picture would shift every later name off
            // its item; leave it out and say which one it was.
            if (!sprite) {
                Log::Error("LoadResource: \"{}.png\" is not a readable PNG picture; the ball is left out", path);
                continue;
            }
            sprites.push_back(std::move(sprite));
            // "BallImage/Box/7" becomes "7"; without a slash, rfind gives npos, npos + 1 wraps to
            // 0 and the whole path is kept.
            names.push_back(path.substr(path.rfind('/') + 1));
        }
    }
}

std::shared_ptr<Sprite> LoadResource::GetBallSprite(ShopItemEnum kind, const std::string& name) const {
    auto names = BallNamekeyValue.find(kind);
    auto sprites = BallSpritekeyValue.find(kind);
    // An unknown kind, as before loading, gives null; find is used because operator[] would insert
    // and cannot be called on a const map.
    if (names == BallNamekeyValue.end() || sprites == BallSpritekeyValue.end()) return nullptr;
    for (size_t i = 0; i < names->second.size() && i < sprites->second.size(); ++i)
        if (names->second[i] == name) return sprites->second[i];
    return nullptr;
}
