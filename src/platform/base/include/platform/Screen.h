#pragma once
// The size of the game's screen in pixels, as the window or the launcher set
// it. Portrait 720 x 1280 until told otherwise.
namespace orvo {

class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int width();
    static int height();
    // Sizes below 1 pixel are refused with an error in the log; the old size stays.
    static void SetSize(int width, int height);
};

}  // namespace orvo
