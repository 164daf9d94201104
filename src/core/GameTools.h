#pragma once
// The player's persisted progress and switches (read through the settings
// store on every access) and the live tuning values of the ball and the
// follow camera (in memory, start values on every launch).
#include <string>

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

    // Tuning values: written only by the developer tuning panel.
    static int MoveSpeed() { return movespeed; }
    static void SetMoveSpeed(int v) { movespeed = v; }
    static int FlyMin() { return flymin; }
    static void SetFlyMin(int v) { flymin = v; }
    static int FlyMax() { return flymax; }
    static void SetFlyMax(int v) { flymax = v; }
    static int FlySpeed() { return flyspeed; }
    static void SetFlySpeed(int v) { flyspeed = v; }
    static int ByFly() { return byfly; }
    static void SetByFly(int v) { byfly = v; }
    static int MaxUp() { return maxup; }
    static void SetMaxUp(int v) { maxup = v; }
    static int StartMove() { return startmove; }
    static void SetStartMove(int v) { startmove = v; }
    static int FlyStartMove() { return flystartmove; }
    static void SetFlyStartMove(int v) { flystartmove = v; }
    static float CameraRota() { return camerarota; }
    static void SetCameraRota(float v) { camerarota = v; }
    static float CameraMove() { return cameramove; }
    static void SetCameraMove(float v) { cameramove = v; }
    static float BallMass() { return ballmass; }
    static void SetBallMass(float v) { ballmass = v; }
    static float FlyUp() { return flyup; }
    static void SetFlyUp(float v) { flyup = v; }
    static float Drag() { return drag; }
    static void SetDrag(float v) { drag = v; }
    static float TouchSen() { return touchsen; }
    static void SetTouchSen(float v) { touchsen = v; }
    static float DownForce() { return downforce; }
    static void SetDownForce(float v) { downforce = v; }

    // Sums and products of stored counts that stop at the ends of int.
    static int SaturatingAdd(int a, int b);
    static int SaturatingMul(int a, int b);

    // Start values, for the tuning panel's reset and for tests.
    static void ResetTuning();

private:
    static inline int movespeed = 17;
    static inline int flymin = 20;
    static inline int flymax = 80;
    static inline int flyspeed = 146;
    static inline int byfly = 60;
    static inline int maxup = 11;
    static inline int startmove = 202;
    static inline int flystartmove = 10;
    static inline float camerarota = 0.82f;
    static inline float cameramove = 0.02f;
    static inline float ballmass = 1.0f;
    static inline float flyup = 1.33f;
    static inline float drag = 0.82f;
    static inline float touchsen = 35.0f;
    static inline float downforce = 10.0f;
};
