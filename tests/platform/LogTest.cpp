/*
 * Checks the process-wide logger from both ends: what a LogCapture records in memory and what
 * reaches a file set up with Log::Configure. A test usually starts a capture, logs some lines and
 * compares the recorded texts and levels. Because the configuration is shared by the whole
 * process, the fixture puts the default back after each of its tests. Tests that read a log file
 * call Log::ResetToDefault first, since that closes it. The level parser needs none of this and is
 * tested without the fixture.
 */
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TestEngine.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace orvo {
namespace {

// Reads in binary so that line ends and UTF-8 bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogTest : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, so a log file still open in that folder is closed before the
    // folder's owner goes away.
    void TearDown() override { Log::ResetToDefault(); }
    TempDir dir_;
};

TEST_F(LogTest, CaptureRecordsLevelAndTextInOrderWithChineseIntact) {
    LogCapture capture;
    Log::Info("未找到该UI界面：StartUI");
    Log::Warning("没有这个音效: Kick");
    Log::Error("plain error");
    // Off is a threshold, not a level for lines: a line written with it is dropped, which is why
    // three lines are expected and not four.
    Log::Write(LogLevel::Off, "never logged");

    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "未找到该UI界面：StartUI");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "没有这个音效: Kick");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_THAT(capture.texts(), Contains(HasSubstr("UI界面")));
    EXPECT_THAT(capture.texts(), Contains(HasSubstr("e")).Times(1));  // only "plain error" has an ASCII e
    EXPECT_THAT(capture.texts(LogLevel::Warning), Contains(HasSubstr("Kick")).Times(1));
    EXPECT_THAT(capture.texts(LogLevel::Error), Not(Contains(HasSubstr("Kick"))));

    // Clear empties the record but does not end the capture, so the next line is recorded as the
    // first.
    capture.Clear();
    EXPECT_TRUE(capture.lines().empty());
    Log::Info("after clear");
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"after clear"});
}

TEST_F(LogTest, CaptureEndsWithItsLifetime) {
    auto first = std::make_unique<LogCapture>();
    Log::Info("one");
    // Held by pointer so that it can end in the middle of the test. Logging "two" afterwards must
    // not reach the destroyed capture, and the second one must not see "one", which was logged
    // before it began.
    first.reset();
    LogCapture second;
    Log::Info("two");
    EXPECT_EQ(second.texts(), std::vector<std::string>{"two"});
}

TEST_F(LogTest, FileGetsTheLinesAtOrAboveItsLevelByteForByte) {
    const auto file = dir_.path() / "logs" / "game.log";
    // The folder is made here because Configure does not create one; a missing folder makes it
    // fail.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(Log::Configure({.console = false, .filePath = file.string(), .level = LogLevel::Warning}));
    LogCapture capture;
    Log::Info("信息行");
    Log::Warning("警告：球 Coin4");
    Log::Error("错误：没有模板");
    Log::ResetToDefault();  // closes the file

    const std::string text = ReadFile(file);
    EXPECT_THAT(text, Not(HasSubstr("信息行")));
    // The line end is part of the expected text, so nothing may follow the message on its line.
    EXPECT_THAT(text, HasSubstr("[warning] 警告：球 Coin4\n"));
    EXPECT_THAT(text, HasSubstr("[error] 错误：没有模板\n"));
    // Captures see every line, whatever the outputs let through.
    EXPECT_EQ(capture.lines().size(), 3u);
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    // A regular file stands where the path needs a folder, so opening x.log below it fails
    // whatever the permissions are.
    std::ofstream(dir_.path() / "blocker") << "a file, not a folder";
    // Must exist before Configure is called, because the failure is reported as an error line in
    // the log itself.
    LogCapture capture;
    EXPECT_FALSE(Log::Configure(
        {.console = false, .filePath = (dir_.path() / "blocker" / "x.log").string(), .level = LogLevel::Info}));
    EXPECT_THAT(capture.texts(LogLevel::Error), Contains(HasSubstr("blocker")).Times(1));
    Log::Info("still here");
    EXPECT_THAT(capture.texts(), Contains(HasSubstr("still here")));
}

TEST_F(LogTest, AFileStartsAfreshAndAMissingFolderIsAnError) {
    const auto file = dir_.path() / "game.log";
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // Configure opens the same file and empties it.
    std::ofstream(file) << "a line of an earlier run\n";
    ASSERT_TRUE(Log::Configure({.console = false, .filePath = file.string(), .level = LogLevel::Info}));
    Log::Info("this run");
    Log::ResetToDefault();
    const std::string text = ReadFile(file);
    EXPECT_THAT(text, Not(HasSubstr("earlier run")));
    EXPECT_THAT(text, HasSubstr("this run"));

    LogCapture capture;
    const auto missing = dir_.path() / "no-such-folder";
    EXPECT_FALSE(Log::Configure({.console = false, .filePath = (missing / "x.log").string(), .level = LogLevel::Info}));
    EXPECT_THAT(capture.texts(LogLevel::Error), Contains(HasSubstr("does not exist")).Times(1));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a mistyped folder is not made";
}

TEST_F(LogTest, OutsideTextIsQuotedByItsStartAndNoLineIsUnbounded) {
    EXPECT_EQ(Log::Quote("Coin4"), "\"Coin4\"");
    const std::string huge(10 << 20, 'x');
    const std::string quoted = Log::Quote(huge);
    // The 40 extra bytes leave room for what is added around the excerpt, such as the quotes and
    // the size note. The size is that of the whole text: 10 << 20 is 10485760.
    EXPECT_LT(quoted.size(), Log::kQuotedBytes + 40);
    EXPECT_THAT(quoted, HasSubstr("(10485760 bytes)"));
    // A cut never splits a character: 40 three-byte characters cut at 80 bytes keep 26 whole ones.
    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "球";
    // 80 bytes would end inside the 27th character, so the cut moves back to 26 * 3 = 78 bytes.
    // The note still counts all 40 * 3 = 120.
    EXPECT_EQ(Log::Excerpt(chinese), std::string(chinese, 0, 26 * 3) + "... (120 bytes)");

    LogCapture capture;
    Log::Error("Ball \"" + huge + "\"");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_LE(capture.lines()[0].text.size(), Log::kLongestLine + 64);
    // The size before the cut: 6 bytes for the opening Ball, space and quote, 10485760 for the
    // text and 1 for the closing quote.
    EXPECT_THAT(capture.lines()[0].text, HasSubstr("10485767 bytes, cut"));
}

TEST_F(LogTest, FormattedLinesTakeOutsideTextAsItIs) {
    LogCapture capture;
    // Holds placeholders and unbalanced braces that would be invalid as a format. It must come
    // through unchanged both as an argument and as the only text of a call.
    const std::string outside = "Ball {} {0} {:x} }{";
    Log::Info("Level {} ({}) ends as lost: {}", 3, "Panl2", outside);
    Log::Warning("领取广告奖励：{}", "reward");
    // With arguments the text is a format, so doubled braces become single ones. The next two
    // calls pass no arguments, and their braces are left alone.
    Log::Error("{{kept}} {} {:.6f}", 7u, -1.5f);  // {:.6f} is what std::to_string gave
    Log::Info("a { stays when nothing is formatted");
    Log::Info(outside);
    Log::Write(LogLevel::Warning, "{} coins", 5);
    Log::Write(LogLevel::Off, "{} never logged", 1);
    Log::Info("Ball {}", std::string(2 * Log::kLongestLine, 'x'));

    const std::vector<LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(lines[0].text, "Level 3 (Panl2) ends as lost: Ball {} {0} {:x} }{");
    EXPECT_EQ(lines[1].text, "领取广告奖励：reward");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].text, "{kept} 7 " + std::to_string(-1.5f));
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[3].text, "a { stays when nothing is formatted");
    EXPECT_EQ(lines[4].text, outside);
    EXPECT_EQ(lines[5].text, "5 coins");
    EXPECT_EQ(lines[5].level, LogLevel::Warning);
    EXPECT_LE(lines[6].text.size(), Log::kLongestLine + 64) << "a formatted line is cut like any other";
    // The 5 bytes of "Ball " plus twice kLongestLine: 5 + 2 * 4096 = 8197. A different
    // kLongestLine changes this expected text too.
    EXPECT_THAT(lines[6].text, HasSubstr("(a line of 8197 bytes, cut)"));
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
    LogOptions quiet;
    quiet.console = false;
    ASSERT_TRUE(Log::Configure(quiet));
    LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Info("线程 " + std::to_string(t) + " 行 " + std::to_string(i));
        });
    }
    // All writers must have finished before the lines are read, or the count below would depend on
    // timing.
    for (auto& thread : threads) thread.join();
    const auto lines = capture.texts();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    for (int t = 0; t < kThreads; ++t) {
        // Each thread's lines keep their own order.
        int next = 0;
        const std::string prefix = "线程 " + std::to_string(t) + " 行 ";
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                // Lines of different threads may interleave, so only those with this thread's
                // prefix are compared. Their numbers must run 0, 1, 2 and so on, which shows a
                // lost, doubled, swapped or torn line.
                EXPECT_EQ(line, prefix + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, kLines);
    }
}

TEST(LogLevelTest, ParseLevelAcceptsTheFourNamesInAnyCase) {
    struct Case { const char* text; bool ok; LogLevel level; };
    const Case cases[] = {
        {"info", true, LogLevel::Info},     {"warning", true, LogLevel::Warning},
        {"error", true, LogLevel::Error},   {"off", true, LogLevel::Off},
        {"WARNING", true, LogLevel::Warning}, {"Error", true, LogLevel::Error},
        {"", false, LogLevel::Off},         {"warn", false, LogLevel::Off},
        {"debug", false, LogLevel::Off},    {" info", false, LogLevel::Off},
        {"info\n", false, LogLevel::Off},
    };
    for (const Case& c : cases) {
        LogLevel level = LogLevel::Off;
        // Failing rows start from Warning because their table entry is Off: a parser that stored
        // Off on failure would be noticed. Surrounding spaces and line ends are not trimmed, so "
        // info" fails.
        if (!c.ok) level = LogLevel::Warning;  // must stay untouched on failure
        EXPECT_EQ(Log::ParseLevel(c.text, level), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(level, c.ok ? c.level : LogLevel::Warning) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace orvo
