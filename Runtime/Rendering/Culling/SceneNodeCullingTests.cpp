/*
 * Checks the node tests and list filters against small tables of hand-placed nodes and boxes whose
 * answers can be worked out on paper. Helpers build nodes, planes and index lists, and the tests
 * then call a predicate or filter and compare the surviving indices in order. Box positions are
 * chosen close to a limit, so a wrong sign, a dropped extent or a swapped plane changes the
 * result. The filters work in place on storage the test owns, so a list has to be refilled before
 * it is filtered again.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

namespace
{
// Node tests only compare the renderer pointer with null.
BaseRenderer* TarvoCullingRendererStandIn()
{
    // Only the address matters: it is non-null and stays valid for the whole run. No BaseRenderer
    // lives there, so code under test that called through the pointer would have undefined
    // behaviour.
    static char storage;
    return reinterpret_cast<BaseRenderer*>(&storage);
}

// The defaults give an enabled node outside LOD groups that casts no shadows. The low part of bits
// carries the LOD group, so 1 means group 1 and 0 means none; the shadow mode and the removed flag
// are or-ed in above it.
RendererSceneEntry MakeCullNode(int32_t layer, uint32_t bits = 0, uint16_t lodData = 0, uint8_t lodMask = 0)
{
    RendererSceneEntry node{};
    node.renderer = TarvoCullingRendererStandIn();
    node.layer = layer;
    node.staticIndex = -1;
    node.lodDataIndex = lodData;
    node.lodMask = lodMask;
    node.bits = bits;
    return node;
}

// The distance tolerance grows with the expected value because float error does: 1e-4 for a plane
// through the origin, about 0.01 for the far plane at 100. The normals are unit length, so a fixed
// tolerance is enough for them.
void ExpectPlaneNear(const Plane& actual, const Plane& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.normal.x, expected.normal.x, 1e-5f);
    EXPECT_NEAR(actual.normal.y, expected.normal.y, 1e-5f);
    EXPECT_NEAR(actual.normal.z, expected.normal.z, 1e-5f);
    EXPECT_NEAR(actual.distance, expected.distance, 1e-5f * (1.0f + std::fabs(expected.distance)) * 10);
}

// Copies only the first count entries; what a filter leaves behind them in the storage is stale
// and must not be compared.
std::vector<int32_t> ListIndices(const CullingIndexList& list)
{
    return std::vector<int32_t>(list.indices, list.indices + list.count);
}

// The six planes of an orthographic camera at the origin looking down -z,
// 4 wide, 2 high, from 0.5 to farPlane.
void SetOrthographicPlanes(CullingParameters& parameters, float farPlane)
{
    Matrix4x4f clip;
    clip.SetOrtho(-2, 2, -1, 1, 0.5f, farPlane);
    ExtractProjectionPlanes(clip, parameters.cullingPlanes);
    // ExtractProjectionPlanes receives just the plane array, so the count has to be set here for
    // the filters to read the six planes.
    parameters.cullingPlaneCount = 6;
}
}

// Pins the plane order and the sign convention that the culling relies on: a point is inside when
// dot(normal, point) + distance is not negative. The orthographic left plane (1, 0, 0), 2
// therefore accepts x >= -2.
TEST(ExtractProjectionPlanes, MatchesHandComputedPlanesOfOrthographicAndPerspectiveMatrices)
{
    // A 90 degree field of view with aspect 1 puts the side planes at 45 degrees, so both non-zero
    // components of their unit normals are the square root of one half.
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        Matrix4x4f clip;
        Plane expected[6];
    };
    // The near planes have negative distances because they face along -z: with normal (0, 0, -1)
    // and distance -0.5, -z - 0.5 >= 0 holds from z = -0.5 onwards. The far plane faces back, so
    // 10 accepts z >= -10.
    Case cases[2] = {
        {"orthographic", Matrix4x4f(), {Plane(Vector3f(1, 0, 0), 2), Plane(Vector3f(-1, 0, 0), 2), Plane(Vector3f(0, 1, 0), 1), Plane(Vector3f(0, -1, 0), 1), Plane(Vector3f(0, 0, -1), -0.5f), Plane(Vector3f(0, 0, 1), 10)}},
        {"perspective", Matrix4x4f(), {Plane(Vector3f(h, 0, -h), 0), Plane(Vector3f(-h, 0, -h), 0), Plane(Vector3f(0, h, -h), 0), Plane(Vector3f(0, -h, -h), 0), Plane(Vector3f(0, 0, -1), -1), Plane(Vector3f(0, 0, 1), 100)}},
    };
    cases[0].clip.SetOrtho(-2, 2, -1, 1, 0.5f, 10);
    cases[1].clip.SetPerspective(90, 1, 1, 100);
    const char* names[6] = {"left", "right", "bottom", "top", "near", "far"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Plane planes[6];
        ExtractProjectionPlanes(c.clip, planes);
        for (int i = 0; i < 6; ++i)
            ExpectPlaneNear(planes[i], c.expected[i], names[i]);
    }
}

// Passes two planes more than fit; the array in the parameters must not be written past its end.
TEST(SetCullingPlanes, TakesAtMostTenPlanesAndTurnsLayerDistancesOff)
{
    CullingParameters parameters;
    // Starts from a mode other than none, so that the check below proves the call reset it.
    parameters.layerCullMode = kLayerCullSpherical;
    Plane planes[12];
    // Each plane's distance is its own index, which lets the check on plane 9 show that the first
    // ten were taken in order.
    for (int i = 0; i < 12; ++i)
        planes[i] = Plane(Vector3f(0, 1, 0), float(i));
    LODParameters lod;
    lod.cameraPixelHeight = 480;
    SetCullingPlanes(parameters, lod, 0x8u, planes, 12);
    EXPECT_EQ(parameters.cullingPlaneCount, kMaxCullingPlanes);
    EXPECT_EQ(parameters.cullingPlanes[9].distance, 9.0f);
    EXPECT_EQ(parameters.cullingMask, 0x8u);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullNone);
    EXPECT_EQ(parameters.lodParameters.cameraPixelHeight, 480);
}

// Runs one table through the single-node test, the range culling and both combined filters. The
// expected survivors are cases 0, 1, 8 and 11, plus the shadows-only case 7 where casters are
// kept.
TEST(SceneNodeCulling, LayerLodAndShadowModeDecideWhichNodesSurvive)
{
    // Indexed by LOD group: group 1 has level 0 active and group 2 level 1. A node with level mask
    // 0b10 in group 1 is dropped, since 0b01 & 0b10 is 0. Three entries make group 3 out of range.
    const uint8_t activeLevels[3] = {0, 0b01, 0b10};
    const LODDataSet sets[1] = {{activeLevels, 3}};
    SceneCullingParameters parameters;
    // Layer 8 is in the mask on purpose: a shift count wrapped to 32 bits would turn layer 40 into
    // 40 - 32 = 8 and wrongly let that node through.
    parameters.cullingMask = (1u << 0) | (1u << 8);
    parameters.lodDataSets = sets;
    parameters.lodDataSetCount = 1;

    const uint32_t shadowsOn = 1u << kSceneEntryShadowCastingShift;
    const uint32_t shadowsOnly = 3u << kSceneEntryShadowCastingShift;
    struct Case
    {
        const char* name;
        RendererSceneEntry node;
        // What the single-node test returns. It differs from rangeKeeps only for the shadows-only
        // node, which passes layer and LOD but is not drawn itself.
        bool layerAndLod;
        bool rangeKeeps;
    };
    RendererSceneEntry noRenderer = MakeCullNode(0);
    noRenderer.renderer = nullptr;
    const Case cases[] = {
        {"layer 0", MakeCullNode(0), true, true},
        {"layer 8 casting shadows", MakeCullNode(8, shadowsOn), true, true},
        {"layer 3 outside the mask", MakeCullNode(3), false, false},
        {"layer 40", MakeCullNode(40), false, false},
        {"negative layer", MakeCullNode(-1), false, false},
        {"no renderer", noRenderer, false, false},
        {"disabled", MakeCullNode(0, kSceneEntryRemoved), false, false},
        {"shadows only", MakeCullNode(0, shadowsOnly), true, false},
        {"group 1 level 0 active", MakeCullNode(0, 1, 0, 0b01), true, true},
        {"disabled, group 1 level 0 active", MakeCullNode(0, kSceneEntryRemoved | 1, 0, 0b01), false, false},
        {"group 1 level 1 inactive", MakeCullNode(0, 1, 0, 0b10), false, false},
        {"group 2 level 1 active", MakeCullNode(0, 2, 0, 0b10), true, true},
        {"group outside the data set", MakeCullNode(0, 3, 0, 0b11), false, false},
        {"data set outside the sets", MakeCullNode(0, 1, 1, 0b01), false, false},
    };
    const int32_t count = int32_t(std::size(cases));
    std::vector<RendererSceneEntry> nodes;
    // Every node gets the same box at the origin, so the cases differ by the nodes' own fields and
    // not by position.
    std::vector<AABB> bounds(count, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    std::vector<int32_t> expectedRange, expectedCasters;
    for (int32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        nodes.push_back(cases[i].node);
        EXPECT_EQ(IsNodeLayerAndLodVisible(cases[i].node, parameters), cases[i].layerAndLod);
        if (cases[i].rangeKeeps)
            expectedRange.push_back(i);
        if (cases[i].layerAndLod)
            expectedCasters.push_back(i);
    }

    // The list only points at its indices; this vector owns them and has room for the case where
    // every node survives.
    std::vector<int32_t> storage(count);
    CullingIndexList list;
    list.indices = storage.data();
    CullNodeRangeByLayerAndLod(parameters, nodes.data(), 0, count, list);
    EXPECT_EQ(ListIndices(list), expectedRange);

    for (const bool keepCasters : {false, true})
    {
        // The previous call compacted its survivors to the front and lowered the count, so both
        // the indices and the count are restored before each filter.
        for (int32_t i = 0; i < count; ++i)
            storage[i] = i;
        list.count = count;
        if (keepCasters)
            FilterNodesByLayerLodAndDistance(parameters, nodes.data(), bounds.data(), list);
        else
            FilterNodesVisibleAndWithinDistance(parameters, nodes.data(), bounds.data(), list);
        EXPECT_EQ(ListIndices(list), keepCasters ? expectedCasters : expectedRange);
    }
}

// The same layer distance means two things: the distance term of a plane with the far plane's
// normal in planar mode, a radius around the camera position in spherical mode. A distance of 0 is
// thus a real limit in the first and no limit in the second.
TEST(SceneNodeCulling, LayerDistancesArePlaneTermsWhenPlanarAndRadiiWhenSpherical)
{
    CullingParameters parameters;
    // Looking down -z from the origin: the far plane's normal points back.
    parameters.cullingPlanes[5] = Plane(Vector3f(0, 0, 1), 100);
    parameters.position = Vector3f(0, 0, 0);
    // Layer 0 keeps the distance 0. The far plane's own 100 must not be used for layers: with it
    // the planar box at -11 would count as within.
    parameters.layerFarCullDistances[1] = 10;
    struct Case
    {
        int32_t mode;
        int32_t layer;
        float z;
        bool within;
    };
    // In planar mode the box's half size of 0.5 is added: at z = -10.4 the sum is -10.4 + 10 + 0.5
    // = 0.1, so it stays, and at -11 it is -0.5, so it goes. The spherical limit is inclusive, as
    // the point at exactly 10 shows.
    const Case cases[] = {
        {kLayerCullPlanar, 1, -9.5f, true},
        {kLayerCullPlanar, 1, -10.4f, true},  // the box reaches back over the plane
        {kLayerCullPlanar, 1, -11, false},
        {kLayerCullPlanar, 0, -0.4f, true},   // plane term 0 is an ordinary value
        {kLayerCullPlanar, 0, -2, false},
        {kLayerCullSpherical, 1, -10, true},
        {kLayerCullSpherical, 1, -10.1f, false},
        {kLayerCullSpherical, 0, -5000, true}, // 0 means no limit
        {kLayerCullNone, 1, -5000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " layer " << c.layer << " z " << c.z);
        parameters.layerCullMode = c.mode;
        // Spherical cases use a box without size, so the distance to its centre and to its nearest
        // point are the same.
        const AABB bounds(Vector3f(0, 0, c.z), c.mode == kLayerCullPlanar ? Vector3f(0.5f, 0.5f, 0.5f) : Vector3f(0, 0, 0));
        EXPECT_EQ(IsNodeWithinCullDistance(bounds, MakeCullNode(c.layer), parameters), c.within);
    }
}

TEST(SceneNodeCulling, PlaneFiltersKeepBoxesInsideOrCrossingEveryPlane)
{
    CullingParameters parameters;
    SetOrthographicPlanes(parameters, 10);
    const Vector3f unit(0.5f, 0.5f, 0.5f);
    // The box at x = 2.2 gives -2.2 + 2 + 0.5 = 0.3 against the right plane and stays; the one at
    // x = 3 gives -0.5 and is culled.
    const AABB bounds[] = {
        AABB(Vector3f(0, 0, -5), unit),   // inside
        AABB(Vector3f(2.2f, 0, -5), unit), // across the right plane
        AABB(Vector3f(3, 0, -5), unit),   // right of it
        AABB(Vector3f(0, 0, -10.4f), unit), // across the far plane
        AABB(Vector3f(0, 0, 1), unit),    // behind the camera
    };
    int32_t storage[5];
    CullingIndexList list;
    list.indices = storage;
    // Starts at 1 although box 0 would pass, which shows that the range's start is respected and
    // that the list holds indices into the whole array, not offsets into the range.
    CullNodeRangeByPlanes(parameters, bounds, 1, 5, list);
    EXPECT_EQ(ListIndices(list), (std::vector<int32_t>{1, 3}));
    // A descending list, 4 down to 0, must come out as 3, 1, 0: the filter keeps the order it is
    // given and does not sort.
    for (int32_t i = 0; i < 5; ++i)
        storage[i] = 4 - i;
    list.count = 5;
    FilterNodesByPlanes(parameters, bounds, list);
    EXPECT_EQ(ListIndices(list), (std::vector<int32_t>{3, 1, 0}));
}

// The one-pass range culling keeps what the three filters keep one after
// the other: each case fails exactly one of the tests.
TEST(SceneNodeCulling, TheOnePassRangeCullingKeepsWhatTheFilterChainKeeps)
{
    SceneCullingParameters parameters;
    SetOrthographicPlanes(parameters, 100);
    parameters.cullingMask = (1u << 0) | (1u << 1);
    parameters.layerCullMode = kLayerCullSpherical;
    parameters.position = Vector3f(0, 0, 0);
    parameters.layerFarCullDistances[1] = 10;
    const Vector3f unit(0.5f, 0.5f, 0.5f);
    struct Case
    {
        const char* name;
        RendererSceneEntry node;
        AABB bounds;
        bool kept;
    };
    const Case cases[] = {
        {"inside", MakeCullNode(0), AABB(Vector3f(0, 0, -5), unit), true},
        {"across the right plane", MakeCullNode(0), AABB(Vector3f(2.2f, 0, -5), unit), true},
        {"right of the right plane", MakeCullNode(0), AABB(Vector3f(3, 0, -5), unit), false},
        {"behind the camera", MakeCullNode(0), AABB(Vector3f(0, 0, 1), unit), false},
        {"layer outside the mask", MakeCullNode(2), AABB(Vector3f(0, 0, -5), unit), false},
        {"shadows only", MakeCullNode(0, 3u << kSceneEntryShadowCastingShift), AABB(Vector3f(0, 0, -5), unit), false},
        {"disabled", MakeCullNode(0, kSceneEntryRemoved), AABB(Vector3f(0, 0, -5), unit), false},
        {"within its layer's distance", MakeCullNode(1), AABB(Vector3f(0, 0, -9), unit), true},
        {"beyond its layer's distance", MakeCullNode(1), AABB(Vector3f(0, 0, -20), unit), false},
        {"far on a layer without a distance", MakeCullNode(0), AABB(Vector3f(0, 0, -20), unit), true},
    };
    const int32_t count = int32_t(std::size(cases));
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < count; ++i)
    {
        nodes.push_back(cases[i].node);
        bounds.push_back(cases[i].bounds);
        // Shifted by one because a leading node is inserted in front of the arrays below.
        if (cases[i].kept)
            expected.push_back(i + 1);
    }
    // Both over the range [1, count + 1) of arrays with a leading node that
    // would pass every test.
    nodes.insert(nodes.begin(), MakeCullNode(0));
    // Nodes and bounds are matched by index alone, so an insertion into one array needs the same
    // insertion into the other.
    bounds.insert(bounds.begin(), AABB(Vector3f(0, 0, -5), unit));
    std::vector<int32_t> chainStorage(count), onePassStorage(count);
    CullingIndexList chain, onePass;
    chain.indices = chainStorage.data();
    onePass.indices = onePassStorage.data();
    // The range culling must come first in the chain because it fills the list that the two
    // filters then shrink in place. The lambda captures by reference, so later changes to the
    // plane count and layer mode reach the next call.
    const auto cullBoth = [&] {
        CullNodeRangeByLayerAndLod(parameters, nodes.data(), 1, count + 1, chain);
        FilterNodesByPlanes(parameters, bounds.data(), chain);
        FilterNodesByCullDistance(parameters, nodes.data(), bounds.data(), chain);
        CullNodeRangeVisibleAndWithinDistance(parameters, nodes.data(), bounds.data(), 1, count + 1, onePass);
    };
    cullBoth();
    EXPECT_EQ(ListIndices(chain), expected);
    EXPECT_EQ(ListIndices(onePass), expected);

    // Five to eight planes take the unrolled two-block test, other counts
    // the block loop; no layer cull mode skips the distance test. With five,
    // the second block is the near plane repeated, which alone culls the
    // node behind the camera; from seven on, planes 6 and up cut off the far
    // node on the layer without a distance, so the second block decides
    // there too.
    for (int32_t plane = 6; plane < kMaxCullingPlanes; ++plane)
        parameters.cullingPlanes[plane] = Plane(Vector3f(0, 0, 1), 15);
    // From here the one pass is compared with the chain and not with the expected list, because
    // the right answer changes with the settings. With four planes there is no near plane, for
    // example, so the node behind the camera passes the plane test.
    for (const int32_t planeCount : { 4, 5, 6, 8, 10 })
        for (const int32_t mode : { kLayerCullNone, kLayerCullPlanar, kLayerCullSpherical })
        {
            SCOPED_TRACE(::testing::Message() << planeCount << " planes, layer cull mode " << mode);
            parameters.cullingPlaneCount = planeCount;
            parameters.layerCullMode = mode;
            cullBoth();
            EXPECT_EQ(ListIndices(onePass), ListIndices(chain));
        }
}

TEST(SceneNodeCulling, ListBoundsAreTheUnionAndEmptyIsTheInvertedInfiniteBox)
{
    const AABB bounds[] = {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(50, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(5, 2, -3), Vector3f(1, 2, 3))};
    // Leaves out box 1 at x = 50, which would push the maximum x to 51 if the function walked the
    // array and not the list.
    int32_t indices[] = {2, 0};
    CullingIndexList list;
    list.indices = indices;
    const float inf = std::numeric_limits<float>::infinity();
    // Runs before the count is set, so the list is still empty. The inverted box is the neutral
    // start of a union: the first real box replaces every infinity.
    MinMaxAABB empty = ComputeNodeListBounds(bounds, list);
    EXPECT_EQ(empty.m_Min, Vector3f(inf, inf, inf));
    EXPECT_EQ(empty.m_Max, Vector3f(-inf, -inf, -inf));
    list.count = 2;
    MinMaxAABB both = ComputeNodeListBounds(bounds, list);
    EXPECT_EQ(both.m_Min, Vector3f(-1, -1, -6));
    EXPECT_EQ(both.m_Max, Vector3f(6, 4, 1));
}

TEST(SceneNodeCulling, ShadowDistanceUsesTheFadeSphereOrTheFarPlane)
{
    ShadowCullData shadow;
    shadow.shadowPlanes[5] = Plane(Vector3f(0, 0, 1), 20);
    shadow.fadeCentre = Vector3f(0, 0, -10);
    shadow.fadeRadius = 5;
    // Kept as a field of its own, so it has to be changed together with fadeRadius.
    shadow.fadeRadiusSquared = 25;
    struct Case
    {
        bool sphere;
        float z;
        bool within;
    };
    // The boxes reach 1 to each side. Against the plane, -20.5 + 20 + 1 = 0.5 is within and -21.5
    // gives -0.5. The sphere spans z -15 to -5: the box at -15.5 comes as near as 4.5 to its
    // centre, the one at -16.5 only 5.5. The box at -3.5 would pass the far plane, so its failure
    // shows the sphere is used alone.
    const Case cases[] = {
        {false, -20.5f, true}, {false, -21.5f, false}, {true, -15.5f, true}, {true, -16.5f, false}, {true, -4.5f, true}, {true, -3.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sphere " << c.sphere << " z " << c.z);
        shadow.useFadeSphere = c.sphere;
        EXPECT_EQ(IsBoundsWithinShadowDistance(shadow, AABB(Vector3f(0, 0, c.z), Vector3f(1, 1, 1))), c.within);
    }
}
