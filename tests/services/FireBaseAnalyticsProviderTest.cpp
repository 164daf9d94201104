// Starting the cloud services: the unavailable path, the rank event, a
// start that cannot begin, and the settings read on the main thread while
// the worker publishes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "services/CloudFixture.h"
#include "platform/FirebaseAnalytics.h"
#include "services/RemoteConfigManager.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

// Each case gets a fixture of its own, so the IsDone flag, the log and the request count are read
// after a single start.
TEST(FireBaseAnalyticsProviderTest, UnavailableServicesLogTheStatusAndStartNoRemoteConfiguration) {
    struct Case {
        const char* what;
        const char* forced;  // "firebase_status", or null for the data folder case
        const char* name;
    } cases[] = {
        {"missing", "UnavailableMissing", "UnavailableMissing"},
        {"update required", "UnavailableUpdateRequired", "UnavailableUpdateRequired"},
        {"data folder is a file", nullptr, "UnavailablePermission"},
    };
    for (const Case& c : cases) {
        CloudFixture cloud;
        TempDir parent;
        if (c.forced) {
            // The fixture's constructor has already set the status to Available, so the override
            // has to come after it and before Start().
            AppSettings::Set("firebase_status", c.forced);
        } else {
            const std::string file = parent.str() + "/not-a-folder";
            // The temporary stream closes at the end of the statement, so the file is on disk
            // before the data path points to it. The status setting still says Available here: the
            // failure comes from the path alone.
            std::ofstream(file) << "x";
            Application::setDataPath(file);
        }
        cloud.Start();
        // The end line comes before the failure because FirebaseInit() returns before the result
        // of the check is handled. The comparison is of the whole log, so a line from the remote
        // configuration would fail it.
        EXPECT_EQ(cloud.GameLog(),
                  (std::vector<std::string>{"Firebase初始化开始", "Firebase初始化代码结束",
                                            std::string("Could not resolve all Firebase dependencies: ") + c.name}))
            << c.what;
        EXPECT_THAT(cloud.log.texts(LogLevel::Error),
                    Contains(HasSubstr("Could not resolve all Firebase dependencies")).Times(1)) << c.what;
        EXPECT_FALSE(FireBaseAnalyticsProvider::IsDone) << c.what;
        // The fixture did set the server's address, so zero requests means that no fetch was
        // tried, not that it had nowhere to go.
        EXPECT_EQ(cloud.server.requests(), 0) << c.what;
    }
}

TEST(FireBaseAnalyticsProviderTest, RankEventIsSentOnlyOnceTheServicesAreStarted) {
    CloudFixture cloud;
    OrvoGameManager::Instance();
    FireBaseAnalyticsProvider::SendPlayerRankEvent(12);
    FireBaseAnalyticsProvider::FirebaseInit();
    FireBaseAnalyticsProvider::SendPlayerRankEvent(12);  // the check has not even begun
    // The two early events are dropped, not queued: only the two sent after Settle() are counted
    // below.
    EXPECT_TRUE(FirebaseAnalytics::DefaultInstance().Events().empty());

    cloud.Settle();
    ASSERT_TRUE(FireBaseAnalyticsProvider::IsDone);
    const auto before = std::chrono::system_clock::now();
    FireBaseAnalyticsProvider::SendPlayerRankEvent(12);
    FireBaseAnalyticsProvider::SendPlayerRankEvent(-3);
    const auto after = std::chrono::system_clock::now();

    const auto events = FirebaseAnalytics::DefaultInstance().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "RankCount");
    EXPECT_EQ(events[0].parameterName, "PlayerRank");
    EXPECT_EQ(events[0].parameterValue, "12");
    EXPECT_EQ(events[1].parameterValue, "-3");
    using std::chrono::milliseconds;
    // The lower bound is cut to whole milliseconds, so an event time kept at that precision still
    // passes: a start at 5.0009 s becomes 5.000 s. Cutting only moves a time back, so the upper
    // bound needs no change.
    EXPECT_GE(events[0].time, std::chrono::time_point_cast<milliseconds>(before));
    EXPECT_LE(events[0].time, after);
    EXPECT_EQ(FirebaseAnalytics::DefaultInstance().path(), cloud.data.str() + "/analytics.sqlite3");
}

TEST(FireBaseAnalyticsProviderTest, StartThatCannotBeginLeavesTheServicesOff) {
    // No engine: the services cannot be created.
    LogCapture log;
    FireBaseAnalyticsProvider::FirebaseInit();
    const auto lines = log.texts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Firebase初始化开始");
    EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("Firebase dependency check not started")).Times(1));
    EXPECT_EQ(lines[2], "Firebase初始化代码结束");
    EXPECT_FALSE(FireBaseAnalyticsProvider::IsDone);
    RemoteConfigManager::ResetInstanceForTesting();
}

// Run under the thread sanitizer: the settings are read on the main thread,
// through the advert gate, while the worker thread publishes them.
TEST(FireBaseAnalyticsProviderTest, MainThreadReadsWholeSettingsWhileTheWorkerPublishes) {
    CloudFixture cloud(/*withEndpoint=*/false);
    CloudFixture::SetSettings({{"interstitial", 0.25f, 0.25f}});
    // Holding this pointer keeps the old object alive, so its address cannot be reused and the
    // comparison in the loop reliably tells old settings from new.
    auto authored = CloudFixture::Settings();
    AdsController::Instance()->Init();

    FireBaseAnalyticsProvider::FirebaseInit();
    cloud.game().Frames(1);  // the check starts on its worker thread
    int oldSeen = 0, newSeen = 0;
    // The loop runs no frames, so the new settings must come from the worker. The upper limit ends
    // the test if they never do.
    for (long i = 0; i < 5'000'000 && newSeen < 500; ++i) {
        auto settings = CloudFixture::Settings();
        if (settings == authored) {
            ++oldSeen;
        } else {
            ++newSeen;
            ASSERT_EQ(settings->remoteConfigDatas.size(), 3u);
            EXPECT_EQ(settings->remoteConfigDatas[1].gailv_android, 0.7f);
        }
        if (i % 64 == 0) AdsController::Instance()->Play("interstitial");
    }
    EXPECT_EQ(newSeen, 500) << "the worker published";
    cloud.Settle();
    EXPECT_TRUE(FireBaseAnalyticsProvider::IsDone);
    RecordProperty("reads_before_publish", oldSeen);
    RecordProperty("reads_after_publish", newSeen);
}
