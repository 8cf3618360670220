// The mesh renderer's batched draw on the OpenGL ES device (headless): a
// dynamic batch of small meshes at their own places gives the pixels of
// drawing them one by one, in one draw.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/Rendering/MeshRenderers/MeshRendererBatching.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"

namespace
{
// Placed by the device's world matrix, coloured by the fourth texture
// coordinate.
constexpr char kTarvoBatchedMeshProgram[] =
    "#ifdef VERTEX\n#version 300 es\nin vec3 in_POSITION0;\nin vec4 in_TEXCOORD3;\nuniform highp mat4 tarvo_ObjectToWorld;\nout vec4 color;\n"
    "void main() { color = in_TEXCOORD3; gl_Position = tarvo_ObjectToWorld * vec4(in_POSITION0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin vec4 color;\nout vec4 o;\nvoid main() { o = color; }\n#endif\n";

class MeshBatchingOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
        GfxRasterState noCulling{ 0, 0, 0.0f };
        device->SetRasterState(device->CreateRasterState(noCulling));
    }
    void TearDown() override
    {
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        if (program != nullptr)
            device->DestroyGpuProgram(program);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // A triangle over the lower left corner (or a square of two when
    // square), coloured (red, green, 0.2, 1). The fourth texture coordinate
    // makes its layout one no other device test draws: formats keep the
    // declarations of the device that asked first.
    Mesh* NewPieceMesh(bool square, float red, float green)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f corners[4] = { Vector3f(-1.0f, -1.0f, 0.0f), Vector3f(-0.5f, -1.0f, 0.0f), Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-1.0f, -0.5f, 0.0f) };
        const uint16_t triangles[6] = { 0, 1, 2, 0, 2, 3 };
        std::vector<float> colours;
        for (int v = 0; v < 4; ++v)
            colours.insert(colours.end(), { red, green, 0.2f, 1.0f });
        mesh->SetVertices(corners, 4);
        mesh->SetUVs(3, colours.data(), 4, 4);
        mesh->SetIndices(triangles, square ? 6 : 3, 0, kPrimitiveTriangles);
        mesh->UploadMeshData();
        meshes.push_back(mesh);
        return mesh;
    }

    GlslGpuProgramGLES* program = nullptr;
    std::vector<Mesh*> meshes;
};
}

TEST_F(MeshBatchingOnGLES, ADynamicBatchGivesThePixelsOfDrawingOneByOne)
{
    const std::string text = kTarvoBatchedMeshProgram;
    GpuProgramCreationRecord record;
    program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    ASSERT_TRUE(program->IsSupported());
    const uint32_t channels = uint32_t(record.vertexChannels);
    ASSERT_EQ(0x41u, channels);

    // Five pieces of two meshes on a diagonal and along the bottom.
    Mesh* triangle = NewPieceMesh(false, 0.2f, 0.8f);
    Mesh* square = NewPieceMesh(true, 1.0f, 0.4f);
    const float places[5][2] = { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 1.5f, 0.0f }, { 0.5f, 1.5f } };
    RenderNodeQueue queue(kMemTempJobAlloc);
    std::vector<RenderNodeMeshData> records(5);
    std::vector<RenderNodeBatchItem> items;
    dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
    for (uint32_t i = 0; i < 5; ++i)
    {
        RenderNode node{};
        node.transform.worldMatrix.SetIdentity();
        node.transform.worldMatrix.m_Data[12] = places[i][0];
        node.transform.worldMatrix.m_Data[13] = places[i][1];
        node.transform.transformType = 1;
        RenderNodeMeshData::Fill(records[i], i % 2 == 0 ? *triangle : *square, nullptr, 1);
        node.customData = &records[i];
        node.drawCallback = &DrawMeshNode;
        node.batchKey[0] = kBatchKeyBatchable | kBatchKeyDynamicBatchable;
        nodes.push_back(node);
        items.push_back(RenderNodeBatchItem{ i, 0 });
    }
    queue.SetPreparedCountInternal(5);

    QuadTargetGLES target(*device);
    std::vector<uint8_t> pixels[2];
    int32_t drawCalls[2] = {};
    for (const bool batched : { true, false })
    {
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        PreparedProgramStages stages;
        stages.programs[kShaderStageVertex] = program;
        stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutBuffers);
        device->BindPreparedPrograms(stages);
        device->GetFrameStats().ResetCounters();
        DrawMeshNodesBatched(queue, RenderNodeBatch{ items.data(), 5, batched, true, false, nullptr }, channels);
        drawCalls[batched ? 0 : 1] = device->GetFrameStats().counters.drawCalls;
        pixels[batched ? 0 : 1] = target.Pixels();
    }
    EXPECT_EQ(1, drawCalls[0]);
    EXPECT_EQ(5, drawCalls[1]);
    EXPECT_TRUE(pixels[0] == pixels[1]);
    // The square moved by (0.5, 0.5) covers pixels 16-31 in x and y.
    const uint8_t* squarePixel = &pixels[0][size_t((28 * 64 + 20) * 4)];
    EXPECT_EQ((std::vector<uint8_t>{ 255, 102, 51, 255 }), std::vector<uint8_t>(squarePixel, squarePixel + 4));
    for (RenderNodeMeshData& meshRecord : records)
        RenderNodeMeshData::Release(meshRecord);
}
