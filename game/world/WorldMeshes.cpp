// The game's models made in code: the ship with its engine glows, the UFO (saucer, dome, rim
// lamps, light beam) and the guidance arrow.
#include "game/world/WorldMeshes.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/scene/FacetedMeshBuilder.h"

namespace agente {

using engine::Color;
using engine::Mathf;
using engine::Vector3;

namespace {

// An outline of `count` corners around the z axis at `z`, `w` wide and `h` tall each side.
std::vector<Vector3> Ring(float z, float w, float h, float y = 0, int count = 8) {
    // Corner k stands at k/count of a full turn, starting on +x and turning toward +y. With 8
    // corners the step is 45 degrees, so corner 2 is the top one at y + h. The first corner is not
    // repeated at the end, and w and h are half sizes.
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

std::shared_ptr<engine::Mesh> WorldMeshes::Ship() {
    engine::FacetedMeshBuilder b("Nave");
    // Fuselage: nose tip to tail, red from the nose to the first section.
    std::vector<std::vector<Vector3>> body{
        Ring(2.9f, 0.05f, 0.04f, 0.02f), Ring(1.7f, 0.36f, 0.26f, 0.04f), Ring(0.4f, 0.62f, 0.42f),
        Ring(-1.0f, 0.64f, 0.44f), Ring(-1.9f, 0.5f, 0.36f)};
    // The rings run from nose to tail, and five rings make four segments. Segment 0 is the stretch
    // from z 2.9 to 1.7, so putting a ring in front of it would move the red part.
    b.Loft(body, [](size_t segment, bool below) {
        if (segment == 0) return kAcento;
        return below ? kCascoBaixo : kCasco;
    });
    // Canopy on top of the fuselage.
    std::vector<std::vector<Vector3>> canopy{
        Ring(1.25f, 0.06f, 0.03f, 0.3f), Ring(0.7f, 0.3f, 0.2f, 0.36f),
        Ring(-0.3f, 0.32f, 0.24f, 0.4f), Ring(-0.95f, 0.1f, 0.06f, 0.4f)};
    // The last argument of each ring lifts its centre, which seats the glass in the hull: at z
    // -0.3 it spans y 0.16 to 0.64, so its lower part is hidden inside the fuselage.
    b.Loft(canopy, [](size_t, bool) { return kVidro; });
    // Swept wings with a slight dihedral, light above and darker below.
    for (float side : {-1.0f, 1.0f}) {
        // Half the wing's thickness. The bottom lies t below the wing's middle plane and the top
        // is raised by 2 * t, giving 0.12 in all.
        float t = 0.06f;
        // Multiplying x by side mirrors the wing, so the same corner order turns opposite ways on
        // the two sides and Prism is given both windings.
        std::vector<Vector3> bottom{{side * 0.5f, -t, 0.55f},
                                    {side * 2.3f, 0.14f - t, -0.75f},
                                    {side * 2.3f, 0.14f - t, -1.3f},
                                    {side * 0.5f, -t, -1.35f}};
        std::vector<Vector3> top;
        for (Vector3 p : bottom) top.push_back(p + Vector3{0, 2 * t, 0});
        b.Prism(bottom, top, kCascoBaixo, kCasco, kCascoBaixo);
        // Centred on the wing's outer edge: same x and height, and about midway between its z of
        // -0.75 and -1.3. Move it along with the tip corners.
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
    // The same outline on the other side of x = 0, corner for corner, which makes a fin 0.08
    // thick.
    for (Vector3 p : fin) finOther.push_back({0.04f, p.y, p.z});
    b.Prism(fin, finOther, kAcento, kAcento, kAcento);
    return b.Done();
}

std::shared_ptr<engine::Mesh> WorldMeshes::ShipGlow() {
    engine::FacetedMeshBuilder b("NavePropulsores");
    constexpr Color kChama{0.35f, 0.75f, 1.0f};
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 0.82f, -0.12f, -1.7f}, {0.14f, 0.12f, 0.05f}, kChama);
    b.Box({0, 0, -1.93f}, {0.3f, 0.22f, 0.04f}, kChama);
    return b.Done();
}

std::shared_ptr<engine::Mesh> WorldMeshes::UfoHull() {
    engine::FacetedMeshBuilder b("UfoCasco");
    // The saucer's outline from the bottom centre to the top centre.
    const std::vector<std::pair<float, float>> profile{{0.0f, -0.75f}, {1.0f, -0.8f}, {2.2f, -0.6f},
                                                       {3.3f, -0.2f},  {3.6f, 0.0f},  {3.3f, 0.2f},
                                                       {2.2f, 0.45f},  {1.3f, 0.55f}, {0.0f, 0.6f}};
    constexpr int kSegmentos = 40;
    constexpr Color kMetal{0.62f, 0.66f, 0.74f};
    constexpr Color kAro{0.34f, 0.36f, 0.42f};
    constexpr Color kFundo{0.42f, 0.44f, 0.5f};
    // Each pair of neighbouring points is swept around the y axis into a band, so nine points give
    // eight bands. In the first and last bands one radius is 0, and their quads narrow to
    // triangles at the centre.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        auto [r0, y0] = profile[i];
        auto [r1, y1] = profile[i + 1];
        // The rim test has to come first: the band from (3.3, -0.2) to (3.6, 0) also meets the
        // underside test and would otherwise take kFundo. The band from (3.3, 0.2) to (2.2, 0.45)
        // fails both and becomes kMetal.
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

std::shared_ptr<engine::Mesh> WorldMeshes::UfoDome() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "UfoCupula";
    constexpr int kSeg = 24, kAneis = 8;
    constexpr float kRaio = 1.35f, kBase = 0.5f;
    // Nine rows of 25 vertices. Column 24 repeats the position of column 0 to close the circle,
    // and row 0 is a single point at y 1.85 stored 25 times.
    for (int r = 0; r <= kAneis; ++r) {
        float lat = float(r) / kAneis * Mathf::PI * 0.5f;  // 0 at the top
        for (int s = 0; s <= kSeg; ++s) {
            float a = float(s) / kSeg * Mathf::TwoPI;
            // A unit vector, used both as the normal and, scaled by the radius, as the position.
            // Triangles share these vertices, so the dome shades smoothly, unlike the faceted
            // parts.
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
                // The squared length of the cross product is zero for a triangle without area. In
                // the top row at(r, s) and at(r, s + 1) are the same point, so the first triangle
                // of each cell there is dropped.
                if (Dot(n, n) < 1e-12f) continue;
                // Compares the face's direction with the way from the dome's centre to the
                // triangle's middle. Swapping b and c reverses the winding so the face looks
                // outward; they are copies, so the list being looped over is untouched.
                if (Dot(n, (pa + pb + pc) / 3.0f - Vector3{0, kBase, 0}) < 0) std::swap(b, c);
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
            }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> WorldMeshes::UfoLights() {
    engine::FacetedMeshBuilder b("UfoLuzes");
    constexpr int kLuzes = 12;
    constexpr Color kCores[3] = {{1.0f, 0.85f, 0.2f}, {0.3f, 1.0f, 0.45f}, {1.0f, 0.3f, 0.25f}};
    for (int i = 0; i < kLuzes; ++i) {
        float a = float(i) / kLuzes * Mathf::TwoPI;
        // Lamps stand 30 degrees apart at radius 3.5, within the rim band of 3.3 to 3.6. Twelve is
        // a multiple of the three colours, so the pattern also holds from lamp 11 back to lamp 0.
        b.Box({3.5f * std::cos(a), 0, 3.5f * std::sin(a)}, {0.17f, 0.11f, 0.17f}, kCores[i % 3]);
    }
    return b.Done();
}

std::shared_ptr<engine::Mesh> WorldMeshes::UfoBeam(float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "UfoFeixe";
    constexpr int kSeg = 20;
    // A cone down to the ground under the saucer and a thin beacon up into the sky: pairs of
    // rings (radius, y, opacity) joined by their side walls.
    struct Anel {
        float r, y, a;
    };
    const Anel down[2] = {{1.0f, -0.8f, 0.55f}, {2.6f, -6.0f, 0.0f}};
    // `height` is the y of the beacon's upper ring, measured from the UFO's origin: 10 gives a
    // wall from y 0.6 to 10. The cone below does not depend on it.
    const Anel up[2] = {{0.45f, 0.6f, 0.5f}, {1.2f, height, 0.0f}};
    constexpr Color kLuz{0.55f, 0.95f, 0.75f};
    for (const Anel* pair : {down, up}) {
        // Index of this pair's first vertex. Each pair adds 2 * 21 vertices, so the beacon starts
        // at 42 and its triangles do not reach into the cone.
        auto base = uint32_t(mesh->vertices.size());
        for (int i = 0; i < 2; ++i)
            for (int s = 0; s <= kSeg; ++s) {
                float a = float(s) / kSeg * Mathf::TwoPI;
                Vector3 n{std::cos(a), 0, std::sin(a)};
                mesh->vertices.push_back({Vector3{n.x * pair[i].r, pair[i].y, n.z * pair[i].r}, n,
                                          0, 0, kLuz.WithAlpha(pair[i].a)});
            }
        for (int s = 0; s < kSeg; ++s) {
            // a and b lie on the pair's first ring, c and d on the second, 21 places further. For
            // s = 0 in the beacon they are 42, 43, 63 and 64. The ends get no caps.
            uint32_t a = base + uint32_t(s), b = a + 1, c = base + uint32_t(kSeg + 1 + s),
                     d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> WorldMeshes::Arrow() {
    engine::FacetedMeshBuilder b("Seta");
    constexpr Color kTopo{1.0f, 0.84f, 0.05f};
    constexpr Color kLado{0.85f, 0.5f, 0.0f};
    constexpr float t = 0.07f;
    // Turns a flat outline into a plate 2 * t thick, centred on the outline's own height.
    auto slab = [&](std::vector<Vector3> outline) {
        std::vector<Vector3> bottom, top;
        for (Vector3 p : outline) {
            bottom.push_back(p + Vector3{0, -t, 0});
            top.push_back(p + Vector3{0, t, 0});
        }
        b.Prism(bottom, top, kLado, kTopo, kLado);
    };
    slab({{-0.28f, 0, -1.3f}, {0.28f, 0, -1.3f}, {0.28f, 0, 0.25f}, {-0.28f, 0, 0.25f}});
    // The head starts at z 0.2 while the shaft runs to 0.25, and this overlap leaves no gap
    // between the two plates.
    slab({{-0.8f, 0, 0.2f}, {0.8f, 0, 0.2f}, {0, 0, 1.5f}});
    return b.Done();
}

}  // namespace agente
