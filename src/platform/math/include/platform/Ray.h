/*
 * Gives points on a line by signed distance from its origin.
 */
#pragma once
#include "platform/Vector3.h"

namespace orvo {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace orvo
