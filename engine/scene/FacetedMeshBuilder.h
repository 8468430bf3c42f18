// Builds flat-shaded meshes in code from convex pieces (faces, quads, prisms, boxes, lofts of
// rings): each face is turned to look away from a point inside its piece, so no piece depends on
// the order its corners are listed in.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Mesh.h"

namespace engine {

class FacetedMeshBuilder {
public:
    explicit FacetedMeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) {
        mesh_->name = std::move(name);
    }

    // A triangle, turned to look away from `inside`; one without area is left out.
    void Face(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 inside);

    // Corners in order around the quad.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 inside);

    // A convex solid given as two matching outlines (a bottom and a top face, corners in the
    // same order): the side quads and both caps.
    void Prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top, Color side,
               Color topColor, Color bottomColor);

    // An axis-aligned box around `centre`, `half` its half sizes.
    void Box(Vector3 centre, Vector3 half, Color color);

    // Rings of points around the z axis joined in order; `colorOf` picks each quad's colour
    // from its segment index and whether it faces downward. The ends are closed.
    template <class ColorOf>
    void Loft(const std::vector<std::vector<Vector3>>& rings, ColorOf colorOf) {
        auto centreOf = [](const std::vector<Vector3>& ring) {
            Vector3 c;
            for (Vector3 p : ring) c += p;
            return c / float(ring.size());
        };
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const auto& a = rings[r];
            const auto& b = rings[r + 1];
            Vector3 inside = (centreOf(a) + centreOf(b)) * 0.5f;
            for (size_t k = 0; k < a.size(); ++k) {
                size_t k2 = (k + 1) % a.size();
                bool below = (a[k].y + a[k2].y) * 0.5f < inside.y;
                Quad(a[k], a[k2], b[k2], b[k], colorOf(r, below), inside);
            }
        }
        for (size_t end : {size_t(0), rings.size() - 1}) {
            const auto& ring = rings[end];
            Vector3 c = centreOf(ring);
            Vector3 inside = centreOf(rings[end == 0 ? 1 : end - 1]);
            for (size_t k = 0; k < ring.size(); ++k)
                Face(c, ring[k], ring[(k + 1) % ring.size()], colorOf(end, false), inside);
        }
    }

    // The mesh with its bounds; the builder is empty afterwards.
    std::shared_ptr<Mesh> Done();

    Mesh& Get() { return *mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
