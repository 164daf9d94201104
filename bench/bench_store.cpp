// Cost of one settings read and one settings write on a real file (WAL,
// synchronous=NORMAL), as the game pays them on every GameTools access.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "platform/SettingsStore.h"

namespace {

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvo-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
        store_ = orvo::SettingsStore::Open(dir_ + "/settings.db");
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    orvo::SettingsStore& store() { return *store_; }
    std::string file() const { return dir_ + "/settings.db"; }

private:
    std::string dir_;
    std::unique_ptr<orvo::SettingsStore> store_;
};

void BM_GetInt(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 100; ++i) temp.store().SetInt("Key" + std::to_string(i), i);
    temp.store().SetInt("Coin", 1234);
    const std::string key = "Coin";
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().GetInt(key, 0));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    TempStore temp;
    const std::string key = "Coin";
    int value = 0;
    for (auto _ : state) temp.store().SetInt(key, ++value);
}
BENCHMARK(BM_SetInt);

// A purchase: the price and the ball in one transaction.
void BM_PurchaseTransaction(benchmark::State& state) {
    TempStore temp;
    int coins = 1 << 30;
    for (auto _ : state) {
        temp.store().BeginTransaction();
        temp.store().SetInt("Coin", coins -= 1000);
        temp.store().SetInt("IsUnLockCoin2", 1);
        temp.store().CommitTransaction();
    }
}
BENCHMARK(BM_PurchaseTransaction);

// What a frame pays for a write while another program holds the write lock:
// the write is held in memory after at most one short wait per frame.
void BM_SetIntAndFrameWhileLocked(benchmark::State& state) {
    TempStore temp;
    temp.store().SetInt("Coin", 0);
    sqlite3* blocker = nullptr;
    sqlite3_open(temp.file().c_str(), &blocker);
    sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int value = 0;
    for (auto _ : state) {
        temp.store().SetInt("Coin", ++value);
        temp.store().SaveUnsaved();  // the engine's retry at the end of the frame
    }
    // A label, not a counter: the CSV report needs every counter in every run.
    state.SetLabel("held " + std::to_string(temp.store().unsavedCount()));
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
}
BENCHMARK(BM_SetIntAndFrameWhileLocked)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
