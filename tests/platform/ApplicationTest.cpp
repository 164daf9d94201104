/*
 * Checks the static calls of Application: opening addresses, the development build switch, and the
 * folders for data, configuration and content. The address tests pair the captured log with
 * lastOpenedURL, so a refusal has to show in one and leave the other alone. The folder tests
 * change environment variables of the whole process, so they copy the old values first and put
 * them back at the end. The content test builds small folder trees under the temporary directory
 * and removes them when done.
 */
#include "platform/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <optional>
#include <string>

#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace orvo {
namespace {

TEST(ApplicationTest, OpenURLHeadlessLogsAndRemembersTheAddress) {
    LogCapture log;
    Application::OpenURL("https://play.example.com/store/apps/details?id=com.orvo.football");
    EXPECT_EQ(Application::lastOpenedURL(), "https://play.example.com/store/apps/details?id=com.orvo.football");
    EXPECT_THAT(log.texts(LogLevel::Info),
                Contains(HasSubstr("OpenURL: https://play.example.com/store/apps/details?id=com.orvo.football")).Times(1));
}

// One accepted address goes first so that there is a known value to keep: after each refusal
// lastOpenedURL must still be that one, not the refused text and not empty.
TEST(ApplicationTest, OpenURLRefusesAnythingButAWebAddress) {
    Application::OpenURL("http://example.com/ok");
    // Covers other schemes, a space or a line break inside an otherwise good https address, a host
    // without a scheme, and empty text.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                             "https://example.com/a b", "https://example.com/\n--help", "example.com", ""};
    for (const char* url : refused) {
        // A new capture for each address makes the count of one apply to that address alone.
        LogCapture log;
        Application::OpenURL(url);
        EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("OpenURL refused")).Times(1)) << url;
        EXPECT_EQ(Application::lastOpenedURL(), "http://example.com/ok") << url;
    }
    // The scheme is matched without regard to case, and the address is remembered as given, not
    // lowered.
    Application::OpenURL("HTTPS://EXAMPLE.COM/");
    EXPECT_EQ(Application::lastOpenedURL(), "HTTPS://EXAMPLE.COM/");
}

TEST(ApplicationTest, DevelopmentBuildOverrideAndBack) {
    Application::SetDevelopmentBuildOverride(false);
    EXPECT_FALSE(Application::isDevelopmentBuild());
    Application::SetDevelopmentBuildOverride(true);
    EXPECT_TRUE(Application::isDevelopmentBuild());
    // An empty optional removes the override, so the compiled-in value answers again; it also
    // keeps the override from reaching later tests.
    Application::SetDevelopmentBuildOverride(std::nullopt);
    EXPECT_EQ(Application::isDevelopmentBuild(), ORVO_DEVELOPMENT_BUILD != 0);
}

TEST(ApplicationTest, DefaultDataPathFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Application::DefaultDataPath(), "/data/xdg/orvo-football");
    // A relative XDG path is skipped as if it were unset, so the answer falls back to HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Application::DefaultDataPath(), "/home/player/.local/share/orvo-football");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Application::DefaultDataPath(), "/home/player/.local/share/orvo-football");

    // No else is needed here: the variable was unset just above, which is already right if it was
    // absent at the start.
    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) setenv("HOME", home->c_str(), 1);
    else unsetenv("HOME");
}

TEST(ApplicationTest, DefaultConfigPathFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/etc/xdg-user", 1);
    EXPECT_EQ(Application::DefaultConfigPath(), "/etc/xdg-user/orvo-football");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(Application::DefaultConfigPath(), "/home/player/.config/orvo-football");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Application::DefaultConfigPath(), "/home/player/.config/orvo-football");
    // With neither variable set there is no base folder left, and the result is the bare relative
    // folder name.
    unsetenv("HOME");
    EXPECT_EQ(Application::DefaultConfigPath(), "orvo-football");

    if (xdg) setenv("XDG_CONFIG_HOME", xdg->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    // HOME is already unset at this point, so only a value that existed before has to be put back.
    if (home) setenv("HOME", home->c_str(), 1);
}

TEST(ApplicationTest, ContentIsFoundBesideTheProgramInABuildTreeOrAnInstall) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders; the
    // remove_all below clears leftovers of an earlier run with the same id.
    const fs::path root = fs::temp_directory_path() / ("orvo-content-path-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "build" / "content");          // a build tree: a link to the source content
    fs::create_directories(root / "prefix" / "bin");             // an install
    fs::create_directories(root / "prefix" / "share" / "orvo-football");
    fs::create_directories(root / "bare" / "bin");               // a program on its own
    EXPECT_EQ(Application::ContentPathBeside((root / "build").string()), (root / "build" / "content").string());
    // A trailing slash on the program's folder must not change the result: the step from bin to
    // ../share still starts at prefix.
    EXPECT_EQ(Application::ContentPathBeside((root / "prefix" / "bin").string() + "/"),
              (root / "prefix" / "share" / "orvo-football").string());
    // Neither a content folder beside the program nor a share folder next to bin exists here, so
    // the relative fallback comes back.
    EXPECT_EQ(Application::ContentPathBeside((root / "bare" / "bin").string()), "content");
    fs::remove_all(root);
}

}  // namespace
}  // namespace orvo
