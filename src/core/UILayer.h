#pragma once
#include <cstdint>

// The child index of a layer under the main canvas; later layers draw on top.
enum class UILayer : int32_t { Down = 0, Middle = 1, MiddleTop = 2, Top = 3 };
