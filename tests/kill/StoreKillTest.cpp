// The kill test: the game plays headless on one data folder (the autoplay
// bot buys balls, opens key chests and taps the result screens) and is
// killed with SIGKILL, at random moments and just after a purchase, a chest
// opening or a result-screen tap. After every kill the store must open
// without any recovery, and what it holds must be what the game had
// committed: the game logs each saved transaction (ORVO_STORE_LOG_SAVES=1),
// every one of them must pay for what it spends (a purchase saves its price
// with its ball, a chest key with its prize), and the file after the kill
// must equal those transactions, or those plus the one whose line the kill
// cut off. Level, coins, keys and owned balls never go backwards.
//
// A program of its own (one CTest test, bounded in time), not part of
// orvo_tests: it runs the game some forty times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "platform/LogCapture.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPrice = 1000;
constexpr const char* kSavedPrefix = "Settings store: saved ";

// The tracked part of the store: every key, integers and texts as JSON.
using State = std::map<std::string, nlohmann::json>;

enum class Moment { Random, Purchase, Chest, ResultTap };
const char* MomentName(Moment m) {
    switch (m) {
        case Moment::Random: return "random";
        case Moment::Purchase: return "after a purchase";
        case Moment::Chest: return "after a chest opening";
        case Moment::ResultTap: return "after a result-screen tap";
    }
    return "?";
}

std::set<std::string> BallsOf(const std::string& kind) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(ORVO_SOURCE_DIR) / "content/BallImage" / kind))
        if (e.path().extension() == ".png") names.insert(e.path().stem().string());
    return names;
}

int IntOf(const State& s, const std::string& key, int fallback = 0) {
    auto it = s.find(key);
    return it != s.end() && it->second.is_number_integer() ? it->second.get<int>() : fallback;
}

// Reads every row straight from the file, as nothing of the game would.
bool ReadFile(const std::string& file, State& out, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr) == SQLITE_OK &&
              sqlite3_step(q) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
    sqlite3_finalize(q);
    if (!ok) {
        error = "integrity check failed";
        sqlite3_close(db);
        return false;
    }
    out.clear();
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        if (sqlite3_column_type(q, 1) == SQLITE_INTEGER) out[key] = sqlite3_column_int64(q, 1);
        else out[key] = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return true;
}

class Rules {
public:
    Rules() : coinBalls_(BallsOf("Coin")), boxBalls_(BallsOf("Box")), debrisBalls_(BallsOf("Debris")) {}

    // Empty when going from `before` to `after` in one saved transaction is
    // something the game may do; otherwise what is wrong with it.
    std::string Check(const State& before, const State& after) const {
        std::string wrong;
        auto fault = [&wrong](const std::string& text) { wrong += (wrong.empty() ? "" : "; ") + text; };
        const int dLevel = IntOf(after, "Level", 1) - IntOf(before, "Level", 1);
        const int dCoin = IntOf(after, "Coin") - IntOf(before, "Coin");
        const int keysAfter = IntOf(after, "KeyCount"), dKey = keysAfter - IntOf(before, "KeyCount");
        if (dLevel < 0) fault("the level went back by " + std::to_string(-dLevel));
        if (dLevel > 1) fault("the level rose by " + std::to_string(dLevel) + " at once");
        int coinBalls = 0, boxBalls = 0, fragments = 0;
        for (const auto& [key, value] : before) {
            if (key.rfind("IsUnLock", 0) == 0 && value == 1 && IntOf(after, key) != 1) fault(key + " was lost");
            if (key.rfind("NowDebrisCount", 0) == 0 && IntOf(after, key) < value.get<int>())
                fault(key + " went back");
        }
        for (const auto& [key, value] : after) {
            if (key.rfind("IsUnLock", 0) == 0 && value == 1 && IntOf(before, key) != 1) {
                const std::string ball = key.substr(8);
                if (coinBalls_.count(ball) && ball != "Coin4") ++coinBalls;
                if (boxBalls_.count(ball)) ++boxBalls;
            }
            if (key.rfind("NowDebrisCount", 0) == 0) {
                int d = value.get<int>() - IntOf(before, key);
                if (d > 1) fault(key + " rose by " + std::to_string(d) + " at once");
                if (d > 0) fragments += d;
            }
        }
        const int purchases = coinBalls + fragments;
        if (dCoin < 0 && !(dCoin == -kPrice && purchases == 1))
            fault(std::to_string(-dCoin) + " coins spent with " + std::to_string(purchases) + " ball(s) or fragment(s)");
        if (coinBalls > 0 && dCoin != -kPrice)
            fault(std::to_string(coinBalls) + " coin ball(s) owned without their price (coins " +
                  std::to_string(dCoin) + ")");
        if (boxBalls > 0 && dKey != -1) fault("a chest ball won without its key");
        if (dKey < 0) {
            const bool opening = dKey == -1 && (dCoin > 0 || boxBalls == 1);
            const bool leaving = keysAfter == 0 && dLevel == 1;
            if (!opening && !leaving) fault(std::to_string(-dKey) + " key(s) spent without a prize or the next level");
        }
        return wrong;
    }

    const std::set<std::string>& coinBalls() const { return coinBalls_; }

private:
    std::set<std::string> coinBalls_, boxBalls_, debrisBalls_;
};

// One run of the game, killed at one moment.
struct GameRun {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    std::vector<std::string> lines;
};

bool Start(GameRun& run, const std::string& dataDir, unsigned seed) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        unsetenv("DISPLAY");
        setenv("ORVO_CONTENT", ORVO_SOURCE_DIR "/content", 1);
        setenv("ORVO_STORE_LOG_SAVES", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string seedText = std::to_string(seed);
        execl(ORVO_EXE, ORVO_EXE, "--headless", "--autoplay", "--frames", "1000000", "--seed", seedText.c_str(),
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    run.pid = pid;
    run.out = fds[0];
    return true;
}

// Reads what the game printed, waiting up to `ms`; false once it has exited.
bool Pump(GameRun& run, int ms) {
    pollfd p{run.out, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[8192];
    ssize_t n;
    bool open = true;
    while ((n = read(run.out, buf, sizeof buf)) > 0) run.pending.append(buf, static_cast<size_t>(n));
    if (n == 0) open = false;
    size_t at;
    while ((at = run.pending.find('\n')) != std::string::npos) {
        run.lines.push_back(run.pending.substr(0, at));
        run.pending.erase(0, at + 1);
    }
    return open;
}

std::optional<nlohmann::json> SavedBatch(const std::string& line) {
    size_t at = line.find(kSavedPrefix);
    if (at == std::string::npos) return std::nullopt;
    try {
        return nlohmann::json::parse(line.substr(at + std::string(kSavedPrefix).size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

State Apply(State s, const nlohmann::json& batch) {
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        if (it.key() == "*") s.clear();
        else if (it.value().is_null()) s.erase(it.key());
        else s[it.key()] = it.value();
    }
    return s;
}

bool IsMoment(Moment m, const std::string& line, const State& before, const State& after) {
    if (m == Moment::ResultTap)
        return line.find("autoplay: tap Middle/EndUI/") != std::string::npos ||
               line.find("autoplay: tap Middle/CoinLevelEndUI/") != std::string::npos ||
               line.find("autoplay: tap Middle/ReviveUI/") != std::string::npos;
    if (line.find(kSavedPrefix) == std::string::npos) return false;
    const int dCoin = IntOf(after, "Coin") - IntOf(before, "Coin");
    const int dKey = IntOf(after, "KeyCount") - IntOf(before, "KeyCount");
    if (m == Moment::Purchase) return dCoin == -kPrice;
    if (m == Moment::Chest) return dKey == -1;
    return false;
}

std::string Show(const State& s) {
    nlohmann::json j(s);
    return j.dump();
}

}  // namespace

TEST(StoreKillTest, EveryKillLeavesTheCommittedProgressAndAStoreThatOpensAsItIs) {
    TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string file = data + "/prefs.sqlite3";
    Rules rules;
    std::mt19937 random(20261224u);

    // What the game had committed at the end of each run: the file's own
    // contents once the run is killed, plus the harness's top-ups.
    State committed;
    auto topUp = [&](const State& now) {
        auto store = orvo::SettingsStore::Open(file);
        if (IntOf(now, "Coin") < 20 * kPrice) store->SetInt("Coin", 100 * kPrice);
        // Three keys: the next won level offers the key chest.
        if (IntOf(now, "KeyCount") < 3) store->SetInt("KeyCount", 3);
        // Every coin ball owned: nothing left to buy, so sell them again.
        bool allOwned = true;
        for (const std::string& ball : rules.coinBalls())
            allOwned &= ball == "Coin4" || IntOf(now, "IsUnLock" + ball) == 1;
        if (allOwned)
            for (const std::string& ball : rules.coinBalls())
                if (ball != "Coin4") store->DeleteKey("IsUnLock" + ball);
    };
    topUp({});
    std::string error;
    ASSERT_TRUE(ReadFile(file, committed, error)) << error;

    // The plan: aimed kills first in each round, random ones between.
    const std::vector<std::pair<Moment, int>> plan = {
        {Moment::Purchase, 10}, {Moment::Chest, 10}, {Moment::ResultTap, 10}, {Moment::Random, 12}};
    std::vector<Moment> order;
    for (int round = 0; round < 12; ++round)
        for (const auto& [m, count] : plan)
            if (round < count) order.push_back(m);

    std::map<Moment, int> kills, missed;
    int reopenFailures = 0, regressions = 0, commitsSeen = 0, cutOff = 0;
    // Purchase kills that landed before the award was shown (its ball
    // selected at the end of the blinks).
    int duringBlinks = 0;
    std::vector<std::string> faults;
    const auto deadline = Clock::now() + std::chrono::seconds(170);
    unsigned seed = 1;

    for (Moment aim : order) {
        if (Clock::now() > deadline) break;
        GameRun run;
        ASSERT_TRUE(Start(run, data, seed++));
        const auto started = Clock::now();
        // A random kill at 0.2 to 3 s; an aimed one 0 to 15 ms after its
        // moment (headless frames are fast: the shop's 2.8 s of blinks pass
        // in some 10 to 30 ms of real time), or at 20 s if the moment never
        // comes.
        std::uniform_int_distribution<int> randomMs(200, 3000), delayUs(0, 15000);
        const auto randomAt = started + std::chrono::milliseconds(randomMs(random));
        std::optional<Clock::time_point> killAt;
        if (aim == Moment::Random) killAt = randomAt;
        State seen = committed;  // the committed state as the run's lines tell it
        size_t parsed = 0;
        bool hit = aim == Moment::Random, exited = false, shown = false;
        while (!exited) {
            const auto now = Clock::now();
            if (killAt && now >= *killAt) break;
            if (now - started > std::chrono::seconds(20)) break;
            exited = !Pump(run, 1);
            for (; parsed < run.lines.size(); ++parsed) {
                const std::string& line = run.lines[parsed];
                State next = seen;
                if (auto batch = SavedBatch(line)) {
                    next = Apply(seen, *batch);
                    if (hit && batch->contains("NowBall")) shown = true;
                    ++commitsSeen;
                    if (std::string w = rules.Check(seen, next); !w.empty()) {
                        ++regressions;
                        faults.push_back("run " + std::to_string(seed - 1) + ": saved " + batch->dump() + ": " + w);
                    }
                }
                if (!hit && !killAt && IsMoment(aim, line, seen, next)) {
                    hit = true;
                    killAt = Clock::now() + std::chrono::microseconds(delayUs(random));
                }
                seen = next;
            }
        }
        kill(run.pid, SIGKILL);
        int status = 0;
        waitpid(run.pid, &status, 0);
        // Lines written before the kill that were not read yet (the pipe
        // reports its end once the game is gone).
        for (int i = 0; i < 10000 && Pump(run, 10); ++i) {
        }
        for (; parsed < run.lines.size(); ++parsed)
            if (auto batch = SavedBatch(run.lines[parsed])) {
                State next = Apply(seen, *batch);
                if (hit && batch->contains("NowBall")) shown = true;
                ++commitsSeen;
                if (std::string w = rules.Check(seen, next); !w.empty()) {
                    ++regressions;
                    faults.push_back("run " + std::to_string(seed - 1) + ": saved " + batch->dump() + ": " + w);
                }
                seen = next;
            }
        close(run.out);
        if (exited) {
            faults.push_back("run " + std::to_string(seed - 1) + " exited by itself:\n" +
                             (run.lines.empty() ? std::string() : run.lines.back()));
            continue;
        }
        (hit ? kills[aim] : missed[aim]) += 1;
        if (hit && aim == Moment::Purchase && !shown) ++duringBlinks;

        // The store opens as it is: no recovery, no moved file, nothing logged.
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                ++reopenFailures;
                faults.push_back("run " + std::to_string(seed - 1) + ": " + e.path().string() + " appeared");
            }
        State after;
        if (!ReadFile(file, after, error)) {
            ++reopenFailures;
            faults.push_back("run " + std::to_string(seed - 1) + ": the store does not read: " + error);
            break;
        }
        {
            orvo::LogCapture log;
            auto reopened = orvo::SettingsStore::Open(file);
            if (reopened->isInMemory() || reopened->isReadOnly() || log.Count(orvo::LogLevel::Error, "") > 0 ||
                log.Count(orvo::LogLevel::Warning, "") > 0) {
                ++reopenFailures;
                faults.push_back("run " + std::to_string(seed - 1) + ": reopening logged " +
                                 (log.texts().empty() ? std::string("nothing") : log.texts().front()));
            }
        }
        // The file holds the committed transactions, or those and the one
        // the kill cut off before its line was written.
        if (after != seen) {
            ++cutOff;
            if (std::string w = rules.Check(seen, after); !w.empty()) {
                ++regressions;
                faults.push_back("run " + std::to_string(seed - 1) + " (" + MomentName(aim) + "): committed " +
                                 Show(seen) + " but the file holds " + Show(after) + ": " + w);
            }
        }
        topUp(after);
        ASSERT_TRUE(ReadFile(file, committed, error)) << error;
    }

    int total = 0;
    std::string table;
    for (Moment m : {Moment::Random, Moment::Purchase, Moment::Chest, Moment::ResultTap}) {
        total += kills[m] + missed[m];
        table += std::string("  ") + MomentName(m) + ": " + std::to_string(kills[m]) +
                 (missed[m] ? " (+" + std::to_string(missed[m]) + " whose moment never came)" : "") + "\n";
    }
    std::printf("kills: %d\n%spurchase kills during the blinks (award saved, not shown yet): %d\n"
                "committed transactions seen: %d; kills that cut a transaction's line off: %d\n"
                "reopen failures: %d; regressions: %d\n",
                total, table.c_str(), duringBlinks, commitsSeen, cutOff, reopenFailures, regressions);
    for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(reopenFailures, 0);
    EXPECT_EQ(regressions, 0);
    EXPECT_GE(total, 30);
    for (Moment m : {Moment::Purchase, Moment::Chest, Moment::ResultTap}) EXPECT_GE(kills[m], 5) << MomentName(m);
}
