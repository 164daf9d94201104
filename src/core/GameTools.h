#pragma once
// The player's persisted progress and switches (read through the settings
// store on every access) and the live tuning values of the ball and the
// follow camera (in memory, start values on every launch).
#include <array>
#include <string>

#include "core/TuningKnobs.h"
#include "platform/Action.h"

class GameTools {
public:
    GameTools() = delete;

    // Change notifications, fired after every write, in subscription order.
    static inline orvo::Action<> UpdateLevelAction;
    static inline orvo::Action<> updateNowBallAction;
    static inline orvo::Action<> updateCoinAction;
    static inline orvo::Action<> updateKeyCountAction;

    // A stored level below 1 (no such level exists) reads as 1.
    static int Level();
    static void SetLevel(int value);
    static std::string NowBall();
    static void SetNowBall(const std::string& value);
    static int Coin();
    static void SetCoin(int value);
    // Coin + amount, saturating at the largest int (and at the smallest for
    // a negative amount) rather than wrapping.
    static void AddCoin(int amount);
    // Stored clamped to 0..3.
    static int KeyCount();
    static void SetKeyCount(int value);
    // True exactly when the stored integer is 1.
    static bool IsSound();
    static void SetIsSound(bool value);
    static bool IsVibration();
    static void SetIsVibration(bool value);

    // Tuning values (the table in TuningKnobs): MoveSpeed() / SetMoveSpeed(v)
    // and so on, one pair per knob. Written only by the developer tuning
    // panel and the development command line.
#define GAME_TUNING_ACCESSORS(name, type, ...)                                                      \
    static type name() { return static_cast<type>(tuning_[static_cast<size_t>(TuningKnob::name)]); } \
    static void Set##name(type v) { tuning_[static_cast<size_t>(TuningKnob::name)] = v; }
    GAME_TUNING_KNOBS(GAME_TUNING_ACCESSORS)
#undef GAME_TUNING_ACCESSORS

    // Any knob by its table entry (an int knob holds a whole number).
    static double Tuning(TuningKnob knob) { return tuning_[static_cast<size_t>(knob)]; }
    static void SetTuning(TuningKnob knob, double value) { tuning_[static_cast<size_t>(knob)] = value; }

    // Sums and products of stored counts that stop at the ends of int.
    static int SaturatingAdd(int a, int b);
    static int SaturatingMul(int a, int b);

    // Start values, for the tuning panel's reset and for tests.
    static void ResetTuning();

private:
#define GAME_TUNING_START(name, type, start, ...) static_cast<double>(static_cast<type>(start)),
    static inline std::array<double, TuningKnobs::kCount> tuning_{GAME_TUNING_KNOBS(GAME_TUNING_START)};
#undef GAME_TUNING_START
};
