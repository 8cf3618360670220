// Shadow casters: which nodes the caster test keeps (casting mode,
// lightmapping, layer, the layer's planar or spherical shadow distance) and
// what the directional, point and spot filters add to it.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Lighting/Culling/ShadowCasterCulling.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"

namespace
{
// The least a renderer needs to be created here. The caster test reads the layer from the scene
// entry, so GetLayer's 0 plays no part in the layer cases.
class TarvoShadowTestRenderer : public BaseRenderer
{
public:
    TarvoShadowTestRenderer() : BaseRenderer(kRendererTypeCanvasBatch) {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
};

// A camera at the origin whose shadow plane faces it along +z: a box is
// within a planar distance d while its near side is at z ≤ d.
ShadowCullData MakeShadow(bool spherical)
{
    ShadowCullData shadow;
    shadow.position = Vector3f(0, 0, 0);
    // IsShadowCaster takes only the normal from the shadow far plane and builds the distance
    // itself, so the 50 does not decide any case.
    shadow.shadowPlanes[5] = Plane(Vector3f(0, 0, -1), 50.0f);
    shadow.farPlaneBase = 0.0f;
    // For layer 1 the limit becomes -z + 10 ≥ 0. The other layers keep their default distance, and
    // the case at z = 1000 on layer 0 counts on that being 0.
    shadow.layerCullDistances[1] = 10.0f;
    shadow.layerCullSpherical = spherical;
    return shadow;
}

RendererSceneEntry MakeEntry(BaseRenderer& renderer, uint32_t castMode, int32_t layer)
{
    RendererSceneEntry entry{};
    entry.renderer = &renderer;
    entry.layer = layer;
    // Mode 0 leaves the casting bits clear, which the caster test reads as casting off.
    entry.bits = castMode << kSceneEntryShadowCastingShift;
    return entry;
}

// The half size of 0.5 is what the planar cases turn on: a centre at z = 10.4 puts the near side
// at 9.9, one at 10.6 puts it at 10.1.
AABB Box(const Vector3f& centre) { return AABB(centre, Vector3f(0.5f, 0.5f, 0.5f)); }

// Runs a filter over all nodes and returns the surviving indices in the order the filter left
// them.
std::vector<int32_t> Filtered(void (*filter)(const ShadowCasterCullingContext&, const RendererSceneEntry*, const AABB*, CullingIndexList&),
    const ShadowCasterCullingContext& context, const std::vector<RendererSceneEntry>& nodes, const std::vector<AABB>& bounds)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < int32_t(nodes.size()); ++i)
        indices.push_back(i);
    CullingIndexList list;
    // The list only points into the vector, so the filter compacts the vector's own storage. The
    // resize afterwards drops the stale tail beyond the new count.
    list.indices = indices.data();
    list.count = int32_t(indices.size());
    filter(context, nodes.data(), bounds.data(), list);
    indices.resize(size_t(list.count));
    return indices;
}
}

TEST(ShadowCasterCulling, TheCasterTestWeighsModeLightmapLayerAndTheLayersDistance)
{
    struct Case
    {
        const char* name;
        uint32_t castMode;
        uint16_t lightmapIndex;
        bool excludeLightmapped;
        int32_t layer;
        Vector3f centre;
        bool spherical;
        bool expected;
    };
    // The box at (8, 0, 8) separates the two distance modes: its near side at z = 7.5 is within
    // the planar 10, but its centre's squared distance, 64 + 64 = 128, exceeds the spherical 100.
    const Case cases[] = {
        { "casting off", 0, 0xFFFF, false, 0, Vector3f(0, 0, 5), false, false },
        { "on, layer without a distance, far away", 1, 0xFFFF, false, 0, Vector3f(0, 0, 1000), false, true },
        { "shadows only", 3, 0xFFFF, false, 0, Vector3f(0, 0, 5), false, true },
        { "lightmapped, excluded", 1, 5, true, 0, Vector3f(0, 0, 5), false, false },
        { "lightmapped, kept", 1, 5, false, 0, Vector3f(0, 0, 5), false, true },
        { "layer outside the mask", 1, 0xFFFF, false, 2, Vector3f(0, 0, 5), false, false },
        { "layer 32", 1, 0xFFFF, false, 32, Vector3f(0, 0, 5), false, false },
        { "planar, near side inside", 1, 0xFFFF, false, 1, Vector3f(0, 0, 10.4f), false, true },
        { "planar, wholly beyond", 1, 0xFFFF, false, 1, Vector3f(0, 0, 10.6f), false, false },
        { "planar keeps a wide box", 1, 0xFFFF, false, 1, Vector3f(8, 0, 8), false, true },
        { "spherical drops it", 1, 0xFFFF, false, 1, Vector3f(8, 0, 8), true, false },
        { "spherical, within", 1, 0xFFFF, false, 1, Vector3f(0, 0, 9.9f), true, true },
    };
    TarvoShadowTestRenderer renderer;
    for (const Case& c : cases)
    {
        const ShadowCullData shadow = MakeShadow(c.spherical);
        ShadowCasterCullingContext context;
        context.shadow = &shadow;
        context.excludeLightmapped = c.excludeLightmapped;
        // Layers 0 and 1 are in the mask, so layer 2 fails on its missing bit while layer 32 fails
        // the range check before any shift.
        context.layerMask = (1u << 0) | (1u << 1);
        // One renderer serves all the cases, so the index is set each time; otherwise the 5 of a
        // lightmapped case would carry over into the next.
        renderer.GetWritablePackedData().lightmapIndex = c.lightmapIndex;
        EXPECT_EQ(c.expected, IsShadowCaster(context, MakeEntry(renderer, c.castMode, c.layer), Box(c.centre))) << c.name;
    }
    // The mode, layer and mask would all pass here, so the null shadow pointer alone makes the
    // result false.
    ShadowCasterCullingContext noShadow;
    noShadow.layerMask = ~0u;
    EXPECT_FALSE(IsShadowCaster(noShadow, MakeEntry(renderer, 1, 0), Box(Vector3f()))) << "no shadow data";
}

TEST(ShadowCasterCulling, PointAndSpotFiltersAlsoNeedTheLightsVolume)
{
    const ShadowCullData shadow = MakeShadow(false);
    ShadowCasterCullingContext context;
    context.shadow = &shadow;
    context.layerMask = ~0u;
    // The sphere spans z from -7 to -3. A box at z = -5 is inside it, and one at z = 5 has its
    // near side at 4.5, well outside.
    context.lightSphere = Vector4f(0, 0, -5, 2);
    // A spot light at the origin looking along -z, reaching 20.
    context.lightView.SetIdentity();
    context.lightProjection.SetPerspective(90.0f, 1.0f, 0.1f, 20.0f);
    Matrix4x4f clip;
    MultiplyMatrices4x4(context.lightProjection, context.lightView, clip);
    // The spot filter does not derive the world-space planes from the matrices, so the caller must
    // fill them from the same projection and view it passes in the context.
    ExtractProjectionPlanes(clip, context.spotPlanes);

    // 0: a caster in both volumes; 1: a caster outside them; 2: not a
    // caster; 3: world bounds inside, the renderer itself behind the light;
    // 4: world bounds behind, the renderer itself inside.
    TarvoShadowTestRenderer renderers[5];
    // These centres become the world bounds, while the positions below go into the renderers'
    // matrices. Nodes 3 and 4 make the two disagree on purpose, so that each of the spot filter's
    // box tests has a node that it alone rejects.
    const Vector3f worldCentres[5] = { Vector3f(0, 0, -5), Vector3f(0, 0, 5), Vector3f(0, 0, -5), Vector3f(0, 0, -5), Vector3f(0, 0, 5) };
    const Vector3f rendererPositions[5] = { Vector3f(0, 0, -5), Vector3f(0, 0, 5), Vector3f(0, 0, -5), Vector3f(0, 0, 5), Vector3f(0, 0, -5) };
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    for (int i = 0; i < 5; ++i)
    {
        RendererTransformInfo& transform = renderers[i].GetWritableTransformInfo();
        transform.worldMatrix.SetTranslate(rendererPositions[i]);
        transform.localBounds = Box(Vector3f());
        renderers[i].GetWritablePackedData().lightmapIndex = 0xFFFF;
        // The entries point at the renderers in the array, which therefore has to outlive the node
        // list.
        nodes.push_back(MakeEntry(renderers[i], i == 2 ? 0u : 1u, 0));
        bounds.push_back(Box(worldCentres[i]));
    }
    // Layer 0 has no distance limit, so even the nodes at z = 5 stay and only node 2 is dropped,
    // for its casting mode.
    EXPECT_EQ((std::vector<int32_t>{ 0, 1, 3, 4 }), Filtered(&FilterShadowCasters, context, nodes, bounds));
    // The sphere is tested against world bounds alone, so node 3 stays although its renderer is
    // elsewhere, and node 4 goes.
    EXPECT_EQ((std::vector<int32_t>{ 0, 3 }), Filtered(&FilterShadowCastersInSphere, context, nodes, bounds));
    // Node 3 passes the world planes but fails in local space; node 4 already fails the world
    // planes.
    EXPECT_EQ((std::vector<int32_t>{ 0 }), Filtered(&FilterShadowCastersInSpotFrustum, context, nodes, bounds));
}
