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
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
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

// A stored Shader record: one pass whose two variants name the entries 0
// and 1 of an OpenGL ES 3 program block holding the solid-colour program.
FixtureBytes StoredShader(const char* name, int32_t programType, const float* colour)
{
    SerializedShader form;
    BuildOnePassShaderForm(form, name, "P", programType, 0, colour);
    form.m_SubShaders[0].m_Passes[0].m_Programs[2].m_SubPrograms[0].m_BlobIndex = 1;
    const ProgramEntry entry = MakeCombinedGlslProgramEntry(kSolidColorGlslSource, programType);
    ShaderRecordList<FixtureBytes> entries;
    entries.push_back(WriteProgramEntry(entry));
    entries.push_back(WriteProgramEntry(entry));
    ShaderProgramBlocks blocks;
    EXPECT_TRUE(AddProgramBlock(blocks, kGles3Platform, WriteProgramData(entries)));
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    return WriteShaderRecord(name, form, blocks, dependencies, true);
}

class ShaderOnGLES : public ShaderDrawingGLESTest
{
protected:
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
        QuadTargetGLES target(*device);
        const RuntimeShader& runtime = *shader.GetRuntimeShader();
        Pass* pass = runtime.subShaders[static_cast<size_t>(runtime.firstUsableSubShader)]->passes[0];
        ShaderPropertySheet* properties = shader.CreateDefaultPropertySheet(kMemShader);
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        target.Draw(pass->ApplyPass(0, properties, context, &shader, nullptr));
        properties->Release(kMemShader);
        return target.Pixels();
    }
};

TEST_F(ShaderOnGLES, AStoredShaderDrawsItsColourDefault)
{
    // The headless driver is good enough for the shaders.
    EXPECT_EQ("", CheckGpuRequirements(GetGraphicsCaps()));
    Shader* shader = Read(StoredShader("Fixture/Solid", 4, kFixtureColour), "Fixture/Solid");
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(SolidPixels(kFixtureColour), Draw(*shader));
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
    EXPECT_EQ(SolidPixels(kErrorColour), Draw(*metal));

    objects.Clear();
    resources.DestroyAllResources();
    SetBuiltinResourceManager(previous);
    GetPersistentManager()->UnloadFile(kDefaultResourcesPath, true);
    GetFileSystem()->ReleaseMemoryFileSystem();
}
}
