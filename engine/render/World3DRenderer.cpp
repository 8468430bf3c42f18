// The 3D draw: matrices for the left-handed space, shader variants and mesh uploads; each frame
// gathers and culls what the camera sees into the sky, opaque and blended passes, then draws each
// pass in its own function.
#include "engine/render/World3DRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowService.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/ColorOverride.h"

namespace engine {
namespace {

// Column-major 4×4 matrices, as GL reads them.
struct Mat4 {
    // Starts as the identity, so a builder writes only the elements that differ. The translation
    // sits in column 3, that is m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

// The right-hand matrix acts first: in Perspective(...) * View(...) a point goes to view space and
// then to clip space. The order cannot be swapped.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

// Translation, rotation and per-axis scale: the world pose of an object (T · R · S).
Mat4 Pose(Vector3 p, Quaternion q, Vector3 s) {
    // Each column is where one scaled local axis ends up after the rotation, which gives R · S
    // without multiplying matrices.
    Vector3 x = q * Vector3{s.x, 0, 0}, y = q * Vector3{0, s.y, 0}, z = q * Vector3{0, 0, s.z};
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    r.at(0, 3) = p.x, r.at(1, 3) = p.y, r.at(2, 3) = p.z;
    return r;
}

// World to view: the camera at the origin looking along +z with y up (no mirroring, so the
// view keeps the scene's left-handed winding: front faces read clockwise on screen).
Mat4 View(Vector3 eye, Quaternion q) {
    // The inverse rotation goes into the columns, and the eye's position is turned by it as well,
    // so the eye itself lands on the origin. With no rotation and the eye at (0, 0, -10), the
    // world's origin gets view z = 10, ten units ahead.
    Quaternion inv = q.Inverse();
    Vector3 x = inv * Vector3::Right(), y = inv * Vector3::Up(), z = inv * Vector3::Forward();
    Vector3 t = inv * (-eye);
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
    return r;
}

// Perspective looking along +z into GL's clip space (w = view depth, near → -1, far → +1);
// the same mapping as Camera::WorldToViewportPoint.
Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // The scale that puts the edge of the field of view at ±1 after the divide by depth. For 60°
    // it is 1 / tan 30° = 1.732, so a point at depth 1.732 and height 1 touches the top edge.
    float f = 1.0f / std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 100 this row is (101 · z - 200) / 99: depth 1 gives -1 over w = 1, and
    // depth 100 gives 100 over w = 100, so the ends land on -1 and +1. Equal planes would divide
    // by zero; Draw keeps them apart.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    // Clears the identity's 1, so that w is the view depth alone.
    r.at(3, 3) = 0;
    return r;
}

// The matrix that turns a mesh's normals into world space: R · S⁻¹, column-major 3×3.
void NormalMatrix(Quaternion q, Vector3 s, float out[9]) {
    // An axis scaled to nothing gets 0 rather than an infinite inverse. For scale (2, 1, 1) the
    // normal's x is halved, which keeps it perpendicular to the stretched surface; the vertex
    // shader restores its length.
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    Vector3 cols[3] = {q * Vector3{inv(s.x), 0, 0}, q * Vector3{0, inv(s.y), 0},
                       q * Vector3{0, 0, inv(s.z)}};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

// Lighting is worked out per vertex (the meshes are fine enough, and the software rasterisers
// this runs on pay for every instruction per pixel); the pixel only fetches and combines.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uSpecular;
uniform float uNightStrength;
uniform float uEdgeFade;
uniform float uTwoSided;
uniform vec4 uRim;
out vec2 vUv;
out vec4 vTint;   // colour and opacity before the picture
out vec4 vLight;  // rgb: what the light multiplies the surface by; a: strength of night lights
out vec3 vAdd;    // highlight, rim and glow, added
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vUv = aUv;
    vTint = uColor * aColor;
    vLight = vec4(1.0, 1.0, 1.0, 0.0);
    vAdd = uEmission;
#ifdef LIT
    vec3 n = normalize(uNormalMat * aNormal);
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    vec3 v = normalize(uCamPos - w.xyz);
    // A volume seen from both sides is lit softly all round.
    float diffuse = uTwoSided > 0.5 ? 0.5 + 0.5 * ndl : max(ndl, 0.0);
    // Lights at night come up past the terminator.
    vLight = vec4(uAmbient + uLightColor * diffuse,
                  uNightStrength * clamp(0.2 - ndl * 3.0, 0.0, 1.0));
    if (uSpecular > 0.0 && ndl > 0.0) {
        vec3 h = normalize(l + v);
        vAdd += uLightColor * (uSpecular * pow(max(dot(n, h), 0.0), 48.0));
    }
    float facing = max(dot(n, v), 0.0);
    vAdd += uRim.rgb * (uRim.a * pow(1.0 - facing, 3.0) * clamp(ndl + 0.4, 0.0, 1.0));
    if (uEdgeFade > 0.0) vTint.a *= clamp(facing / uEdgeFade, 0.0, 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// The overlay is mixed in before the light, so it is lit like the surface, and it covers the night
// lights by its opacity: at 0.75 a quarter of them is left. vAdd comes after the multiplication,
// so glow and highlights show on dark surfaces too. The opacity comes from the tint and the
// picture, never from the overlay.
const char* kSurfaceFragment = R"(
in vec2 vUv;
in vec4 vTint;
in vec4 vLight;
in vec3 vAdd;
uniform sampler2D uTex;
uniform sampler2D uNight;
uniform sampler2D uOverlay;
uniform float uOverlayOffset;
out vec4 fragColor;
void main() {
    vec4 base = vTint;
#ifdef TEXTURE
    base *= texture(uTex, vUv);
#endif
#ifdef OVERLAY
    vec4 o = texture(uOverlay, vec2(vUv.x + uOverlayOffset, vUv.y));
    base.rgb = mix(base.rgb, o.rgb, o.a);
#endif
    vec3 rgb = base.rgb * vLight.rgb + vAdd;
#ifdef NIGHT
    vec3 lights = texture(uNight, vUv).rgb * vLight.a;
#ifdef OVERLAY
    lights *= 1.0 - o.a;
#endif
    rgb += lights;
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Reads position and colour from the same vertex layout as the surfaces, so Upload needs no second
// format; locations 1 and 2 go unread. The size is in pixels and does not shrink with distance.
const char* kPointsVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uPointSize;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
    gl_PointSize = uPointSize;
}
)";

// Turns the square point into a soft disc. The opacity is 1.5 - 1.5 · r², held to 0..1: full in
// the middle, 0.54 at r = 0.8 and nothing from the rim to the corners.
const char* kPointsFragment = R"(
in vec4 vColor;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    float a = clamp(1.5 - dot(c, c) * 1.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * uColor.rgb, a * vColor.a * uColor.a);
}
)";

// The bits combine into the key of Impl::programs. The first four become #defines in Header;
// kPoints selects the other pair of sources instead.
enum Variant : unsigned {
    kLit = 1u << 0,
    kTexture = 1u << 1,
    kNight = 1u << 2,
    kOverlay = 1u << 3,
    kPoints = 1u << 4,
};

// A location stays -1 when the linked program has no such uniform, which is normal here: a variant
// without LIT has no use for the light's values.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMat = -1, color = -1, emission = -1, tex = -1,
          night = -1, lightDir = -1, lightColor = -1, ambient = -1, camPos = -1, specular = -1,
          nightStrength = -1, rim = -1, pointSize = -1, edgeFade = -1, twoSided = -1, overlay = -1,
          overlayOffset = -1;
};

// The GL copy of a mesh. The weak pointer lets the mesh die while its buffers exist, and Collect
// then frees them. Copying this struct copies only the GL names, so they are released by
// Impl::Free and not by a destructor.
struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool points = false;
};

// Indices to draw: a run, or several neighbouring runs of a mesh merged into one.
struct Range {
    uint32_t first = 0, count = 0;
};

// One renderer's draw for the current frame, with its pose and colour already worked out. The gpu
// pointer leads into Impl::meshes, whose elements stay put when others are added, but it dies when
// Collect erases the mesh.
struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* gpu;
    Mat4 model;
    float normal[9];
    Color color;
    float distance;
    // A slice of Impl::ranges, held as an index so that it survives both growth of that list and
    // the sorting of the items.
    size_t firstRange, rangeCount;
    bool inside;  // the eye is within the mesh's bounds
};

// What a frame is drawn from: the eye (where its body is drawn, between physics steps), the
// matrices, and the view's bounds that culling tests against.
struct FrameView {
    Vector3 eye;
    Quaternion toView;  // world directions into the eye's space
    Mat4 viewProj;
    float nearPlane = 0, farPlane = 0, tanX = 0, tanY = 0;

    // Whether a sphere (world space) lies wholly outside the view.
    bool Outside(Vector3 centre, float radius) const {
        Vector3 c = toView * (centre - eye);
        return c.z + radius < nearPlane || c.z - radius > farPlane ||
               std::fabs(c.x) - radius * std::sqrt(1 + tanX * tanX) > c.z * tanX ||
               std::fabs(c.y) - radius * std::sqrt(1 + tanY * tanY) > c.z * tanY;
    }

    // Whether every face of a run faces away from the eye: the direction to any of its points
    // stays within 90° less the cone's half-angle of the cone's axis.
    bool FacingAway(Vector3 centre, float radius, Vector3 axis, float coneSin) const {
        if (coneSin > 1) return false;
        Vector3 d = centre - eye;
        float dist = d.Magnitude();
        if (dist <= radius) return false;
        float sinB = radius / dist, cosB = std::sqrt(1 - sinB * sinB);
        float cosA = std::sqrt(std::max(0.0f, 1 - coneSin * coneSin));
        return Dot(d / dist, axis) >= coneSin * cosB + cosA * sinB;
    }
};

FrameView ViewOf(const Camera& camera, int width, int height) {
    // Bodies that interpolate are drawn between their physics steps, and so is whatever they carry.
    const Rigidbody::Pose eyePose = Rigidbody::DrawnPose(camera.GetGameObject());
    FrameView v;
    v.eye = eyePose.position;
    v.toView = eyePose.rotation.Inverse();
    const float aspect = float(width) / float(height);
    v.nearPlane = std::max(camera.nearClipPlane, 0.001f);
    v.farPlane = std::max(camera.farClipPlane, v.nearPlane * 2);
    v.viewProj = Perspective(camera.fieldOfView, aspect, v.nearPlane, v.farPlane) *
                 View(v.eye, eyePose.rotation);
    v.tanY = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.tanX = v.tanY * aspect;
    return v;
}

// The main light as the shaders take it; without one, everything shows at full ambient.
struct FrameLight {
    Vector3 direction{0, -1, 0};
    Color color = Color::Black();
    Color ambient = Color::White();
};

FrameLight LightOf(const World& world) {
    FrameLight l;
    if (const Light* light = Light::Main(world)) {
        l.direction = light->Direction().Normalized();
        l.color = light->color * Color(light->intensity, light->intensity, light->intensity);
        l.ambient = light->ambient;
    }
    return l;
}

void BlendFor(const MeshMaterial& mat) {
    if (mat.blend == MeshMaterial::Blend::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// What the passes of one frame share: the view, the light, and the program bound last (a
// program's frame-wide uniforms are set when it is bound).
struct DrawState {
    const FrameView& view;
    FrameLight light;
    const Program* bound = nullptr;
};

}  // namespace

struct World3DRenderer::Impl {
    bool gles = false;
    std::unordered_map<unsigned, Program> programs;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    TextureCache textures;
    // Filled anew by each Draw and cleared rather than released, so their memory is reused from
    // frame to frame.
    std::vector<Item> sky, opaque, blended;
    std::vector<Range> ranges;
    // Textures already switched to repeat along u, so that Repeating sets each one up once.
    std::unordered_set<GLuint> repeating;
    FrameStats stats;
    // Counts the frames drawn to the end. It times Collect and limits the shader error message to
    // the first frame.
    int64_t frames = 0;

    // Deletes GL objects, so the context they were made in must still be current.
    ~Impl() {
        for (auto& [k, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [id, g] : meshes) Free(g);
    }

    // Resetting the struct zeroes the names, so freeing it twice does nothing the second time.
    static void Free(GpuMesh& g) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ibo) glDeleteBuffers(1, &g.ibo);
        g = {};
    }

    // GLSL wants #version ahead of everything else, so this text must go in front of the source.
    // The ES version also needs a default float precision, which its fragment shaders do not have.
    std::string Header(unsigned variant) const {
        std::string h = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
        if (variant & kLit) h += "#define LIT\n";
        if (variant & kTexture) h += "#define TEXTURE\n";
        if (variant & kNight) h += "#define NIGHT\n";
        if (variant & kOverlay) h += "#define OVERLAY\n";
        return h;
    }

    // Builds a variant at its first request and returns the stored one afterwards. Programs are
    // not removed while Impl lives and the map does not move its elements, so the pointer stays
    // good and Draw can compare addresses. A failed build is not stored.
    Result<Program*> Get(unsigned variant) {
        auto it = programs.find(variant);
        if (it != programs.end()) return Result<Program*>::Ok(&it->second);
        bool points = variant & kPoints;
        auto built =
            GlProgram::Build(Header(variant) + (points ? kPointsVertex : kSurfaceVertex),
                             Header(variant) + (points ? kPointsFragment : kSurfaceFragment));
        if (!built) return Result<Program*>::Fail(built.message);
        Program p;
        p.id = *built;
        auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.model = loc("uModel"), p.viewProj = loc("uViewProj"), p.normalMat = loc("uNormalMat");
        p.color = loc("uColor"), p.emission = loc("uEmission"), p.tex = loc("uTex");
        p.night = loc("uNight"), p.lightDir = loc("uLightDir"), p.lightColor = loc("uLightColor");
        p.ambient = loc("uAmbient"), p.camPos = loc("uCamPos"), p.specular = loc("uSpecular");
        p.nightStrength = loc("uNightStrength"), p.rim = loc("uRim");
        p.pointSize = loc("uPointSize"), p.edgeFade = loc("uEdgeFade");
        p.twoSided = loc("uTwoSided"), p.overlay = loc("uOverlay");
        p.overlayOffset = loc("uOverlayOffset");
        // Sampler units belong to the program, so setting them once is enough, but the program has
        // to be in use for it. Units 0, 1 and 2 must match the ones draw binds its textures to.
        glUseProgram(p.id);
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        if (p.night >= 0) glUniform1i(p.night, 1);
        if (p.overlay >= 0) glUniform1i(p.overlay, 2);
        glUseProgram(0);
        return Result<Program*>::Ok(&(programs[variant] = p));
    }

    // A picture's texture repeating sideways (an overlay shifted along u wraps around).
    GLuint Repeating(const std::shared_ptr<const Picture>& picture) {
        GLuint tex = textures.Get(picture);
        // insert reports true only for a name not seen before. The wrap mode belongs to the
        // texture itself, so the same picture used as a plain surface texture repeats as well.
        if (tex && repeating.insert(tex).second) {
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        return tex;
    }

    // Copies a mesh to the GPU the first time its id is seen and then returns that copy. Vertices
    // changed later under the same id are not picked up.
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh->id);
        if (it != meshes.end()) return &it->second;
        GpuMesh g;
        g.mesh = mesh;
        g.points = mesh->topology == Mesh::Topology::Points;
        std::vector<float> data;
        // Twelve floats a vertex: position 3, normal 3, picture coordinates 2, colour 4, which
        // makes 48 bytes.
        data.reserve(mesh->vertices.size() * 12);
        for (const MeshVertex& v : mesh->vertices)
            data.insert(data.end(),
                        {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                         v.normal.z, v.u, v.v, v.color.r, v.color.g, v.color.b, v.color.a});
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        constexpr GLsizei kStride = 12 * sizeof(float);
        // In the order of the shaders' locations 0 to 3 and of the floats packed above; the byte
        // offsets come out as 0, 12, 24 and 32. A change to one of the three must be made in all.
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += size_t(sizes[a]);
        }
        // Points are drawn straight from the vertices, so they get no index buffer and count
        // vertices instead of indices.
        if (g.points) {
            g.count = GLsizei(mesh->vertices.size());
        } else {
            glGenBuffers(1, &g.ibo);
            // The vertex array remembers the index buffer bound while it is bound itself, so this
            // must come before glBindVertexArray(0). That is why draw binds only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * 4),
                         mesh->indices.data(), GL_STATIC_DRAW);
            g.count = GLsizei(mesh->indices.size());
        }
        glBindVertexArray(0);
        return &(meshes[mesh->id] = g);
    }

    // One frame: what the camera sees gathered and culled into the three passes, then each
    // pass drawn by its own function.
    void Gather(World& world, const Camera& camera, const FrameView& view);
    void GatherOne(const MeshRenderer& r, const Camera& camera, const FrameView& view);
    void KeepVisibleRuns(Item& item, const Mesh& mesh, const MeshMaterial& mat, Vector3 pos,
                         Quaternion rot, Vector3 scale, float s, const FrameView& view);
    void SortPasses();
    // Clears to the camera's background and marks what the UI hides as nearer than anything;
    // true when something is hidden.
    bool ClearTarget(Color background, int width, int height, const std::vector<PixelRect>& hidden);
    void DrawItem(const Item& item, DrawState& state);
    void DrawSky(DrawState& state, bool anyHidden);
    void DrawOpaque(DrawState& state);
    void DrawBlended(DrawState& state);
    // Leaves the state the UI pass expects, and now and then frees what nothing holds.
    void EndFrame();

    // Frees the GL copies of meshes that no longer exist. It invalidates pointers handed out by
    // Upload, so it may run only when no gathered item will be drawn again.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        // Names of freed textures may come back for new pictures with the default wrap. While
        // none is freed the set stays, so a steady frame does not insert (allocate) again.
        if (textures.Collect() > 0) repeating.clear();
    }
};

World3DRenderer::World3DRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting the Impl needs its full type.
World3DRenderer::~World3DRenderer() = default;

Result<std::unique_ptr<World3DRenderer>> World3DRenderer::Create() {
    using R = Result<std::unique_ptr<World3DRenderer>>;
    // The window's GL context must be current from here on: both the check for desktop GL and the
    // shader builds ask it.
    auto impl = std::make_unique<Impl>();
    impl->gles = !epoxy_is_desktop_gl();
    // Every variant the scenes use is built now, so a broken shader shows at start.
    for (unsigned v :
         {0u, unsigned(kTexture), unsigned(kLit), kLit | kTexture, kLit | kTexture | kNight,
          kLit | kTexture | kNight | kOverlay, unsigned(kPoints)})
        if (auto p = impl->Get(v); !p) return R::Fail("[World3DRenderer] " + p.message);
    return R::Ok(std::unique_ptr<World3DRenderer>(new World3DRenderer(std::move(impl))));
}

// Refers to the live counters, which the next Draw resets; copy them to keep a frame's figures.
const World3DRenderer::FrameStats& World3DRenderer::LastFrame() const {
    return impl_->stats;
}

// Replaces whatever draw3D held. The hook keeps a plain pointer to this renderer and a reference
// to the window, so the renderer must live as long as the window may call it. The covered
// rectangles are fetched at each call, since they change with the UI.
void World3DRenderer::AttachTo(WindowService& window) {
    window.draw3D = [this, &window](World& world, int width, int height) {
        Draw(world, width, height, window.CoveredByUi());
    };
}

void World3DRenderer::Draw(World& world, int width, int height,
                           const std::vector<PixelRect>& hidden) {
    Impl& m = *impl_;
    m.stats = {};
    Camera* camera = Camera::Main(world);
    if (!camera || width <= 0 || height <= 0) return;
    const FrameView view = ViewOf(*camera, width, height);
    m.Gather(world, *camera, view);
    m.SortPasses();
    DrawState state{view, LightOf(world)};
    bool anyHidden = m.ClearTarget(camera->backgroundColor, width, height, hidden);
    m.DrawSky(state, anyHidden);
    m.DrawOpaque(state);
    m.DrawBlended(state);
    m.EndFrame();
}

void World3DRenderer::Impl::Gather(World& world, const Camera& camera, const FrameView& view) {
    sky.clear();
    opaque.clear();
    blended.clear();
    ranges.clear();
    // Room for every renderer in view at once, so that one coming into view for the first time
    // does not grow the lists in the middle of play.
    size_t mostRanges = 0;
    for (const MeshRenderer* r : world.MeshRenderers())
        if (r->mesh) mostRanges += std::max<size_t>(1, r->mesh->submeshes.size());
    const size_t mostItems = world.MeshRenderers().size();
    for (auto* list : {&sky, &opaque, &blended}) list->reserve(mostItems);
    ranges.reserve(mostRanges);
    for (const MeshRenderer* r : world.MeshRenderers()) GatherOne(*r, camera, view);
}

void World3DRenderer::Impl::GatherOne(const MeshRenderer& r, const Camera& camera,
                                      const FrameView& view) {
    if (!r.IsActiveAndEnabled() || !r.mesh) return;
    if (!camera.DrawsLayer(r.layer)) return;
    const MeshMaterial& mat = r.material;
    if (mat.background && camera.clearFlags != Camera::ClearFlags::Skybox) return;
    // Uploaded before it is culled or faded out: a mesh that comes into view later costs that
    // frame nothing more than the others.
    const GpuMesh* gpu = Upload(r.mesh);
    if (gpu->count == 0) return;
    Color color = mat.color;
    if (auto* tint = r.GetGameObject().GetComponent<ColorOverride>()) color = tint->Apply(color);
    if (color.a <= 0.002f) return;
    const Mesh& mesh = *r.mesh;
    Vector3 scale = r.GetTransform().LossyScale();
    Rigidbody::Pose drawn = Rigidbody::DrawnPose(r.GetGameObject());
    Vector3 pos = drawn.position;
    Quaternion rot = drawn.rotation;
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float distance = 0;
    bool inside = false;
    if (mat.background) {
        // Around the eye, beyond everything else.
        pos = view.eye;
        scale = Vector3::One() * (view.farPlane * 0.5f);
    } else {
        Vector3 centre = pos + rot * Scale(mesh.boundsCenter, scale);
        if (view.Outside(centre, mesh.boundsRadius * s)) {
            ++stats.culled;
            return;
        }
        distance = (centre - view.eye).Magnitude();
        inside = distance < mesh.boundsRadius * s;
    }
    Item item{&r, gpu, Pose(pos, rot, scale), {}, color, distance, ranges.size(), 0, inside};
    if (mesh.submeshes.empty() || mat.background)
        ranges.push_back({0, uint32_t(gpu->count)});
    else
        KeepVisibleRuns(item, mesh, mat, pos, rot, scale, s, view);
    item.rangeCount = ranges.size() - item.firstRange;
    if (item.rangeCount == 0) {
        ++stats.culled;
        return;
    }
    NormalMatrix(rot, scale, item.normal);
    if (mat.background)
        sky.push_back(item);
    else if (mat.Blended() || color.a < 0.999f)
        blended.push_back(item);
    else
        opaque.push_back(item);
}

// The runs of a mesh in patches that lie in view and, for a one-sided surface under a uniform
// scale, face the eye; neighbouring runs merge into one draw.
void World3DRenderer::Impl::KeepVisibleRuns(Item& item, const Mesh& mesh, const MeshMaterial& mat,
                                            Vector3 pos, Quaternion rot, Vector3 scale, float s,
                                            const FrameView& view) {
    bool uniform =
        std::fabs(scale.x - scale.y) < 1e-4f * s && std::fabs(scale.x - scale.z) < 1e-4f * s;
    for (const Submesh& run : mesh.submeshes) {
        Vector3 centre = pos + rot * Scale(run.center, scale);
        float radius = run.radius * s;
        if (view.Outside(centre, radius)) continue;
        if (!mat.doubleSided && !mat.volume && uniform &&
            view.FacingAway(centre, radius, rot * run.coneAxis, run.coneSin))
            continue;
        if (ranges.size() > item.firstRange &&
            ranges.back().first + ranges.back().count == run.firstIndex)
            ranges.back().count += run.indexCount;
        else
            ranges.push_back({run.firstIndex, run.indexCount});
    }
}

void World3DRenderer::Impl::SortPasses() {
    std::sort(opaque.begin(), opaque.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(blended.begin(), blended.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

bool World3DRenderer::Impl::ClearTarget(Color bg, int width, int height,
                                        const std::vector<PixelRect>& hidden) {
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // What the UI hides is at depth 0, in front of every mesh: their pixels there fail the depth
    // test before they are shaded, which a software rasteriser pays for by the pixel.
    bool anyHidden = false;
    for (const PixelRect& r : hidden) {
        PixelRect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width),
                    std::min(r.y1, height)};
        if (c.Empty()) continue;
        if (!anyHidden) {
            glEnable(GL_SCISSOR_TEST);
            glClearDepth(0);
            anyHidden = true;
        }
        glScissor(c.x0, height - c.y1, c.x1 - c.x0, c.y1 - c.y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (anyHidden) {
        glClearDepth(1);
        glDisable(GL_SCISSOR_TEST);
    }
    glFrontFace(GL_CW);
    if (!gles) glEnable(GL_PROGRAM_POINT_SIZE);
    return anyHidden;
}

void World3DRenderer::Impl::DrawItem(const Item& item, DrawState& state) {
    const MeshMaterial& mat = item.renderer->material;
    unsigned variant = item.gpu->points ? unsigned(kPoints) : 0u;
    GLuint tex = 0, night = 0, overlay = 0;
    if (!item.gpu->points) {
        if (mat.shading == MeshMaterial::Shading::Lit) variant |= kLit;
        if (mat.texture && (tex = textures.Get(mat.texture))) variant |= kTexture;
        if ((variant & kLit) && (variant & kTexture) && mat.nightTexture &&
            (night = textures.Get(mat.nightTexture)))
            variant |= kNight;
        if ((variant & kTexture) && mat.overlay && (overlay = Repeating(mat.overlay)))
            variant |= kOverlay;
    }
    auto program = Get(variant);
    if (!program) {
        if (frames == 0) Log::Error("[World3DRenderer] " + program.message);
        return;
    }
    const Program& p = **program;
    if (state.bound != &p) {
        const FrameView& v = state.view;
        const FrameLight& l = state.light;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, v.viewProj.m);
        glUniform3f(p.lightDir, l.direction.x, l.direction.y, l.direction.z);
        glUniform3f(p.lightColor, l.color.r, l.color.g, l.color.b);
        glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        glUniform3f(p.camPos, v.eye.x, v.eye.y, v.eye.z);
        state.bound = &p;
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
    if (p.normalMat >= 0) glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, item.normal);
    glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
    if (p.emission >= 0) glUniform3f(p.emission, mat.emission.r, mat.emission.g, mat.emission.b);
    if (p.specular >= 0) glUniform1f(p.specular, mat.specular);
    if (p.nightStrength >= 0) glUniform1f(p.nightStrength, mat.nightStrength);
    if (p.rim >= 0) glUniform4f(p.rim, mat.rim.r, mat.rim.g, mat.rim.b, mat.rim.a);
    if (p.edgeFade >= 0) glUniform1f(p.edgeFade, mat.edgeFade);
    if (p.twoSided >= 0) glUniform1f(p.twoSided, mat.doubleSided || mat.volume ? 1.0f : 0.0f);
    if (p.pointSize >= 0) glUniform1f(p.pointSize, mat.pointSize);
    if (p.overlayOffset >= 0) glUniform1f(p.overlayOffset, mat.overlayOffsetU);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, overlay);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, night);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(item.gpu->vao);
    for (size_t i = item.firstRange; i < item.firstRange + item.rangeCount; ++i) {
        const Range& range = ranges[i];
        if (item.gpu->points) {
            glDrawArrays(GL_POINTS, GLint(range.first), GLsizei(range.count));
        } else {
            glDrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(range.first) * 4));
            stats.triangles += int(range.count / 3);
        }
        ++stats.drawCalls;
    }
}

// The sky: blended onto the background, writing no depth; tested only against what the UI hides
// (it lies nearer than the far plane, so it passes everywhere else).
void World3DRenderer::Impl::DrawSky(DrawState& state, bool anyHidden) {
    if (anyHidden) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const Item& item : sky) {
        BlendFor(item.renderer->material);
        DrawItem(item, state);
    }
}

// Opaque meshes, nearest first, so hidden fragments fail the depth test early.
void World3DRenderer::Impl::DrawOpaque(DrawState& state) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const Item& item : opaque) {
        if (item.renderer->material.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        DrawItem(item, state);
    }
}

// Blended meshes, farthest first, tested against depth but not writing it: a volume shows the
// layer the eye faces (its inner side from inside), a two-sided mesh its far side first.
void World3DRenderer::Impl::DrawBlended(DrawState& state) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    for (const Item& item : blended) {
        const MeshMaterial& mat = item.renderer->material;
        BlendFor(mat);
        if (mat.volume) {
            glCullFace(item.inside ? GL_FRONT : GL_BACK);
            DrawItem(item, state);
            continue;
        }
        if (mat.doubleSided) {
            glCullFace(GL_FRONT);
            DrawItem(item, state);
        }
        glCullFace(GL_BACK);
        DrawItem(item, state);
    }
}

void World3DRenderer::Impl::EndFrame() {
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (++frames % 120 == 0) Collect();
}

}  // namespace engine
