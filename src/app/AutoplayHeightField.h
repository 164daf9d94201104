#pragma once
// The height of the pitch under any point, as the autoplay bot reads it
// from the layout: flat pieces and the tilted ramps alike are the top faces
// of boxes tagged "Plane". A ramp is the one place where the ground is not
// flat, and the one place where rolling sideways drops the ball off a step.
#include <cstdint>
#include <vector>

#include "platform/Vector3.h"

namespace orvo {
class GameObject;
}

class AutoplayHeightField {
public:
    // No height here (open air).
    static constexpr float kNone = -1e9f;

    void Build(const orvo::GameObject* layout);
    bool empty() const { return faces_.empty(); }
    // The highest ground top face over (x, z), kNone over open air.
    float HeightAt(float x, float z) const;
    // The same, asking every face rather than those over the point's
    // square (slower; the answer is the same).
    float HeightOverEveryFace(float x, float z) const;

    // Appends the bits of every face: two fields with the same bits give
    // the same heights.
    void AddBits(std::vector<std::uint32_t>& key) const;

private:
    // A box's top face: its centre and axes on the face, its half sizes and
    // the face's up normal.
    struct Face {
        orvo::Vector3 centre, axisX, axisZ, normal;
        float halfX = 0, halfZ = 0;
    };
    bool OnFace(const Face& f, float x, float z, float* y) const;
    void IndexFaces();

    std::vector<Face> faces_;
    // The faces over each square of a coarse grid on the ground (indices
    // into faces_, in order): a face lies over every square its outline
    // touches. Outside the grid no face lies. Without it (no faces, or a
    // face on its edge) every face is asked.
    static constexpr float kSquare = 4.0f;
    bool indexed_ = false;
    float gridX_ = 0, gridZ_ = 0;
    int gridW_ = 0, gridD_ = 0;
    std::vector<int> squareStart_;  // per square, where its faces begin in squareFaces_
    std::vector<int> squareFaces_;
};
