#pragma once
// The AI player's per-frame state machine: Idle waits for the ball, Pursue
// runs at it, Att is committed to a save or a tackle (the machine no longer
// acts). Move has no behaviour of its own.
#include <cstdint>

enum class AI_AimState : int32_t { Idle = 0, Move = 1, Pursue = 2, Att = 3 };
