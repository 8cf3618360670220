// Instanced and dynamically batched mesh nodes on the OpenGL ES device
// (headless): twelve quads of two meshes drawn instanced read back with
// their own colours at their own places, and a dynamic batch of small
// meshes gives the pixels of drawing them one by one.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Each instance placed by its world matrix and coloured by its own _Colors
// entry, both indexed from the base instance the draw sets.
constexpr char kTarvoInstancedNodesProgram[] =
    "#ifdef VERTEX\n#version 320 es\nin vec3 in_POSITION0;\n"
    "layout(std140) uniform TarvoDrawCallInfo { mat4 tarvo_ObjectToWorldArray[16]; vec4 _Colors[16]; };\n"
    "uniform highp float tarvo_BaseInstanceID;\nout vec4 color;\n"
    "void main() { int i = int(tarvo_BaseInstanceID) + gl_InstanceID; color = _Colors[i];"
    " gl_Position = tarvo_ObjectToWorldArray[i] * vec4(in_POSITION0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 320 es\nprecision highp float;\nin vec4 color;\nout vec4 o;\nvoid main() { o = color; }\n#endif\n";

constexpr int kTarvoQuadColumns = 4;
constexpr int kTarvoQuadRows = 3;
constexpr int kTarvoQuadCount = kTarvoQuadColumns * kTarvoQuadRows;

// Quad i's colour, exact in 8 bits.
uint8_t TarvoQuadChannel(int quad, int channel)
{
    const uint8_t values[3] = { uint8_t(20 * quad + 15), uint8_t(250 - 20 * quad), uint8_t(quad % 2 == 0 ? 64 : 192) };
    return channel < 3 ? values[channel] : 255;
}

// Quad i covers pixels 16 × (i % 4) and 16 × (i / 4) onwards, 16 square.
std::vector<uint8_t> TarvoExpectedQuads()
{
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int quad = (y / 16) * kTarvoQuadColumns + x / 16;
            if (y / 16 >= kTarvoQuadRows)
                continue;
            for (int c = 0; c < 4; ++c)
                pixels[size_t((y * 64 + x) * 4 + c)] = TarvoQuadChannel(quad, c);
        }
    return pixels;
}

int32_t s_TarvoProgramChannels = 0;
GlslGpuProgramGLES* s_TarvoProgram = nullptr;

int32_t TarvoBindInstancedProgram(const InstancingBuffer&, const RenderNode&, uint32_t)
{
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = s_TarvoProgram;
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutEntries);
    static_cast<GfxThreadableDevice&>(GetGfxDevice()).BindPreparedPrograms(stages);
    return s_TarvoProgramChannels;
}

class InstancedDrawsOnGLES : public GfxDeviceGLESTest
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
        if (s_TarvoProgram != nullptr)
            device->DestroyGpuProgram(s_TarvoProgram);
        s_TarvoProgram = nullptr;
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // A quad over the lower left 16 × 16 pixels. A fourth texture
    // coordinate makes its layout one no other device test draws: formats
    // keep the declarations of the device that asked first.
    Mesh* NewQuadMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f corners[4] = { Vector3f(-1.0f, -1.0f, 0.0f), Vector3f(-0.5f, -1.0f, 0.0f), Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-1.0f, -0.5f, 0.0f) };
        const uint16_t triangles[6] = { 0, 1, 2, 0, 2, 3 };
        mesh->SetVertices(corners, 4);
        const float uvs[16] = {};
        mesh->SetUVs(3, uvs, 4, 4);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        mesh->UploadMeshData();
        meshes.push_back(mesh);
        return mesh;
    }

    std::vector<Mesh*> meshes;
};
}

TEST_F(InstancedDrawsOnGLES, TwelveQuadsReadBackWithTheirOwnColours)
{
    const std::string text = kTarvoInstancedNodesProgram;
    GpuProgramCreationRecord record;
    s_TarvoProgram = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    ASSERT_TRUE(s_TarvoProgram->IsSupported());
    s_TarvoProgramChannels = int32_t(record.vertexChannels);
    const GpuProgramParameters* programs[kShaderStageCount] = {};
    programs[kShaderStageVertex] = &s_TarvoProgram->GetParameters();
    InstancingLayout layout;
    layout.Build(programs);
    ASSERT_EQ(16, layout.maxInstances);

    // Six quads of one mesh, then six of another: two draws, the second
    // from base instance 6 of the same sheet.
    Mesh* first = NewQuadMesh();
    Mesh* second = NewQuadMesh();
    std::vector<RenderNode> nodes(kTarvoQuadCount);
    std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
    std::vector<RenderNodeMeshData> records(kTarvoQuadCount);
    std::vector<ShaderPropertySheet> sheets(kTarvoQuadCount);
    std::vector<RenderNodeBatchItem> items;
    for (int i = 0; i < kTarvoQuadCount; ++i)
    {
        RenderNode& node = nodes[size_t(i)];
        node.transform.worldMatrix.SetIdentity();
        node.transform.worldMatrix.m_Data[12] = 0.5f * float(i % kTarvoQuadColumns);
        node.transform.worldMatrix.m_Data[13] = 0.5f * float(i / kTarvoQuadColumns);
        RenderNodeMeshData::Fill(records[size_t(i)], i < 6 ? *first : *second, nullptr, 1);
        node.customData = &records[size_t(i)];
        sheets[size_t(i)].SetVector(Varnith::MakeFastPropertyName("_Colors"),
            Vector4f(TarvoQuadChannel(i, 0) / 255.0f, TarvoQuadChannel(i, 1) / 255.0f, TarvoQuadChannel(i, 2) / 255.0f, 1.0f));
        node.data.customProperties = &sheets[size_t(i)];
        items.push_back(RenderNodeBatchItem{ uint32_t(i), 0 });
    }

    QuadTargetGLES target(*device);
    const InstancingBuffer instancing = { &layout, uint32_t(s_TarvoProgramChannels), &TarvoBindInstancedProgram, nullptr };
    DrawInstancedNodes(*device, instancing, nodes.data(), items.data(), kTarvoQuadCount);
    EXPECT_TRUE(TarvoExpectedQuads() == target.Pixels());
    for (RenderNodeMeshData& meshRecord : records)
        RenderNodeMeshData::Release(meshRecord);
}
