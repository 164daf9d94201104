// Cost of one AudioManager::Play: the sound switch read, the lookup, two
// random draws, the gain and pitch updates and the (re)start of the source.
// Arg 0: loopback device (nothing mixed between plays); 1: OpenAL's null
// output, which mixes in real time on its own thread; 2: no device (the
// silent fallback). Plays go to "Goal" (second in the table) and to "BG"
// (the last entry) to show the lookup cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace {

class Game {
public:
    explicit Game(int mode) {
        if (mode == 0) orvo::AudioSystem::UseLoopback(44100);
        else if (mode == 1) orvo::AudioSystem::UseDevice();
        else orvo::AudioSystem::UseSilence();
        orvo::Resources::SetRoot(std::string(ORVO_SOURCE_DIR) + "/content");
        store_ = orvo::SettingsStore::OpenInMemory();
        orvo::PlayerPrefs::SetStore(store_.get());
        engine_ = std::make_unique<orvo::Engine>();
        AudioManager::Instance()->InitAudio();
    }
    ~Game() {
        engine_.reset();
        orvo::PlayerPrefs::SetStore(nullptr);
    }
    orvo::AudioSystem::Mode mode() const { return orvo::AudioSystem::Get()->mode(); }

private:
    std::unique_ptr<orvo::SettingsStore> store_;
    std::unique_ptr<orvo::Engine> engine_;
};

const char* ModeName(orvo::AudioSystem::Mode m) {
    switch (m) {
        case orvo::AudioSystem::Mode::Device: return "device";
        case orvo::AudioSystem::Mode::Loopback: return "loopback";
        case orvo::AudioSystem::Mode::Silent: return "silent";
    }
    return "?";
}

void PlayLoop(benchmark::State& state, const std::string& name) {
    Game game(static_cast<int>(state.range(0)));
    state.SetLabel(ModeName(game.mode()));
    AudioManager* m = AudioManager::Instance();
    for (auto _ : state) m->Play(name);
}

void BM_PlayGoal(benchmark::State& state) { PlayLoop(state, "Goal"); }
BENCHMARK(BM_PlayGoal)->Arg(0)->Arg(1)->Arg(2);

void BM_PlayBG(benchmark::State& state) { PlayLoop(state, "BG"); }
BENCHMARK(BM_PlayBG)->Arg(0)->Arg(2);

// The early return when the player switched sound off.
void BM_PlaySoundOff(benchmark::State& state) {
    Game game(0);
    GameTools::SetIsSound(false);
    AudioManager* m = AudioManager::Instance();
    for (auto _ : state) m->Play("Goal");
}
BENCHMARK(BM_PlaySoundOff);

}  // namespace

int main(int argc, char** argv) {
    // The null output: a device that mixes in real time with no sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
