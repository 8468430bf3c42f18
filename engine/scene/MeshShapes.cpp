// The procedural meshes: the globe, the ship, the UFO, the arrow and the stars.
#include "engine/scene/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

// Builds flat-shaded meshes from convex pieces: each face is turned to look away from a point
// inside its piece, so no piece depends on the order its corners are listed in.
class Builder {
public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) {
        mesh_->name = std::move(name);
    }

    void Face(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 inside) {
        Vector3 n = Cross(b - a, c - a);
        if (Dot(n, n) < 1e-12f) return;  // no area: nothing to see
        if (Dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = n.Normalized();
        auto base = uint32_t(mesh_->vertices.size());
        for (Vector3 p : {a, b, c}) mesh_->vertices.push_back({p, n, 0, 0, color});
        for (uint32_t i = 0; i < 3; ++i) mesh_->indices.push_back(base + i);
    }

    // Corners in order around the quad.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 inside) {
        Face(a, b, c, color, inside);
        Face(a, c, d, color, inside);
    }

    // A convex solid given as two matching outlines (a bottom and a top face, corners in the
    // same order): the side quads and both caps.
    void Prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top, Color side,
               Color topColor, Color bottomColor) {
        Vector3 inside;
        for (size_t i = 0; i < bottom.size(); ++i) inside += bottom[i] + top[i];
        inside = inside / float(2 * bottom.size());
        size_t n = bottom.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Quad(bottom[i], bottom[j], top[j], top[i], side, inside);
        }
        for (size_t i = 1; i + 1 < n; ++i) {
            Face(top[0], top[i], top[i + 1], topColor, inside);
            Face(bottom[0], bottom[i], bottom[i + 1], bottomColor, inside);
        }
    }

    void Box(Vector3 centre, Vector3 half, Color color) {
        auto corner = [&](float sx, float sy, float sz) {
            return centre + Vector3{sx * half.x, sy * half.y, sz * half.z};
        };
        std::vector<Vector3> bottom{corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1),
                                    corner(-1, -1, 1)};
        std::vector<Vector3> top{corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1),
                                 corner(-1, 1, 1)};
        Prism(bottom, top, color, color, color);
    }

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

    std::shared_ptr<Mesh> Done() {
        mesh_->RecalculateBounds();
        return std::move(mesh_);
    }

    Mesh& Get() { return *mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

// An outline of `count` corners around the z axis at `z`, `w` wide and `h` tall each side.
std::vector<Vector3> Ring(float z, float w, float h, float y = 0, int count = 8) {
    std::vector<Vector3> ring;
    for (int k = 0; k < count; ++k) {
        float a = float(k) / float(count) * Mathf::TwoPI;
        ring.push_back({w * std::cos(a), y + h * std::sin(a), z});
    }
    return ring;
}

constexpr Color kCasco{0.86f, 0.88f, 0.92f};
constexpr Color kCascoBaixo{0.46f, 0.5f, 0.58f};
constexpr Color kAcento{0.9f, 0.22f, 0.16f};
constexpr Color kVidro{0.12f, 0.24f, 0.42f};
constexpr Color kMotor{0.3f, 0.32f, 0.36f};

}  // namespace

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

std::shared_ptr<Mesh> MeshShapes::Ship() {
    Builder b("Nave");
    // Fuselage: nose tip to tail, red from the nose to the first section.
    std::vector<std::vector<Vector3>> body{
        Ring(2.9f, 0.05f, 0.04f, 0.02f), Ring(1.7f, 0.36f, 0.26f, 0.04f), Ring(0.4f, 0.62f, 0.42f),
        Ring(-1.0f, 0.64f, 0.44f), Ring(-1.9f, 0.5f, 0.36f)};
    b.Loft(body, [](size_t segment, bool below) {
        if (segment == 0) return kAcento;
        return below ? kCascoBaixo : kCasco;
    });
    // Canopy on top of the fuselage.
    std::vector<std::vector<Vector3>> canopy{
        Ring(1.25f, 0.06f, 0.03f, 0.3f), Ring(0.7f, 0.3f, 0.2f, 0.36f),
        Ring(-0.3f, 0.32f, 0.24f, 0.4f), Ring(-0.95f, 0.1f, 0.06f, 0.4f)};
    b.Loft(canopy, [](size_t, bool) { return kVidro; });
    // Swept wings with a slight dihedral, light above and darker below.
    for (float side : {-1.0f, 1.0f}) {
        float t = 0.06f;
        std::vector<Vector3> bottom{{side * 0.5f, -t, 0.55f},
                                    {side * 2.3f, 0.14f - t, -0.75f},
                                    {side * 2.3f, 0.14f - t, -1.3f},
                                    {side * 0.5f, -t, -1.35f}};
        std::vector<Vector3> top;
        for (Vector3 p : bottom) top.push_back(p + Vector3{0, 2 * t, 0});
        b.Prism(bottom, top, kCascoBaixo, kCasco, kCascoBaixo);
        b.Box({side * 2.3f, 0.14f, -1.02f}, {0.08f, 0.1f, 0.3f}, kAcento);
        // Engine pods under the wing roots.
        b.Box({side * 0.82f, -0.12f, -1.05f}, {0.2f, 0.18f, 0.62f}, kMotor);
    }
    // Tail fin.
    std::vector<Vector3> fin{{-0.04f, 0.3f, -0.85f},
                             {-0.04f, 1.3f, -1.55f},
                             {-0.04f, 1.3f, -1.95f},
                             {-0.04f, 0.3f, -1.9f}};
    std::vector<Vector3> finOther;
    for (Vector3 p : fin) finOther.push_back({0.04f, p.y, p.z});
    b.Prism(fin, finOther, kAcento, kAcento, kAcento);
    return b.Done();
}

std::shared_ptr<Mesh> MeshShapes::ShipGlow() {
    Builder b("NavePropulsores");
    constexpr Color kChama{0.35f, 0.75f, 1.0f};
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 0.82f, -0.12f, -1.7f}, {0.14f, 0.12f, 0.05f}, kChama);
    b.Box({0, 0, -1.93f}, {0.3f, 0.22f, 0.04f}, kChama);
    return b.Done();
}

std::shared_ptr<Mesh> MeshShapes::UfoHull() {
    Builder b("UfoCasco");
    // The saucer's outline from the bottom centre to the top centre.
    const std::vector<std::pair<float, float>> profile{{0.0f, -0.75f}, {1.0f, -0.8f}, {2.2f, -0.6f},
                                                       {3.3f, -0.2f},  {3.6f, 0.0f},  {3.3f, 0.2f},
                                                       {2.2f, 0.45f},  {1.3f, 0.55f}, {0.0f, 0.6f}};
    constexpr int kSegmentos = 40;
    constexpr Color kMetal{0.62f, 0.66f, 0.74f};
    constexpr Color kAro{0.34f, 0.36f, 0.42f};
    constexpr Color kFundo{0.42f, 0.44f, 0.5f};
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        auto [r0, y0] = profile[i];
        auto [r1, y1] = profile[i + 1];
        Color c = (r0 >= 3.3f && r1 >= 3.3f) ? kAro : (y0 < 0 && y1 <= 0 ? kFundo : kMetal);
        for (int s = 0; s < kSegmentos; ++s) {
            float a0 = float(s) / kSegmentos * Mathf::TwoPI;
            float a1 = float(s + 1) / kSegmentos * Mathf::TwoPI;
            auto p = [](float r, float y, float a) {
                return Vector3{r * std::cos(a), y, r * std::sin(a)};
            };
            // The saucer is a lens around its centre: every face looks away from it.
            b.Quad(p(r0, y0, a0), p(r0, y0, a1), p(r1, y1, a1), p(r1, y1, a0), c, Vector3::Zero());
        }
    }
    return b.Done();
}

std::shared_ptr<Mesh> MeshShapes::UfoDome() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "UfoCupula";
    constexpr int kSeg = 24, kAneis = 8;
    constexpr float kRaio = 1.35f, kBase = 0.5f;
    for (int r = 0; r <= kAneis; ++r) {
        float lat = float(r) / kAneis * Mathf::PI * 0.5f;  // 0 at the top
        for (int s = 0; s <= kSeg; ++s) {
            float a = float(s) / kSeg * Mathf::TwoPI;
            Vector3 n{std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a)};
            mesh->vertices.push_back({n * kRaio + Vector3{0, kBase, 0}, n, 0, 0, Color::White()});
        }
    }
    auto at = [](int r, int s) { return uint32_t(r * (kSeg + 1) + s); };
    for (int r = 0; r < kAneis; ++r)
        for (int s = 0; s < kSeg; ++s)
            for (auto [a, b, c] : {std::tuple{at(r, s), at(r, s + 1), at(r + 1, s)},
                                   std::tuple{at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)}}) {
                Vector3 pa = mesh->vertices[a].position, pb = mesh->vertices[b].position,
                        pc = mesh->vertices[c].position;
                Vector3 n = Cross(pb - pa, pc - pa);
                if (Dot(n, n) < 1e-12f) continue;
                if (Dot(n, (pa + pb + pc) / 3.0f - Vector3{0, kBase, 0}) < 0) std::swap(b, c);
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
            }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshShapes::UfoLights() {
    Builder b("UfoLuzes");
    constexpr int kLuzes = 12;
    constexpr Color kCores[3] = {{1.0f, 0.85f, 0.2f}, {0.3f, 1.0f, 0.45f}, {1.0f, 0.3f, 0.25f}};
    for (int i = 0; i < kLuzes; ++i) {
        float a = float(i) / kLuzes * Mathf::TwoPI;
        b.Box({3.5f * std::cos(a), 0, 3.5f * std::sin(a)}, {0.17f, 0.11f, 0.17f}, kCores[i % 3]);
    }
    return b.Done();
}

std::shared_ptr<Mesh> MeshShapes::UfoBeam(float height) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "UfoFeixe";
    constexpr int kSeg = 20;
    // A cone down to the ground under the saucer and a thin beacon up into the sky: pairs of
    // rings (radius, y, opacity) joined by their side walls.
    struct Anel {
        float r, y, a;
    };
    const Anel down[2] = {{1.0f, -0.8f, 0.55f}, {2.6f, -6.0f, 0.0f}};
    const Anel up[2] = {{0.45f, 0.6f, 0.5f}, {1.2f, height, 0.0f}};
    constexpr Color kLuz{0.55f, 0.95f, 0.75f};
    for (const Anel* pair : {down, up}) {
        auto base = uint32_t(mesh->vertices.size());
        for (int i = 0; i < 2; ++i)
            for (int s = 0; s <= kSeg; ++s) {
                float a = float(s) / kSeg * Mathf::TwoPI;
                Vector3 n{std::cos(a), 0, std::sin(a)};
                mesh->vertices.push_back({Vector3{n.x * pair[i].r, pair[i].y, n.z * pair[i].r}, n,
                                          0, 0, kLuz.WithAlpha(pair[i].a)});
            }
        for (int s = 0; s < kSeg; ++s) {
            uint32_t a = base + uint32_t(s), b = a + 1, c = base + uint32_t(kSeg + 1 + s),
                     d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Arrow() {
    Builder b("Seta");
    constexpr Color kTopo{1.0f, 0.84f, 0.05f};
    constexpr Color kLado{0.85f, 0.5f, 0.0f};
    constexpr float t = 0.07f;
    auto slab = [&](std::vector<Vector3> outline) {
        std::vector<Vector3> bottom, top;
        for (Vector3 p : outline) {
            bottom.push_back(p + Vector3{0, -t, 0});
            top.push_back(p + Vector3{0, t, 0});
        }
        b.Prism(bottom, top, kLado, kTopo, kLado);
    };
    slab({{-0.28f, 0, -1.3f}, {0.28f, 0, -1.3f}, {0.28f, 0, 0.25f}, {-0.28f, 0, 0.25f}});
    slab({{-0.8f, 0, 0.2f}, {0.8f, 0, 0.2f}, {0, 0, 1.5f}});
    return b.Done();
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
