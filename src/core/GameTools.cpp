/*
 * Reads and writes the player's saved values through PlayerPrefs under fixed string keys, while
 * the tuning values stay in a static array. The setters for level, ball, coins and keys store
 * first and then invoke their action, so a listener that reads back gets the new value. The sound
 * and vibration setters notify nobody.
 */
#include "core/GameTools.h"

#include <algorithm>
#include <limits>

#include "platform/GlobalState.h"
#include "platform/PlayerPrefs.h"

using orvo::PlayerPrefs;

namespace {
// The actions are static and would otherwise carry subscribers over a reset of the global state.
// Saved preferences are not touched here.
orvo::GlobalState::Registration resetGameTools("GameTools notifications and tuning", [] {
    GameTools::UpdateLevelAction.Clear();
    GameTools::updateNowBallAction.Clear();
    GameTools::updateCoinAction.Clear();
    GameTools::updateKeyCountAction.Clear();
    GameTools::ResetTuning();
});
}  // namespace

// The floor applies only on reading; SetLevel stores the value as given.
int GameTools::Level() { return std::max(1, PlayerPrefs::GetInt("Level", 1)); }

void GameTools::SetLevel(int value) {
    PlayerPrefs::SetInt("Level", value);
    UpdateLevelAction.Invoke();
}

std::string GameTools::NowBall() { return PlayerPrefs::GetString("NowBall", "Coin4"); }

void GameTools::SetNowBall(const std::string& value) {
    PlayerPrefs::SetString("NowBall", value);
    updateNowBallAction.Invoke();
}

int GameTools::Coin() { return PlayerPrefs::GetInt("Coin", 0); }

void GameTools::SetCoin(int value) {
    PlayerPrefs::SetInt("Coin", value);
    updateCoinAction.Invoke();
}

void GameTools::AddCoin(int amount) { SetCoin(SaturatingAdd(Coin(), amount)); }

int GameTools::SaturatingAdd(int a, int b) {
    // Widened before adding: 2147483647 + 1 becomes 2147483648 and is clamped back to 2147483647,
    // where plain int addition would overflow.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GameTools::SaturatingMul(int a, int b) {
    long long product = static_cast<long long>(a) * b;
    return static_cast<int>(
        std::clamp<long long>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GameTools::KeyCount() { return PlayerPrefs::GetInt("KeyCount", 0); }

void GameTools::SetKeyCount(int value) {
    // A value of 5 is stored as 3 and -1 as 0; the action fires even when the stored count does
    // not change.
    PlayerPrefs::SetInt("KeyCount", std::clamp(value, 0, 3));
    updateKeyCountAction.Invoke();
}

bool GameTools::IsSound() { return PlayerPrefs::GetInt("IsSound", 1) == 1; }
void GameTools::SetIsSound(bool value) { PlayerPrefs::SetInt("IsSound", value ? 1 : 0); }

bool GameTools::IsVibration() { return PlayerPrefs::GetInt("IsVibration", 1) == 1; }
void GameTools::SetIsVibration(bool value) { PlayerPrefs::SetInt("IsVibration", value ? 1 : 0); }

void GameTools::ResetTuning() {
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) SetTuning(knob.id, knob.start);
}
