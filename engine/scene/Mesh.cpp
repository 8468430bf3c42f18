// Mesh ids and bounds.
#include "engine/scene/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

// Hands out mesh ids, starting at 1, and measures geometry: a bounding sphere for the whole mesh,
// and a sphere plus a cone of face normals for each run of indices. AddSubmesh covers everything
// from firstIndex to the current end of indices, so a run's indices must be in place before the
// call, and firstIndex must not exceed their count.
uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter = Vector3::Zero();
        boundsRadius = 0;
        return;
    }
    Vector3 lo = vertices.front().position, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    // The sphere is centred on the bounding box, not fitted tightly; two vertices at x = 0 and x =
    // 4 give centre 2 and radius 2.
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const auto& v : vertices) r2 = std::max(r2, (v.position - boundsCenter).SqrMagnitude());
    boundsRadius = std::sqrt(r2);
}

void Mesh::AddSubmesh(uint32_t firstIndex) {
    Submesh run;
    run.firstIndex = firstIndex;
    run.indexCount = uint32_t(indices.size()) - firstIndex;
    if (run.indexCount == 0) return;
    Vector3 lo = vertices[indices[firstIndex]].position, hi = lo;
    Vector3 axis;
    for (uint32_t i = firstIndex; i < indices.size(); ++i) {
        Vector3 p = vertices[indices[i]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    run.center = (lo + hi) * 0.5f;
    float r2 = 0;
    for (uint32_t i = firstIndex; i < indices.size(); ++i)
        r2 = std::max(r2, (vertices[indices[i]].position - run.center).SqrMagnitude());
    run.radius = std::sqrt(r2);
    // The cone: the mean face normal, opened to the face farthest from it.
    std::vector<Vector3> normals;
    for (uint32_t i = firstIndex; i + 2 < indices.size(); i += 3) {
        Vector3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                c = vertices[indices[i + 2]].position;
        Vector3 n = Cross(b - a, c - a).Normalized();
        if (n == Vector3::Zero()) continue;
        normals.push_back(n);
        axis += n;
    }
    axis = axis.Normalized();
    // Opposite normals can cancel out, as on a closed box; the cone then keeps its default values.
    if (axis != Vector3::Zero()) {
        float minCos = 1;
        for (Vector3 n : normals) minCos = std::min(minCos, Dot(n, axis));
        run.coneAxis = axis;
        // Normals all within 90 degrees of the axis give a real sine: minCos 0.8 gives 0.6.
        // Otherwise 2 is stored, larger than any sine, since the faces spread too far for a cone
        // narrower than a half-space.
        run.coneSin = minCos > 0 ? std::sqrt(std::max(0.0f, 1 - minCos * minCos)) : 2.0f;
    }
    submeshes.push_back(run);
}

}  // namespace engine
