// A mesh as plain vertex data: positions, normals, texture coordinates and colours, with the
// indices of its triangles (or a list of points). The renderer uploads it once per mesh id;
// scenes share one mesh between many objects through a shared pointer.
//
// Winding: a triangle (a, b, c) faces the side Cross(b - a, c - a) points to, which in the
// left-handed space reads clockwise to a viewer on that side.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal{0, 1, 0};
    float u = 0, v = 0;  // v = 0 is the picture's top row
    Color color = Color::White();
};

// A run of a mesh's triangles with bounds of its own, so that the part of a large mesh the
// camera cannot see (outside the view, or all facing away) is skipped: the globe seen from near
// its surface shows only a few of its patches.
struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector3 center;  // bounding sphere, mesh space
    float radius = 0;
    // Every face normal lies within a cone about `coneAxis` whose half-angle has this sine;
    // above 1 when the run has no such cone (it is never taken for facing away).
    Vector3 coneAxis{0, 1, 0};
    float coneSin = 2;
};

struct Mesh {
    enum class Topology { Triangles, Points };

    std::string name;
    Topology topology = Topology::Triangles;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle; unused for points
    // Runs of `indices` with their bounds, covering all of them in order; empty: one run.
    std::vector<Submesh> submeshes;
    // A sphere holding every vertex, in the mesh's own space.
    Vector3 boundsCenter;
    float boundsRadius = 0;
    uint64_t id = NextId();

    size_t TriangleCount() const {
        return topology == Topology::Triangles ? indices.size() / 3 : 0;
    }
    // Sets the bounding sphere from the vertices.
    void RecalculateBounds();
    // Appends a run of the indices from `firstIndex` to the end, with bounds and the cone of its
    // face normals worked out from its triangles.
    void AddSubmesh(uint32_t firstIndex);
    static uint64_t NextId();
};

}  // namespace engine
