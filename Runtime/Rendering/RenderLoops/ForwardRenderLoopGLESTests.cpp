// The forward loop drawing real pixels on the OpenGL ES device (headless,
// gamma space, 64 × 64, an orthographic view down -z): depth-tested opaque
// quads and back-to-front blended transparent ones.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopGLESQuadTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
int s_ForwardGLESDraws = 0;
int s_ForwardGLESBatches = 0;
// Per draw: the lightmap scale's x and the LOD fade it was drawn with.
std::vector<std::pair<float, float> > s_ForwardGLESDrawValues;

// A full-target quad at a clip-space depth, drawn by its node's callback.
void DrawForwardGLESQuad(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    DrawGLESTestQuad(queue, nodeIndex, channels, subMesh);
    ++s_ForwardGLESDraws;
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    s_ForwardGLESDrawValues.emplace_back(values.GetVector(GetRenderLoopBuiltins().lightmapST).x, values.GetVector(GetRenderLoopBuiltins().lodFade).x);
}

void DrawForwardGLESBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    ++s_ForwardGLESBatches;
    for (uint32_t i = 0; i < batch.count; ++i)
        DrawForwardGLESQuad(queue, batch.items[i].nodeIndex, channels, 0);
}

// The same draws under other callbacks: a batch may not mix them.
void DrawForwardGLESQuadAgain(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    DrawForwardGLESQuad(queue, nodeIndex, channels, subMesh);
}

void DrawForwardGLESBatchAgain(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    DrawForwardGLESBatch(queue, batch, channels);
}

// Lights as the lighting seam hands them to the loop: nodes on layer 2 get
// three additional lights (the middle one directional), nodes on layer 3
// none, nodes on layer 4 no light but a main-light fade within the draw
// key's tolerance of none, nodes on layer 5 no light but an ambient of
// their own (its first coefficient the renderer id), other nodes a main
// light per layer. Point lights scissor to the left quarter.
class ForwardGLESLights : public TestLightModule
{
public:
    void RefreshAllLights() override {}
    void BuildForwardLightsBlock(const SharedRendererScene&, uint32_t, const RenderNode& node, int32_t, bool, float, ForwardLightRuns& runs,
        ForwardLightBlock& block) override
    {
        if (node.layer == 3 || node.layer == 4 || node.layer == 5)
        {
            block.mainLightFade = node.layer == 4 ? 1e-7f : 0.0f;
            block.sh[0] = node.layer == 5 ? float(node.rendererInstanceID) : 0.0f;
            return;
        }
        block.mainLight = &mainLights[node.layer & 1];
        if (node.layer == 2)
        {
            block.pixelLightCount = 3;
            BeginForwardLightRun(block, runs);
            for (int i = 0; i < 3; ++i)
                runs.push_back(ForwardBlockLight{ &lights[i], 1.0f });
            block.lastLightBlend[0] = 1.0f;
        }
    }
    void SetupForwardAddLight(GfxDevice&, ShaderPassContext&, const ForwardLightBlock&, int32_t index, float) override { added.push_back(index); }
    bool GetLightScissorRect(const void* light, const RectInt&, RectInt& rect) override
    {
        if (light == &lights[1])
            return false;
        rect = RectInt{ 0, 0, 16, 64 };
        return true;
    }
    int mainLights[2] = {};
    int lights[3] = {};
    std::vector<int32_t> added;
};

class ForwardLoopOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        m_Depth = device->CreateRenderDepthSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 2, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, m_Depth);
        SetRenderTargets(*device, setup);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    }
    void TearDown() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (const GLESTestQuad& quad : m_Quads)
            quad.Destroy(*device);
        device->DestroyRenderSurface(m_Colour);
        device->DestroyRenderSurface(m_Depth);
        ShaderDrawingGLESTest::TearDown();
    }

    // One pass of the solid-colour program with the depth and blend state;
    // with lit, a FORWARDBASE pass and an additive FORWARDADD one.
    Shader* MakeShader(const char* name, bool transparent, bool lit = false)
    {
        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, name, "P", 4, kNoProgramBlobIndex, white);
        if (lit)
        {
            const int32_t lightMode = Varnith::GetShaderTagID("LIGHTMODE");
            SerializedPass add = form.m_SubShaders[0].m_Passes[0];
            form.m_SubShaders[0].m_Passes[0].m_State.m_Tags.tags[lightMode] = Varnith::GetShaderTagID("FORWARDBASE");
            add.m_State.m_Tags.tags[lightMode] = Varnith::GetShaderTagID("FORWARDADD");
            add.m_State.rtBlend[0].srcBlend = SerializedShaderFloatValue(1.0f);
            add.m_State.rtBlend[0].destBlend = SerializedShaderFloatValue(1.0f);
            add.m_State.zTest = SerializedShaderFloatValue(4.0f);
            form.m_SubShaders[0].m_Passes.push_back(add);
        }
        SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
        state.zTest = SerializedShaderFloatValue(transparent ? 8.0f : 4.0f);
        state.zWrite = SerializedShaderFloatValue(transparent ? 0.0f : 1.0f);
        if (transparent)
        {
            state.rtBlend[0].srcBlend = SerializedShaderFloatValue(5.0f);
            state.rtBlend[0].destBlend = SerializedShaderFloatValue(10.0f);
        }
        return objects.Load(form);
    }

    // A node at view depth viewDepth (orthographic sort) whose quad lies at
    // clip depth clipZ, drawn with a material of the colour in the queue.
    RenderNode& AddQuad(Shader* shader, const ColorRGBAf& colour, int32_t queue, float viewDepth, float clipZ)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"), colour);
        m_Materials.push_back(material);
        SharedMaterialData* data = material->AcquireSharedData();
        const float vertices[12] = { -1, -1, clipZ, 1, -1, clipZ, 1, 1, clipZ, -1, 1, clipZ };
        m_Quads.push_back(GLESTestQuad::Make(*device, vertices));
        const uint32_t index = m_Scene.AddNode(Vector3f(0, 0, -viewDepth), { { data, queue } });
        data->Release(kMemMaterial);
        RenderNode& node = m_Scene.Node(index);
        node.drawCallback = &DrawForwardGLESQuad;
        return node;
    }

    // Records, then the opaque and transparent runs; the pixels.
    std::vector<uint8_t> Render()
    {
        // The node array is final now: point each node at its quad.
        for (size_t i = 0; i < m_Quads.size(); ++i)
            m_Scene.Node(uint32_t(i)).customData = &m_Quads[i];
        Matrix4x4f view;
        view.SetIdentity();
        const int32_t viewport[4] = { 0, 0, 64, 64 };
        SetupCameraSortData(*m_Scene.context, view, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        BuildRenderObjectLists(*m_Scene.context, ReplacementShaderRecord{ nullptr, 0 });
        DoForwardShaderRenderLoop(*m_Scene.context, m_Scene.context->opaqueObjects, true, false, false, 0);
        DoForwardShaderRenderLoop(*m_Scene.context, m_Scene.context->transparentObjects, false, false, false, 0);
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void ExpectEveryPixel(const std::vector<uint8_t>& pixels, int r, int g, int b, int tolerance)
    {
        int wrong = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            wrong += std::abs(pixels[i] - r) > tolerance || std::abs(pixels[i + 1] - g) > tolerance || std::abs(pixels[i + 2] - b) > tolerance;
        EXPECT_EQ(0, wrong) << "first pixel " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]);
    }

    RenderLoopTestScene m_Scene;
    std::vector<Material*> m_Materials;
    std::vector<GLESTestQuad> m_Quads;
    RenderSurfaceBase* m_Colour = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};
}

TEST_F(ForwardLoopOnGLES, AnOpaqueQuadBehindAnotherIsHiddenByTheDepthTest)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    Shader* shader = MakeShader("Fixture/ForwardOpaque", false);
    ASSERT_TRUE(shader->IsSupported());
    // Green is nearer and drawn first (front to back): only the depth test
    // keeps the red quad behind it from covering it.
    AddQuad(shader, ColorRGBAf(1, 0, 0, 1), 2000, 2.0f, 0.5f);
    AddQuad(shader, ColorRGBAf(0, 1, 0, 1), 2000, 1.0f, -0.5f);
    const std::vector<uint8_t> pixels = Render();
    ExpectEveryPixel(pixels, 0, 255, 0, 1);
    const std::string path = TestPngPath("tarvo_forward_opaque");
    ASSERT_TRUE(WriteTestPng(path, pixels, 64, 64));
    int32_t width = 0, height = 0;
    ReadTestPngSize(path, width, height);
    EXPECT_EQ(64, width);
    EXPECT_EQ(64, height);
}

TEST_F(ForwardLoopOnGLES, TransparentQuadsBlendBackToFrontUnlessTheirSortingOrdersSaySo)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    Shader* shader = MakeShader("Fixture/ForwardTransparent", true);
    ASSERT_TRUE(shader->IsSupported());
    struct Case
    {
        const char* name;
        uint32_t blueKey;
        uint32_t whiteKey;
        int r, g, b;
    };
    // White then blue: 0.5 white over black, then 0.5 blue over that. The
    // other way round when blue's sorting order puts it first.
    const Case cases[] = {
        { "by distance: white behind, then blue", kDefaultSortingKey, kDefaultSortingKey, 64, 64, 191 },
        { "blue's lower sorting order draws it first", kDefaultSortingKey - 1, kDefaultSortingKey, 128, 128, 191 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        if (m_Quads.empty())
        {
            AddQuad(shader, ColorRGBAf(0, 0, 1, 0.5f), 3000, 1.0f, 0.0f);
            AddQuad(shader, ColorRGBAf(1, 1, 1, 0.5f), 3000, 2.0f, 0.0f);
        }
        m_Scene.Node(0).data.sortingKey = c.blueKey;
        m_Scene.Node(1).data.sortingKey = c.whiteKey;
        const std::vector<uint8_t> pixels = Render();
        ExpectEveryPixel(pixels, c.r, c.g, c.b, 2);
        EXPECT_TRUE(WriteTestPng(TestPngPath("tarvo_forward_transparent"), pixels, 64, 64));
    }
}

TEST_F(ForwardLoopOnGLES, AdditiveLightsDrawOncePerLightInTheirScissor)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ForwardGLESLights lights;
    SetLightModule(&lights);
    Shader* shader = MakeShader("Fixture/ForwardLit", false, true);
    ASSERT_TRUE(shader->IsSupported());
    // Both passes draw the material's quarter green: the base once, the
    // additive pass once per light.
    RenderNode& lit = AddQuad(shader, ColorRGBAf(0, 0.25f, 0, 1), 2000, 1.0f, 0.0f);
    lit.layer = 2;
    s_ForwardGLESDraws = 0;
    const std::vector<uint8_t> pixels = Render();
    SetLightModule(nullptr);
    EXPECT_EQ((std::vector<int32_t>{ 0, 1, 2 }), lights.added);
    // One base draw, three additive ones.
    EXPECT_EQ(4, s_ForwardGLESDraws);
    EXPECT_FALSE(device->IsScissorEnabled());
    // Left quarter: base + three lights; the rest: base + the directional.
    EXPECT_NEAR(255, pixels[(32 * 64 + 4) * 4 + 1], 2);
    EXPECT_NEAR(128, pixels[(32 * 64 + 40) * 4 + 1], 2);
}

TEST_F(ForwardLoopOnGLES, APassIsSetUpAgainOnlyWhenTheLightBlocksDiffer)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ForwardGLESLights lights;
    SetLightModule(&lights);
    // Lit passes: a subshader without lights builds no blocks.
    Shader* shader = MakeShader("Fixture/ForwardBlocks", false, true);
    ASSERT_TRUE(shader->IsSupported());
    struct Case
    {
        const char* name;
        int32_t firstLayer;
        int32_t secondLayer;
        int32_t setups;
    };
    const Case cases[] = { { "equal blocks: one setup, one batch", 0, 0, 1 }, { "another main light: set up again", 0, 1, 2 },
        { "two blocks without lights: one setup", 3, 3, 1 }, { "no lights beside a fade within the tolerance: one setup", 3, 4, 1 },
        { "no lights beside a main light: set up again", 3, 0, 2 }, { "a main light beside no lights: set up again", 0, 3, 2 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (m_Quads.empty())
        {
            AddQuad(shader, ColorRGBAf(1, 1, 1, 1), 2000, 2.0f, 0.0f);
            AddQuad(shader, ColorRGBAf(1, 1, 1, 1), 2000, 1.0f, 0.0f);
            for (uint32_t i = 0; i < 2; ++i)
            {
                m_Scene.Node(i).batchedDrawCallback = &DrawForwardGLESBatch;
                m_Scene.Node(i).batchKey[0] = kBatchKeyBatchable;
            }
            // One material for both, as a batch needs.
            m_Scene.Node(1).materials[0].sharedMaterialData->Release(kMemMaterial);
            m_Scene.Node(1).materials[0].sharedMaterialData = m_Scene.Node(0).materials[0].sharedMaterialData;
            m_Scene.Node(1).materials[0].sharedMaterialData->Retain();
        }
        m_Scene.Node(0).layer = c.firstLayer;
        m_Scene.Node(1).layer = c.secondLayer;
        const int32_t before = device->GetFrameStats().counters.passSetups;
        Render();
        EXPECT_EQ(c.setups, device->GetFrameStats().counters.passSetups - before);
    }
    SetLightModule(nullptr);
}

TEST_F(ForwardLoopOnGLES, OnlyNodesWhoseCallbacksKeyAndSheetAgreeShareABatch)
{
    // The job compares what its copies of the nodes hold: each field that
    // differs between the two nodes must part them, and the LOD fade it
    // sets must be the node's own.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    Shader* shader = MakeShader("Fixture/ForwardBatches", false);
    ASSERT_TRUE(shader->IsSupported());
    AddQuad(shader, ColorRGBAf(1, 1, 1, 1), 2000, 2.0f, 0.0f);
    AddQuad(shader, ColorRGBAf(1, 1, 1, 1), 2000, 1.0f, 0.0f);
    m_Scene.Node(1).materials[0].sharedMaterialData->Release(kMemMaterial);
    m_Scene.Node(1).materials[0].sharedMaterialData = m_Scene.Node(0).materials[0].sharedMaterialData;
    m_Scene.Node(1).materials[0].sharedMaterialData->Retain();
    struct Case
    {
        const char* name;
        void (*change)(RenderNode& node);
        int32_t batches;
        int32_t setups;
        float lodFade;
    };
    const Case cases[] = {
        { "all equal: one batch", [](RenderNode&) {}, 1, 1, 0.0f },
        { "another draw callback", [](RenderNode& node) { node.drawCallback = &DrawForwardGLESQuadAgain; }, 0, 2, 0.0f },
        { "another batched draw", [](RenderNode& node) { node.batchedDrawCallback = &DrawForwardGLESBatchAgain; }, 0, 2, 0.0f },
        { "another batch kind", [](RenderNode& node) { node.batchKey[1] = 5; }, 0, 2, 0.0f },
        { "another sheet hash", [](RenderNode& node) { node.propertySheetHash = 9; }, 0, 2, 0.0f },
        { "not batchable", [](RenderNode& node) { node.batchKey[0] = 0; }, 0, 2, 0.0f },
        { "a LOD fade: another draw key", [](RenderNode& node) { node.lodFade = 0.5f; }, 0, 2, 0.5f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (uint32_t i = 0; i < 2; ++i)
        {
            RenderNode& node = m_Scene.Node(i);
            node.drawCallback = &DrawForwardGLESQuad;
            node.batchedDrawCallback = &DrawForwardGLESBatch;
            node.batchKey[0] = kBatchKeyBatchable;
            node.batchKey[1] = 0;
            node.propertySheetHash = 0;
            node.lodFade = 0.0f;
        }
        // The farther node, drawn last: its fade is the one left set.
        c.change(m_Scene.Node(0));
        s_ForwardGLESDraws = 0;
        s_ForwardGLESBatches = 0;
        const int32_t before = device->GetFrameStats().counters.passSetups;
        Render();
        EXPECT_EQ(2, s_ForwardGLESDraws);
        EXPECT_EQ(c.batches, s_ForwardGLESBatches);
        EXPECT_EQ(c.setups, device->GetFrameStats().counters.passSetups - before);
        EXPECT_FLOAT_EQ(c.lodFade, device->GetBuiltinParamValues().GetVector(GetRenderLoopBuiltins().lodFade).x);
    }
}

TEST_F(ForwardLoopOnGLES, AnEntryInTheStateOfTheOneBeforeStillGetsWhatItsOwnNodeHolds)
{
    // Two nodes of one material, kind and key: the second drawn joins the
    // first's batch unless its lightmap scale-offsets, LOD fade or (in a
    // lit pass) ambient, which the entries' copies do not hold, must be set
    // for it.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ForwardGLESLights lights;
    SetLightModule(&lights);
    Shader* unlit = MakeShader("Fixture/ForwardOwnValues", false);
    Shader* lit = MakeShader("Fixture/ForwardOwnAmbient", false, true);
    ASSERT_TRUE(unlit->IsSupported() && lit->IsSupported());
    AddQuad(unlit, ColorRGBAf(1, 1, 1, 1), 2000, 2.0f, 0.0f);
    AddQuad(unlit, ColorRGBAf(1, 1, 1, 1), 2000, 1.0f, 0.0f);
    SharedMaterialData* unlitMaterial = m_Scene.Node(0).materials[0].sharedMaterialData;
    m_Materials.push_back(Material::CreateMaterial(lit, 0));
    SharedMaterialData* litMaterial = m_Materials.back()->AcquireSharedData();
    struct Case
    {
        const char* name;
        bool lit;
        void (*give)(RenderNode& node, float value);
        int32_t batches;
        // Per draw, nearer node first: the lightmap scale and LOD fade.
        std::vector<std::pair<float, float> > drawn;
    };
    const Case cases[] = {
        { "nothing of their own: one batch", false, [](RenderNode&, float) {}, 1, { { 1.0f, 0.0f }, { 1.0f, 0.0f } } },
        { "lightmap scale-offsets of their own", false, [](RenderNode& node, float value) {
             node.data.lightmapIndex = 0;
             node.data.lightmapScaleOffset = Vector4f(value, value, 0, 0);
         }, 0, { { 0.9f, 0.0f }, { 0.5f, 0.0f } } },
        { "LOD fades in one sign class", false, [](RenderNode& node, float value) { node.lodFade = value; }, 0, { { 1.0f, 0.9f }, { 1.0f, 0.5f } } },
        { "lit, one ambient: one batch", true, [](RenderNode&, float) {}, 1, { { 1.0f, 0.0f }, { 1.0f, 0.0f } } },
        { "lit, ambients of their own", true, [](RenderNode& node, float value) { node.rendererInstanceID = int32_t(value * 10.0f); }, 0,
            { { 1.0f, 0.0f }, { 1.0f, 0.0f } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SharedMaterialData* material = c.lit ? litMaterial : unlitMaterial;
        material->Retain();
        for (uint32_t i = 0; i < 2; ++i)
        {
            RenderNode& node = m_Scene.Node(i);
            if (node.materials[0].sharedMaterialData != material)
            {
                material->Retain();
                node.materials[0].sharedMaterialData->Release(kMemMaterial);
                node.materials[0].sharedMaterialData = material;
            }
            node.layer = 5;
            node.batchedDrawCallback = &DrawForwardGLESBatch;
            node.batchKey[0] = kBatchKeyBatchable;
            node.data.lightmapIndex = 0xFFFF;
            node.lodFade = 0.0f;
            node.rendererInstanceID = 0;
        }
        material->Release(kMemMaterial);
        c.give(m_Scene.Node(1), 0.9f);
        c.give(m_Scene.Node(0), 0.5f);
        device->GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().lodFade) = Vector4f(0, 0, 0, 0);
        s_ForwardGLESDrawValues.clear();
        s_ForwardGLESBatches = 0;
        Render();
        EXPECT_EQ(c.batches, s_ForwardGLESBatches);
        ASSERT_EQ(c.drawn.size(), s_ForwardGLESDrawValues.size());
        for (size_t i = 0; i < c.drawn.size(); ++i)
        {
            EXPECT_FLOAT_EQ(c.drawn[i].first, s_ForwardGLESDrawValues[i].first) << "draw " << i;
            EXPECT_FLOAT_EQ(c.drawn[i].second, s_ForwardGLESDrawValues[i].second) << "draw " << i;
        }
    }
    litMaterial->Release(kMemMaterial);
    SetLightModule(nullptr);
}
