#pragma once
// GL textures of sprites (PNG files), made on first use and kept for the
// renderer's life. Needs a current GL context.
#include <map>
#include <string>

namespace orvo {

class Sprite;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a sprite; a white texture when the picture cannot be
    // read (logged once per file). Rows are stored top first: v = 0 is the
    // picture's top.
    unsigned Get(const Sprite& sprite);
    // A 1 × 1 white texture, for drawing plain colour through the same path.
    unsigned white() const { return white_; }
    int count() const { return static_cast<int>(textures_.size()); }

private:
    std::map<unsigned, unsigned> textures_;  // sprite id → GL name
    unsigned white_ = 0;
};

}  // namespace orvo
