// The analytics stand-in: one row per event, kept in the data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "TestEngine.h"
#include "platform/FirebaseAnalytics.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;
namespace fs = std::filesystem;

class FirebaseAnalyticsTest : public ::testing::Test {
protected:
    std::string File() const { return data.str() + "/analytics.sqlite3"; }
    TempDir data;
    LogCapture log;
};

TEST_F(FirebaseAnalyticsTest, EventsAreKeptInOrderWithTheirTimeAcrossRuns) {
    const auto before = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    {
        FirebaseAnalytics analytics(File());
        analytics.Record("RankCount", "PlayerRank", "12");
        analytics.Record("Other", "Name", "it's \"quoted\"; DROP TABLE events");
    }
    const auto after = std::chrono::system_clock::now();
    FirebaseAnalytics later(File());
    later.Record("RankCount", "PlayerRank", "-1");
    const auto events = later.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "RankCount");
    EXPECT_EQ(events[0].parameterName, "PlayerRank");
    EXPECT_EQ(events[0].parameterValue, "12");
    EXPECT_EQ(events[1].parameterValue, "it's \"quoted\"; DROP TABLE events");
    EXPECT_EQ(events[2].parameterValue, "-1");
    EXPECT_GE(events[0].time, before);
    EXPECT_LE(events[0].time, after);
    EXPECT_FALSE(later.isInMemory());
}

TEST_F(FirebaseAnalyticsTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    std::ofstream(File()) << std::string(4096, 'z');
    FirebaseAnalytics analytics(File());
    analytics.Record("RankCount", "PlayerRank", "3");
    EXPECT_EQ(analytics.Events().size(), 1u);
    EXPECT_FALSE(analytics.isInMemory());
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("moved the damaged")).Times(1));
    int aside = 0;
    for (auto& entry : fs::directory_iterator(data.path()))
        aside += entry.path().filename().string().rfind("analytics.sqlite3.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(FirebaseAnalyticsTest, UnusableFolderKeepsTheRunsEventsInMemory) {
    std::ofstream(data.str() + "/file") << "x";
    FirebaseAnalytics analytics(data.str() + "/file/analytics.sqlite3");
    analytics.Record("RankCount", "PlayerRank", "1");
    EXPECT_TRUE(analytics.isInMemory());
    EXPECT_EQ(analytics.Events().size(), 1u);
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("kept in memory only")).Times(1));
}

TEST_F(FirebaseAnalyticsTest, EventsFromSeveralThreadsAreAllKept) {
    FirebaseAnalytics analytics(File());
    auto record = [&](const char* who) {
        for (int i = 0; i < 40; ++i) analytics.Record("Event", who, std::to_string(i));
    };
    std::thread a(record, "a"), b(record, "b");
    a.join();
    b.join();
    EXPECT_EQ(analytics.Events().size(), 80u);
}
