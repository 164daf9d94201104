// Cold start of the executable: `orvo --headless --frames 1` in a fresh data
// folder, wall time and peak resident memory of the child process.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Passed to the child in RunOnce, so it runs with this process's environment.
extern char** environ;

namespace {
long RunOnce(const std::string& dataDir) {
    std::vector<std::string> args = {ORVO_EXE, "--headless", "--frames", "1", "--data-dir", dataDir,
                                     "--log-level", "error"};
    // These pointers refer into args, which must stay alive and unchanged until the spawn; the
    // final null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The -1 never becomes the peak, which starts at 0.
    if (posix_spawn(&pid, ORVO_EXE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    struct rusage usage {};
    // Blocks until the child exits, so the timed span covers its whole run, and fills in the usage
    // of that child alone.
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;  // KiB
}

void BM_ColdStart(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("orvo-bench-start-" + std::to_string(getpid()));
    long peak = 0;
    for (auto _ : state) {
        // Deleting the last run's folder stays untimed; without it, later iterations would find
        // existing data.
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        peak = std::max(peak, RunOnce(dir.string()));
    }
    std::filesystem::remove_all(dir);
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
}  // namespace

BENCHMARK_MAIN();
