// The deferred shading and legacy deferred loops on a recording device,
// with lights from a test double of the lighting: G-buffer targets, clears
// and stencil references, the forward hand-back (and the dispatcher's fog
// switch around it), the lights' states, reflections and the legacy light
// buffer.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopDispatch.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPassTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// The fixture gives each test pass one of these numbers as its channels. Recorded draws carry the
// channels they were made with, so a lookup by number tells which pass drew. The values must stay
// distinct, or FindDraw and QuadsOf would mix passes up. The HDR pass of the legacy lighting
// shader takes kLegacyLightChannels + 1, so 2049 is in use as well.
enum : uint32_t
{
    kGBufferChannels = 8,
    kForwardChannels = 16,
    kLightPassChannels = 32,
    kFinalPassChannels = 64,
    kReflectionChannels = 128,
    kComposeChannels = 256,
    kLegacyBaseChannels = 512,
    kLegacyFinalChannels = 1024,
    kLegacyLightChannels = 2048
};

// One call of a node's draw callback. The stencil reference and the fog switch are copied at the
// moment of the call, because the loop may change both before the test looks at them.
struct NodeDraw
{
    uint32_t node;
    uint32_t channels;
    int32_t stencilRef;
    bool fog;
};

// An immediate quad or a state binding, in call order.
struct QuadDraw
{
    // Channels passed to ImmediateBegin, which name the pass; the other fields copy the device
    // state in force at that moment.
    uint32_t channels;
    GfxStencilState stencil;
    int32_t stencilRef;
    int32_t cullMode;
    uint8_t depthCompare;
    // Whether the soft shadow keyword was enabled in the global pass context when the quad began;
    // false if there was no context.
    bool softShadows;
};

// Index by which ImmediateBegin asks the pass context's keywords for soft shadows.
const int32_t kShadowsSoftKeyword = 8;

// Records what the loops ask of the device and draws nothing. State setters turn the device state
// back into its descriptor and keep it as the current one; ImmediateBegin then copies the current
// states into a QuadDraw. A quad is therefore judged by the states bound before it began, not by
// those bound later.
class DeferredTestDevice : public PassTestDevice
{
public:
    size_t GetSurfaceRecordSize(bool) override { return sizeof(TestGfxDevice::TestSurface); }
    // Surface creation reports success without making anything, so render textures can be created
    // on this device with no graphics hardware.
    bool CreateColorSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    bool CreateDepthSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    void BindRenderTargets(const RenderTargetSetup& setup) override { setups.push_back(setup); }
    void Clear(uint32_t flags, const ColorRGBAf& color, float, int32_t) override
    {
        // A clear is stored with the colour count of the latest binding, which tells a G-buffer
        // clear (4 or 5 targets) from that of a single texture. The count is 0 if nothing has been
        // bound yet. Depth and stencil clear values are not kept.
        clears.push_back({ flags, color, setups.empty() ? 0 : setups.back().colorCount });
    }
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override
    {
        // lastStencilRef is inherited and not written in this class, yet quads and node draws both
        // read it, so the call to the base has to stay.
        PassTestDevice::SetStencilState(state, stencilRef);
        // A null state resets the copy to zeros. Without that, a quad drawn with no stencil state
        // would be recorded with the state of an earlier one.
        stencil = state != nullptr ? Descriptor<GfxStencilState>(state) : GfxStencilState{};
    }
    void SetRasterState(const DeviceRasterState* state) override
    {
        PassTestDevice::SetRasterState(state);
        cullMode = state != nullptr ? Descriptor<GfxRasterState>(state).cullMode : 0;
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        PassTestDevice::SetDepthState(state);
        depthCompare = state != nullptr ? Descriptor<GfxDepthState>(state).compareFunction : 0;
    }
    void SetBlendState(const DeviceBlendState* state) override
    {
        PassTestDevice::SetBlendState(state);
        // Only the blend of the first render target is kept.
        blend = state != nullptr ? Descriptor<GfxBlendState>(state).targets[0] : GfxRenderTargetBlendState{};
    }
    void ImmediateBegin(GfxPrimitiveType, uint32_t channels) override
    {
        // The keyword is read here, at the start of the quad, since the loop can switch keywords
        // again for the next light.
        const ShaderPassContext* context = ShaderPassContext::GetGlobal();
        quads.push_back({ channels, stencil, lastStencilRef, cullMode, depthCompare, context != nullptr && context->keywords.IsEnabled(kShadowsSoftKeyword) });
    }
    void ImmediateEnd() override {}

    struct ClearRecord
    {
        uint32_t flags;
        ColorRGBAf color;
        int32_t colorCount;
    };
    // Bindings, clears and quads pile up in call order until a test empties them. Expectations on
    // element 0 mean the first call since then, so a test that runs a loop twice has to clear the
    // lists in between.
    std::vector<RenderTargetSetup> setups;
    std::vector<ClearRecord> clears;
    std::vector<QuadDraw> quads;
    GfxStencilState stencil = {};
    GfxRenderTargetBlendState blend = {};
    int32_t cullMode = 0;
    uint8_t depthCompare = 0;
};

// The lighting's test double: its lights, reflection probes and fog.
class DeferredTestLights : public TestLightModule
{
public:
    void RefreshAllLights() override {}
    void GetDeferredLights(const CullResults&, DeferredLightsView& out) override
    {
        // The view points into the vector rather than owning lights, so the test must not add or
        // remove lights while a loop is using it. mainLight is an index into the same array, with
        // -1 for none.
        out = DeferredLightsView{ lights.data(), int32_t(lights.size()), mainLight, needsShadowMask };
    }
    void GetDeferredReflections(DeferredReflectionsView& out) override
    {
        // Like the lights, the probes are handed out as a pointer into the vector with a count.
        out = DeferredReflectionsView{ probes.data(), int32_t(probes.size()), defaultReflection, Vector4f(1, 1, 0, 0) };
    }
    bool FindCachedShadowMap(void*, const void* light, ShadowMapData& map) override
    {
        // Lights are told apart by pointer alone, so one light at a time can have a cached shadow
        // map. For others the map is left untouched and the answer is false.
        if (light != shadowedLight)
            return false;
        map = ShadowMapData{};
        map.texture = ShadowTextureBinding{ 77, 2, 64, 64 };
        return true;
    }
    bool GetFog() override { return fog; }
    void SetFog(bool enabled) override
    {
        fog = enabled;
        // Every call is noted, even one that does not change the value, so a test can check the
        // exact sequence of switches and not just the final state.
        fogSwitches.push_back(enabled);
    }

    std::vector<DeferredLight> lights;
    std::vector<DeferredReflectionProbe> probes;
    int32_t mainLight = -1;
    bool needsShadowMask = false;
    int32_t defaultReflection = 0;
    bool fog = false;
    std::vector<bool> fogSwitches;
    const void* shadowedLight = nullptr;
};

// Node callbacks are plain functions with no pointer back to the fixture, so they reach the
// device, the lights and the list of draws through these globals. The fixture's constructor sets
// them anew for each test.
DeferredTestDevice* s_Device = nullptr;
DeferredTestLights* s_Lights = nullptr;
std::vector<NodeDraw> s_Draws;

void RecordNodeDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    // Reads the device and the fog as they stand during the draw; this is how a test sees the
    // stencil reference meant for one particular node.
    s_Draws.push_back({ nodeIndex, channels, s_Device->lastStencilRef, s_Lights->fog });
}

class ScopedDeferredGraphicsSettings : public ScopedGlobalManager<GraphicsSettings>
{
public:
    ScopedDeferredGraphicsSettings() : ScopedGlobalManager(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings) {}
};

// Builds an unshadowed light that covers the whole screen. Bit n of the culling mask stands for
// layer n: -1 lights every layer, ~(1 << 3) all but layer 3. Fields not set here are zero, so
// crossesNearPlane stays false until a test sets it.
DeferredLight MakeLight(int32_t type, int32_t cullingMask)
{
    DeferredLight light = {};
    light.info.type = type;
    light.info.range = 10.0f;
    light.info.position = Vector3f(0, 0, 5);
    light.color = Vector4f(1, 0.5f, 0.25f, 1);
    light.screenRect = Rectf(0, 0, 1, 1);
    light.cullingMask = cullingMask;
    light.shadowIndex = -1;
    light.drawn = true;
    light.worldToLight.SetIdentity();
    light.localToWorld.SetIdentity();
    return light;
}

// Puts a camera, a scene and test materials around the recording device. A test adds objects and
// lights, runs a loop, then looks up what was recorded by node and channels.
class DeferredLoopTest : public CameraTest
{
protected:
    DeferredLoopTest()
    {
        AllowEveryRenderTexture(caps);
        // Eight targets leave room for a shadow mask beside the four of the G-buffer; the shadow
        // mask test lowers this to four.
        caps->maxRenderTargets = 8;
        caps->hasDepthTextures = true;
        caps->hasDeferredShading = true;
        s_Device = device;
        s_Lights = &lights;
        // The device and the light module are installed before any shader, material or camera is
        // made, so that everything created below already finds them.
        SetGfxDevice(device);
        SetLightModule(&lights);
        AnswerChannelsByCode(*device, GetGraphicsCaps());
        Texture::TextureIdMap::Initialize();
        ShaderPassContext::CreateGlobal();
        s_Draws.clear();
        // The light pass comes first and the final pass second. The settings refer to the shader
        // by instance ID, which is why a test can take it away by storing 0.
        Shader* deferred = objects.Load(MakeForm("Hidden/Tarvo/DeferredShading", { ChannelPass("Light", kLightPassChannels), ChannelPass("Final", kFinalPassChannels) }));
        settings->m_Deferred.m_Shader = ShaderPPtr(deferred->GetInstanceID());
        settings->m_DeferredReflections.m_Mode = 0;
        Shader* legacy = objects.Load(MakeForm("Hidden/Tarvo/LegacyLighting", { ChannelPass("LDR", kLegacyLightChannels), ChannelPass("HDR", kLegacyLightChannels + 1) }));
        settings->m_LegacyDeferred.m_Shader = ShaderPPtr(legacy->GetInstanceID());
        // Carries passes for both loops: DEFERRED for the deferred shading loop, PREPASSBASE and
        // PREPASSFINAL for the legacy one. The same object can therefore be used in tests of
        // either.
        gbufferMaterial = materials.Make(objects.Load(MakeForm("Tarvo/GBuffer", { ChannelPass("Deferred", kGBufferChannels, "DEFERRED"),
            ChannelPass("Base", kLegacyBaseChannels, "PREPASSBASE"), ChannelPass("Final", kLegacyFinalChannels, "PREPASSFINAL") })));
        // Has only a FORWARDBASE pass, so neither loop can draw it and both hand it back in the
        // forward list.
        forwardMaterial = materials.Make(objects.Load(MakeForm("Tarvo/ForwardOnly", { ChannelPass("Forward", kForwardChannels, "FORWARDBASE") })));
        camera = &AddCamera();
        camera->SetHDR(false);
        camera->SetRenderingPath(kRenderPathDeferred);
        // HDR and the rendering path are set before this call because the stack is initialised
        // from the camera. Tests that change HDR later release the temporaries and initialise the
        // stack again.
        stack.InitForCamera(*camera);
        GetRenderManager().SetCurrentCamera(camera, &stack);
        scene.context->camera = camera;
        scene.context->viewMatrix.SetIdentity();
    }
    ~DeferredLoopTest() override
    {
        // The temporaries are released while the device is still installed and the camera still
        // current. The device itself is deleted last, after it has been uninstalled, since the
        // steps before may still need it.
        stack.ReleaseTemporaries();
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        Shader::ClearScheduledShaders();
        SetLightModule(nullptr);
        SetGfxDevice(nullptr);
        DeleteWithLabel(device, kMemGfxDevice);
    }

    // An opaque record of a node on the layer drawn with the material.
    uint32_t AddObject(SharedMaterialData* material, int32_t layer = 0, float depth = 5.0f)
    {
        // With the identity view matrix a node at z = depth belongs to a view depth of the same
        // value. The record below is filled in by hand to match, and the returned index is what
        // FindDraw looks for.
        const uint32_t index = scene.AddNode(Vector3f(0, 0, depth), { { material, -1 } });
        RenderNode& node = scene.Node(index);
        node.drawCallback = &RecordNodeDraw;
        node.layer = layer;
        RenderObjectData record = {};
        record.nodeIndex = index;
        record.shader = const_cast<Shader*>(static_cast<const Shader*>(material->m_Shader));
        record.subShaderIndex = -1;
        record.queue = 2000;
        record.viewDepth = depth;
        // The sort distance is the negated depth: an object at depth 5 gets -5.
        record.sortDistance = -depth;
        scene.context->opaqueObjects.push_back(record);
        return index;
    }

    void RunDeferred()
    {
        // Empties everything an earlier run recorded, so that counts and first elements belong to
        // this run. The scene's objects and the stack's temporary textures are kept; a test that
        // needs new textures must release them itself.
        s_Draws.clear();
        device->quads.clear();
        device->clears.clear();
        device->setups.clear();
        forward.clear();
        DoDeferredShadingRenderLoop(*scene.context, scene.context->opaqueObjects, forward, results, depthTexture, depthNormals, depthIsCopy);
    }

    // Returns the first draw of the node in that pass, or null, which tests use to show that a
    // pass did not draw it. The pointer goes into s_Draws and is no longer valid once another loop
    // runs.
    const NodeDraw* FindDraw(uint32_t node, uint32_t channels) const
    {
        for (const NodeDraw& draw : s_Draws)
            if (draw.node == node && draw.channels == channels)
                return &draw;
        return nullptr;
    }
    // Copies the quads of one pass in the order they were drawn, so the result outlives the next
    // run.
    std::vector<QuadDraw> QuadsOf(uint32_t channels) const
    {
        std::vector<QuadDraw> out;
        for (const QuadDraw& quad : device->quads)
            if (quad.channels == channels)
                out.push_back(quad);
        return out;
    }

    ScopedGraphicsCaps caps;
    // Made by the member initialiser, so it exists before the constructor body uses it. The
    // destructor body deletes it by hand with the same label.
    DeferredTestDevice* device = NewWithLabel<DeferredTestDevice>(kMemGfxDevice);
    DeferredTestLights lights;
    ScopedDeferredGraphicsSettings settings;
    ShaderObjects objects;
    RenderLoopTestMaterials materials;
    RenderLoopTestScene scene;
    CameraStackState stack;
    CullResults results;
    SharedMaterialData* gbufferMaterial = nullptr;
    SharedMaterialData* forwardMaterial = nullptr;
    Camera* camera = nullptr;
    dynamic_array<RenderObjectData> forward{ kMemTempJobAlloc };
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormals = nullptr;
    bool depthIsCopy = false;
};
}

TEST_F(DeferredLoopTest, GBufferObjectsWriteTheirStencilReferencesAndTheRestGoForward)
{
    // Five lights leave out layers 0, 3, 8, 9 and 10.
    const int32_t all = -1;
    // Each light clears one bit of a full mask; for layer 3 the mask is 0xFFFFFFF7. Five such
    // layers are one more than the four stencil bits 0x8, 0x4, 0x2 and 0x1 can tell apart.
    for (int32_t layer : { 0, 3, 8, 9, 10 })
        lights.lights.push_back(MakeLight(kLightPoint, all & ~(1 << layer)));
    struct Object
    {
        int32_t layer;
        float depth;
        bool lightmapped;
        // Expected stencil reference. 0x80 is in every row, 0x40 is missing for the lightmapped
        // object, 0x20 for the one within the shadow distance. The low four bits mark a layer some
        // light leaves out: layer 0 gives 0x80 + 0x40 + 0x20 + 0x8 = 0xE8. Layer 10, the fifth,
        // gets no bit and ends at 0xE0; layer 1 is lit by all lights and needs none.
        uint32_t reference;
    };
    // The shadow distance is 0 without quality settings: every object here
    // lies beyond it but the one at the camera.
    const Object table[] = {
        { 0, 5.0f, false, 0x80 | 0x40 | 0x20 | 0x8 },
        { 3, 5.0f, false, 0x80 | 0x40 | 0x20 | 0x4 },
        { 8, 5.0f, true, 0x80 | 0x20 | 0x2 },
        { 9, 5.0f, false, 0x80 | 0x40 | 0x20 | 0x1 },
        { 10, 5.0f, false, 0x80 | 0x40 | 0x20 },
        { 1, -0.5f, false, 0x80 | 0x40 },
    };
    std::vector<uint32_t> nodes;
    for (const Object& o : table)
    {
        // The node keeps the table's order, so nodes[i] is checked against table[i]. Lightmap
        // index 0 counts as lightmapped, so the index must not be tested for being non-zero.
        nodes.push_back(AddObject(gbufferMaterial, o.layer, o.depth));
        if (o.lightmapped)
            scene.Node(nodes.back()).data.lightmapIndex = 0;
    }
    const uint32_t forwardOnly = AddObject(forwardMaterial, 0);
    RunDeferred();

    for (size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const NodeDraw* draw = FindDraw(nodes[i], kGBufferChannels);
        ASSERT_NE(nullptr, draw);
        EXPECT_EQ(int32_t(table[i].reference), draw->stencilRef);
    }
    // The loop only passes the record on; drawing it is left to the caller, hence no forward draw
    // is recorded here.
    ASSERT_EQ(1u, forward.size());
    EXPECT_EQ(forwardOnly, forward[0].nodeIndex);
    EXPECT_EQ(nullptr, FindDraw(forwardOnly, kForwardChannels));
    // Four G-buffer targets bound and cleared with depth and stencil; the
    // final pass drew into the camera target.
    ASSERT_FALSE(device->clears.empty());
    EXPECT_EQ(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, device->clears[0].flags);
    // The first clear is the G-buffer's because no shadow mask is asked for. With one, a clear of
    // the mask alone comes before it.
    EXPECT_EQ(4, device->clears[0].colorCount);
    EXPECT_EQ(nullptr, stack.GetTemporarySlot(16));
    EXPECT_EQ(1u, QuadsOf(kFinalPassChannels).size());
    // Without a deferred shader nothing is drawn and every object goes forward.
    settings->m_Deferred.m_Shader = ShaderPPtr(0);
    RunDeferred();
    EXPECT_TRUE(s_Draws.empty());
    // All seven records come back: the six of the table and the forward-only one.
    EXPECT_EQ(scene.context->opaqueObjects.size(), forward.size());
}

TEST_F(DeferredLoopTest, NoLightsWriteNoLayerBitsAndClearFlagsFourKeepDepth)
{
    // Layer 3 gets a bit in the test above because a light leaves it out. With no lights nothing
    // does, and the reference is 0x80 + 0x40 + 0x20 = 0xE0.
    const uint32_t node = AddObject(gbufferMaterial, 3);
    camera->SetClearFlags(4);
    RunDeferred();
    const NodeDraw* draw = FindDraw(node, kGBufferChannels);
    ASSERT_NE(nullptr, draw);
    EXPECT_EQ(0x80 | 0x40 | 0x20, draw->stencilRef);
    ASSERT_FALSE(device->clears.empty());
    // With clear flags 4 the depth and stencil already in the target must survive, so the first
    // clear touches colour alone.
    EXPECT_EQ(uint32_t(kGfxClearColor), device->clears[0].flags);
    ASSERT_FALSE(device->setups.empty());
    EXPECT_EQ(uint32_t(RenderTexture::kActiveKeepViewport | RenderTexture::kActiveDontLoadColor), device->setups[0].flags);
}

TEST_F(DeferredLoopTest, ShadowMaskIsAFifthTargetOrSendsLightmappedObjectsForward)
{
    lights.needsShadowMask = true;
    const uint32_t lightmapped = AddObject(gbufferMaterial);
    // This object needs the shadow mask when it is written to the G-buffer; the plain one beside
    // it does not, and so stays deferred in both cases.
    scene.Node(lightmapped).data.lightmapIndex = 2;
    const uint32_t plain = AddObject(gbufferMaterial);
    struct Case
    {
        const char* name;
        int32_t maxTargets;
        bool fifthTarget;
        bool lightmappedForward;
    };
    const Case cases[] = {
        { "eight targets", 8, true, false },
        { "four targets", 4, false, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fifth target of the first case would otherwise still sit in slot 16 and could make
        // the second case look as if it had one too.
        stack.ReleaseTemporaries();
        stack.InitForCamera(*camera);
        caps->maxRenderTargets = c.maxTargets;
        RunDeferred();
        EXPECT_EQ(c.fifthTarget, stack.GetTemporarySlot(16) != nullptr);
        // The largest colour count of all bindings is taken, because the mask is also bound alone
        // and other passes bind fewer targets than the G-buffer.
        int32_t bound = 0;
        for (const RenderTargetSetup& setup : device->setups)
            bound = std::max(bound, setup.colorCount);
        EXPECT_EQ(c.fifthTarget ? 5 : 4, bound);
        EXPECT_EQ(c.lightmappedForward, FindDraw(lightmapped, kGBufferChannels) == nullptr);
        EXPECT_EQ(c.lightmappedForward ? 1u : 0u, forward.size());
        EXPECT_NE(nullptr, FindDraw(plain, kGBufferChannels));
        if (c.fifthTarget)
        {
            // The shadow mask alone, cleared to white first.
            EXPECT_EQ(1, device->clears[0].colorCount);
            EXPECT_EQ(1.0f, device->clears[0].color.r);
        }
    }
}

TEST_F(DeferredLoopTest, LightsDrawWithTheirVolumeStencilAndBlendStates)
{
    AddObject(gbufferMaterial, 2);
    // Leaves out the layer of the only object, which is what brings the layer bit 0x8 into this
    // light's stencil test below.
    DeferredLight directional = MakeLight(kLightDirectional, ~(1 << 2));
    DeferredLight inside = MakeLight(kLightPoint, -1);
    inside.crossesNearPlane = true;
    DeferredLight between = MakeLight(kLightPoint, -1);
    lights.lights = { directional, inside, between };
    // Index of the directional light in the list just set.
    lights.mainLight = 0;
    for (bool hdr : { false, true })
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        camera->SetHDR(hdr);
        // The stack has to be set up again for the camera's new HDR setting before the loop runs.
        stack.ReleaseTemporaries();
        stack.InitForCamera(*camera);
        RunDeferred();
        // Point lights draw their sphere meshes (none here), the main
        // directional light last as a quad.
        const std::vector<QuadDraw> quads = QuadsOf(kLightPassChannels);
        ASSERT_EQ(1u, quads.size());
        const QuadDraw& quad = quads[0];
        // Both sides of the comparison are masked with 0x88. The object on layer 2 wrote 0xE8,
        // which leaves 0x88 and differs from the reference 0x80, so the light skips it. An object
        // on a lit layer wrote 0xE0, which leaves 0x80 and passes.
        EXPECT_EQ(0x80 | 0x8, quad.stencil.readMask);
        EXPECT_EQ(kDeferredCompareEqual, quad.stencil.frontFunction);
        EXPECT_EQ(128, quad.stencilRef);
        EXPECT_EQ(0xFF, quad.stencil.writeMask);
        EXPECT_EQ(2, quad.cullMode);
        EXPECT_EQ(kDeferredCompareLessEqual, quad.depthCompare);
        // No final pass in HDR.
        EXPECT_EQ(hdr ? 0u : 1u, QuadsOf(kFinalPassChannels).size());
    }
}

TEST_F(DeferredLoopTest, HandedBackObjectsDrawForwardWithFogOffAndRestored)
{
    const uint32_t deferredNode = AddObject(gbufferMaterial);
    const uint32_t forwardNode = AddObject(forwardMaterial);
    // Drops the records made by AddObject but not the nodes. The dispatcher is expected to collect
    // the objects from the scene itself, so records left here could bring them in twice.
    scene.context->opaqueObjects.clear();
    lights.fog = true;
    RenderLoop* loop = CreateRenderLoop();
    loop->context = scene.context;
    s_Draws.clear();
    // Path 3 runs the deferred shading loop; the second half of the test uses 2 for the legacy
    // one.
    DoRenderLoop(*loop, 3, results, nullptr, false);
    // The context belongs to the scene and is only lent to the loop, so it is taken away before
    // the loop is deleted.
    loop->context = nullptr;
    DeleteRenderLoop(loop);
    const NodeDraw* handedBack = FindDraw(forwardNode, kForwardChannels);
    ASSERT_NE(nullptr, handedBack);
    EXPECT_FALSE(handedBack->fog);
    EXPECT_NE(nullptr, FindDraw(deferredNode, kGBufferChannels));
    // Exactly one switch off and one back on, in this order. Together with the fog recorded as off
    // during the forward draw, this shows that the draw lies between the two.
    EXPECT_EQ((std::vector<bool>{ false, true }), lights.fogSwitches);
    EXPECT_TRUE(lights.fog);
    // The legacy path leaves fog alone.
    lights.fogSwitches.clear();
    loop = CreateRenderLoop();
    loop->context = scene.context;
    scene.context->opaqueObjects.clear();
    scene.context->transparentObjects.clear();
    DoRenderLoop(*loop, 2, results, nullptr, false);
    loop->context = nullptr;
    DeleteRenderLoop(loop);
    EXPECT_TRUE(lights.fogSwitches.empty());
}

TEST_F(DeferredLoopTest, HardShadowQualityDrawsASoftLightHard)
{
    ScopedGlobalManager<QualitySettings> quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    // One quality level is enough; the loop below changes its shadows value between runs.
    quality->GetLevels().resize(1);
    quality->SetCurrentIndex(0);
    AddObject(gbufferMaterial);
    DeferredLight light = MakeLight(kLightDirectional, -1);
    light.info.shadowType = kLightShadowsSoft;
    lights.lights = { light };
    lights.mainLight = 0;
    // The pointers are taken from the element in the vector, after the assignment, since the local
    // light was copied and has another address. The element's own address serves as the light's
    // identity, which FindCachedShadowMap compares.
    lights.shadowedLight = &lights.lights[0];
    lights.lights[0].light = &lights.lights[0];
    for (int32_t shadows : { 2, 1, 0 })
    {
        SCOPED_TRACE(shadows);
        quality->GetLevels()[0].shadows = shadows;
        RunDeferred();
        const std::vector<QuadDraw> quads = QuadsOf(kLightPassChannels);
        ASSERT_EQ(1u, quads.size());
        // Only shadow quality 2 keeps the soft keyword on; with 1 and 0 the same soft light is
        // drawn without it.
        EXPECT_EQ(shadows == 2, quads[0].softShadows);
    }
}

TEST_F(DeferredLoopTest, ReflectionsAreClearedComposedAndDrawnByProbeVolume)
{
    Shader* reflections = objects.Load(MakeForm("Hidden/Tarvo/DeferredReflections",
        { ChannelPass("Probe", kReflectionChannels), ChannelPass("Compose", kComposeChannels) }));
    // Replaces the fixture's setup, which starts with reflection mode 0 and no shader set for
    // them.
    settings->m_DeferredReflections.m_Shader = ShaderPPtr(reflections->GetInstanceID());
    settings->m_DeferredReflections.m_Mode = 1;
    AddObject(gbufferMaterial);

    // No default reflection and no probes: the target is cleared and still
    // composed, nothing drawn into it.
    RunDeferred();
    RenderTexture* target = stack.GetTemporarySlot(14);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(std::string("Deferred Reflections"), target->GetName());
    EXPECT_TRUE(QuadsOf(kReflectionChannels).empty());
    EXPECT_EQ(1u, QuadsOf(kComposeChannels).size());
    // Other targets are cleared in the same run, so the whole list is searched for a clear of
    // colour and depth, without stencil, to zero.
    bool clearedToZero = false;
    for (const DeferredTestDevice::ClearRecord& clear : device->clears)
        clearedToZero = clearedToZero || (clear.flags == (kGfxClearColor | kGfxClearDepth) && clear.color.r == 0.0f && clear.color.a == 0.0f);
    EXPECT_TRUE(clearedToZero);

    // A default reflection covers the screen; a probe holding the camera
    // and reaching the far plane is one more full-screen quad.
    lights.defaultReflection = 5;
    DeferredReflectionProbe probe = {};
    probe.centre = Vector3f(0, 0, 0);
    probe.size = Vector3f(2000, 2000, 2000);
    probe.texture = 6;
    lights.probes = { probe };
    RunDeferred();
    const std::vector<QuadDraw> quads = QuadsOf(kReflectionChannels);
    ASSERT_EQ(2u, quads.size());
    // Reflections look at bit 0x80 alone, so layer and lightmap bits play no part: 0xE8 and 0xE0
    // both leave 128, the reference.
    EXPECT_EQ(0x80, quads[0].stencil.readMask);
    EXPECT_EQ(128, quads[0].stencilRef);
    EXPECT_EQ(kDeferredCompareAlways, quads[0].depthCompare);

    // A shader of one pass is not composed.
    Shader* single = objects.Load(MakeForm("Hidden/Tarvo/OnePassReflections", { ChannelPass("Probe", kReflectionChannels) }));
    settings->m_DeferredReflections.m_Shader = ShaderPPtr(single->GetInstanceID());
    RunDeferred();
    EXPECT_TRUE(QuadsOf(kComposeChannels).empty());
    // The default reflection and the probe are still set from before, so both quads are drawn even
    // though no compose pass follows.
    EXPECT_EQ(2u, QuadsOf(kReflectionChannels).size());
}

TEST_F(DeferredLoopTest, LegacyLoopWithoutLightsReadsTheFakeLightBuffer)
{
    const uint32_t node = AddObject(gbufferMaterial, 0);
    const uint32_t forwardNode = AddObject(forwardMaterial);
    for (bool hdr : { false, true })
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        camera->SetHDR(hdr);
        stack.ReleaseTemporaries();
        stack.InitForCamera(*camera);
        // The legacy loop is called directly, so the lists this test reads are emptied here rather
        // than by RunDeferred.
        s_Draws.clear();
        device->clears.clear();
        forward.clear();
        DoLegacyDeferredRenderLoop(*scene.context, scene.context->opaqueObjects, forward, results, depthTexture, depthNormals, depthIsCopy);
        RenderTexture* lightBuffer = stack.GetTemporarySlot(8);
        ASSERT_NE(nullptr, lightBuffer);
        EXPECT_EQ(std::string("Fake Light Buffer"), lightBuffer->GetName());
        // With no lights the light buffer is just a constant colour, so a texture 16 wide stands
        // in for one of screen size.
        EXPECT_EQ(16, lightBuffer->GetWidth());
        // The fake buffer is cleared to a different value in each mode: red is 1 without HDR and 0
        // with it.
        bool clearedFake = false;
        for (const DeferredTestDevice::ClearRecord& clear : device->clears)
            clearedFake = clearedFake || (clear.flags == kGfxClearColor && clear.color.r == (hdr ? 0.0f : 1.0f));
        EXPECT_TRUE(clearedFake);
        const NodeDraw* base = FindDraw(node, kLegacyBaseChannels);
        ASSERT_NE(nullptr, base);
        EXPECT_EQ(0x80 | 0x40 | 0x20, base->stencilRef);
        // The legacy loop draws the same node twice, first in the base pass and then in the final
        // pass that reads the light buffer.
        EXPECT_NE(nullptr, FindDraw(node, kLegacyFinalChannels));
        ASSERT_EQ(1u, forward.size());
        EXPECT_EQ(forwardNode, forward[0].nodeIndex);
        // The depth texture is the normals buffer, or its copy on this
        // renderer.
        ASSERT_NE(nullptr, depthTexture);
        EXPECT_TRUE(depthIsCopy);
    }
}

TEST_F(DeferredLoopTest, LegacyNormalsPassKeepsDepthForClearFlagsFourAndRendererEightOutputsBasePassDepth)
{
    AddObject(gbufferMaterial, 0);
    camera->SetClearFlags(4);
    DoLegacyDeferredRenderLoop(*scene.context, scene.context->opaqueObjects, forward, results, depthTexture, depthNormals, depthIsCopy);
    ASSERT_FALSE(device->clears.empty());
    EXPECT_EQ(uint32_t(kGfxClearColor), device->clears[0].flags);
    EXPECT_EQ(std::string("Deferred NormalsSpec"), stack.GetTemporarySlot(7)->GetName());

    // Back to clear flags that wipe depth and stencil too, as the last expectation checks.
    camera->SetClearFlags(2);
    device->SetRenderer(kGfxRendererOpenGLES20);
    stack.ReleaseTemporaries();
    stack.InitForCamera(*camera);
    // Without this, element 0 would still be the colour-only clear of the first run.
    device->clears.clear();
    DoLegacyDeferredRenderLoop(*scene.context, scene.context->opaqueObjects, forward, results, depthTexture, depthNormals, depthIsCopy);
    RenderTexture* basePass = stack.GetTemporarySlot(6);
    ASSERT_NE(nullptr, basePass);
    EXPECT_EQ(std::string("Deferred BasePassDepth"), basePass->GetName());
    // On this renderer the depth handed out is the base pass texture itself, and it is reported as
    // a copy.
    EXPECT_EQ(basePass, depthTexture);
    EXPECT_TRUE(depthIsCopy);
    EXPECT_EQ(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, device->clears[0].flags);
}
