// Shader variant collections: their stored form and the map a load makes;
// the warm-up: which passes it applies, the draws it makes and the device
// state it leaves.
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
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
// A keyword index used directly, so the tests need no registered name for it.
enum : int32_t { kTarvoWarmUpKeyword = 40 };

// Hands out real memory for one chunk and records every draw with the
// projection then.
class TarvoWarmUpVBO : public DynamicVBO
{
public:
    // One record serves whatever handle is passed, which is enough because a warm-up asks for a
    // single chunk.
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle&, bool) override { return &record; }

    struct Draw
    {
        uint32_t channels;
        uint32_t available;
        float projection00;
    };
    std::vector<Draw> draws;
    // Starts with a non-zero pattern, so the zeros that the warm-up writes can be told from
    // untouched memory. 256 bytes leave room for the 180 it needs.
    std::vector<uint8_t> vertices = std::vector<uint8_t>(256, 0xAB);
    uint32_t stride = 0;
    uint32_t committedVertices = 0;
    DynamicVBOChunk record;

protected:
    void* AllocateVertices(size_t, DynamicVBOChunkHandle&) override { return vertices.data(); }
    void* AllocateIndices(size_t, DynamicVBOChunkHandle&) override { return vertices.data(); }
    // Reads the projection from the device during the draw, which shows the matrix in effect at
    // that moment and not the one restored later.
    void DrawBuffers(const DynamicVBOChunkHandle&, uint32_t wanted, uint32_t available, VertexDeclaration*, DrawBuffersRange*, int32_t,
        uint32_t vertexStride) override
    {
        stride = vertexStride;
        draws.push_back(Draw{ wanted, available, GetGfxDevice().GetProjectionMatrix().m_Data[0] });
    }
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t vertexCount, uint32_t) override { committedVertices = vertexCount; }
};

// Records the frame calls and keeps the inside-frame flag in step with them, so a test can count
// the frames a warm-up opens and see the state it leaves.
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
        // Kept so that tests can read the recorded draws. It stays null until the warm-up asks for
        // the buffer, which is itself a result some cases check.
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
    // The keyword variant is appended after the pass's first vertex program, so it sits at index
    // 1, where its keyword is enabled.
    SerializedPass keyworded = MakeSerializedPass("Base", "FORWARDBASE");
    keyworded.m_Programs[1].m_SubPrograms.push_back(MakeVariant(4, "vertex-keyword"));
    keyworded.m_Programs[1].m_SubPrograms[1].m_KeywordSet.Enable(kTarvoWarmUpKeyword);
    SerializedShader form = MakeForm("Fixture/WarmUp", { keyworded, MakeSerializedPass("Add", "FORWARDADD") });
    form.m_SubShaders.resize(2);
    // The second subshader has its own LOD and one more forward base pass. A forward base variant
    // therefore matches two passes, one in each subshader, and leaves out the add pass.
    form.m_SubShaders[1].m_LOD = 100;
    form.m_SubShaders[1].m_Passes.push_back(MakeSerializedPass("Second base", "FORWARDBASE"));
    return form;
}

class VariantWarmUp : public PassTest
{
protected:
    // Prepares what the warm-up silently depends on: a global context to copy, and resolved static
    // vertex formats, without which passes would be applied but not drawn. The assertions stop a
    // test early if the shader did not load with both subshaders.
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
    // Destroys the collections and the shader while the global context and the device still exist,
    // then puts the process-wide caps back to their defaults for later tests.
    void TearDown() override
    {
        for (ShaderVariantCollection* collection : collections)
            DestroySingleObject(collection);
        collections.clear();
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        PassTest::TearDown();
        GetGraphicsCaps() = GraphicsCaps();
    }

    // Replaces the current device by a recording one with the given renderer and frame state. The
    // returned reference is valid until the next call, which destroys that device.
    TarvoWarmUpDevice& Use(GfxRendererID renderer, bool insideFrame)
    {
        DestroyGfxDevice();
        TarvoWarmUpDevice* warmUpDevice = NewWithLabel<TarvoWarmUpDevice>(kMemGfxDevice, renderer, insideFrame);
        device = warmUpDevice;
        SetGfxDevice(device);
        return *warmUpDevice;
    }
    // Writes the variants straight into the map under the fixture's shader, passing by the stored
    // form and AwakeAfterLoad. TearDown destroys the collection.
    ShaderVariantCollection& Collection(std::vector<ShaderVariantCollection::Variant> variants)
    {
        collections.push_back(static_cast<ShaderVariantCollection*>(
            Object::Produce(&TypeRecords::ShaderVariantCollection, 0, kMemBaseObject, kCreateObjectDefault)));
        ShaderVariantCollection& collection = *collections.back();
        for (const ShaderVariantCollection::Variant& variant : variants)
            collection.shaders[shader->GetInstanceID()].push_back(variant);
        return collection;
    }

    std::vector<ShaderVariantCollection*> collections;
    ShaderObjects objects;
    Shader* shader = nullptr;
};

// Warms one keyword variant and checks the draws, the vertex data and the restored state. The two
// forward base passes give two draws; the entry with light mode 99 adds none.
TEST_F(VariantWarmUp, EveryForwardBasePassOfEverySubshaderIsAppliedAndDrawn)
{
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    Matrix4x4f projection;
    projection.SetIdentity();
    // A marker unlike the 2 that the warm-up's own projection has in this place, so both replacing
    // and restoring the matrix can be seen.
    projection.m_Data[0] = 7.0f;
    warm.SetProjectionMatrix(projection);
    ShaderKeywordSet keyword;
    keyword.Enable(kTarvoWarmUpKeyword);
    ShaderVariantCollection& collection = Collection({ { keyword, Varnith::kLightModeForwardBase }, { ShaderKeywordSet(), 99 } });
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
    // 3 vertices of 60 bytes are 180 bytes, all zero where the buffer's starting pattern was.
    EXPECT_EQ(std::vector<uint8_t>(180, 0), std::vector<uint8_t>(warm.vbo->vertices.begin(), warm.vbo->vertices.begin() + 180));
    // The variant's keywords chose the keyword variant.
    EXPECT_EQ(1, std::count(warm.createdCodes.begin(), warm.createdCodes.end(), "vertex-keyword"));
    // The marker is back, so the warm-up's projection did not outlast its work.
    EXPECT_EQ(7.0f, warm.GetProjectionMatrix().m_Data[0]);
    EXPECT_EQ(1, warm.CountCalls("BeginFrame"));
    EXPECT_EQ(1, warm.CountCalls("EndFrame"));
    EXPECT_TRUE(collection.warmedUp);

    // Once per collection.
    collection.WarmUp();
    // The second call returns at the warmedUp flag, before it touches the device.
    EXPECT_EQ(2u, warm.vbo->draws.size());
    EXPECT_EQ(1, warm.CountCalls("BeginFrame"));
}

// Goes through the points where a warm-up can stop. Inside a frame it draws twice and begins no
// frame; the null device commits its chunk but draws nothing; an unusable device has its frame
// begun and ended without a chunk; an empty map returns before the device is used.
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
        // A new device for each case starts with no recorded calls and no vertex buffer.
        TarvoWarmUpDevice& warm = Use(c.renderer, c.insideFrame);
        warm.usable = c.usable;
        ShaderVariantCollection& collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
        if (c.emptyMap)
            collection.shaders.clear();
        collection.WarmUp();
        EXPECT_EQ(c.chunk, warm.vbo != nullptr && warm.vbo->committedVertices == 3);
        EXPECT_EQ(c.draws, warm.vbo != nullptr ? warm.vbo->draws.size() : 0u);
        EXPECT_EQ(c.frames, warm.CountCalls("BeginFrame"));
        EXPECT_EQ(c.frames, warm.CountCalls("EndFrame"));
        // A frame open beforehand stays open, and one begun by the warm-up has been closed.
        EXPECT_EQ(c.insideFrame, warm.IsInsideFrame());
        // The flag is set in every case, even where nothing could be drawn.
        EXPECT_TRUE(collection.warmedUp);
    }
}

// Takes the vertex program from the second subshader's only pass. Its application then reports no
// vertex channels and the draw is skipped, which leaves one draw of the usual two.
TEST_F(VariantWarmUp, APassWhoseApplicationBindsNoVertexProgramDrawsNothing)
{
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    Varnith::PassState& second = shader->GetRuntimeShader()->subShaders[1]->passes[0]->state;
    // The pass's hold on the program is given up before the pointer is cleared, since afterwards
    // nothing here could reach it.
    second.programs[1]->ReleaseProgram();
    second.programs[1] = nullptr;
    ShaderVariantCollection& collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
    collection.WarmUp();
    ASSERT_NE(nullptr, warm.vbo);
    EXPECT_EQ(1u, warm.vbo->draws.size());
}

// Warms the same collection through the shader module, first without and then with the hooks
// installed.
TEST_F(VariantWarmUp, TheShaderModuleSeamWarmsThroughTheCameraLibrary)
{
    ASSERT_NE(nullptr, GetShaderModule());
    TarvoWarmUpDevice& warm = Use(kGfxRendererOpenGLES3x, false);
    ShaderVariantCollection& collection = Collection({ { ShaderKeywordSet(), Varnith::kLightModeForwardBase } });
    // Without the camera library's services nothing is warmed.
    GetShaderModule()->WarmUpVariantCollection(collection);
    // The flag must still be clear, or the second call would return at once and draw nothing.
    EXPECT_FALSE(collection.warmedUp);
    ShaderRenderingModuleInitialize();
    GetShaderModule()->WarmUpVariantCollection(collection);
    // The hooks are removed before the assertions, so a failing one cannot leave them installed
    // for later tests.
    ShaderRenderingModuleCleanup();
    EXPECT_TRUE(collection.warmedUp);
    ASSERT_NE(nullptr, warm.vbo);
    EXPECT_EQ(2u, warm.vbo->draws.size());
}
}

namespace
{
ShaderVariantCollection* MakeCollection()
{
    return static_cast<ShaderVariantCollection*>(Object::Produce(&TypeRecords::ShaderVariantCollection, 0, kMemBaseObject, kCreateObjectDefault));
}

// Lends a new collection to the body and destroys it afterwards. A fatal assertion inside the body
// returns only from the body, so the collection is still destroyed.
void WithFreshCollection(const std::function<void(ShaderVariantCollection&)>& body)
{
    ShaderVariantCollection* fresh = MakeCollection();
    body(*fresh);
    DestroySingleObject(fresh);
}

// Shader 100 twice (its variants join), shader 101 once.
void FillCollection(ShaderVariantCollection& collection)
{
    collection.SetName("Warm");
    const struct
    {
        int32_t shader;
        std::vector<std::pair<const char*, int32_t>> variants;
    } stored[] = { { 100, { { "", 0 }, { "FOG_ON SHADOWS_SOFT", 4 } } }, { 101, { { "FOG_ON", 5 } } }, { 100, { { "SHADOWS_SOFT", 8 } } } };
    for (const auto& entry : stored)
    {
        // The entry is added first and then filled in place through back().
        collection.m_Shaders.emplace_back();
        collection.m_Shaders.back().shader.SetInstanceID(entry.shader);
        for (const auto& variant : entry.variants)
            collection.m_Shaders.back().variants.push_back(ShaderVariantCollection::VariantInfo{ core::string(variant.first), variant.second });
    }
}

// Reads the collection back through each serialisation kind and rebuilds its map. The three stored
// entries, for shaders 100, 101 and 100, stay three in m_Shaders but become two map keys; shader
// 100 gets 2 + 1 = 3 variants.
TEST(ShaderVariantCollectionData, EveryKindReadsTheShadersAndTheLoadMakesTheMapOfKeywordSets)
{
    ShaderVariantCollection* source = MakeCollection();
    FillCollection(*source);
    ExpectEveryKindReads<ShaderVariantCollection>(*source, WithFreshCollection, [](ShaderVariantCollection& read) {
        EXPECT_STREQ("Warm", read.GetName());
        ASSERT_EQ(3u, read.m_Shaders.size());
        EXPECT_EQ(101, read.m_Shaders[1].shader.GetInstanceID());
        ASSERT_EQ(2u, read.m_Shaders[0].variants.size());
        EXPECT_EQ("FOG_ON SHADOWS_SOFT", read.m_Shaders[0].variants[1].keywords);
        EXPECT_EQ(4, read.m_Shaders[0].variants[1].passType);

        // Reading fills only the stored form, so the map has to be built by an explicit call here.
        read.AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_EQ(2u, read.shaders.size());
        const dynamic_array<ShaderVariantCollection::Variant>& first = read.shaders[100];
        ASSERT_EQ(3u, first.size());
        EXPECT_TRUE(first[0].keywords.IsEmpty());
        // The names are given in the opposite order to the stored string: keyword sets compare by
        // content, not by the order of the names.
        EXPECT_EQ(KeywordSetFromString(core::string("SHADOWS_SOFT FOG_ON")), first[1].keywords);
        EXPECT_EQ(2, first[1].keywords.Count());
        // The last variant of shader 100 comes from its second stored entry, which shows that
        // joined variants keep their stored order.
        EXPECT_EQ(8, first[2].passType);
        ASSERT_EQ(1u, read.shaders[101].size());
        EXPECT_TRUE(read.shaders[101][0].keywords.IsEnabled(GetKeywordIndex("FOG_ON")));
        // Loading prepares the map but warms nothing.
        EXPECT_FALSE(read.warmedUp);
    });

    // Checks the layout that the transfer functions describe, since the version, the names and the
    // order of the fields are part of the stored form.
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    EXPECT_STREQ("ShaderVariantCollection", tree.Root().Type());
    EXPECT_EQ(1, tree.Root().GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_Shaders" }), TypeTreeChildNames(tree.Root()));
    // Steps from the vector to the node inside it, then to that node's first child, and moves on
    // once to reach the element.
    const TypeTreeIterator info = FindTypeTreeChild(tree.Root(), "m_Shaders").Children().Children().Next();
    EXPECT_STREQ("ShaderInfo", info.Type());
    EXPECT_EQ((std::vector<std::string>{ "shader", "variants" }), TypeTreeChildNames(info));
    EXPECT_STREQ("PPtr<Shader>", FindTypeTreeChild(info, "shader").Type());
    DestroySingleObject(source);
}
}
