// The remote-configuration stand-in: the endpoint it accepts, what it makes
// of the server's answers, throttling, the fetch cache, activation and what
// it keeps in the data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "LoopbackConfigServer.h"
#include "TestEngine.h"
#include "platform/AppSettings.h"
#include "platform/FirebaseRemoteConfig.h"
#include "platform/LogCapture.h"
#include "platform/RemoteConfigEndpoint.h"
#include "platform/RemoteConfigHttp.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
namespace fs = std::filesystem;

namespace {
// A server on 127.0.0.1 that sends its headers at once and then one byte of
// body a second, for ever: no single read ever waits long.
class TricklingServer {
public:
    TricklingServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 20 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
                if (stopping_) return false;
                return sink.write(" ", 1);
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (port_ > 0 && !server_.is_running()) std::this_thread::yield();
    }
    ~TricklingServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    int requests() const { return requests_; }

private:
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TEST(RemoteConfigEndpointTest, AcceptsWebAddressesAndLogsOnlyTheirOrigin) {
    struct Case {
        const char* url;
        const char* origin;
        const char* target;
        bool credentials;
    } cases[] = {
        {"http://127.0.0.1:8080/config?key=abc#part", "http://127.0.0.1:8080", "/config?key=abc", false},
        {"HTTPS://Example.com", "https://Example.com:443", "/", false},
        {"https://user:secret@config.example.com/v1", "https://config.example.com:443", "/v1", true},
        {"http://[::1]:9000/c", "http://[::1]:9000", "/c", false},
        {"http://host?x=1", "http://host:80", "/?x=1", false},
    };
    for (const Case& c : cases) {
        std::string whyNot;
        auto e = RemoteConfigEndpoint::Parse(c.url, &whyNot);
        ASSERT_TRUE(e) << c.url << ": " << whyNot;
        EXPECT_EQ(e->origin(), c.origin) << c.url;
        EXPECT_EQ(e->target(), c.target) << c.url;
        EXPECT_EQ(e->hasCredentials(), c.credentials) << c.url;
    }
    auto withSecret = RemoteConfigEndpoint::Parse("https://user:secret@config.example.com/v1");
    EXPECT_EQ(withSecret->user(), "user");
    EXPECT_EQ(withSecret->password(), "secret");
}

TEST(RemoteConfigEndpointTest, CredentialsArePercentDecoded) {
    struct Case {
        const char* url;
        const char* user;
        const char* password;
    } cases[] = {
        {"https://us%40er:p%3Ass%25w%2Fd@host/c", "us@er", "p:ss%w/d"},
        {"https://%E7%90%83:x@host", "球", "x"},
        {"https://only%20user@host", "only user", ""},
        {"https://a:b@c@host", "a", "b@c"},
    };
    for (const Case& c : cases) {
        auto e = RemoteConfigEndpoint::Parse(c.url);
        ASSERT_TRUE(e) << c.url;
        EXPECT_EQ(e->user(), c.user) << c.url;
        EXPECT_EQ(e->password(), c.password) << c.url;
        EXPECT_EQ(e->origin(), "https://host:443") << c.url;
    }
    for (const char* url : {"https://user:pa%2@host", "https://us%zzer:secret@host", "https://user:secret%@host"}) {
        std::string whyNot;
        EXPECT_FALSE(RemoteConfigEndpoint::Parse(url, &whyNot)) << url;
        EXPECT_THAT(whyNot, HasSubstr("%")) << url << ": " << whyNot;
        EXPECT_THAT(whyNot, Not(HasSubstr("secret"))) << url;
    }
}

TEST(RemoteConfigEndpointTest, RefusesEverythingElseWithoutRepeatingIt) {
    const char* urls[] = {
        "", "ftp://user:secret@host/x", "file:///etc/passwd", "javascript:alert(1)", "host/config",
        "http://", "http://:80/", "http://user:secret@/x", "http://host:0", "http://host:65536",
        "http://host:12ab", "http://ho st/", "http://host/\x01", "http://h\xc3\xa9/", "http://[::1/", "http://a$b/",
    };
    for (const char* url : urls) {
        std::string whyNot;
        EXPECT_FALSE(RemoteConfigEndpoint::Parse(url, &whyNot)) << url;
        EXPECT_FALSE(whyNot.empty()) << url;
        EXPECT_THAT(whyNot, Not(HasSubstr("secret"))) << url;
    }
}

TEST(RemoteConfigHttpTest, RetryAfterIsSecondsOrADateHeldToADay) {
    const Clock::time_point now = Clock::from_time_t(1'700'000'000);
    auto httpDate = [](Clock::time_point t) {
        const std::time_t tt = Clock::to_time_t(t);
        std::tm utc{};
        gmtime_r(&tt, &utc);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        return std::string(text);
    };
    struct Case {
        std::string header;
        std::chrono::seconds wait;
    } cases[] = {
        {"120", 120s},
        {" 5 ", 5s},
        {"0", 0s},
        {"", RemoteConfigHttp::kDefaultThrottle},
        {"soon", RemoteConfigHttp::kDefaultThrottle},
        {"-5", RemoteConfigHttp::kDefaultThrottle},
        {"99999999999999999999", RemoteConfigHttp::kLongestThrottle},
        {"172800", RemoteConfigHttp::kLongestThrottle},
        {httpDate(now + 90s), 90s},
        {httpDate(now - 90s), 0s},
        // Dates far from now, beyond what the clock counts in nanoseconds.
        {"Wed, 01 May 4048 00:00:00 GMT", RemoteConfigHttp::kLongestThrottle},
        {"Fri, 31 Dec 9999 23:59:59 GMT", RemoteConfigHttp::kLongestThrottle},
        {"Mon, 01 Jan 1000 00:00:00 GMT", 0s},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteConfigHttp::RetryAfter(c.header, now), c.wait) << c.header;
}

TEST(RemoteConfigHttpTest, AnswerMustBeAnObjectOfTexts) {
    auto good = RemoteConfigHttp::ReadValues(R"({"advertisement":"[]","other":"x"})");
    ASSERT_EQ(good.outcome, RemoteConfigAnswer::Outcome::Values);
    EXPECT_EQ(good.values, (std::map<std::string, std::string>{{"advertisement", "[]"}, {"other", "x"}}));

    struct Case {
        std::string body;
        const char* reason;
    } cases[] = {
        {"nope", "not JSON"},
        // The JSON parser alone would stop at the NUL and take the object.
        {std::string(R"({"a":"1"})") + '\0' + "junk", "not JSON (it holds a NUL byte)"},
        {"", "not JSON"},
        {"[]", "an array, not a JSON object"},
        {R"({"advertisement":[]})", "\"advertisement\" is an array"},
        {R"({"a":"1","b":2})", "\"b\" is a number"},
    };
    for (const Case& c : cases) {
        auto answer = RemoteConfigHttp::ReadValues(c.body);
        EXPECT_EQ(answer.outcome, RemoteConfigAnswer::Outcome::Failed) << c.body;
        EXPECT_THAT(answer.reason, HasSubstr(c.reason)) << c.body << " → " << answer.reason;
    }
}

TEST(RemoteConfigHttpTest, ATricklingServerIsCutOffAtTheDeadline) {
    TricklingServer server;
    const auto start = std::chrono::steady_clock::now();
    const RemoteConfigAnswer answer = RemoteConfigHttp::Fetch(*RemoteConfigEndpoint::Parse(server.url()), 2s);
    EXPECT_EQ(answer.outcome, RemoteConfigAnswer::Outcome::Failed);
    EXPECT_EQ(answer.reason, "no complete answer within 2 s");
    EXPECT_LT(SecondsSince(start), 10.0) << "each read is quick, yet the request ends at its deadline";
}

class FirebaseRemoteConfigTest : public ::testing::Test {
protected:
    ~FirebaseRemoteConfigTest() override { workers->Close(); }

    std::unique_ptr<FirebaseRemoteConfig> Client(std::optional<std::string> url) {
        FirebaseRemoteConfig::Settings settings;
        settings.dataPath = data.str();
        settings.timeout = 5s;
        if (url) settings.endpoint = RemoteConfigEndpoint::Parse(*url);
        auto client = std::make_unique<FirebaseRemoteConfig>(settings, workers);
        client->SetDefaultsAsync({{"advertisement", "default"}});
        return client;
    }
    // Waits on this thread: the fetch completes on a worker thread.
    template <class T>
    Task<T> Finished(Task<T> task) {
        task.Wait();
        workers->JoinAll();
        return task;
    }
    std::string StoredFile() const { return data.str() + "/remote_config.json"; }

    TestEngine game;
    LoopbackConfigServer server;
    TempDir data;
    std::shared_ptr<WorkerThreads> workers = std::make_shared<WorkerThreads>(&game.engine().dispatcher());
    LogCapture log;
};

TEST_F(FirebaseRemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
    server.AnswerValues({{"advertisement", "fresh"}});
    auto client = Client(server.url());
    EXPECT_EQ(client->GetString("advertisement"), "default");
    EXPECT_EQ(client->GetString("unknown"), "");

    const Clock::time_point before = Clock::now();
    ASSERT_TRUE(Finished(client->FetchAsync(0s)).IsCompletedSuccessfully());
    const ConfigInfo info = client->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_GE(info.fetchTime, before);
    EXPECT_LE(info.fetchTime, Clock::now());
    EXPECT_EQ(client->GetString("advertisement"), "default") << "not active yet";

    // Fetch-and-activate right after a fetch activates it without asking again.
    EXPECT_TRUE(Finished(client->FetchAndActivateAsync()).Result());
    EXPECT_EQ(client->GetString("advertisement"), "fresh");
    EXPECT_FALSE(Finished(client->FetchAndActivateAsync()).Result()) << "nothing new to activate";
    EXPECT_EQ(server.requests(), 1);

    ASSERT_TRUE(Finished(client->FetchAsync(0s)).IsCompletedSuccessfully());
    EXPECT_EQ(server.requests(), 2) << "a cache expiry of zero always asks";
}

TEST_F(FirebaseRemoteConfigTest, ActivatedValuesAreKeptForTheNextRun) {
    server.AnswerValues({{"advertisement", "fresh"}, {"other", "x"}});
    Finished(Client(server.url())->FetchAndActivateAsync());
    auto later = Client(std::nullopt);
    EXPECT_EQ(later->GetString("advertisement"), "fresh");
    EXPECT_EQ(later->GetString("other"), "x");
}

TEST_F(FirebaseRemoteConfigTest, DamagedStoredValuesAreMovedAsideAndTheDefaultsServe) {
    const char* contents[] = {"not json", "[]", R"({"other":1})", R"({"activated":{"advertisement":5}})"};
    for (const char* content : contents) {
        for (auto& entry : fs::directory_iterator(data.path())) fs::remove(entry.path());
        std::ofstream(StoredFile()) << content;
        log.Clear();
        auto client = Client(std::nullopt);
        EXPECT_EQ(client->GetString("advertisement"), "default") << content;
        EXPECT_THAT(log.texts(LogLevel::Error), Contains(HasSubstr("is damaged")).Times(1)) << content;
        EXPECT_FALSE(fs::exists(StoredFile())) << content;
        int aside = 0;
        for (auto& entry : fs::directory_iterator(data.path()))
            aside += entry.path().filename().string().rfind("remote_config.json.damaged-", 0) == 0;
        EXPECT_EQ(aside, 1) << content << ": kept for a look, not lost";
    }
}

TEST_F(FirebaseRemoteConfigTest, FailedFetchesGiveTheirReasonAndKeepTheValues) {
    struct Case {
        const char* what;
        LoopbackConfigServer::Reply reply;
        FetchFailureReason reason;
        const char* logged;
    } cases[] = {
        {"server error", {503, "", {}}, FetchFailureReason::Error, "HTTP 503"},
        {"not found", {404, "", {}}, FetchFailureReason::Error, "HTTP 404"},
        {"not an object", {200, "[1]", {}}, FetchFailureReason::Error, "not a JSON object"},
        {"a value that is no text", {200, R"({"advertisement":[]})", {}}, FetchFailureReason::Error, "not a text"},
        {"too large", {200, std::string(RemoteConfigHttp::kMaximumAnswerBytes + 1, ' '), {}}, FetchFailureReason::Error,
         "larger than"},
        {"throttled", {429, "", {{"Retry-After", "30"}}}, FetchFailureReason::Throttled, "throttles the fetches for 30 s"},
    };
    for (const Case& c : cases) {
        server.Answer(c.reply);
        log.Clear();
        auto client = Client(server.url());
        Task<bool> fetch = Finished(client->FetchAndActivateAsync());
        EXPECT_TRUE(fetch.IsFaulted()) << c.what;
        EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Failure) << c.what;
        EXPECT_EQ(client->Info().lastFetchFailureReason, c.reason) << c.what;
        EXPECT_EQ(client->GetString("advertisement"), "default") << c.what;
        EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr(c.logged)).Times(1)) << c.what;
    }
}

TEST_F(FirebaseRemoteConfigTest, ThrottledClientAsksNobodyUntilTheEndTime) {
    server.Answer({429, "", {{"Retry-After", "600"}}});
    auto client = Client(server.url());
    const Clock::time_point before = Clock::now();
    Finished(client->FetchAsync(0s));
    const Clock::time_point end = client->Info().throttledEndTime;
    EXPECT_GE(end, before + 600s);
    EXPECT_LE(end, Clock::now() + 600s);

    server.AnswerValues({{"advertisement", "fresh"}});
    Task<void> again = client->FetchAsync(0s);
    EXPECT_TRUE(again.IsFaulted()) << "fails at once";
    EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(client->Info().throttledEndTime, end);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(FirebaseRemoteConfigTest, NoEndpointOrNoServerIsAnError) {
    auto offline = Client(std::nullopt);
    Task<void> fetch = offline->FetchAsync(0s);
    EXPECT_TRUE(fetch.IsFaulted()) << "fails at once, without a worker";
    EXPECT_EQ(offline->Info().lastFetchFailureReason, FetchFailureReason::Error);

    std::string closedUrl;
    {
        LoopbackConfigServer gone;
        closedUrl = gone.url();
    }
    auto unreachable = Client(closedUrl);
    EXPECT_TRUE(Finished(unreachable->FetchAsync(0s)).IsFaulted());
    EXPECT_EQ(unreachable->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("no answer")).Times(1));
}

TEST_F(FirebaseRemoteConfigTest, ClosingDoesNotWaitForARequestInFlight) {
    TricklingServer slow;
    FirebaseRemoteConfig::Settings settings;
    settings.dataPath = data.str();
    settings.timeout = 120s;
    settings.endpoint = RemoteConfigEndpoint::Parse(slow.url());
    FirebaseRemoteConfig client(settings, workers);
    Task<void> fetch = client.FetchAsync(0s);
    while (slow.requests() == 0) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(1500ms);  // a byte or two has arrived
    const auto start = std::chrono::steady_clock::now();
    workers->Close();
    EXPECT_LT(SecondsSince(start), 5.0) << "the exit would otherwise wait up to 120 s";
    ASSERT_TRUE(fetch.IsCompleted());
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.error(), "cancelled: the game is closing");
    EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST_F(FirebaseRemoteConfigTest, CredentialsAreSentButNeverLogged) {
    server.Answer({500, "", {}});
    const std::string url = server.url();
    const std::string withUser = "http://orvo:pa55word@" + url.substr(std::string("http://").size());
    auto client = Client(withUser);
    Finished(client->FetchAsync(0s));
    EXPECT_EQ(server.lastAuthorization(), "Basic b3J2bzpwYTU1d29yZA==");
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("pa55word"))));
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("fetch from http://127.0.0.1:")).Times(1));
    Finished(client->FetchAsync(0s));
    EXPECT_THAT(log.texts(LogLevel::Warning),
                Contains(HasSubstr("over plain http")).Times(1)) << "warned once, on the first fetch";

    // Escaped, a name and password may hold ':' and '@'; they are sent decoded.
    const std::string escaped = "http://or%3Avo:pa%40ss@" + url.substr(std::string("http://").size());
    Finished(Client(escaped)->FetchAsync(0s));
    EXPECT_EQ(server.lastAuthorization(), "Basic b3I6dm86cGFAc3M=");  // "or:vo:pa@ss"
    Finished(Client(url)->FetchAsync(0s));
    EXPECT_THAT(log.texts(LogLevel::Warning),
                Contains(HasSubstr("over plain http")).Times(2)) << "no warning without credentials";

    AppSettings::Set("remote_config_url", "ftp://orvo:pa55word@127.0.0.1/config");
    auto settings = FirebaseRemoteConfig::SettingsFromAppSettings(data.str());
    AppSettings::ClearForTesting();
    EXPECT_FALSE(settings.endpoint);
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(HasSubstr("remote_config_url is not used: only http and https")).Times(1));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("pa55word"))));
}
