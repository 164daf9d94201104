// Every reader of outside text stops at a size limit and names it.
#include "platform/TextFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestEngine.h"
#include "platform/AppSettings.h"
#include "platform/ContentError.h"
#include "platform/LogCapture.h"
#include "platform/MaxSdkSimulatorConfig.h"
#include "platform/RemoteConfigFile.h"
#include "platform/Resources.h"
#include "platform/TouchScript.h"

using ::testing::HasSubstr;

using namespace orvo;
namespace fs = std::filesystem;

TEST(TextFileTest, ReadsUpToItsLimitAndRefusesFoldersAndLargerFiles) {
    TempDir dir;
    const fs::path file = dir.path() / "t.txt";
    std::ofstream(file) << "12345";
    std::string text, error;
    // The limit is inclusive: five bytes pass a limit of 5, and the same file fails with 4 below.
    EXPECT_TRUE(TextFile::Read(file.string(), 5, "a test file", text, error));
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(TextFile::Read(file.string(), 4, "a test file", text, error));
    // The message is built from the limit and the description passed in, so each caller's own
    // wording reaches the user.
    EXPECT_EQ(error, "larger than 4 bytes, the limit for a test file");
    // text still held 12345 from the read before, so this shows that a refused read clears it and
    // leaves no old content behind.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(TextFile::Read(dir.str(), 100, "a test file", text, error));
    EXPECT_EQ(error, "is a folder, not a test file");
    EXPECT_FALSE(TextFile::Read((dir.path() / "none").string(), 100, "a test file", text, error));
    EXPECT_EQ(error, "cannot read a test file");
    // An endless device fails as soon as the limit is passed.
    EXPECT_FALSE(TextFile::Read("/dev/zero", 1 << 20, "a test file", text, error));
    // 1 << 20 is 1048576. The device reports no length that could be compared beforehand, so the
    // reader has to count the bytes as they arrive.
    EXPECT_EQ(error, "larger than 1048576 bytes, the limit for a test file");
}

TEST(TextFileTest, EveryReaderOfOutsideTextNamesItsLimit) {
    TestEngine game;
    TempDir dir;
    // Sparse files one byte past each limit: large, but nothing on the disk.
    auto tooLarge = [&](const fs::path& path, size_t limit) {
        // Opening a stream creates a file but not the folders above it, and resize_file needs a
        // file that exists. Hence the order: folders, empty file, new size.
        fs::create_directories(path.parent_path());
        std::ofstream(path).close();
        // One byte over is the smallest size that must be refused, so a reader that is off by one
        // shows up here.
        fs::resize_file(path, limit + 1);
        return path.string();
    };
    // The readers report in different ways, by an error string, an exception or the log. Each read
    // function brings its own down to one text for the loop below.
    struct Case {
        const char* reader;
        size_t limit;
        std::function<std::string()> read;  // the error text
    } cases[] = {
        {"a touch script", TouchScript::kMaximumFileBytes,
         [&] {
             // LoadFile returns false and keeps the reason in error(), and no lines are left to
             // play.
             TouchScript script;
             EXPECT_FALSE(script.LoadFile(tooLarge(dir.path() / "touches.txt", TouchScript::kMaximumFileBytes)));
             EXPECT_TRUE(script.lines().empty());
             return script.error();
         }},
        {"an advert SDK config", MaxSdkSimulatorConfig::kMaximumFileBytes,
         [&] {
             try {
                 MaxSdkSimulatorConfig::LoadFile(tooLarge(dir.path() / "ads.json", MaxSdkSimulatorConfig::kMaximumFileBytes));
             } catch (const ContentError& e) {
                 return std::string(e.what());
             }
             // Reached only when nothing was thrown. The words lack the expected limit, so the
             // check in the loop fails and shows them.
             return std::string("no error");
         }},
        {"a settings file", AppSettings::kMaximumFileBytes,
         [&] {
             // The capture has to exist before the load, since this reader reports its refusal
             // through the log.
             LogCapture log;
             tooLarge(dir.path() / "data" / "settings.json", AppSettings::kMaximumFileBytes);
             // Takes the folder and not the file: settings.json is the name it looks for inside.
             AppSettings::LoadFile((dir.path() / "data").string());
             // The settings are held statically, so they are cleared here and not left for later
             // tests.
             AppSettings::ClearForTesting();
             return log.texts().empty() ? std::string("no error") : log.texts().back();
         }},
        {"the activated values", RemoteConfigFile::kMaximumFileBytes,
         [&] {
             LogCapture log;
             RemoteConfigFile file(tooLarge(dir.path() / "remote_config.json", RemoteConfigFile::kMaximumFileBytes));
             // A refused file gives no values at all, and the reason goes to the log.
             EXPECT_TRUE(file.Load().empty());
             return log.texts().empty() ? std::string("no error") : log.texts().back();
         }},
        {"a content file", Resources::kMaximumTextBytes,
         [&] {
             // Makes the temporary folder the content root, so that the name Table leads to
             // Table.txt inside it.
             Resources::SetRoot((dir.path() / "content").string());
             tooLarge(dir.path() / "content" / "Table.txt", Resources::kMaximumTextBytes);
             try {
                 Resources::LoadText("Table");
             } catch (const ContentError& e) {
                 return std::string(e.what());
             }
             return std::string("no error");
         }},
    };
    for (const Case& c : cases) {
        const std::string error = c.read();
        // Joins the number and the reader's name into the same sentence that TextFile::Read
        // produces in the test above.
        const std::string limit = "larger than " + std::to_string(c.limit) + " bytes, the limit for " + c.reader;
        EXPECT_THAT(error, HasSubstr(limit)) << c.reader << ": " << error;
    }
}
