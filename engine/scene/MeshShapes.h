// Generic meshes made in code: a globe (a UV sphere with the equirectangular mapping) and a
// starfield. Pieces of a game's own models are built with FacetedMeshBuilder.
//
// The globe's mapping is the one place that ties picture coordinates to directions: latitude
// and longitude in degrees, north along +y, longitude 0 along +z and east toward -x, so that a
// viewer outside the globe sees east on the right (the space is left-handed).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Mesh.h"

namespace engine {

struct LatLon {
    float latitude = 0;   // degrees, +90 north
    float longitude = 0;  // degrees, +east, in [-180, 180]
};

class MeshShapes {
public:
    // A sphere of radius 0.5 (a unit-diameter globe, sized by its object's scale) with
    // `segments` columns and `rings` rows; u runs west to east from longitude -180, v from the
    // north pole (the picture's top row) to the south pole. Smooth normals. With 24 rings or
    // more it comes in patches (Submesh) that the renderer can skip one by one.
    static std::shared_ptr<Mesh> UvSphere(int segments, int rings);

    // The unit direction of a point on the globe, and back.
    static Vector3 DirectionOf(LatLon point);
    static LatLon LatLonOf(Vector3 direction);
    // Where a direction falls on an equirectangular picture: u from the left edge, v from the
    // top row, both in [0, 1].
    static void PictureCoordinates(Vector3 direction, float& u, float& v);

    // `count` points on the unit sphere with varied brightness and tint (the same for a seed).
    static std::shared_ptr<Mesh> Starfield(int count, uint64_t seed);
};

}  // namespace engine
