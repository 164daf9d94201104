// The advert play settings from the remote configuration: the start-up
// publish, the fetch and its outcomes, what a fetched value does to the
// advert gate, bad values, and what a later run starts with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <regex>
#include <sstream>

#include "services/CloudFixture.h"
#include "platform/FirebaseRemoteConfig.h"
#include "platform/Random.h"
#include "platform/RandomStream.h"
#include "services/RemoteConfigManager.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using namespace orvo;
using Clock = std::chrono::system_clock;

namespace {

std::string Wrapped(const std::string& value) { return RemoteConfigManager::WrapRemoteValue(value); }

// Both shares are exact in binary, so they can be compared with EXPECT_EQ. A single entry also
// tells this value from the three defaults.
const std::string kFresh = R"([{"Category":"interstitial","gailv_android":0.25,"gailv_ios":0.5}])";

// The game's lines from the start of the remote configuration on.
std::vector<std::string> RemoteLines(const std::vector<std::string>& lines) {
    // Without the marker line the result is empty.
    auto first = std::find(lines.begin(), lines.end(), "执行前");
    return std::vector<std::string>(first, lines.end());
}

// "YYYY-MM-DD HH:MM:SS" in local time, back to a time point.
std::optional<Clock::time_point> ParseLocal(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    // -1 lets mktime work out whether daylight saving applies. The zero from the initialiser would
    // mean that it does not, and summer times would come out shifted.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

void ExpectDefaults(const RemoteConfigJson& settings) {
    // A wrong size returns from this helper before the entries are indexed, but the calling test
    // goes on.
    ASSERT_EQ(settings.remoteConfigDatas.size(), 3u);
    const char* names[] = {"banner", "interstitial", "reward"};
    const float shares[] = {1.0f, 0.7f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.remoteConfigDatas[i].Category, names[i]);
        EXPECT_EQ(settings.remoteConfigDatas[i].gailv_android, shares[i]) << names[i];
        EXPECT_EQ(settings.remoteConfigDatas[i].gailv_ios, shares[i]) << names[i];
    }
}

}  // namespace

TEST(RemoteConfigTextTest, WrapperAddsNothingAndTheDefaultReadsAsTheThreePlacements) {
    EXPECT_EQ(Wrapped("[1, 2]"), "{\"remoteConfigDatas\":[1, 2]}");
    // The wrapper does not check its input: an empty value gives text that is not JSON, and it is
    // left to the reading step to refuse it.
    EXPECT_EQ(Wrapped(""), "{\"remoteConfigDatas\":}");
    ExpectDefaults(RemoteConfigManager::ReadWrapped(Wrapped(RemoteConfigManager::DefaultAdvertisementJson)));
    EXPECT_THAT(RemoteConfigManager::DefaultAdvertisementJson, HasSubstr("\n"))
        << "laid out over several lines";
}

TEST(RemoteConfigTextTest, MissingMembersKeepZeroAndUnknownOnesAreIgnored) {
    RemoteConfigJson s = RemoteConfigManager::ReadWrapped(
        Wrapped(R"([{"Category":"banner","extra":true},{"gailv_android":0.5,"gailv_ios":2}])"));
    ASSERT_EQ(s.remoteConfigDatas.size(), 2u);
    EXPECT_EQ(s.remoteConfigDatas[0].Category, "banner");
    EXPECT_EQ(s.remoteConfigDatas[0].gailv_android, 0.0f);
    EXPECT_EQ(s.remoteConfigDatas[0].gailv_ios, 0.0f);
    EXPECT_EQ(s.remoteConfigDatas[1].Category, "");
    EXPECT_EQ(s.remoteConfigDatas[1].gailv_android, 0.5f);
}

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    CloudFixture cloud;
};

TEST_F(RemoteConfigManagerTest, SuccessfulRunPublishesTheDefaultsThenTheFetchedValue) {
    // The answer has to be set before Start(), which also settles the game and so runs the whole
    // fetch.
    cloud.server.AnswerValues({{"advertisement", kFresh}});
    cloud.Start();

    const ConfigInfo info = FirebaseRemoteConfig::DefaultInstance().Info();
    ASSERT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    // The order matters: the defaults are published before the fetch begins, and the fetched value
    // only after the line that reports the data as ready. The expected fetch time goes through the
    // same DateTimeText, so the time zone plays no part.
    EXPECT_EQ(RemoteLines(cloud.GameLog()),
              (std::vector<std::string>{
                  "执行前",
                  "执行",
                  "收到数据 advertisement: " + Wrapped(RemoteConfigManager::DefaultAdvertisementJson),
                  "Fetching data...",
                  "Fetch completed successfully!",
                  "Remote data loaded and ready (last fetch time " + RemoteConfigManager::DateTimeText(info.fetchTime) + ").",
                  "收到数据 advertisement: " + Wrapped(kFresh),
              }));
    EXPECT_THAT(cloud.log.texts(LogLevel::Warning), IsEmpty());
    EXPECT_THAT(cloud.log.texts(LogLevel::Error), IsEmpty());

    auto settings = CloudFixture::Settings();
    // The fetched list replaces the three defaults as a whole. Entries it does not name, such as
    // banner, are not kept.
    ASSERT_EQ(settings->remoteConfigDatas.size(), 1u);
    EXPECT_EQ(settings->remoteConfigDatas[0].Category, "interstitial");
    EXPECT_EQ(settings->remoteConfigDatas[0].gailv_android, 0.25f);
    EXPECT_EQ(settings->remoteConfigDatas[0].gailv_ios, 0.5f);
    EXPECT_TRUE(FireBaseAnalyticsProvider::IsDone);
}

TEST_F(RemoteConfigManagerTest, ThrottledFetchLogsTheEndTimeAndChangesNothing) {
    cloud.server.Answer({429, "", {{"Retry-After", "120"}}});
    const Clock::time_point before = Clock::now();
    cloud.Start();
    const Clock::time_point after = Clock::now();
    auto published = CloudFixture::Settings();

    const auto lines = RemoteLines(cloud.GameLog());
    // Three lines belong to the start-up publish and three to the fetch. A second publish would
    // add a seventh.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Fetching data...");
    EXPECT_EQ(lines[4], "Fetch encountered an error.");
    const std::regex line("Fetch throttled until (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[5], m, line)) << lines[5];
    auto until = ParseLocal(m[1]);
    ASSERT_TRUE(until);
    using std::chrono::seconds;
    // The logged time has whole seconds, so it can lie up to a second before the real end:
    // 10:00:00.9 plus 120 s is printed as 10:02:00.
    EXPECT_GE(*until, before + seconds(120) - seconds(1));
    EXPECT_LE(*until, after + seconds(120) + seconds(1));

    ExpectDefaults(*published);
    EXPECT_EQ(CloudFixture::Settings(), published) << "nothing published after the start-up";
    EXPECT_EQ(cloud.server.requests(), 1);
}

TEST_F(RemoteConfigManagerTest, ServerErrorLogsAnUnknownFailureAndChangesNothing) {
    cloud.server.Answer({500, "oops", {}});
    cloud.Start();
    auto published = CloudFixture::Settings();
    const auto lines = RemoteLines(cloud.GameLog());
    // The first three lines are the start-up publish, so only the outcome of the fetch is
    // compared.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}));
    // This searches the full log, because GameLog() leaves out the lines marked as simulated.
    EXPECT_THAT(cloud.log.texts(), Contains(HasSubstr("HTTP 500"))) << "the stand-in says why";
    ExpectDefaults(*published);
}

TEST(RemoteConfigNoEndpointTest, DefaultsArePublishedAndSevenInTenInterstitialsPlay) {
    CloudFixture cloud(/*withEndpoint=*/false);
    // A share of 0 would refuse the plays, so the 70 counted below also show that the start-up
    // publish replaced these settings.
    CloudFixture::SetSettings({{"interstitial", 0.0f, 0.0f}});
    cloud.Start();
    ExpectDefaults(*CloudFixture::Settings());
    const auto lines = RemoteLines(cloud.GameLog());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}));

    // A seed whose 100 draws hold exactly 70 below 70, and a 69 among them
    // (a double-precision product would refuse it).
    uint32_t seed = 0;
    // 0.7f lies slightly below 0.7. Times 100 it is about 69.9999988 in double precision but
    // rounds to 70 in float, which is why a draw of 69 has to be among those counted.
    for (;; ++seed) {
        RandomStream draws(seed);
        int below = 0, at69 = 0;
        for (int i = 0; i < 100; ++i) {
            const int r = draws.Range(0, 100);
            below += r < 70;
            at69 += r == 69;
        }
        if (below == 70 && at69 > 0) break;
    }
    // The seed is set after the start-up and right before the plays, since any draw in between
    // would shift the sequence that the search counted.
    Random::InitState(seed);
    EXPECT_EQ(cloud.GatedInterstitialPlays(100), 70) << "seed " << seed;
}

TEST(RemoteConfigFetchedValueTest, FetchedValueDecidesTheGate) {
    // The expected counts are 0 or 100, so no seed is needed. A missing gailv_android reads as 0
    // and blocks each play, while a missing entry leaves the placement ungated. The gailv_ios of 1
    // in two cases shows that the other share decides here.
    struct Case {
        const char* what;
        std::string value;
        int plays;  // of 100 gated interstitial plays
    } cases[] = {
        {"an entry without gailv_android", R"([{"Category":"interstitial","gailv_ios":1}])", 0},
        {"an empty array", "[]", 100},
        {"no entry for the placement", R"([{"Category":"banner","gailv_android":0}])", 100},
        {"a share of 0", R"([{"Category":"interstitial","gailv_android":0,"gailv_ios":1}])", 0},
    };
    for (const Case& c : cases) {
        CloudFixture cloud;
        cloud.server.AnswerValues({{"advertisement", c.value}});
        cloud.Start();
        EXPECT_EQ(cloud.GatedInterstitialPlays(100), c.plays) << c.what;
        EXPECT_THAT(cloud.log.texts(LogLevel::Error), IsEmpty()) << c.what;
    }
}

TEST(RemoteConfigBadValueTest, MalformedValueKeepsThePreviousSettings) {
    // The values are read inside the wrapper, so error paths start at /remoteConfigDatas. The
    // wrapper also explains two cases: the one with a second value becomes a well-formed object
    // with a repeated key, and the text before the NUL byte already closes the object. 1e300 is
    // beyond the range of a float.
    struct Case {
        const char* what;
        std::string value;
        std::string reason;  // part of the error line
    } cases[] = {
        {"not JSON", "banner=1", "invalid JSON"},
        {"empty text", "", "invalid JSON"},
        {"an object", R"({"Category":"interstitial"})", "expected an array"},
        {"null", "null", "expected an array"},
        {"numbers", "[1, 2]", "/remoteConfigDatas/0"},
        {"a wrong member type", R"([{"Category":5}])", "/remoteConfigDatas/0/Category"},
        {"a share out of range", R"([{"Category":"interstitial","gailv_android":1e300}])", "gailv_android"},
        {"more than one value", R"([], "remoteConfigDatas": [{"Category":"interstitial"}])", "single JSON value"},
        {"text after a NUL byte", std::string("[]}") + '\0' + R"({"Category":"interstitial"})", "a NUL byte"},
    };
    for (const Case& c : cases) {
        CloudFixture cloud;
        cloud.server.AnswerValues({{"advertisement", c.value}});
        cloud.Start();
        auto settings = CloudFixture::Settings();
        ExpectDefaults(*settings);
        // The received text is logged even when it is then refused, so the log shows what was
        // wrong.
        EXPECT_THAT(cloud.log.texts(), Contains(HasSubstr("收到数据 advertisement: " + Wrapped(c.value)))) << c.what;
        // Exactly one error: the defaults published first raise none, and they are the settings
        // that stay.
        ASSERT_THAT(cloud.log.texts(LogLevel::Error),
                    Contains(HasSubstr("Advert play settings not changed")).Times(1)) << c.what;
        EXPECT_THAT(cloud.log.texts(LogLevel::Error), Contains(HasSubstr(c.reason)).Times(1)) << c.what;
    }
}

TEST(RemoteConfigRestartTest, ActivatedValuesCarryIntoTheNextRunsStartUpPublish) {
    CloudFixture cloud;
    cloud.server.AnswerValues({{"advertisement", kFresh}});
    cloud.Start();
    ASSERT_EQ(CloudFixture::Settings()->remoteConfigDatas.size(), 1u);

    // With the server failing in the second run, the fresh value can only come from the data
    // folder.
    cloud.server.Answer({500, "", {}});
    cloud.Restart();
    // Emptying the settings ensures that the entry found at the end was published by this run.
    CloudFixture::SetSettings({});
    // The log belongs to the fixture and survives Restart(), so the first run's lines must go
    // before RemoteLines() looks for its marker.
    cloud.log.Clear();
    cloud.Start();
    const auto lines = RemoteLines(cloud.GameLog());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "收到数据 advertisement: " + Wrapped(kFresh)) << "the first publish already carries it";
    auto settings = CloudFixture::Settings();
    ASSERT_EQ(settings->remoteConfigDatas.size(), 1u);
    EXPECT_EQ(settings->remoteConfigDatas[0].gailv_android, 0.25f);
    EXPECT_THAT(cloud.log.texts(), Contains(HasSubstr("Fetch failed for unknown reason")).Times(1));
}

TEST(RemoteConfigRestartTest, BadActivatedValueAtStartUpKeepsTheAuthoredSettings) {
    CloudFixture cloud;
    // The value is cut off and unreadable as settings, yet it is still activated and kept for the
    // next run.
    cloud.server.AnswerValues({{"advertisement", "[{\"Category\":"}});
    cloud.Start();

    cloud.server.Answer({500, "", {}});
    cloud.Restart();
    auto authored = CloudFixture::Settings();
    cloud.log.Clear();
    cloud.Start();  // the bad value is read on the worker thread
    // The same pointer means that nothing was published at all: a bad kept value does not fall
    // back to the built-in defaults.
    EXPECT_EQ(CloudFixture::Settings(), authored);
    EXPECT_THAT(cloud.log.texts(LogLevel::Error), Contains(HasSubstr("Advert play settings not changed")).Times(1));
    EXPECT_TRUE(FireBaseAnalyticsProvider::IsDone) << "the start went on";
}
