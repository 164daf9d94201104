#pragma once
// The role of an AI player in a level: one goalkeeper on the goal, field
// players at the layout's markers.
#include <cstdint>

enum class AICharacter : int32_t { Goalie = 0, Footballer = 1 };
