/*
 * Hands out one shared Sprite per resource path, reading only the picture's size through stbi_info
 * and leaving its pixels undecoded.
 */
#include "platform/Sprite.h"

#include <map>

#include <stb/stb_image.h>

#include "platform/Resources.h"

namespace orvo {

std::shared_ptr<Sprite> Sprite::Load(const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    static unsigned nextId = 1;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string file = Resources::FilePath(resourcePath, ".png");
    // Failures return before the cache is written, so a later call tries the path again.
    if (file.empty()) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!stbi_info(file.c_str(), &w, &h, &n)) return nullptr;
    auto sprite = std::make_shared<Sprite>(resourcePath, file, w, h, nextId++);
    cache[resourcePath] = sprite;
    return sprite;
}

}  // namespace orvo
