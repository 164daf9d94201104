/*
 * Passes zero and negative dimensions to the screen size setter and checks that each attempt logs
 * an error and leaves the earlier size in force.
 */
#include "platform/Screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace orvo {
namespace {

TEST(ScreenTest, RefusesSizesBelowOnePixelAndKeepsTheOldOne) {
    Screen::SetSize(1080, 1920);
    LogCapture log;
    for (auto [w, h] : {std::pair{0, 1280}, std::pair{720, 0}, std::pair{-720, 1280}}) Screen::SetSize(w, h);
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("Screen size")).Times(3));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    // The size is static state, so the default is put back for later tests.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace orvo
