// The variant warm-up: which passes it applies, the draws it makes and the
// device state it leaves.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"

namespace
{
enum : int32_t { kTarvoWarmUpKeyword = 40 };

// Hands out real memory for one chunk and records every draw with the
// projection then.
class TarvoWarmUpVBO : public DynamicVBO
{
public:
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle&, bool) override { return &record; }

    struct Draw
    {
        uint32_t channels;
        uint32_t available;
        float projection00;
    };
    std::vector<Draw> draws;
    std::vector<uint8_t> vertices = std::vector<uint8_t>(256, 0xAB);
    uint32_t stride = 0;
    uint32_t committedVertices = 0;
    DynamicVBOChunk record;

protected:
    void* AllocateVertices(size_t, DynamicVBOChunkHandle&) override { return vertices.data(); }
    void* AllocateIndices(size_t, DynamicVBOChunkHandle&) override { return vertices.data(); }
    void DrawBuffers(const DynamicVBOChunkHandle&, uint32_t wanted, uint32_t available, VertexDeclaration*, DrawBuffersRange*, int32_t,
        uint32_t vertexStride) override
    {
        stride = vertexStride;
        draws.push_back(Draw{ wanted, available, GetGfxDevice().GetProjectionMatrix().m_Data[0] });
    }
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t vertexCount, uint32_t) override { committedVertices = vertexCount; }
};

class TarvoWarmUpDevice : public PassTestDevice
{
public:
    TarvoWarmUpDevice(GfxRendererID renderer, bool insideFrame) : PassTestDevice(true, renderer) { m_InsideFrame = insideFrame; }
    void BeginFrame() override
    {
        calls.push_back("BeginFrame");
        m_InsideFrame = true;
    }
    void EndFrame() override
    {
        calls.push_back("EndFrame");
        m_InsideFrame = false;
    }
    bool IsDeviceUsable() override { return usable; }
    DynamicVBO* CreateDynamicVBO() override
    {
        vbo = NewWithLabel<TarvoWarmUpVBO>(GetMemoryLabel());
        return vbo;
    }

    bool usable = true;
    TarvoWarmUpVBO* vbo = nullptr;
};

// Forward base passes in both subshaders (the first's vertex program has a
// keyword variant) and a forward add pass.
SerializedShader WarmUpForm()
{
    SerializedPass keyworded = MakeSerializedPass("Base", "FORWARDBASE");
    keyworded.m_Programs[1].m_SubPrograms.push_back(MakeVariant(4, "vertex-keyword"));
    keyworded.m_Programs[1].m_SubPrograms[1].m_KeywordSet.Enable(kTarvoWarmUpKeyword);
    SerializedShader form = MakeForm("Fixture/WarmUp", { keyworded, MakeSerializedPass("Add", "FORWARDADD") });
    form.m_SubShaders.resize(2);
    form.m_SubShaders[1].m_LOD = 100;
    form.m_SubShaders[1].m_Passes.push_back(MakeSerializedPass("Second base", "FORWARDBASE"));
    return form;
}

class VariantWarmUp : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
        GetGraphicsCaps().gles.gpuProgramKindCount = 1;
        ShaderPassContext::CreateGlobal();
        ResolveStaticMeshVertexFormats();
        shader = objects.Load(WarmUpForm());
        ASSERT_NE(nullptr, shader->GetRuntimeShader());
        ASSERT_EQ(2u, shader->GetRuntimeShader()->subShaders.size());
    }
    void TearDown() override
    {
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        PassTest::TearDown();
        GetGraphicsCaps() = GraphicsCaps();
    }

    TarvoWarmUpDevice& Use(GfxRendererID renderer, bool insideFrame)
    {
        DestroyGfxDevice();
        TarvoWarmUpDevice* warmUpDevice = NewWithLabel<TarvoWarmUpDevice>(kMemGfxDevice, renderer, insideFrame);
        device = warmUpDevice;
        SetGfxDevice(device);
        return *warmUpDevice;
    }
    ShaderVariantCollection Collection(std::vector<ShaderVariantCollection::Variant> variants)
    {
        ShaderVariantCollection collection;
        for (const ShaderVariantCollection::Variant& variant : variants)
            collection.shaders[shader->GetInstanceID()].push_back(variant);
        return collection;
    }

    ShaderObjects objects;
    Shader* shader = nullptr;
};

TEST_F(VariantWarmUp, EveryForwardBasePassOfEverySubshaderIsAppliedAndDrawn)
{
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.m_Data[0] = 7.0f;
    warm.SetProjectionMatrix(projection);
    ShaderKeywordSet keyword;
    keyword.Enable(kTarvoWarmUpKeyword);
    ShaderVariantCollection collection = Collection({ { keyword, Varnith::kLightModeForwardBase }, { ShaderKeywordSet(), 99 } });
    collection.WarmUp();

    ASSERT_NE(nullptr, warm.vbo);
    ASSERT_EQ(2u, warm.vbo->draws.size());
    for (const TarvoWarmUpVBO::Draw& draw : warm.vbo->draws)
    {
        EXPECT_EQ(159u, draw.available);
        // The full-screen orthographic projection over 0..1.
        EXPECT_EQ(2.0f, draw.projection00);
    }
    EXPECT_EQ(60u, warm.vbo->stride);
    EXPECT_EQ(3u, warm.vbo->committedVertices);
    EXPECT_EQ(std::vector<uint8_t>(180, 0), std::vector<uint8_t>(warm.vbo->vertices.begin(), warm.vbo->vertices.begin() + 180));
    // The variant's keywords chose the keyword variant.
    EXPECT_EQ(1, std::count(warm.createdCodes.begin(), warm.createdCodes.end(), "vertex-keyword"));
    EXPECT_EQ(7.0f, warm.GetProjectionMatrix().m_Data[0]);
    EXPECT_EQ(1, warm.CountCalls("BeginFrame"));
    EXPECT_EQ(1, warm.CountCalls("EndFrame"));
    EXPECT_TRUE(collection.warmedUp);

    // Once per collection.
    collection.WarmUp();
    EXPECT_EQ(2u, warm.vbo->draws.size());
    EXPECT_EQ(1, warm.CountCalls("BeginFrame"));
}

TEST_F(VariantWarmUp, TheDeviceDecidesWhetherAnythingIsDrawn)
{
    const struct
    {
        const char* what;
        GfxRendererID renderer;
        bool insideFrame;
        bool usable;
        bool emptyMap;
        size_t draws;
        int frames;
        bool chunk;
    } cases[] = {
        { "inside a frame", kGfxRendererOpenGLES3x, true, true, false, 2, 0, true },
        { "null device", kGfxRendererNull, false, true, false, 0, 1, true },
        { "unusable device", kGfxRendererOpenGLES3x, false, false, false, 0, 1, false },
        { "empty map", kGfxRendererOpenGLES3x, false, true, true, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TarvoWarmUpDevice& warm = Use(c.renderer, c.insideFrame);
        warm.usable = c.usable;
        ShaderVariantCollection collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
        if (c.emptyMap)
            collection.shaders.clear();
        collection.WarmUp();
        EXPECT_EQ(c.chunk, warm.vbo != nullptr && warm.vbo->committedVertices == 3);
        EXPECT_EQ(c.draws, warm.vbo != nullptr ? warm.vbo->draws.size() : 0u);
        EXPECT_EQ(c.frames, warm.CountCalls("BeginFrame"));
        EXPECT_EQ(c.frames, warm.CountCalls("EndFrame"));
        EXPECT_EQ(c.insideFrame, warm.IsInsideFrame());
        EXPECT_TRUE(collection.warmedUp);
    }
}

TEST_F(VariantWarmUp, APassWhoseApplicationBindsNoVertexProgramDrawsNothing)
{
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    Varnith::PassState& second = shader->GetRuntimeShader()->subShaders[1]->passes[0]->state;
    second.programs[1]->ReleaseProgram();
    second.programs[1] = nullptr;
    ShaderVariantCollection collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
    collection.WarmUp();
    ASSERT_NE(nullptr, warm.vbo);
    EXPECT_EQ(1u, warm.vbo->draws.size());
}

TEST_F(VariantWarmUp, TheShaderModuleSeamWarmsThroughTheCameraLibrary)
{
    ASSERT_NE(nullptr, GetShaderModule());
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    ShaderVariantCollection collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
    // Without the camera library's services nothing is warmed.
    GetShaderModule()->WarmUpVariantCollection(collection);
    EXPECT_FALSE(collection.warmedUp);
    ShaderRenderingModuleInitialize();
    GetShaderModule()->WarmUpVariantCollection(collection);
    ShaderRenderingModuleCleanup();
    EXPECT_TRUE(collection.warmedUp);
    ASSERT_NE(nullptr, warm.vbo);
    EXPECT_EQ(2u, warm.vbo->draws.size());
}
}
