// The procedural meshes: the globe and the stars.
#include "engine/scene/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace engine {

Vector3 MeshShapes::DirectionOf(LatLon p) {
    float lat = p.latitude * Mathf::Deg2Rad, lon = p.longitude * Mathf::Deg2Rad;
    return {-std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat)};
}

LatLon MeshShapes::LatLonOf(Vector3 d) {
    Vector3 n = d.Normalized();
    if (n == Vector3::Zero()) return {};
    return {std::asin(Mathf::Clamp(n.y, -1.0f, 1.0f)) * Mathf::Rad2Deg,
            std::atan2(-n.x, n.z) * Mathf::Rad2Deg};
}

void MeshShapes::PictureCoordinates(Vector3 direction, float& u, float& v) {
    LatLon p = LatLonOf(direction);
    u = Mathf::Clamp01((p.longitude + 180.0f) / 360.0f);
    v = Mathf::Clamp01((90.0f - p.latitude) / 180.0f);
}

std::shared_ptr<Mesh> MeshShapes::UvSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "UvSphere";
    mesh->vertices.reserve(size_t(segments + 1) * size_t(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            Vector3 n = DirectionOf({90.0f - 180.0f * v, -180.0f + 360.0f * u});
            mesh->vertices.push_back({n * 0.5f, n, u, v, Color::White()});
        }
    }
    auto at = [&](int r, int s) { return uint32_t(r * (segments + 1) + s); };
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 pa = mesh->vertices[a].position, pb = mesh->vertices[b].position,
                      pc = mesh->vertices[c].position;
        // Outward faces read clockwise from outside: swap when this one would face inward.
        if (Dot(Cross(pb - pa, pc - pa), pa + pb + pc) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    // A large sphere comes in patches (twelve rows of them), each its own run, so that what the
    // camera cannot see is skipped piece by piece; a small one is a single run.
    const int tile = rings >= 24 ? rings / 12 : std::max(segments, rings);
    for (int r0 = 0; r0 < rings; r0 += tile)
        for (int s0 = 0; s0 < segments; s0 += tile) {
            auto first = uint32_t(mesh->indices.size());
            for (int r = r0; r < std::min(r0 + tile, rings); ++r)
                for (int s = s0; s < std::min(s0 + tile, segments); ++s) {
                    // The rows touching a pole meet in one point there: one triangle per column.
                    if (r > 0) add(at(r, s), at(r, s + 1), at(r + 1, s));
                    if (r + 1 < rings) add(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
                }
            if (tile < rings) mesh->AddSubmesh(first);
        }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Starfield(int count, uint64_t seed) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Estrelas";
    mesh->topology = Mesh::Topology::Points;
    Random random(seed);
    mesh->vertices.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Vector3 d = random.OnUnitSphere();
        // Mostly faint stars, a few bright ones; tints between blue-white and warm white.
        float brilho = 0.3f + 0.7f * std::pow(random.Value(), 3.0f);
        float tom = random.Value();
        Color c{Mathf::Lerp(0.78f, 1.0f, tom) * brilho, Mathf::Lerp(0.86f, 0.9f, tom) * brilho,
                Mathf::Lerp(1.0f, 0.74f, tom) * brilho, 1};
        mesh->vertices.push_back({d, -d, 0, 0, c});
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
