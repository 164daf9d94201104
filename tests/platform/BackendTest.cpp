// The engine reaches the host only through the installed backend: a host
// that records its calls sees every committed write, every address opened,
// every rumble pulse and every worker thread.
#include "platform/Backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "TestEngine.h"
#include "platform/Application.h"
#include "platform/EventLog.h"
#include "platform/Haptics.h"
#include "platform/HeadlessBackend.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/WorkerThreads.h"

using namespace orvo;

namespace {

// A backend that notes what the engine asks of it and reports success, so no browser, rumble motor
// or file flush is involved. Calls it does not override go to HeadlessBackend.
class RecordingHost : public HeadlessBackend {
public:
    const char* name() const override { return "recording"; }
    bool displayUp() const override { return true; }
    bool OpenURL(const std::string& url, std::string& error) override {
        opened.push_back(url);
        return true;
    }
    void MakeDurable(const std::string& file) override { durable.push_back(file); }
    bool PrepareHaptics(std::string& why) override { return true; }
    void Rumble(float strength, unsigned milliseconds) override { pulses.emplace_back(strength, milliseconds); }
    std::thread StartThread(std::function<void()> work) override {
        ++threads;
        // Counts and then hands on to the base class, so the work really runs and the test can
        // join it.
        return HeadlessBackend::StartThread(std::move(work));
    }

    std::vector<std::string> opened;
    std::vector<std::string> durable;
    std::vector<std::pair<float, unsigned>> pulses;
    std::atomic<int> threads{0};
};

// Installs a fresh RecordingHost for each test. Haptics is released before each change of backend,
// so a device prepared on one is not carried over to the next.
class BackendTest : public ::testing::Test {
protected:
    BackendTest() {
        auto owned = std::make_unique<RecordingHost>();
        // The plain pointer is taken before ownership moves into Install, since `owned` is null
        // afterwards. It is only for reading the records while this backend stays installed.
        host = owned.get();
        Haptics::Release();
        Backend::Install(std::move(owned));
    }
    ~BackendTest() override {
        Haptics::Release();
        Backend::Install(nullptr);
    }

    RecordingHost* host;
};

}  // namespace

TEST_F(BackendTest, TheInstalledBackendServesAndTheBuildsOwnReturnsAfter) {
    EXPECT_STREQ(Backend::Current().name(), "recording");
    // Null means the build's own backend. The fixture's destructor makes the same call again,
    // which must be harmless; `host` is not used after this line.
    Backend::Install(nullptr);
    EXPECT_STRNE(Backend::Current().name(), "recording");
    EXPECT_STREQ(Backend::Current().name(), "desktop");
}

TEST_F(BackendTest, EveryCommittedWriteOfAStoreFileIsMadeDurable) {
    TempDir dir;
    const std::string file = dir.str() + "/prefs.sqlite3";
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    // Opening the store may itself commit, so the writes are counted from here: two sets, one
    // delete and the clearing make four.
    const size_t afterOpen = host->durable.size();
    store->SetInt("Coin", 5);
    store->SetString("NowBall", "Coin2");
    store->DeleteKey("Coin");
    store->DeleteAll();
    ASSERT_EQ(host->durable.size(), afterOpen + 4);
    for (size_t i = afterOpen; i < host->durable.size(); ++i) EXPECT_EQ(host->durable[i], file);
    store->GetInt("Coin", 0);  // a read commits nothing
    EXPECT_EQ(host->durable.size(), afterOpen + 4);

    auto memory = SettingsStore::OpenInMemory();
    memory->SetInt("Coin", 1);
    EXPECT_EQ(host->durable.size(), afterOpen + 4) << "a store in memory has nothing to keep";
}

TEST_F(BackendTest, EveryKeptAnalyticsEventIsMadeDurable) {
    TempDir dir;
    const std::string file = dir.str() + "/analytics.sqlite3";
    EventLog log(file, "test: ");
    log.Record("RankCount", "PlayerRank", "3");
    log.Record("RankCount", "PlayerRank", "4");
    // The whole list is compared, so each event must give exactly one call and opening the log
    // none.
    EXPECT_EQ(host->durable, (std::vector<std::string>{file, file}));
}

TEST_F(BackendTest, OnlyCheckedWebAddressesReachTheHost) {
    // Only the first has a web scheme and no space. The check happens before the backend, so the
    // other two leave no record in a host that would accept anything.
    Application::OpenURL("https://play.example.com/store/apps/details?id=orvo");
    Application::OpenURL("file:///etc/passwd");
    Application::OpenURL("http://a b");
    EXPECT_EQ(host->opened, std::vector<std::string>{"https://play.example.com/store/apps/details?id=orvo"});
}

TEST_F(BackendTest, PulsesReachTheHostsRumbleWithTheirStrengthAndLength) {
    Haptics::Selection();
    Haptics::DefaultVibration();
    // Stops the test if a pulse is missing, as the lines below index both entries.
    ASSERT_EQ(host->pulses.size(), 2u);
    EXPECT_FLOAT_EQ(host->pulses[0].first, 0.35f);
    EXPECT_EQ(host->pulses[0].second, 25u);
    EXPECT_FLOAT_EQ(host->pulses[1].first, 1.0f);
    EXPECT_EQ(host->pulses[1].second, 400u);
    EXPECT_TRUE(Haptics::hasDevice());
}

TEST_F(BackendTest, WorkerThreadsAreStartedByTheHost) {
    // Declared before the workers, which hold its address, so it is destroyed after them.
    MainThreadDispatcher dispatcher;
    WorkerThreads workers(&dispatcher);
    std::atomic<int> ran{0};
    ASSERT_TRUE(workers.Run([&] { ++ran; }));
    ASSERT_TRUE(workers.Run([&] { ++ran; }));
    // Both tasks write to `ran` through a reference, so they must be finished before it is read
    // and before it goes out of scope.
    workers.JoinAll();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(host->threads, 2);
}
