#pragma once
// How an AI player's body is driven: Ik, a physics ragdoll (animation off,
// body parts dynamic); Aim, animated (animation on, body parts kinematic).
#include <cstdint>

enum class AIState : int32_t { Ik = 0, Aim = 1 };
