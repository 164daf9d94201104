// Cost of one settings read and one settings write on a real file (WAL,
// synchronous=NORMAL), as the game pays them on every GameTools access.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
