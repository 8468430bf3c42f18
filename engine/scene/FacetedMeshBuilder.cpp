// The faceted mesh builder's pieces.
#include "engine/scene/FacetedMeshBuilder.h"

namespace engine {

// Turns convex pieces into flat-shaded triangles: Box feeds Prism, Prism feeds Quad and Face, and
// Face alone appends to the mesh. Each piece passes down a point inside itself, and Face flips a
// triangle whose normal points towards it. Done then measures the bounds and hands the mesh over.
void FacetedMeshBuilder::Face(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 inside) {
    Vector3 n = Cross(b - a, c - a);
    if (Dot(n, n) < 1e-12f) return;  // no area: nothing to see
    if (Dot(n, (a + b + c) / 3.0f - inside) < 0) {
        // Swapping two corners reverses the winding, so the normal is negated to match it.
        std::swap(b, c);
        n = -n;
    }
    n = n.Normalized();
    // Corners are not shared between faces: each triangle gets three new vertices carrying its own
    // normal, which keeps edges sharp.
    auto base = uint32_t(mesh_->vertices.size());
    for (Vector3 p : {a, b, c}) mesh_->vertices.push_back({p, n, 0, 0, color});
    for (uint32_t i = 0; i < 3; ++i) mesh_->indices.push_back(base + i);
}

void FacetedMeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color,
                              Vector3 inside) {
    Face(a, b, c, color, inside);
    Face(a, c, d, color, inside);
}

void FacetedMeshBuilder::Prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top,
                               Color side, Color topColor, Color bottomColor) {
    Vector3 inside;
    for (size_t i = 0; i < bottom.size(); ++i) inside += bottom[i] + top[i];
    // The mean of all corners lies inside a convex solid; `top` needs at least as many corners as
    // `bottom`.
    inside = inside / float(2 * bottom.size());
    size_t n = bottom.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Quad(bottom[i], bottom[j], top[j], top[i], side, inside);
    }
    // Caps are fans from corner 0: four corners give triangles 0-1-2 and 0-2-3.
    for (size_t i = 1; i + 1 < n; ++i) {
        Face(top[0], top[i], top[i + 1], topColor, inside);
        Face(bottom[0], bottom[i], bottom[i + 1], bottomColor, inside);
    }
}

void FacetedMeshBuilder::Box(Vector3 centre, Vector3 half, Color color) {
    auto corner = [&](float sx, float sy, float sz) {
        return centre + Vector3{sx * half.x, sy * half.y, sz * half.z};
    };
    std::vector<Vector3> bottom{corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1),
                                corner(-1, -1, 1)};
    std::vector<Vector3> top{corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1),
                             corner(-1, 1, 1)};
    Prism(bottom, top, color, color, color);
}

std::shared_ptr<Mesh> FacetedMeshBuilder::Done() {
    mesh_->RecalculateBounds();
    // Leaves mesh_ null, so nothing may be added afterwards.
    return std::move(mesh_);
}

}  // namespace engine
