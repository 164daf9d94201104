/*
 * Holds one screen size for the whole process, starting at the defaults and put back to them by
 * the callback registered with GlobalState.
 */
#include "platform/Screen.h"

#include <string>

#include "platform/Log.h"
#include "platform/GlobalState.h"

namespace orvo {
namespace {

int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;

GlobalState::Registration resetScreen("Screen size", [] {
    screenWidth = Screen::kDefaultWidth;
    screenHeight = Screen::kDefaultHeight;
});

}  // namespace

int Screen::width() { return screenWidth; }

int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
    // One bad side refuses both: 0x600 leaves the previous width and height in place.
    if (width < 1 || height < 1) {
        Log::Error("Screen size {}x{} refused: both sides must be at least 1 pixel", width, height);
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

}  // namespace orvo
