// How a mesh looks: its colour and picture, whether the sun lights it, how it blends with what
// is behind it, and a few looks the planet scene needs (a night picture, an atmosphere's rim,
// the sky drawn around the camera). Plain data the renderer reads each frame.
#pragma once
#include <memory>

#include "engine/math/Color.h"

namespace engine {

struct Picture;

struct MeshMaterial {
    enum class Shading { Lit, Unlit };
    enum class Blend { Opaque, Alpha, Additive };

    Shading shading = Shading::Lit;
    Blend blend = Blend::Opaque;
    // Multiplies the picture and the vertex colours; its alpha is the opacity.
    Color color = Color::White();
    // Equirectangular or plain picture (rows top first); none: the colour alone.
    std::shared_ptr<const Picture> texture;
    // Lit only: shown where the light does not reach, `nightStrength` times (lights at night).
    std::shared_ptr<const Picture> nightTexture;
    float nightStrength = 1;
    // With a picture: a second picture laid over it by its own opacity before the light (a
    // cloud layer on a globe), shifted along u by `overlayOffsetU` picture widths, wrapping.
    std::shared_ptr<const Picture> overlay;
    float overlayOffsetU = 0;
    // Added whatever the light (glowing parts); its alpha is unused.
    Color emission = Color::Black();
    // Lit only: the strength of the sun's highlight (0: matte).
    float specular = 0;
    // Lit only: a glow toward the silhouette on the lit side (an atmosphere); alpha is its
    // strength.
    Color rim = Color::Clear();
    // Lit only: faces seen this edge-on or more (the cosine of the view angle) fade out, so a
    // thin shell such as a cloud layer leaves no grey band at the planet's limb; 0: none.
    float edgeFade = 0;
    // Both faces drawn (the far side first when blended), lit softly from either side.
    bool doubleSided = false;
    // A closed, convex volume the camera can fly into (a storm): one layer of it is drawn, its
    // near side seen from outside and its inner side seen from inside; lit softly all round.
    bool volume = false;
    // The sky: drawn first, centred on the camera, behind everything else.
    bool background = false;
    // Pixels, for point meshes.
    float pointSize = 2;

    bool Blended() const { return blend != Blend::Opaque; }
};

}  // namespace engine
