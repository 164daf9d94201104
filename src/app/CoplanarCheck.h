#pragma once
// Finds surfaces that flicker (z-fighting): faces of two mesh renderers
// below one root that lie in one plane, face the same way and overlap with
// some area. Where they overlap the depth test takes one or the other pixel
// by pixel, and the picture shimmers as the camera moves.
//
// Boxes, planes, quads and the caps of cylinders are inspected (the other
// meshes are curved). Two faces that look exactly alike (same colour,
// shading and no texture or object-space pattern) draw the same pixels
// whichever wins, so they are let be: the pitch's white lines meet and
// cross that way.
#include <string>
#include <vector>

#include "platform/Vector3.h"

namespace orvo {
class GameObject;
}

class CoplanarCheck {
public:
    struct Overlap {
        std::string first;   // object path of one renderer, from the root
        std::string second;  // ... and of the other
        orvo::Vector3 normal;
        float offset = 0;    // of the plane along its normal
        float area = 0;      // square units drawn by both
        // "draws a surface in the same plane as …": the fault text.
        std::string What() const;
    };

    // Faces closer than this along their normal count as one plane.
    static constexpr float kPlaneTolerance = 1e-3f;
    // Overlaps smaller than this (square units) are edges that merely touch.
    static constexpr float kMinArea = 1e-3f;

    // Every pair of renderers under root (root included) with such an
    // overlap, each pair once.
    static std::vector<Overlap> Find(const orvo::GameObject* root);
};
