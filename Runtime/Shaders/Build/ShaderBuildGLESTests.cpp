// Shaders built from their stored form drawing on the OpenGL ES device
// (level 2, headless): a shader's colour default reaches the target, and a
// shader the device cannot run draws with the error shader, which comes
// from a default-resources file.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/GpuRequirements.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

using namespace Varnith;

namespace
{
// The compiler platform of the OpenGL ES 3 device and the built-in file ID of
// the error shader.
const uint32_t kGles3Platform = 9;
const int64_t kErrorShaderFileID = 17;
const float kFixtureColour[4] = { 1.0f, 0.2f, 0.6f, 1.0f };
const float kErrorColour[4] = { 0.0f, 1.0f, 0.0f, 1.0f };
const float kQuad[] = { -1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f };
const uint16_t kQuadIndices[] = { 0, 1, 2, 0, 2, 3 };

// A stored Shader record: one pass whose two variants name the entries 0
// and 1 of an OpenGL ES 3 program block holding the solid-colour program.
FixtureBytes StoredShader(const char* name, int32_t programType, const float* colour)
{
    SerializedShader form;
    BuildOnePassShaderForm(form, name, "P", programType, 0, colour);
    form.m_SubShaders[0].m_Passes[0].m_Programs[2].m_SubPrograms[0].m_BlobIndex = 1;
    ProgramEntry entry;
    entry.gpuProgramType = static_cast<uint32_t>(programType);
    const size_t size = strlen(kSolidColorGlslSource);
    entry.code.resize_uninitialized(size);
    memcpy(entry.code.data(), kSolidColorGlslSource, size);
    entry.sourceMap = 1;
    entry.channels.push_back(ProgramEntryChannel{ 0, 12 });
    entry.bufferGroups.resize(1);
    entry.bufferGroups[0].name = "$Globals";
    ShaderRecordList<FixtureBytes> entries;
    entries.push_back(WriteProgramEntry(entry));
    entries.push_back(WriteProgramEntry(entry));
    ShaderProgramBlocks blocks;
    EXPECT_TRUE(AddProgramBlock(blocks, kGles3Platform, WriteProgramData(entries)));
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    return WriteShaderRecord(name, form, blocks, dependencies, true);
}

std::vector<uint8_t> Pixels(const float* colour)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64 * 64; ++i)
        for (int c = 0; c < 4; ++c)
            pixels.push_back(static_cast<uint8_t>(colour[c] * 255.0f + 0.5f));
    return pixels;
}

class ShaderOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(3));
        ASSERT_EQ(2, GetGraphicsCaps().gles.level);
        SetGfxDevice(device);
        ShaderPassContext::CreateGlobal();
    }

    void TearDown() override
    {
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // Read from its stored form, then loaded as a file's object would be.
    Shader* Read(const FixtureBytes& record, const char* name)
    {
        Shader* shader = objects.Make(name);
        ReadWith<StreamedReader>(ToBytes(record), [&](StreamedReader& reader) { shader->SerializeStreamedRead(reader); });
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(kDidLoadFromDisk);
        return shader;
    }

    // The first pass of the shader over a cleared 64 × 64 target with its
    // default properties; the target's pixels.
    std::vector<uint8_t> Draw(Shader& shader)
    {
        RenderSurfaceBase* target = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, target, nullptr);
        SetRenderTargets(*device, setup);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);

        GfxBufferDesc vertexDesc{ sizeof(kQuad), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 };
        GfxBufferDesc indexDesc{ sizeof(kQuadIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
        GfxBuffer* vertices = device->CreateBuffer(vertexDesc, kQuad, 0);
        GfxBuffer* indices = device->CreateBuffer(indexDesc, kQuadIndices, 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
        VertexDeclaration* declaration = device->GetVertexDeclaration(layout);

        const RuntimeShader& runtime = *shader.GetRuntimeShader();
        Pass* pass = runtime.subShaders[static_cast<size_t>(runtime.firstUsableSubShader)]->passes[0];
        ShaderPropertySheet* properties = shader.CreateDefaultPropertySheet(kMemShader);
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        const uint32_t channels = pass->ApplyPass(0, properties, context, &shader, nullptr);
        const VertexStreamSource stream{ vertices, 8 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
        device->DrawIndexedStreams(indices, &stream, 1, &range, 1, declaration, channels);

        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        properties->Release(kMemShader);
        device->DeleteBuffer(vertices);
        device->DeleteBuffer(indices);
        device->DestroyRenderSurface(target);
        return pixels;
    }

    ShaderObjects objects;
};

TEST_F(ShaderOnGLES, AStoredShaderDrawsItsColourDefault)
{
    // The headless driver is good enough for the shaders.
    EXPECT_EQ("", CheckGpuRequirements(GetGraphicsCaps()));
    Shader* shader = Read(StoredShader("Fixture/Solid", 4, kFixtureColour), "Fixture/Solid");
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(Pixels(kFixtureColour), Draw(*shader));
}

TEST_F(ShaderOnGLES, AShaderTheDeviceCannotRunDrawsWithTheErrorShader)
{
    GetFileSystem()->AcquireMemoryFileSystem();
    SetStartupPathRemaps(*GetPersistentManager(), "mem:/builtin");
    {
        const FixtureBytes record = StoredShader("Hidden/InternalErrorShader", 4, kErrorColour);
        SerializedFileWriterOptions options;
        options.typeTrees = false;
        SerializedFileWriter writer(options);
        SerializedFileWriterObject entry;
        entry.localID = kErrorShaderFileID;
        entry.classID = TypeRecords::Shader.classID;
        entry.rawData = record.data();
        entry.rawDataSize = static_cast<uint32_t>(record.size());
        writer.AddObject(entry);
        ASSERT_TRUE(writer.WriteToFile("mem:/builtin/Data/tarvo default resources"));
    }
    ScopedPersistentManager installed(*GetPersistentManager());
    BuiltinResourceManager resources;
    resources.InitializeResources();
    IBuiltinResourceManager* previous = GetBuiltinResourceManager();
    SetBuiltinResourceManager(&resources);

    Shader* error = Shader::GetErrorShader();
    ASSERT_NE(nullptr, error);
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    Shader* metal = Read(StoredShader("Fixture/MetalOnly", 23, kFixtureColour), "Fixture/MetalOnly");
    EXPECT_FALSE(metal->IsSupported());
    EXPECT_EQ(Pixels(kErrorColour), Draw(*metal));

    objects.Clear();
    resources.DestroyAllResources();
    SetBuiltinResourceManager(previous);
    GetPersistentManager()->UnloadFile(kDefaultResourcesPath, true);
    GetFileSystem()->ReleaseMemoryFileSystem();
}
}
