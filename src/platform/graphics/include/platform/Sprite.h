#pragma once
// A picture loaded from the resource root (a PNG). The renderer uploads it
// on first use; headless runs only read its size.
#include <memory>
#include <string>

namespace orvo {

class Sprite {
public:
    // The sprite at a resource path ("BallImage/Coin/Coin4"), or nullptr
    // when there is no such picture. Cached per path.
    static std::shared_ptr<Sprite> Load(const std::string& resourcePath);

    const std::string& resourcePath() const { return resourcePath_; }
    const std::string& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Stable per sprite; the renderer keys its textures on it.
    unsigned id() const { return id_; }

    Sprite(std::string resourcePath, std::string file, int w, int h, unsigned id)
        : resourcePath_(std::move(resourcePath)), file_(std::move(file)), width_(w), height_(h), id_(id) {}

private:
    std::string resourcePath_;
    std::string file_;
    int width_ = 0, height_ = 0;
    unsigned id_ = 0;
};

}  // namespace orvo
