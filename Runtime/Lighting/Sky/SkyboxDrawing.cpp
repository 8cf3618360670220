/*
 * Draws the sky around a camera, either as a cube with one material pass per face or as a sphere
 * drawn once per pass. DrawSkybox sets the projection, the world matrix and the sun values first,
 * then picks the shape by the material's pass count; the face and sphere functions set up neither
 * matrices nor lighting. Both shapes live in vertex buffers made on first use and shared by later
 * draws until ReleaseSkyboxBuffers drops them. Each draw binds only the vertex channels that the
 * pass reports.
 */
#include "Runtime/Lighting/Sky/SkyboxDrawing.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// The field order is tied to the byte offsets 0, 12 and 16 written out in DrawSkyboxVertices;
// moving a field means changing them there as well.
struct SkyboxCubeVertex
{
    float position[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(SkyboxCubeVertex) == 24, "cube vertices are 24 bytes");

// Shares the cube vertex's offsets and differs only in the third texture component, so one draw
// function serves both with another stride and dimension.
struct SkyboxSphereVertex
{
    float position[3];
    uint32_t color;
    float uv[3];
};
static_assert(sizeof(SkyboxSphereVertex) == 28, "sphere vertices are 28 bytes");

// Position, colour and the first texture coordinate.
const uint32_t kSkyboxChannels = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
// The far plane scale and the perspective near-plane factor.
const float kSkyboxFarScale = 10.0f;
const float kSkyboxNearFactor = 0.01f;
const float kSkyboxInfiniteEpsilon = 1e-6f;
// Stereo eyes: just inside the far plane, over the cube corner's distance
// (the square root of 3).
const float kSkyboxStereoFarScale = 0.99f;
// With a far plane of 1000 the scale is 1000 * 0.99 * 0.57735, about 571.6, which puts the corners
// 990 away.
const float kSkyboxCubeCornerScale = 0.57735026f;

struct SkyboxBuffers
{
    GfxBuffer* cube = nullptr;
    GfxBuffer* sphere = nullptr;
    // Valid only together with the sphere buffer: SphereBuffer sets both, and the count stays 0
    // when creation fails.
    uint32_t sphereVertexCount = 0;
};

SkyboxBuffers& Buffers()
{
    static SkyboxBuffers buffers;
    return buffers;
}

// Corners top-left, top-right, bottom-right, bottom-left of each face.
const float kSkyboxFaceCorners[kSkyboxFaceCount][4][3] = {
    { { -1, 1, 1 }, { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } },
    { { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 } },
    { { 1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 } },
    { { -1, 1, -1 }, { -1, 1, 1 }, { -1, -1, 1 }, { -1, -1, -1 } },
    { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } },
    { { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 }, { -1, -1, -1 } },
};

// Faces are stored one after another with kSkyboxFaceVertexCount vertices each; DrawSkyboxFace
// relies on this to find a face's first vertex.
std::array<SkyboxCubeVertex, kSkyboxFaceCount * kSkyboxFaceVertexCount> MakeCubeVertices()
{
    // Two triangles a face: top-left, top-right, bottom-right, then
    // top-left, bottom-right, bottom-left.
    static const int kCorners[kSkyboxFaceVertexCount] = { 0, 1, 2, 0, 2, 3 };
    // Indexed by the same corner numbers as the positions, so v is 1 along a face's top edge and 0
    // along its bottom.
    static const float kUVs[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    std::array<SkyboxCubeVertex, kSkyboxFaceCount * kSkyboxFaceVertexCount> vertices;
    for (int face = 0; face < kSkyboxFaceCount; ++face)
        for (int i = 0; i < kSkyboxFaceVertexCount; ++i)
        {
            const int corner = kCorners[i];
            SkyboxCubeVertex& vertex = vertices[size_t(face * kSkyboxFaceVertexCount + i)];
            std::memcpy(vertex.position, kSkyboxFaceCorners[face][corner], sizeof(vertex.position));
            vertex.color = 0xFFFFFFFFu;
            vertex.uv[0] = kUVs[corner][0];
            vertex.uv[1] = kUVs[corner][1];
        }
    return vertices;
}

GfxBuffer* MakeVertexBuffer(GfxDevice& device, const void* data, size_t size, int32_t stride)
{
    // Immutable, so the contents must be handed over at creation.
    const GfxBufferDesc desc{ size, kGfxBufferTargetVertex, kGfxBufferModeImmutable, stride };
    return device.CreateBuffer(desc, data, 0);
}

GfxBuffer* CubeBuffer(GfxDevice& device)
{
    SkyboxBuffers& buffers = Buffers();
    // A failed creation leaves the pointer null, so the next draw tries again; DrawSkyboxVertices
    // skips a null buffer.
    if (buffers.cube == nullptr)
    {
        const auto vertices = MakeCubeVertices();
        // sizeof gives the full byte count because the vertices are a std::array; the sphere's
        // vector needs its size multiplied out.
        buffers.cube = MakeVertexBuffer(device, vertices.data(), sizeof(vertices), sizeof(SkyboxCubeVertex));
    }
    return buffers.cube;
}

GfxBuffer* SphereBuffer(GfxDevice& device)
{
    SkyboxBuffers& buffers = Buffers();
    if (buffers.sphere == nullptr)
    {
        const std::vector<Vector3f> positions = BuildSkyboxSphereTriangles();
        std::vector<SkyboxSphereVertex> vertices(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const Vector3f& p = positions[i];
            // The position on the unit sphere doubles as the texture coordinate, giving shaders a
            // view direction to sample with.
            vertices[i] = SkyboxSphereVertex{ { p.x, p.y, p.z }, 0xFFFFFFFFu, { p.x, p.y, p.z } };
        }
        buffers.sphere = MakeVertexBuffer(device, vertices.data(), vertices.size() * sizeof(SkyboxSphereVertex), sizeof(SkyboxSphereVertex));
        buffers.sphereVertexCount = buffers.sphere != nullptr ? static_cast<uint32_t>(vertices.size()) : 0;
    }
    return buffers.sphere;
}

// The channels the pass asked for out of the skybox vertices; the texture
// coordinate has uvDimension components.
void DrawSkyboxVertices(GfxDevice& device, GfxBuffer* buffer, uint32_t stride, uint32_t firstVertex, uint32_t vertexCount, uint32_t passChannels,
    uint8_t uvDimension)
{
    if (buffer == nullptr || vertexCount == 0)
        return;
    // Channels that the pass wants but the sky vertices lack are dropped here, so the layout and
    // the mask given to the device agree.
    const uint32_t channels = passChannels & kSkyboxChannels;
    VertexChannelLayout layout;
    // Channels not filled in below stay all zero.
    std::memset(&layout, 0, sizeof(layout));
    if ((channels & (1u << kVertexChannelVertex)) != 0)
        layout.channels[kVertexChannelVertex] = VertexChannelPlacement{ 0, 0, kChannelFormatFloat32, 3 };
    if ((channels & (1u << kVertexChannelColor)) != 0)
        layout.channels[kVertexChannelColor] = VertexChannelPlacement{ 0, 12, kChannelFormatUNorm8, 4 };
    if ((channels & (1u << kVertexChannelTexCoord0)) != 0)
        layout.channels[kVertexChannelTexCoord0] = VertexChannelPlacement{ 0, 16, kChannelFormatFloat32, uvDimension };
    const VertexStreamSource stream{ buffer, stride };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 0, 0, firstVertex, vertexCount, 1 };
    // No index buffer: the vertices are already spelled out three to a triangle.
    device.DrawIndexedStreams(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), channels);
}

// The pass's vertex channels when it is usable and could be set, else -1.
int32_t SetSkyboxPass(Material& material, int32_t passIndex)
{
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    const Shader* shader = material.GetShader();
    if (context == nullptr || shader == nullptr)
        return -1;
    // The channel mask comes back as a signed number, so callers must test for a negative value
    // before converting it to unsigned.
    return material.SetPass(passIndex, *context, shader->GetActiveSubShaderIndex());
}

// Normalizing pushes the midpoint back out to the unit sphere: between (1, 0, 0) and (0, 1, 0) it
// gives about (0.707, 0.707, 0). Opposite points would give a zero vector, but the octahedron's
// edges span only 90 degrees.
Vector3f Midpoint(const Vector3f& a, const Vector3f& b) { return Normalize((a + b) * 0.5f); }

using SkyTriangle = std::array<Vector3f, 3>;

// Cuts each triangle into three corner pieces and a middle one. All four keep the parent's
// winding, so their facing stays the same.
std::vector<SkyTriangle> Subdivide(const std::vector<SkyTriangle>& triangles)
{
    std::vector<SkyTriangle> out;
    out.reserve(triangles.size() * 4);
    for (const SkyTriangle& t : triangles)
    {
        const Vector3f ab = Midpoint(t[0], t[1]), bc = Midpoint(t[1], t[2]), ac = Midpoint(t[0], t[2]);
        out.push_back({ t[0], ab, ac });
        out.push_back({ ab, t[1], bc });
        out.push_back({ bc, ac, ab });
        out.push_back({ t[2], ac, bc });
    }
    return out;
}

// Splits the triangles near the horizon once more: the apex opposite the
// most horizontal edge keeps a triangle of its own and the rest is split
// along its shorter diagonal.
std::vector<SkyTriangle> Refine(const std::vector<SkyTriangle>& triangles, float limit)
{
    std::vector<SkyTriangle> out;
    // A triangle yields three pieces at most, or itself when it is left whole.
    out.reserve(triangles.size() * 3);
    for (const SkyTriangle& t : triangles)
    {
        const Vector3f& a = t[0];
        const Vector3f& b = t[1];
        const Vector3f& c = t[2];
        // One corner above or below the limit is enough to leave the triangle whole.
        if (std::max({ std::fabs(a.y), std::fabs(b.y), std::fabs(c.y) }) > limit)
        {
            out.push_back(t);
            continue;
        }
        // The smallest height difference marks the flattest edge. That edge is never cut, so a
        // neighbour across it that stays whole still meets it corner to corner.
        const float ab = std::fabs(a.y - b.y), bc = std::fabs(b.y - c.y), ca = std::fabs(c.y - a.y);
        // The starting choice, with c to a as the flat edge, also takes the ties. Each choice is a
        // rotation of a, b, c, which preserves the winding.
        Vector3f apex = b, first = c, second = a;
        if (ab < bc && ab < ca)
            apex = c, first = a, second = b;
        else if (bc < ab && bc < ca)
            apex = a, first = b, second = c;
        const Vector3f s = Midpoint(apex, first), r = Midpoint(apex, second);
        out.push_back({ apex, s, r });
        // The remaining four-sided piece runs s, first, second, r; its diagonals are r to first
        // and s to second.
        if (Magnitude(r - first) > Magnitude(s - second))
        {
            out.push_back({ s, first, second });
            out.push_back({ r, s, second });
        }
        else
        {
            out.push_back({ r, s, first });
            out.push_back({ r, first, second });
        }
    }
    return out;
}
}

// Starts from an octahedron whose eight faces all wind the same way seen from the centre. Three
// subdivisions give 8 * 4 * 4 * 4 = 512 triangles, and the refinements then add more near the
// horizon. The result is a plain list with three positions per triangle and no sharing of corners.
std::vector<Vector3f> BuildSkyboxSphereTriangles()
{
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    std::vector<SkyTriangle> triangles = { { py, nz, px }, { py, px, pz }, { py, pz, nx }, { py, nx, nz }, { ny, px, nz }, { ny, pz, px },
        { ny, nx, pz }, { ny, nz, nx } };
    for (int step = 0; step < 3; ++step)
        triangles = Subdivide(triangles);
    // The wide band goes first, so the narrower one cuts its pieces again and detail grows towards
    // the horizon.
    for (float limit : { 0.5f, 0.25f })
        triangles = Refine(triangles, limit);
    std::vector<Vector3f> positions;
    positions.reserve(triangles.size() * 3);
    for (const SkyTriangle& t : triangles)
        positions.insert(positions.end(), t.begin(), t.end());
    return positions;
}

void MakeSkyboxInfiniteProjection(const Camera& camera, float epsilon, Matrix4x4f& out)
{
    const float nearPlane = kSkyboxNearFactor * camera.GetNear();
    out.SetPerspective(camera.GetFov(), camera.GetAspect(), nearPlane, camera.GetFar());
    // Replaces the depth terms so that the far plane no longer clips. A point at distance d gets
    // depth (d * (1 - epsilon) - near * (2 - epsilon)) / d: -1 at the near plane, and approaching
    // 1 - epsilon as d grows. The epsilon keeps even the farthest sky just short of 1.
    out[10] = epsilon - 1.0f;
    out[14] = nearPlane * (epsilon - 2.0f);
    out[11] = -1.0f;
}

void SetupSkyboxLighting(GfxDevice& device)
{
    // Kept across calls, so the names are looked up only once; an index still at -1 skips its
    // write below.
    static int32_t lightPosition = -1, lightColor = -1;
    static const bool found = FindBuiltinVectorParam("_WorldSpaceLightPos0", &lightPosition) && FindBuiltinVectorParam("_LightColor0", &lightColor);
    (void)found;
    // These defaults are written even without a sun, so values left by an earlier light don't
    // reach the sky shader.
    Vector3f direction(0, 0, -1);
    Vector4f color(0, 0, 0, 0);
    const RenderSettings* settings = GetRenderSettings();
    if (const Light* sun = settings != nullptr ? settings->GetSun() : nullptr)
    {
        const SharedLightData& data = sun->GetLightData();
        // The light's local -z axis in world space. It is set during probe captures too; only the
        // colour is held back there.
        direction = data.localToWorld.MultiplyVector3(Vector3f(0, 0, -1));
        // A reflection probe's capture takes no sun colour.
        if (GetReflectionProbeRenderDepth() == 0)
        {
            const ColorRGBAf& sunColor = data.vertexLightData.color;
            color = Vector4f(sunColor.r, sunColor.g, sunColor.b, sunColor.a);
        }
    }
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    if (lightPosition >= 0)
        values.GetWritableVector(lightPosition) = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    if (lightColor >= 0)
        values.GetWritableVector(lightColor) = color;
    // Passes a default-constructed light block, as the sky has no per-object lights of its own.
    if (ILightModule* lights = GetLightModule())
        if (ShaderPassContext* context = ShaderPassContext::GetGlobal())
            lights->SetupVertexLights(device, *context, ForwardLightBlock());
}

void DrawSkyboxFace(Material& material, int32_t face)
{
    // The face number picks both the material pass and the vertex range, so a bad one would read
    // outside the cube's vertices.
    if (face < 0 || face >= kSkyboxFaceCount)
        return;
    GfxDevice& device = GetGfxDevice();
    GfxBuffer* cube = CubeBuffer(device);
    const int32_t channels = SetSkyboxPass(material, face);
    if (channels < 0)
        return;
    DrawSkyboxVertices(device, cube, sizeof(SkyboxCubeVertex), uint32_t(face * kSkyboxFaceVertexCount), kSkyboxFaceVertexCount, uint32_t(channels), 2);
}

void DrawSkyboxSphere(Material& material)
{
    GfxDevice& device = GetGfxDevice();
    // Must run before the loop, because it also fills in the vertex count that the draws read from
    // Buffers().
    GfxBuffer* sphere = SphereBuffer(device);
    const Shader* shader = material.GetShader();
    const Varnith::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    if (subShader == nullptr)
        return;
    // Every drawable pass covers the whole sphere, in the order of the active subshader. A pass
    // that can't be set is skipped and the rest still draw.
    for (size_t index = 0; index < subShader->passes.size(); ++index)
    {
        // Grab passes draw nothing of their own.
        if (subShader->passes[index]->kind == Varnith::Pass::kGrab)
            continue;
        const int32_t channels = SetSkyboxPass(material, static_cast<int32_t>(index));
        if (channels >= 0)
            DrawSkyboxVertices(device, sphere, sizeof(SkyboxSphereVertex), 0, Buffers().sphereVertexCount, uint32_t(channels), 3);
    }
}

void DrawSkybox(Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatricesScope matrices;
    const IVRDevice* vr = GetIVRDevice();
    // Ten times the far distance is beyond the normal clip range, which works in perspective
    // because the projection set below has no far limit.
    float scale = kSkyboxFarScale * camera.GetFar();
    if (camera.GetStereoEnabled() && vr != nullptr && !vr->DrawsOwnSkybox())
    {
        // The eyes keep their own projections, so the cube's corners must
        // lie inside the far plane.
        scale = camera.GetFar() * kSkyboxStereoFarScale * kSkyboxCubeCornerScale;
    }
    else
    {
        Matrix4x4f projection;
        if (camera.GetOrthographic())
            projection.SetIdentity();
        else
            MakeSkyboxInfiniteProjection(camera, kSkyboxInfiniteEpsilon, projection);
        device.SetProjectionMatrix(projection);
    }
    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition());
    // Centring the shape on the camera keeps the sky from shifting as the camera moves; the
    // diagonal then sizes it.
    world.Get(0, 0) = world.Get(1, 1) = world.Get(2, 2) = scale;
    device.SetWorldMatrix(world);
    SetupSkyboxLighting(device);
    // The count alone decides: a material with exactly one pass per face gets the cube, any other
    // count the sphere.
    if (material->GetPassCount() == kSkyboxFaceCount)
        for (int32_t face = 0; face < kSkyboxFaceCount; ++face)
            DrawSkyboxFace(*material, face);
    else
        DrawSkyboxSphere(*material);
}

void ReleaseSkyboxBuffers()
{
    SkyboxBuffers& buffers = Buffers();
    // Without a device there is nothing to delete through, and the pointers are simply forgotten.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        if (buffers.cube != nullptr)
            device->DeleteBuffer(buffers.cube);
        if (buffers.sphere != nullptr)
            device->DeleteBuffer(buffers.sphere);
    }
    // Clears the pointers and the count together, so a later draw builds new buffers instead of
    // using deleted ones.
    buffers = SkyboxBuffers();
}
