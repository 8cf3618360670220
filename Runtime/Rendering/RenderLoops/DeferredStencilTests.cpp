// The deferred loops' decision tables: light-layer stencil bits, object and
// light stencil values, light volumes, blending, the draw order and the
// reflection probes' order and volumes.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/RenderLoops/DeferredDrawOrder.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"
#include "Runtime/Rendering/RenderLoops/DeferredStencil.h"
#include "Runtime/Graphics/RenderNode.h"

namespace
{
// Builds a culling mask that contains every layer except those listed: AllBut({ 0 }) is
// 0xFFFFFFFE, returned as a signed value because culling masks are int32_t.
int32_t AllBut(std::initializer_list<int32_t> layers)
{
    uint32_t mask = ~0u;
    for (int32_t layer : layers)
        mask &= ~(1u << layer);
    return static_cast<int32_t>(mask);
}
}

// Runs sets of culling masks through BuildLightLayerStencilTable and then checks the lookups on
// one of the tables. The five-light case is the important one: it masks one layer more than there
// are stencil bits, so layer 10 is in the mask and in the count but has no bit.
TEST(LightLayerStencilTable, FirstFourExcludedLayersGetBitsThreeDownToZero)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> masks;
        uint32_t layerMask;
        int32_t maskedCount;
        // Pairs of a layer and its expected bit, with -1 for none. Only the listed layers are
        // checked, so each case also names some layer that must stay without a bit.
        std::vector<std::pair<int32_t, int32_t>> bits;
    };
    const Case cases[] = {
        { "five lights excluding 0, 3, 8, 9, 10",
            { AllBut({ 0 }), AllBut({ 3 }), AllBut({ 8 }), AllBut({ 9 }), AllBut({ 10 }) },
            (1u << 0) | (1u << 3) | (1u << 8) | (1u << 9) | (1u << 10), 5,
            { { 0, 3 }, { 3, 2 }, { 8, 1 }, { 9, 0 }, { 10, -1 }, { 1, -1 }, { 31, -1 } } },
        { "no lights", {}, 0u, 0, { { 0, -1 }, { 5, -1 } } },
        // A light that lights nothing takes no part.
        { "a zero mask beside an everything mask", { 0, -1 }, 0u, 0, { { 0, -1 } } },
        { "one light excluding layer 5", { AllBut({ 5 }) }, 1u << 5, 1, { { 5, 3 }, { 4, -1 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LightLayerStencilTable table;
        // With no lights the count is 0, so the builder reads nothing through the pointer,
        // whatever data() returns for an empty vector.
        BuildLightLayerStencilTable(c.masks.data(), int32_t(c.masks.size()), table);
        EXPECT_EQ(c.layerMask, table.layerMask);
        EXPECT_EQ(c.maskedCount, table.maskedLayerCount);
        for (const auto& bit : c.bits)
            EXPECT_EQ(bit.second, table.layerBits[bit.first]) << "layer " << bit.first;
    }
    // The table of the first case again, kept outside the loop for the lookup functions. Layer 0
    // has bit 3 and layer 3 has bit 2, so a light that leaves out both gets 0x8 | 0x4.
    LightLayerStencilTable table;
    const std::vector<int32_t> masks = { AllBut({ 0 }), AllBut({ 3 }), AllBut({ 8 }), AllBut({ 9 }), AllBut({ 10 }) };
    BuildLightLayerStencilTable(masks.data(), 5, table);
    // A light's excluded bits are those of the layers it leaves out; an
    // everything mask leaves none, and a layer past the four has no bit.
    EXPECT_EQ(0x8u | 0x4u, GetExcludedLayerStencilBits(table, AllBut({ 0, 3 })));
    EXPECT_EQ(0u, GetExcludedLayerStencilBits(table, -1));
    EXPECT_EQ(0u, GetExcludedLayerStencilBits(table, AllBut({ 10 })));
    // Layer 40 lies outside the 32 entries, so the lookup has to return 0 before it indexes the
    // array.
    EXPECT_EQ(0u, GetLayerStencilValue(table, 40));
}

// Checks the two sides that must agree: the values objects write, then the read masks and
// references with which lights test them, and last the states for volume marking.
TEST(DeferredStencil, ObjectReferencesAndLightTestsFollowTheBitTable)
{
    struct ObjectCase
    {
        bool lightmap, probeLit, within;
        uint32_t layerBit, reference;
    };
    // Together the rows show when bit 6 appears: a lightmap or probe lighting alone is enough to
    // keep it off. The last row is probe-lit and beyond the shadow distance, which gives 0x80 +
    // 0x20 = 0xA0.
    const ObjectCase objects[] = {
        { false, false, true, 0, 0xC0 },
        { false, false, false, 0x4, 0xE4 },
        { true, false, true, 0x8, 0x88 },
        { false, true, false, 0, 0xA0 },
    };
    for (const ObjectCase& c : objects)
        EXPECT_EQ(c.reference, GetObjectStencilReference(c.lightmap, c.probeLit, c.within, c.layerBit));

    const GfxStencilState gbuffer = MakeGBufferStencilState();
    // 0xEF is every bit but the volume marking's 0x10.
    EXPECT_EQ(0xEF, gbuffer.writeMask);
    EXPECT_EQ(kDeferredCompareAlways, gbuffer.frontFunction);
    // Looks at the back face while the function above is read from the front, so both halves of
    // the state are covered.
    EXPECT_EQ(kDeferredStencilOpReplace, gbuffer.backPass);

    struct LightCase
    {
        uint32_t excluded;
        int32_t bakeMode;
        uint32_t readMask;
        std::vector<uint32_t> references;
    };
    // For the second row the read mask is 0x80 | 0x05 | 0x40 = 0xC5, as mode 1 also reads bit 6.
    // The third row uses mode 2, which is neither 0 nor 1 and so takes the branch with two
    // references, in the order 192, 128.
    const LightCase lights[] = {
        { 0, 0, 0x80, { 128 } },
        { 0x5, 1, 0xC5, { 192 } },
        { 0x2, 2, 0x82, { 192, 128 } },
    };
    for (const LightCase& c : lights)
    {
        const LightStencilTest test = GetLightStencilTest(c.excluded, c.bakeMode);
        EXPECT_EQ(c.readMask, test.readMask);
        // An assert, because with a different pass count the comparison of references below would
        // mean nothing.
        ASSERT_EQ(int32_t(c.references.size()), test.passCount);
        for (size_t i = 0; i < c.references.size(); ++i)
            EXPECT_EQ(c.references[i], test.references[i]);
    }
    // With the volume marked, the light also needs bit 4 and zeroes it.
    const GfxStencilState marked = MakeLightStencilState(0x80, true);
    // 0x80 from the argument plus 0x10 for the marking.
    EXPECT_EQ(0x90, marked.readMask);
    EXPECT_EQ(0x10, marked.writeMask);
    EXPECT_EQ(kDeferredStencilOpZero, marked.frontPass);
    // The argument decides only the compare function. The inversion on depth fail is the same with
    // or without excluded layers.
    const GfxStencilState marking = MakeVolumeMarkingStencilState(true);
    EXPECT_EQ(kDeferredCompareNotEqual, marking.frontFunction);
    EXPECT_EQ(kDeferredStencilOpInvert, marking.backDepthFail);
    EXPECT_EQ(kDeferredCompareAlways, MakeVolumeMarkingStencilState(false).frontFunction);
}

// Fixes which volume ClassifyLightVolume picks from light type, plane crossings and bake mode, and
// then the blend factors. Depth writing must be off in every case.
TEST(DeferredLights, VolumesByTypePlanesAndBakeMode)
{
    struct Case
    {
        const char* name;
        int32_t type;
        bool crossesNear, crossesFar;
        int32_t bakeMode;
        bool asQuad, marking;
        // Holds a cull code of the deferred passes: 1 culls front faces, 2 culls back faces. The
        // compare field likewise holds 4 for less-equal or 5 for greater.
        int32_t cullMode;
        uint8_t compare;
    };
    // A volume around the camera has its front faces behind or around the viewer, so its back
    // faces are drawn with a greater test. The two points between the planes differ only in bake
    // mode, and mode 1 alone turns the marking off.
    const Case cases[] = {
        { "directional", kLightDirectional, false, false, 0, true, false, 2, 4 },
        { "point holding the camera, short of the far plane", kLightPoint, true, false, 0, false, false, 1, 5 },
        { "point between the planes", kLightPoint, false, false, 0, false, true, 2, 4 },
        { "mixed point between the planes", kLightPoint, false, false, 1, false, false, 2, 4 },
        { "spot across both planes", kLightSpot, true, true, 0, true, false, 2, 4 },
        { "spot beyond the far plane only", kLightSpot, false, true, 0, false, false, 2, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeferredLight light = {};
        light.info.type = c.type;
        light.crossesNearPlane = c.crossesNear;
        light.crossesFarPlane = c.crossesFar;
        light.bakeMode = c.bakeMode;
        const LightVolumeDraw draw = ClassifyLightVolume(light);
        EXPECT_EQ(c.asQuad, draw.asQuad);
        EXPECT_EQ(c.marking, draw.volumeMarking);
        EXPECT_EQ(c.cullMode, draw.cullMode);
        EXPECT_EQ(c.compare, draw.depth.compareFunction);
        EXPECT_EQ(0, draw.depth.write);
    }
    // Neither -1 is a blend code used here, so a call that left an output unwritten would fail the
    // checks.
    int32_t source = -1, destination = -1;
    GetDeferredLightBlend(true, source, destination);
    // One and one adds the light to the target.
    EXPECT_EQ(1, source);
    EXPECT_EQ(1, destination);
    GetDeferredLightBlend(false, source, destination);
    // Destination colour and zero multiplies the target by the source.
    EXPECT_EQ(2, source);
    EXPECT_EQ(0, destination);
}

// Runs the comparator on pairs that are equal until setUp changes them. Several cases also set a
// lower key the other way round, so that they fail if the keys are tried in the wrong order: in
// the first, a has the smaller sorting key but the larger queue.
TEST(DeferredDrawOrder, ComparatorKeysInOrder)
{
    // Each case: b differs from a only from the key named on; a must come
    // first (and not the other way round).
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*setUp)(RenderObjectData& a, RenderNode& na, RenderObjectData& b, RenderNode& nb);
    };
    const Case cases[] = {
        { "sorting layer", [](RenderObjectData& a, RenderNode&, RenderObjectData& b, RenderNode&) { a.sortingKey = 1; b.sortingKey = 2; a.queue = 3000; } },
        { "queue", [](RenderObjectData& a, RenderNode&, RenderObjectData& b, RenderNode&) { a.queue = 1000; b.queue = 2000; a.sortDistance = -1e9f; } },
        { "statically batched first", [](RenderObjectData&, RenderNode& na, RenderObjectData& b, RenderNode&) { na.data.staticBatchSubMeshCount = 1; b.batchKey = 0; } },
        { "both batched: batch key", [](RenderObjectData& a, RenderNode& na, RenderObjectData& b, RenderNode& nb) {
             // Both nodes need a sub-mesh count, as the keys for batched pairs apply only when
             // both are batched.
             na.data.staticBatchSubMeshCount = nb.data.staticBatchSubMeshCount = 1;
             a.batchKey = 1;
             b.batchKey = 2;
             na.meshBatchValue = 9;
         } },
        { "both batched: batch id then first sub-mesh", [](RenderObjectData&, RenderNode& na, RenderObjectData&, RenderNode& nb) {
             na.data.staticBatchSubMeshCount = nb.data.staticBatchSubMeshCount = 1;
             // The mesh batch values stay equal at 0, so the first sub-mesh decides.
             na.data.staticBatchFirstSubMesh = 1;
             nb.data.staticBatchFirstSubMesh = 2;
         } },
        { "coarse distance", [](RenderObjectData& a, RenderNode& na, RenderObjectData& b, RenderNode&) {
             // Across coarse steps the smaller distance comes first, whereas within one step the
             // larger does, as the last case shows.
             a.sortDistance = 1.0f;
             b.sortDistance = 1e10f;
             na.data.lightmapIndex = 5;
         } },
        { "lightmap word", [](RenderObjectData& a, RenderNode& na, RenderObjectData&, RenderNode& nb) {
             na.data.lightmapIndex = 1;
             nb.data.lightmapIndex = 2;
             a.batchKey = 7;
         } },
        { "batch key", [](RenderObjectData& a, RenderNode&, RenderObjectData& b, RenderNode&) { a.batchKey = 1; b.batchKey = 2; a.sortingData = 0; b.sortingData = 5; } },
        { "larger sorting data", [](RenderObjectData& a, RenderNode&, RenderObjectData& b, RenderNode&) { a.sortingData = 5; b.sortingData = 1; } },
        { "nearer (larger distance) in one coarse step", [](RenderObjectData& a, RenderNode&, RenderObjectData& b, RenderNode&) {
             a.sortDistance = 1.5f;
             b.sortDistance = 1.25f;
         } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderNode nodes[2] = {};
        RenderObjectData objects[2] = {};
        // The first object keeps index 0, so each has its own node and setUp can change them
        // separately.
        objects[1].nodeIndex = 1;
        for (RenderObjectData& object : objects)
        {
            object.queue = 2000;
            object.sortDistance = 1.0f;
        }
        // 0xFFFF means no lightmap, so by default the pair doesn't differ in lightmapping.
        for (RenderNode& node : nodes)
            node.data.lightmapIndex = node.data.dynamicLightmapIndex = 0xFFFF;
        c.setUp(objects[0], nodes[0], objects[1], nodes[1]);
        const DeferredDrawOrder order = { objects, nodes, true, false };
        EXPECT_TRUE(DeferredDrawOrderLess(order, objects[0], objects[1]));
        // The reverse call catches a comparator that answers true both ways, which would break the
        // strict ordering a sort needs.
        EXPECT_FALSE(DeferredDrawOrderLess(order, objects[1], objects[0]));
    }
    // The legacy loop alone breaks the last tie by the larger canvas index.
    RenderNode nodes[2] = {};
    nodes[0].canvasBatchIndex = 4;
    nodes[1].canvasBatchIndex = 2;
    RenderObjectData objects[2] = {};
    objects[1].nodeIndex = 1;
    // Only the canvas index separates this pair. With canvasTieBreak off it must not decide, and
    // with it on the first object, with 4 against 2, comes first.
    DeferredDrawOrder order = { objects, nodes, true, false };
    EXPECT_FALSE(DeferredDrawOrderLess(order, objects[0], objects[1]));
    order.canvasTieBreak = true;
    EXPECT_TRUE(DeferredDrawOrderLess(order, objects[0], objects[1]));
    EXPECT_FALSE(DeferredDrawOrderLess(order, objects[1], objects[0]));
}

// Checks the drawing order by importance and size, then the choice of volume by where the box lies
// between the camera and the far plane.
TEST(DeferredReflections, ProbeOrderAndVolumes)
{
    DeferredReflectionProbe small = {};
    small.size = Vector3f(2, 2, 2);
    DeferredReflectionProbe large = small;
    // The negative extent is deliberate input: a signed product would be -216 against 8 for the
    // small probe and would turn the first expectation around.
    large.size = Vector3f(-6, 6, 6);
    DeferredReflectionProbe important = small;
    important.importance = 3;
    EXPECT_TRUE(ReflectionProbeDrawLess(&large, &small));
    EXPECT_FALSE(ReflectionProbeDrawLess(&small, &large));
    EXPECT_TRUE(ReflectionProbeDrawLess(&large, &important));
    // A null probe counts as importance 1.
    DeferredReflectionProbe unimportant = small;
    // Importance 0 draws before the null probe's 1, and importance 3 does not, so less important
    // probes come first.
    unimportant.importance = 0;
    EXPECT_TRUE(ReflectionProbeDrawLess(&unimportant, nullptr));
    EXPECT_FALSE(ReflectionProbeDrawLess(&important, nullptr));

    struct Case
    {
        const char* name;
        Vector3f centre;
        // Half the edge of a cube around the centre.
        float half;
        int32_t volume;
    };
    // Camera at the origin looking down +z, planes 0.3 and 100.
    const Case cases[] = {
        { "holding the camera and reaching the far plane", Vector3f(0, 0, 50), 60.0f, kProbeVolumeBoth },
        { "holding the camera only", Vector3f(0, 0, 0), 1.0f, kProbeVolumeNearSide },
        { "reaching the far plane only", Vector3f(0, 0, 99), 1.0f, kProbeVolumeFarSide },
        { "between the planes", Vector3f(0, 0, 10), 1.0f, kProbeVolumeInside },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeferredReflectionProbe probe = {};
        probe.centre = c.centre;
        // Size is the full edge, hence the doubling. The boxes span z -10 to 110, -1 to 1, 98 to
        // 100 and 9 to 11, so the third only just touches the far plane at 100.
        probe.size = Vector3f(2 * c.half, 2 * c.half, 2 * c.half);
        EXPECT_EQ(c.volume, ClassifyReflectionProbe(probe, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 0.3f, 100.0f));
    }
}
