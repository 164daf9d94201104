#pragma once
// What the ball is doing: Idle outside play, Active while rolling (on the
// pitch or briefly off it after a bounce), Fly after a kick or a knock
// until it touches the pitch again.
#include <cstdint>

enum class BallState : int32_t { Idle = 0, Active = 1, Fly = 2 };
