/*
 * Checks the per-instance arrays value by value, and the cutting of runs against hand-worked
 * ranges. A layout built from made-up program parameters plays the part of a pass. Nodes are
 * zeroed and given the fields under test, and items list them in reverse, so a slot written by
 * node index instead of item order would show. ElementOf finds an array by property name and steps
 * to one instance. The sprite source is installed in shared state only while the first test needs
 * it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Sprite values by node: the node's layer picks the flips, its sort bias the
// colour's red.
class TarvoSpriteValues : public ISpriteDrawSource
{
public:
    bool GetInstanceValues(const RenderNode& node, SpriteInstanceValues& values) const override
    {
        values = SpriteInstanceValues{};
        // Layers 0, 1 and 2 give the flip pairs (0, 0), (1, 0) and (0, 1), so swapped axes would
        // show.
        values.flipX = uint8_t(node.layer & 1);
        values.flipY = uint8_t((node.layer >> 1) & 1);
        values.color = ColorRGBAf(node.sortBias, 0.5f, 0.25f, 1.0f);
        return true;
    }
    bool GetDraw(const RenderNode&, uint32_t, SpriteDraw&) const override { return false; }
};

// The layout of a pass reading every built-in array and its own _Tint
// vector and _Bend matrix, 500 instances.
InstancingLayout TarvoLayout()
{
    GpuProgramParameters params;
    const int32_t buffer = params.AddConstantBuffer("TarvoDrawCallInfo", 4096, 0, 1);
    for (const char* matrix : { "tarvo_ObjectToWorldArray", "tarvo_WorldToObjectArray", "_Bend" })
        params.AddMatrixParam(matrix, 0, 500, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
    params.AddValueParam("tarvo_LODFadeArray", 0, 500, GpuProgramParameters::kFloat, 1, buffer);
    for (const char* vector : { "tarvo_SpriteFlipArray", "tarvo_SpriteRendererColorArray", "_Tint" })
        params.AddValueParam(vector, 0, 500, GpuProgramParameters::kFloat, 4, buffer);
    const GpuProgramParameters* programs[kShaderStageCount] = { nullptr, &params };
    InstancingLayout layout;
    layout.Build(programs);
    return layout;
}

// Steps in floats, so the last argument has to match the property's kind: 1 for a float, 4 for a
// vector, 16 for a matrix. A name that is not in the layout gives null.
const float* ElementOf(const InstanceDataBlock& block, const char* name, int32_t instance, int32_t floats)
{
    const int32_t nameID = Varnith::MakeFastPropertyName(name);
    for (int32_t property = 0; property < block.GetPropertyCount(); ++property)
    {
        if (block.GetNameID(property) == nameID)
            return reinterpret_cast<const float*>(block.GetElements(property)) + instance * floats;
    }
    return nullptr;
}
}

TEST(InstanceData, NodesFillEveryArrayFromTheirOwnValues)
{
    InstancingLayout layout = TarvoLayout();
    ASSERT_EQ(500, layout.maxInstances);
    // Nodes keep only a pointer to a sheet, so both sheets have to live until the last fill.
    ShaderPropertySheet tinted;
    tinted.SetVector(Varnith::MakeFastPropertyName("_Tint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    ShaderPropertySheet other;
    other.SetVector(Varnith::MakeFastPropertyName("_Tint"), Vector4f(0.9f, 0.8f, 0.7f, 0.6f));

    std::vector<RenderNode> nodes(3);
    std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
    const float fades[3] = { 1.0f, -0.3f, 0.0f };
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f& world = nodes[size_t(i)].transform.worldMatrix;
        world.SetIdentity();
        // A scale of 2 in x and a shift of i + 1 invert to 0.5 and -(i + 1) / 2: for node 2, a
        // shift of 3 becomes -1.5.
        world.m_Data[0] = 2.0f;
        world.m_Data[12] = float(i + 1);
        nodes[size_t(i)].lodFade = fades[i];
        nodes[size_t(i)].layer = i;
        nodes[size_t(i)].sortBias = 0.125f * float(i);
        nodes[size_t(i)].data.customProperties = i == 1 ? &other : &tinted;
    }
    const RenderNodeBatchItem items[3] = { { 2, 0 }, { 1, 0 }, { 0, 0 } };
    TarvoSpriteValues sprites;
    SetSpriteDrawSource(&sprites);
    InstanceDataBlock block;
    // Room for 8 instances: the first fill takes 4 to 6 and leaves 0 to 3 and 7 as zeros.
    block.Prepare(layout, 8);
    // Filled from instance 4 on: items 0-2 are nodes 2, 1, 0.
    FillInstanceData(layout, block, 4, items, 3, nodes.data());
    // The pointer is shared by the program while sprites is local, so it is cleared before an
    // assertion below can end the test.
    SetSpriteDrawSource(nullptr);

    // In item order: node 2 had 0, node 1 had -0.3 and node 0 had 1, which comes out as 15/16 =
    // 0.9375.
    const float expectedFades[3] = { 0.0f, 0.3f, 0.9375f };
    for (int32_t i = 0; i < 3; ++i)
    {
        const RenderNode& node = nodes[items[i].nodeIndex];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(expectedFades[i], *ElementOf(block, "tarvo_LODFadeArray", 4 + i, 1));
        EXPECT_EQ(0, std::memcmp(node.transform.worldMatrix.m_Data, ElementOf(block, "tarvo_ObjectToWorldArray", 4 + i, 16), 64));
        // The world-to-object matrix is the affine inverse.
        Matrix4x4f inverse;
        std::memcpy(inverse.m_Data, ElementOf(block, "tarvo_WorldToObjectArray", 4 + i, 16), 64);
        EXPECT_FLOAT_EQ(0.5f, inverse.m_Data[0]);
        EXPECT_FLOAT_EQ(-node.transform.worldMatrix.m_Data[12] * 0.5f, inverse.m_Data[12]);
        const float* flip = ElementOf(block, "tarvo_SpriteFlipArray", 4 + i, 4);
        EXPECT_EQ(1.0f - 2.0f * float(node.layer & 1), flip[0]);
        EXPECT_EQ(1.0f - 2.0f * float((node.layer >> 1) & 1), flip[1]);
        EXPECT_EQ(0.0f, flip[2]);
        EXPECT_EQ(node.sortBias, ElementOf(block, "tarvo_SpriteRendererColorArray", 4 + i, 4)[0]);
        // Each node's own tint, since the first node's sheet has one.
        EXPECT_EQ(node.data.customProperties == &other ? 0.9f : 0.1f, ElementOf(block, "_Tint", 4 + i, 4)[0]);
        // No sheet holds _Bend and there are no defaults: zeros, not the identity.
        const float* bend = ElementOf(block, "_Bend", 4 + i, 16);
        EXPECT_EQ(std::vector<float>(16, 0.0f), std::vector<float>(bend, bend + 16));
    }
    // The instances before the range are untouched.
    EXPECT_EQ(0.0f, ElementOf(block, "tarvo_ObjectToWorldArray", 3, 16)[0]);

    // Without a source the sprite values are zeros; the sheet holds the
    // arrays at the count asked for.
    FillInstanceData(layout, block, 0, items, 1, nodes.data());
    EXPECT_EQ(0.0f, ElementOf(block, "tarvo_SpriteFlipArray", 0, 4)[0]);
    ShaderPropertySheet* sheet = block.CreateSheet(7);
    ASSERT_NE(nullptr, sheet);
    const int32_t index = sheet->FindProperty(Varnith::MakeFastPropertyName("tarvo_ObjectToWorldArray"), ShaderPropertySheet::kMatrix);
    ASSERT_GE(index, 0);
    EXPECT_EQ(7, ShaderPropertySheet::GetDescriptorArraySize(sheet->GetDescriptor(index)));
    // Gives back the one reference CreateSheet handed over, with the label the sheet was allocated
    // under.
    sheet->Release(kMemTempJobAlloc);
}

// Six nodes from instance 1 on: four go through the four-lane inverse, two
// through the single one; one of the four cannot be inverted.
TEST(InstanceData, WorldToObjectMatricesAreEachNodesOwnInverseInItsSlot)
{
    const InstancingLayout layout = TarvoLayout();
    std::vector<RenderNode> nodes(6);
    std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
    RenderNodeBatchItem items[6];
    for (uint32_t i = 0; i < 6; ++i)
    {
        Matrix4x4f& world = nodes[i].transform.worldMatrix;
        world.SetIdentity();
        world.m_Data[0] = 1.0f + 0.5f * float(i);
        // Node 2 loses its y scale, which makes its determinant 2 x 0 x 1 = 0.
        world.m_Data[5] = i == 2 ? 0.0f : 3.0f;
        world.m_Data[4] = 0.25f * float(i);
        world.m_Data[12] = float(i) - 2.5f;
        world.m_Data[14] = 7.0f;
        // Item i is node 5 - i, so the four-lane pass takes nodes 5, 4, 3 and 2, and the single
        // loop nodes 1 and 0; node 2 sits in the last lane.
        items[i] = RenderNodeBatchItem{ 5 - i, 0 };
    }
    InstanceDataBlock block;
    block.Prepare(layout, 8);
    FillInstanceData(layout, block, 1, items, 6, nodes.data());

    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        Matrix4x4f expected;
        // The single inverse gives the expected bits, also for node 2, where whatever it writes on
        // failure has to match the lane's result.
        const bool invertible = InvertAffineMatrix4x4(nodes[items[i].nodeIndex].transform.worldMatrix, expected);
        EXPECT_EQ(items[i].nodeIndex != 2, invertible);
        EXPECT_EQ(0, std::memcmp(expected.m_Data, ElementOf(block, "tarvo_WorldToObjectArray", 1 + i, 16), 64));
    }
    // Instances 1 to 6 were written, so the slots on either side must still hold the zeros from
    // Prepare.
    for (int32_t untouched : { 0, 7 })
        EXPECT_EQ(std::vector<float>(16, 0.0f), std::vector<float>(ElementOf(block, "tarvo_WorldToObjectArray", untouched, 16),
                                                     ElementOf(block, "tarvo_WorldToObjectArray", untouched, 16) + 16));
}

TEST(InstanceData, RunsAreCutIntoSheetsOfMaxInstancesAndDrawsByKey)
{
    dynamic_array<InstanceDataRange> data(kMemTempAlloc);
    dynamic_array<InstancedDrawRange> draws(kMemTempAlloc);
    // 1200 compatible nodes, 500 per sheet: three draws, each a fresh sheet.
    std::vector<InstancedItemKeys> keys(1200, InstancedItemKeys{ 7, 9, 0, nullptr, 0, { 0, 0, 1, 1 } });
    // Cuts fall at items 500 and 1000, where the offset reaches 500. The key stays the same, so
    // only the first draw sets up its pass.
    BuildInstancedRanges(keys.data(), 1200, 500, data, draws);
    ASSERT_EQ(3u, draws.size());
    ASSERT_EQ(3u, data.size());
    const int32_t counts[3] = { 500, 500, 200 };
    for (size_t r = 0; r < 3; ++r)
    {
        EXPECT_EQ(counts[r], draws[r].count);
        EXPECT_EQ(0, draws[r].baseInstance);
        EXPECT_EQ(0, data[r].offset);
        EXPECT_EQ(r == 0, draws[r].setPass);
    }

    // Another custom sheet: a new data range in the same draw; another draw
    // key: a new draw at the next base instance, its pass set up again.
    int sheetA = 0;
    int sheetB = 0;
    std::vector<InstancedItemKeys> mixed(6, InstancedItemKeys{ 7, 9, 0, &sheetA, 0, { 0, 0, 1, 1 } });
    // Items 0-1 use sheetA and 2-5 sheetB, while the draw key changes at 4: the data is cut at 2,
    // the draws at 4. Only the sheets' addresses are compared, so plain ints will do.
    mixed[2].sheet = &sheetB;
    mixed[3].sheet = &sheetB;
    mixed[4].drawKey = 10;
    mixed[4].sheet = &sheetB;
    mixed[5].drawKey = 10;
    mixed[5].sheet = &sheetB;
    BuildInstancedRanges(mixed.data(), 6, 500, data, draws);
    ASSERT_EQ(2u, data.size());
    EXPECT_EQ(2, data[1].first);
    EXPECT_EQ(2, data[1].offset);
    EXPECT_EQ(4, data[1].count);
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(4, draws[0].count);
    // The first draw's 4 instances come before it in the same sheet.
    EXPECT_EQ(4, draws[1].baseInstance);
    EXPECT_TRUE(draws[1].setPass);

    // Sprite rectangles: a difference under 1e-5 shares the draw, 1e-4 not.
    for (const float delta : { 0.000005f, 0.0001f })
    {
        std::vector<InstancedItemKeys> sprites(2, InstancedItemKeys{ 7, 9, 0, nullptr, 0, { 0.25f, 0.25f, 0.5f, 0.5f } });
        // Squared, the two deltas are 2.5e-11 and 1e-8, on either side of the limit of 1e-10.
        sprites[1].rect[2] += delta;
        BuildInstancedRanges(sprites.data(), 2, 500, data, draws);
        EXPECT_EQ(delta < 0.00001f ? 1u : 2u, draws.size()) << delta;
    }
}
