#pragma once
// A triangle mesh for static geometry (ground pieces, ramps). On a
// Rigidbody the convex hull of the mesh stands in (moving triangle soups
// are neither cheap nor robust).
#include <string>
#include <vector>

#include "platform/Collider.h"

namespace orvo {

class MeshCollider : public Collider {
public:
    // A primitive named and sized as MeshRenderer does: "box" (size), "plane"
    // (size.x by size.z in xz, facing +y), "quad" (size.x by size.y in xy,
    // facing -z), "ramp" (a wedge filling the lower half-diagonal of the box
    // of that size: flat at -z, rising to the top at +z). Empty when explicit
    // vertices are used.
    const std::string& mesh() const { return mesh_; }
    void set_mesh(const std::string& primitive);
    const Vector3& size() const { return size_; }
    void set_size(const Vector3& value);
    // Explicit geometry: vertices in local space, triangles as index triples.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // The geometry of a named primitive; false for an unknown name.
    static bool PrimitiveGeometry(const std::string& name, const Vector3& size, std::vector<Vector3>& vertices,
                                  std::vector<int>& triangles);

    const char* TypeName() const override { return "MeshCollider"; }
    // Settings: mesh ("box") with size ([1,1,1]), or vertices [[x,y,z],...] with triangles
    // [i,j,k,...], plus the Collider settings. An unknown primitive or an
    // index out of range is a content error.
    void Load(const ComponentReader& reader) override;

protected:
    Vector3 LocalHalfSize() const override;

private:
    std::string mesh_ = "box";
    Vector3 size_ = Vector3::one();
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace orvo
