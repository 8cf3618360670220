/*
 * Checks the instanced draws of mesh nodes and of sprites against a recording device that turns
 * its calls into short strings, which are compared as one ordered list. A node's world matrix
 * carries the node's index as its x translation, so a sheet note such as "sheet 200 @1000" tells
 * both how many instances the sheet holds and which node it starts with. Meshes and sprite
 * sub-meshes are told apart by their index counts in the draw notes. The layouts come from a
 * parameter table built here, which lets each test choose the instances per sheet.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
int32_t TarvoNameID(const char* name)
{
    return Varnith::MakeFastPropertyName(name);
}

// The translation x of element i of a sheet's array (-1 without it).
float TarvoArrayX(const ShaderPropertySheet& sheet, const char* name, int32_t element, int32_t* countOut)
{
    // countOut is written only when the array is found, so callers set it beforehand.
    const int32_t index = sheet.FindProperty(TarvoNameID(name), ShaderPropertySheet::kMatrix);
    if (index < 0)
        return -1.0f;
    const uint32_t descriptor = sheet.GetDescriptor(index);
    *countOut = ShaderPropertySheet::GetDescriptorArraySize(descriptor);
    float x = 0.0f;
    // A matrix takes 64 bytes and its x translation is float 12, at byte 48: for element 2 the
    // read starts at 2 * 64 + 48 = 176.
    std::memcpy(&x, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(descriptor) + size_t(element) * 64 + 48, 4);
    return x;
}

// Notes the winding, each shared sheet (instances and the first node's x),
// each base instance id and each draw (instances, indices).
class TarvoInstancedNodesDevice : public MeshTestDevice
{
public:
    void SetMirroredWinding(bool mirrored) override { notes.push_back(mirrored ? "mirror" : "plain"); }
    void ApplyPropertySheetShared(const ShaderPropertySheet& sheet) override
    {
        int32_t count = 0;
        // A sheet without the matrix array would be noted as "sheet 0 @-1", which no expected list
        // contains.
        const float x = TarvoArrayX(sheet, "tarvo_ObjectToWorldArray", 0, &count);
        notes.push_back("sheet " + std::to_string(count) + " @" + std::to_string(int(x)));
    }
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        const int32_t index = sheet.FindProperty(TarvoNameID("tarvo_BaseInstanceID"), ShaderPropertySheet::kFloat);
        // Stays -1 when the sheet has no base instance, giving the note "base -1.0".
        float base = -1.0f;
        if (index >= 0)
            std::memcpy(&base, sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(sheet.GetDescriptor(index)), 4);
        // Four characters keep the fraction: 2.5 prints as "2.500000" and is noted as "2.50". The
        // expected base ids lie half above the whole index, so base 2 appears as 2.50.
        notes.push_back("base " + std::to_string(base).substr(0, 4));
    }
    void DrawIndexedStreams(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange* ranges, int32_t, VertexDeclaration* declaration,
        uint32_t) override
    {
        // Looks at the first range only. A missing vertex declaration changes the text and so
        // fails the comparison.
        notes.push_back("draw " + std::to_string(ranges[0].instanceCount) + " of " + std::to_string(ranges[0].indexCount)
            + (declaration != nullptr ? "" : " without declaration"));
    }

    std::vector<std::string> notes;
};

// A layout whose only per-instance property is the world matrix array, with the given number of
// elements. That array size is what limits the instances per sheet.
InstancingLayout TarvoWorldMatrixLayout(int32_t instances)
{
    GpuProgramParameters params;
    // Must come before the matrix parameter, which refers to this buffer by the returned index. At
    // 64 bytes a matrix, the 500 instances used below need 32000 of its 65536 bytes.
    const int32_t buffer = params.AddConstantBuffer("TarvoDrawCallInfo", 65536, 0, 1);
    params.AddMatrixParam("tarvo_ObjectToWorldArray", 0, instances, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
    const GpuProgramParameters* programs[kShaderStageCount] = { nullptr, &params };
    InstancingLayout layout;
    layout.Build(programs);
    return layout;
}

// A mesh of one sub-mesh of indexCount triangle indices. Its layout (a
// fourth texture coordinate of four floats) is one no device test draws:
// formats keep the declarations this test device makes.
Mesh* NewTarvoInstancedMesh(uint32_t indexCount)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> points(64, Vector3f(1.0f, 2.0f, 3.0f));
    mesh->SetVertices(points.data(), uint32_t(points.size()));
    const std::vector<float> uvs(points.size() * 4, 0.5f);
    mesh->SetUVs(3, uvs.data(), 4, uint32_t(points.size()));
    // The index values do not matter because the device only notes their count; 3 against 6 is
    // what distinguishes the two meshes.
    std::vector<uint16_t> indices(indexCount, 0);
    mesh->SetIndices(indices.data(), indexCount, 0, kPrimitiveTriangles);
    mesh->UploadMeshData();
    return mesh;
}

// Nodes whose world matrices translate x by their index; meshes by index.
struct TarvoInstancedNodes
{
    std::vector<RenderNode> nodes;
    // Each node points at its record here, so this vector gets its full size in the constructor
    // and must not grow afterwards.
    std::vector<RenderNodeMeshData> records;
    std::vector<RenderNodeBatchItem> items;

    TarvoInstancedNodes(const std::vector<Mesh*>& meshOfNode) : nodes(meshOfNode.size()), records(meshOfNode.size())
    {
        // Leaves whatever is not set below as zero bytes, among them data.customProperties, so
        // these nodes bring no properties of their own.
        std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i].transform.worldMatrix.SetIdentity();
            nodes[i].transform.worldMatrix.m_Data[12] = float(i);
            // Each filled record is released again in the destructor.
            RenderNodeMeshData::Fill(records[i], *meshOfNode[i], nullptr, 1);
            nodes[i].customData = &records[i];
            items.push_back(RenderNodeBatchItem{ uint32_t(i), 0 });
        }
    }
    ~TarvoInstancedNodes()
    {
        for (RenderNodeMeshData& record : records)
            RenderNodeMeshData::Release(record);
    }
};

// Pass setups: the node's mesh record picks success; counted.
struct TarvoPassSetups
{
    // Null lets every setup succeed.
    const RenderNodeMeshData* failing = nullptr;
    int calls = 0;
};

int32_t TarvoSetUpPass(const InstancingBuffer& buffer, const RenderNode& node, uint32_t)
{
    TarvoPassSetups& setups = *static_cast<TarvoPassSetups*>(buffer.userData);
    ++setups.calls;
    const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData);
    // Compares the rendering data rather than the record's address, so one record stands for all
    // nodes of its mesh. In the failing case the last node's record (5) is given, while the setup
    // is called with the first node of the draw (2); both have meshB, so it fails. Success returns
    // channel mask 1.
    return setups.failing != nullptr && record->rendering == setups.failing->rendering ? -1 : 1;
}
}

TEST(InstancedDraws, NodesDrawPerSheetAndPerMesh)
{
    TarvoInstancedNodesDevice device;
    Mesh* meshA = NewTarvoInstancedMesh(3);
    Mesh* meshB = NewTarvoInstancedMesh(6);
    struct Case
    {
        const char* name;
        int32_t instances;
        std::vector<Mesh*> meshes;
        bool mirrored;
        bool failB;
        // How often the pass setup must have been called over the whole run, failed calls
        // included.
        int setups;
        std::vector<std::string> notes;
    };
    // In the second case nodes 0 to 3 fill one sheet: two of meshA at base 0, then two of meshB at
    // base 2 after the second setup. Nodes 4 and 5 start a new sheet but keep meshB, so no third
    // setup happens. In the third case that second setup fails; the new sheet brings no setup
    // either, so nodes 4 and 5 are skipped too and nothing is noted for them.
    const std::vector<Case> cases = {
        { "1200 nodes of one mesh, 500 per sheet: three fresh sheets at base 0", 500, std::vector<Mesh*>(1200, meshA), false, false, 1,
            { "plain", "sheet 500 @0", "base 0.50", "draw 500 of 3", "sheet 500 @500", "base 0.50", "draw 500 of 3", "sheet 200 @1000", "base 0.50",
                "draw 200 of 3" } },
        // A pass set up again takes the sheet anew.
        { "another mesh continues the sheet at base 2 with its pass set up; a full sheet starts over", 4, { meshA, meshA, meshB, meshB, meshB, meshB },
            true, false, 2,
            { "mirror", "sheet 4 @0", "base 0.50", "draw 2 of 3", "sheet 4 @0", "base 2.50", "draw 2 of 6", "sheet 2 @4", "base 0.50", "draw 2 of 6" } },
        { "a failed setup skips its draw and the following ones without a setup", 4, { meshA, meshA, meshB, meshB, meshB, meshB }, false, true, 2,
            { "plain", "sheet 4 @0", "base 0.50", "draw 2 of 3" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstancingLayout layout = TarvoWorldMatrixLayout(c.instances);
        // The expected notes hold only for this sheet size, so a wrong layout ends the test here.
        ASSERT_EQ(c.instances, layout.maxInstances);
        TarvoInstancedNodes run(c.meshes);
        // Only the first node is marked, yet "mirror" is expected once at the head of the list:
        // the winding of the run is taken from its first node.
        run.nodes[0].transform.transformType = c.mirrored ? 4 : 0;
        TarvoPassSetups setups;
        setups.failing = c.failB ? &run.records.back() : nullptr;
        const InstancingBuffer instancing = { &layout, 1, &TarvoSetUpPass, &setups };
        // The device is shared by the cases, so notes of the previous one have to go.
        device.notes.clear();
        DrawInstancedNodes(device, instancing, run.nodes.data(), run.items.data(), int32_t(run.items.size()));
        EXPECT_EQ(c.notes, device.notes);
        EXPECT_EQ(c.setups, setups.calls);
    }
    // By now every run has released its mesh records, as each lives only for one pass of the loop.
    DestroySingleObject(meshA);
    DestroySingleObject(meshB);
}

namespace
{
// Sprites by node: the layer is the render data (7 answers no draw), the
// sort bias moves the rectangle; the draw's sub-mesh has the render data
// times 3 indices.
class TarvoSpriteSource : public ISpriteDrawSource
{
public:
    TarvoSpriteSource() : format(3, ChannelLayout{}, false) {}

    bool GetInstanceValues(const RenderNode& node, SpriteInstanceValues& values) const override
    {
        values = SpriteInstanceValues{};
        values.renderDataID = uint64_t(node.layer);
        // The other rectangle values stay zero, so two sprites of one layer differ by their sort
        // bias alone.
        values.rect[0] = node.sortBias;
        return true;
    }
    bool GetDraw(const RenderNode& node, uint32_t channels, SpriteDraw& draw) const override
    {
        // Answers only for the channel mask the test puts in its instancing buffer, so a draw
        // asked for with another mask would be missing from the notes.
        if (node.layer == 7 || channels != 2)
            return false;
        subMeshes.push_back(SubMesh());
        subMeshes.back().indexCount = uint32_t(node.layer) * 3;
        // The draw points into subMeshes, so the vector must not reallocate while a draw is in
        // use; the test reserves room first.
        draw = SpriteDraw{ &buffers, &subMeshes.back(), const_cast<MeshVertexFormat*>(&format) };
        return true;
    }

    MeshBuffers buffers;
    MeshVertexFormat format;
    // Mutable because GetDraw is const and still adds an entry per answered draw.
    mutable std::vector<SubMesh> subMeshes = std::vector<SubMesh>();
};
}

// Nodes 0 and 1 join, as their rectangles differ by only 5e-6; node 2 is off by 1e-4 and draws
// alone from base 2. Nodes 3 and 4 get no draw but keep their places in the sheet, which is why
// node 5 draws from base 5. Each draw applies the same six-instance sheet again.
TEST(InstancedDraws, SpritesSplitByRenderDataAndRectangle)
{
    TarvoInstancedNodesDevice device;
    TarvoSpriteSource source;
    source.subMeshes.reserve(16);
    InstancingLayout layout = TarvoWorldMatrixLayout(500);
    // Render data 1, 1 (rectangle off by 5e-6), 1 (off by 1e-4), 7 (no
    // draw), 7, 2.
    const int32_t layers[6] = { 1, 1, 1, 7, 7, 2 };
    const float biases[6] = { 0.0f, 0.000005f, 0.0001f, 0.0f, 0.0f, 0.0f };
    std::vector<RenderNode> nodes(6);
    std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
    std::vector<RenderNodeBatchItem> items;
    for (uint32_t i = 0; i < 6; ++i)
    {
        nodes[i].transform.worldMatrix.SetIdentity();
        nodes[i].transform.worldMatrix.m_Data[12] = float(i);
        nodes[i].layer = layers[i];
        nodes[i].sortBias = biases[i];
        items.push_back(RenderNodeBatchItem{ i, 0 });
    }
    // Sprites draw with the mask given here, so no setup function is needed.
    const InstancingBuffer instancing = { &layout, 2, nullptr, nullptr };

    // Without a source nothing is drawn (the sprite renderer class installs
    // one while it lives).
    ISpriteDrawSource* const installed = GetSpriteDrawSource();
    SetSpriteDrawSource(nullptr);
    DrawInstancedSprites(device, instancing, nodes.data(), items.data(), 6);
    // Not even the winding is set without a source.
    EXPECT_TRUE(device.notes.empty());

    SetSpriteDrawSource(&source);
    DrawInstancedSprites(device, instancing, nodes.data(), items.data(), 6);
    // The source is a local of this test, so the earlier one is put back before it goes out of
    // scope.
    SetSpriteDrawSource(installed);
    const std::vector<std::string> expected = { "plain", "sheet 6 @0", "base 0.50", "draw 2 of 3", "sheet 6 @0", "base 2.50", "draw 1 of 3", "sheet 6 @0",
        "base 5.50", "draw 1 of 6" };
    EXPECT_EQ(expected, device.notes);
}
