// settings.json lives in the configuration folder; one left in the data
// folder by an older version is still read, with a warning naming the move.
#include "platform/AppSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
#include "platform/LogCapture.h"

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace orvo {
namespace {
namespace fs = std::filesystem;

// Each test gets its own temporary tree with both folders present and the settings cleared.
// AppSettings is reached through static calls, so what one test loads would still be there for the
// next; that is why TearDown clears as well as SetUp.
class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings::ClearForTesting();
        fs::create_directories(config);
        fs::create_directories(data);
    }
    void TearDown() override { AppSettings::ClearForTesting(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFiles reads it.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    // Must stay declared above the two paths, whose initializers call dir.path().
    TempDir dir;
    fs::path config = dir.path() / "config" / "orvo-football";
    fs::path data = dir.path() / "data" / "orvo-football";
};

TEST_F(AppSettingsTest, ConfigurationFolderFirstAndTheDataFolderStillReadWithAWarning) {
    struct Case {
        const char* name;
        const char* inConfig;  // nullptr: no file
        const char* inData;
        const char* key;       // the value both files may give
        const char* extra;     // a key only the old file has
        int warnings;
    } cases[] = {
        {"only the configuration folder", R"({"sdk_key":"new"})", nullptr, "new", "", 0},
        {"only the old place", nullptr, R"({"sdk_key":"old","endpoint":"e"})", "old", "e", 1},
        {"both: the new one wins", R"({"sdk_key":"new"})", R"({"sdk_key":"old","endpoint":"e"})", "new", "e", 1},
        {"neither", nullptr, nullptr, "", "", 0},
    };
    for (const Case& c : cases) {
        // Nothing clears the settings between cases, so the last row also shows that a load drops
        // the values of the load before it.
        fs::remove(config / "settings.json");
        fs::remove(data / "settings.json");
        if (c.inConfig) Write(config / "settings.json", c.inConfig);
        if (c.inData) Write(data / "settings.json", c.inData);
        LogCapture capture;
        AppSettings::LoadFiles(config.string(), data.string());
        EXPECT_EQ(AppSettings::Get("sdk_key"), c.key) << c.name;
        EXPECT_EQ(AppSettings::Get("endpoint"), c.extra) << c.name;
        // The count is per file, not per key: in the third row the old file loses sdk_key but
        // still supplies endpoint, and one warning is expected.
        EXPECT_THAT(capture.texts(LogLevel::Warning),
                    Contains(HasSubstr((data / "settings.json").string())).Times(c.warnings)) << c.name;
        if (c.warnings) {
            EXPECT_THAT(capture.texts(),
                        Contains(HasSubstr((config / "settings.json").string()))) << c.name << ": says where to move it";
            EXPECT_THAT(capture.texts(), Not(Contains(AnyOf(HasSubstr("\"old\""), HasSubstr(" old ")))))
                << c.name << ": values are never logged";
        }
    }
}

// With the same path given twice, the file must not also count as one left in the old place, which
// would raise the warning.
TEST_F(AppSettingsTest, OneFolderForBothIsReadOnceWithoutAWarning) {
    Write(config / "settings.json", R"({"sdk_key":"k"})");
    LogCapture capture;
    AppSettings::LoadFiles(config.string(), config.string());
    EXPECT_EQ(AppSettings::Get("sdk_key"), "k");
    EXPECT_THAT(capture.texts(LogLevel::Warning), Not(Contains(HasSubstr("settings.json"))));
}

}  // namespace
}  // namespace orvo
