// Forward shadows through a lighting double: which lights get records and
// maps, how often maps are rendered, the cache, the keyword rules and the
// shadow values the receivers draw with.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPassTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Shaders/Passes/SubShader.h"

namespace
{
// These indices repeat ShadowKeyword from the header without SHADOWS_SINGLE_CASCADE (10), so a
// test that cares about that keyword has to ask for it directly.
enum : int32_t
{
    kDepth = 5,
    kScreen = 6,
    kCube = 7,
    kSoft = 8,
    kSplitSpheres = 9
};

// The shadow keywords set, as letters: D(epth), S(creen), C(ube),
// s(oft), p (split spheres).
std::string ShadowKeywordsOf(const ShaderPassContext& context)
{
    std::string text;
    // The table fixes the order of the letters, so a set reads the same however it was enabled:
    // screen, soft and split spheres give "Ssp", never "sSp".
    const std::pair<int32_t, char> letters[] = { { kDepth, 'D' }, { kScreen, 'S' }, { kCube, 'C' }, { kSoft, 's' }, { kSplitSpheres, 'p' } };
    for (const auto& letter : letters)
        if (context.keywords.IsEnabled(letter.first))
            text += letter.second;
    return text;
}

// A light on the camera's axis, with the remaining fields zero. Shadows is 1 for hard and 2 for
// soft. The strength of 0.75 is chosen to be visible in the shadow values, where it appears as 1 -
// 0.75 = 0.25.
ShadowLightInfo Light(int32_t type, int32_t shadows, float z, float range)
{
    ShadowLightInfo info = {};
    info.type = type;
    info.shadowType = shadows;
    info.range = range;
    info.position = Vector3f(0, 0, z);
    info.shadowStrength = 0.75f;
    return info;
}
}

TEST(ForwardShadows, LightsBeyondTheShadowDistanceGetNoRecordAndOneRecordGrowsPerLight)
{
    Matrix4x4f view;
    view.SetIdentity();
    struct Case
    {
        const char* name;
        ShadowLightInfo info;
        // Kept apart from the light because Light() takes no extent. In the area case 60 - 5 = 55
        // lies beyond 50, while the range of 100 would give -40 and a record, so the case shows
        // which of the two is used.
        float areaExtent;
        bool recorded;
    };
    // Camera at the origin looking down -z; shadow distance 50.
    const Case cases[] = {
        { "a spot light whose sphere starts at 55", Light(kLightSpot, 1, -60, 5), 0, false },
        { "a spot light whose sphere starts at 49", Light(kLightSpot, 1, -54, 5), 0, true },
        { "a point light reaching in to 45", Light(kLightPoint, 1, -60, 15), 0, true },
        { "an area light measured by its second extent", Light(kLightArea, 1, -60, 100), 5, false },
        { "a directional light anywhere", Light(kLightDirectional, 1, -1000, 0), 0, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<ShadowedLight> list(kMemTempJobAlloc);
        ShadowLightInfo info = c.info;
        info.areaExtent = c.areaExtent;
        // Both calls pass the same light key, the address of the case, so the second one must find
        // the first one's record and grow it instead of appending another.
        AddShadowedLight(AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)), &c, info, view, list, 50.0f);
        AddShadowedLight(AABB(Vector3f(4, 0, -5), Vector3f(1, 2, 1)), &c, info, view, list, 50.0f);
        ASSERT_EQ(c.recorded ? 1u : 0u, list.size());
        if (!c.recorded)
            continue;
        // The receivers span (-1, -1, -6) to (1, 1, -4) and (3, -2, -6) to (5, 2, -4). The union
        // takes its low x from the first and its y range from the second.
        EXPECT_EQ(Vector3f(-1, -2, -6), list[0].receiverBounds.m_Min);
        EXPECT_EQ(Vector3f(5, 2, -4), list[0].receiverBounds.m_Max);
    }
}

TEST(ForwardShadows, KeywordRulesSetExactlyOneMapKind)
{
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t shadows;
        bool screenSpace;
        bool softAllowed;
        int32_t projection;
        const char* keywords;
    };
    // The spot rows use projection 1 and still expect no "p", since split spheres need a
    // directional light; the last row is directional but has projection 0, so it expects none
    // either.
    const Case cases[] = {
        { "spot, hard", kLightSpot, 1, false, true, 1, "D" },
        { "spot, soft where allowed", kLightSpot, 2, false, true, 1, "Ds" },
        { "spot, soft where not allowed", kLightSpot, 2, false, false, 1, "D" },
        { "point", kLightPoint, 1, false, true, 0, "C" },
        { "directional with its mask, stable fit", kLightDirectional, 2, true, true, 1, "Ssp" },
        { "directional without a mask, close fit", kLightDirectional, 1, false, true, 0, "D" },
    };
    // One context serves the whole table, so each row also starts with what the row before left
    // set. The third row, for example, must drop the soft keyword that the second one enabled.
    ShaderPassContext context;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A stale cube keyword is planted before each row. If SetShadowKeywords enabled the right
        // kind without disabling the others, the first row would read "DC" instead of "D".
        context.keywords.Enable(kCube);
        SetShadowKeywords(context, Light(c.type, c.shadows, 0, 1), c.screenSpace, c.softAllowed, c.projection);
        EXPECT_EQ(c.keywords, ShadowKeywordsOf(context));
    }
    // The last row leaves SHADOWS_DEPTH set, so together with keyword 10 there is something to
    // clear. Keyword 10 has no letter and is therefore checked on its own below.
    context.keywords.Enable(10);
    ClearShadowKeywords(context);
    EXPECT_EQ("", ShadowKeywordsOf(context));
    EXPECT_FALSE(context.keywords.IsEnabled(10));
}

TEST(ForwardShadows, ShadowValuesOfAMapAndNoneWithoutOne)
{
    RecordingGfxDevice device;
    ShaderPassContext context;
    // The zeroed map has no texture, which is the case SetShadowParams must refuse.
    ShadowedLight record = {};
    record.info = Light(kLightPoint, 1, -3, 4);
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // A marker value that no shadow offset would take. It has to survive the refused call, which
    // proves that nothing was written before false was returned.
    values.GetWritableVector(builtins.shadowOffsetsFirst) = Vector4f(9, 9, 9, 9);
    EXPECT_FALSE(SetShadowParams(device, context, record, Vector4f(0, 0.5f, 0.25f, 0.125f)));
    EXPECT_EQ(9.0f, values.GetVector(builtins.shadowOffsetsFirst).x);

    // The first number is the texture id found again at the end of the test, and the last two are
    // the width and height from which the offsets are derived.
    record.map.texture = ShadowTextureBinding{ 77, 2, 1024, 512 };
    ASSERT_TRUE(SetShadowParams(device, context, record, Vector4f(0, 0.5f, 0.25f, 0.125f)));
    // The offsets are half a texel of the map in each direction, so the non-square size shows
    // whether width goes with x and height with y. The four run through (-,-), (+,-), (-,+) and
    // (+,+).
    const float u = 0.5f / 1024, v = 0.5f / 512;
    const Vector4f offsets[4] = { Vector4f(-u, -v, 0, 0), Vector4f(u, -v, 0, 0), Vector4f(-u, v, 0, 0), Vector4f(u, v, 0, 0) };
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(offsets[i], values.GetVector(builtins.shadowOffsetsFirst + i)) << i;
    // The fourth component is the reciprocal of the range: 1 / 4 = 0.25.
    EXPECT_EQ(Vector4f(0, 0, -3, 0.25f), values.GetVector(builtins.lightPositionRange));
    // The first component is 1 - strength = 0.25 and the other three are those of the fade vector.
    // The fade's own first component is 0, so it can't be mistaken for the expected value.
    EXPECT_EQ(Vector4f(0.25f, 0.5f, 0.25f, 0.125f), values.GetVector(builtins.lightShadowData));
    EXPECT_EQ(values.GetVector(builtins.lightShadowData), values.GetVector(builtins.lightmapFade));
    // The map is a texture property of the pass context, not one of the device's builtin values,
    // so it is looked up by name index.
    Varnith::FastPropertyName name;
    name.Init("_ShadowMapTexture");
    const int32_t offset = context.globalProperties.FindTextureOffset(name.index);
    ASSERT_GE(offset, 0);
    EXPECT_EQ(77, context.globalProperties.GetTextureEntry(offset).textureID);
}

namespace
{
// The lighting as the loop sees it: every node on layer L is lit by the
// main light and additional lights of row L; maps are 1024 × 512 textures
// numbered by the light; the camera's cache keeps what the loop stores.
class ShadowTestLights : public TestLightModule
{
public:
    struct Lighting
    {
        const void* main;
        std::vector<const void*> additional;
    };

    // Creating an instance makes it the current light module, so a test that builds a second one
    // replaces the fixture's without further calls.
    ShadowTestLights() { SetLightModule(this); }
    // This clears the module rather than restoring the previous one. After an inner instance ends,
    // the outer one must be set again before the next render.
    ~ShadowTestLights() override { SetLightModule(nullptr); }

    void RefreshAllLights() override {}
    void BuildForwardLightsBlock(const SharedRendererScene&, uint32_t, const RenderNode& node, int32_t, bool, float, ForwardLightRuns& runs,
        ForwardLightBlock& block) override
    {
        // at() throws for a layer without a row, so a test must fill rows for each layer it gives
        // to AddObject.
        const Lighting& lighting = rows.at(node.layer);
        block.mainLight = lighting.main;
        block.pixelLightCount = int32_t(lighting.additional.size());
        BeginForwardLightRun(block, runs);
        for (const void* light : lighting.additional)
            runs.push_back(ForwardBlockLight{ light, 1.0f });
        block.lastLightBlend[0] = 1.0f;
    }
    // The draw callbacks receive no context, so the light setup that precedes a draw leaves its
    // context here for RecordShadowDraw to read the keywords from.
    void SetupForwardBaseLights(GfxDevice&, ShaderPassContext& context, const ForwardLightBlock&) override { drawContext = &context; }
    void SetupForwardAddLight(GfxDevice&, ShaderPassContext& context, const ForwardLightBlock& block, int32_t index, float) override
    {
        drawContext = &context;
        // The additional light is remembered as well, so that the draw which follows can be
        // attributed to it.
        addLight = block.GetLight(index).light;
    }
    bool IsShadowRenderingEnabled(const Camera&) override { return true; }
    bool GetLightShadowInfo(const void* light, ShadowLightInfo& info) override
    {
        const auto found = infos.find(light);
        // A light that is missing from infos has no shadow info at all, which is different from an
        // entry with shadow type 0.
        if (found == infos.end())
            return false;
        info = found->second;
        return true;
    }
    bool IsInsideShadowCullingVolume(const RenderLoopContext&, const AABB&) override { return true; }
    // The light's own address doubles as the job handle. That lets the tests compare started,
    // rendered and released directly with the lights, and lets RenderShadowMapFromJob work out the
    // texture number from the job.
    void* StartShadowMapJob(const void* light, const RenderLoopContext&, const MinMaxAABB& bounds) override
    {
        started.push_back(light);
        startedBounds[light] = bounds;
        return const_cast<void*>(light);
    }
    bool RenderShadowMapFromJob(void* job, ShadowMapData& map) override
    {
        rendered.push_back(job);
        map = ShadowMapData{};
        map.texture = ShadowTextureBinding{ TextureOf(job), 2, 1024, 512 };
        return true;
    }
    void ReleaseShadowMapJob(void* job) override { released.push_back(job); }
    // The first argument is ignored, so there is one cache per instance of this double, and it
    // lasts until the instance is destroyed. That is why a second Render() in the same test finds
    // the maps of the first.
    bool FindCachedShadowMap(void*, const void* light, ShadowMapData& map) override
    {
        const auto found = cache.find(light);
        if (found == cache.end())
            return false;
        map = found->second;
        return true;
    }
    void StoreCachedShadowMap(void*, const void* light, const ShadowMapData& map) override { cache[light] = map; }
    bool RenderScreenSpaceShadowMask(GfxDevice&, ShaderPassContext& context, const void* light, const ShadowMapData&, ShadowTextureBinding& mask) override
    {
        // The keywords are taken while the mask is being drawn, because they may have changed by
        // the time the test looks at them.
        masks.push_back(ShadowKeywordsOf(context));
        // Adding 1000 keeps a mask apart from the map it was made from: a light whose map is
        // texture 102 gets mask 1102.
        mask = ShadowTextureBinding{ 1000 + TextureOf(light), 2, 64, 64 };
        return true;
    }
    Vector4f CalculateShadowFadeParameters(const Camera&) override { return Vector4f(0, 0.5f, 0.25f, 0.125f); }

    // Numbers a light by its place in infos, starting at 101, or gives 0 for an unknown light. The
    // map is ordered by address, so the numbers can differ between runs; tests should compare
    // against this method, not a literal, and add no lights between rendering and comparing.
    int32_t TextureOf(const void* light) const
    {
        int32_t index = 1;
        for (const auto& entry : infos)
        {
            if (entry.first == light)
                return 100 + index;
            ++index;
        }
        return 0;
    }

    std::map<int32_t, Lighting> rows;
    std::map<const void*, ShadowLightInfo> infos;
    std::map<const void*, ShadowMapData> cache;
    std::map<const void*, MinMaxAABB> startedBounds;
    std::vector<const void*> started;
    std::vector<void*> rendered;
    std::vector<void*> released;
    std::vector<std::string> masks;
    // Null until a light setup has run. RecordShadowDraw dereferences it, so it relies on the loop
    // setting up lights before it draws.
    ShaderPassContext* drawContext = nullptr;
    const void* addLight = nullptr;
};

// One node drawn in one pass. The keywords are copied as text at draw time, since the shared
// context moves on to the next light right afterwards.
struct ShadowDraw
{
    uint32_t node;
    bool add;
    const void* addLight;
    std::string keywords;
};
// The draw callbacks are plain functions with no user pointer, so the lighting double and the list
// of draws have to be reachable as globals. The fixture resets both for each test.
ShadowTestLights* s_ShadowLights = nullptr;
std::vector<ShadowDraw> s_ShadowDraws;

// The shader's two passes are built with these channel masks, and the mask handed to a draw
// callback is how the callback tells the base pass from an additional one.
enum : uint32_t { kBaseChannels = 1, kAddChannels = 2 };

void RecordShadowDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    const bool add = channels == kAddChannels;
    // A base draw stores a null light even when addLight still holds one from an earlier
    // additional pass. Otherwise KeywordsOf could not match it.
    s_ShadowDraws.push_back({ nodeIndex, add, add ? s_ShadowLights->addLight : nullptr, ShadowKeywordsOf(*s_ShadowLights->drawContext) });
}

// Unrolls a batch into one record per node, so the expectations hold whether or not the loop
// batched the nodes.
void RecordShadowBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    for (uint32_t i = 0; i < batch.count; ++i)
        RecordShadowDraw(queue, batch.items[i].nodeIndex, channels, 0);
}

class ForwardShadowsTest : public CameraTest
{
protected:
    ForwardShadowsTest()
    {
        AllowEveryRenderTexture(caps);
        SetGfxDevice(device);
        AnswerChannelsByCode(*device, GetGraphicsCaps());
        ShaderPassContext::CreateGlobal();
        s_ShadowLights = &lights;
        s_ShadowDraws.clear();
        quality->GetLevels().resize(1);
        quality->SetCurrentIndex(0);
        QualitySetting& level = quality->GetLevels()[0];
        // Level 2 lets soft shadows through; the cache test lowers it to 1 and expects the soft
        // keyword to disappear. Projection 1 below is what adds "p" to the sun's keywords.
        level.shadows = 2;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 1;
        level.pixelLightCount = 4;
        // The tiers are set alike, here and for the rendering path, so the results don't depend on
        // which one is active.
        settings->m_TierSettings_Tier1.useCascadedShadowMaps = settings->m_TierSettings_Tier2.useCascadedShadowMaps =
            settings->m_TierSettings_Tier3.useCascadedShadowMaps = true;
        for (TierGraphicsSettings* tier : { &settings->m_TierSettings_Tier1, &settings->m_TierSettings_Tier2, &settings->m_TierSettings_Tier3 })
            tier->renderingPath = kRenderPathForward;
        Shader* shader = objects.Load(MakeForm("Tarvo/Lit", { ChannelPass("Base", kBaseChannels, "FORWARDBASE"), ChannelPass("Add", kAddChannels, "FORWARDADD") }));
        // Without this flag the additional lights of a receiver are not collected, and the spot
        // light would get neither a record nor a job.
        shader->GetRuntimeShader()->subShaders[0]->forwardAddShadows = true;
        material = materials.Make(shader);
        camera = &AddCamera();
        scene.context->camera = camera;
        scene.context->viewMatrix.SetIdentity();
        // With the camera at the origin and a shadow distance of 50, spot starts at 10 - 5 = 5 and
        // is shadowed, while farSpot starts at 100 - 5 = 95 and is not. The sun is soft, hence the
        // "s" in its keywords.
        lights.infos[&sun] = Light(kLightDirectional, 2, 0, 0);
        lights.infos[&spot] = Light(kLightSpot, 1, -10, 5);
        lights.infos[&farSpot] = Light(kLightSpot, 1, -100, 5);
    }
    ~ForwardShadowsTest() override
    {
        // The shader objects go while the device and the global context still exist. The device is
        // deleted last, after it has stopped being the current one.
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        Shader::ClearScheduledShaders();
        SetGfxDevice(nullptr);
        DeleteWithLabel(device, kMemGfxDevice);
    }

    // Adds a node and its entry in the opaque list, and returns the node index under which its
    // draws are recorded. The layer picks the lighting row. The node's bounds reach 0.5 from the
    // centre, a size the bounds expected in the first test depend on.
    uint32_t AddObject(int32_t layer, const Vector3f& centre)
    {
        const uint32_t index = scene.AddNode(centre, { { material, -1 } });
        RenderNode& node = scene.Node(index);
        node.layer = layer;
        // Both callbacks are needed, as the loop may draw a node alone or as part of a batch.
        node.drawCallback = &RecordShadowDraw;
        node.batchedDrawCallback = &RecordShadowBatch;
        node.data.SetFlags(kRendererBaseDefaultFlags);
        RenderObjectData record = {};
        record.nodeIndex = index;
        record.shader = material->m_Shader;
        record.queue = 2000;
        record.subShaderIndex = -1;
        scene.context->opaqueObjects.push_back(record);
        return index;
    }

    void Render() { DoForwardShaderRenderLoop(*scene.context, scene.context->opaqueObjects, true, true, false, 0); }

    // The keywords of the draws of a node, base pass or an additional light.
    std::string KeywordsOf(uint32_t node, const void* addLight) const
    {
        // The first match wins, so s_ShadowDraws must be cleared between two renders or the older
        // frame would answer. A null light asks for the base pass.
        for (const ShadowDraw& draw : s_ShadowDraws)
            if (draw.node == node && draw.add == (addLight != nullptr) && draw.addLight == addLight)
                return draw.keywords;
        // Distinct from the empty string, which means the node was drawn without shadow keywords.
        return "not drawn";
    }

    ScopedGraphicsCaps caps;
    PassTestDevice* device = NewWithLabel<PassTestDevice>(kMemGfxDevice);
    ScopedGlobalManager<QualitySettings> quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
    ShadowTestLights lights;
    ShaderObjects objects;
    RenderLoopTestMaterials materials;
    RenderLoopTestScene scene;
    SharedMaterialData* material = nullptr;
    Camera* camera = nullptr;
    // Only the addresses of these matter: they are the identities of the lights, and the values
    // are never read.
    int sun = 0, spot = 0, farSpot = 0;
};
}

TEST_F(ForwardShadowsTest, OneRecordPerLightRenderedOnceAndReceiversDrawWithTheirLightsShadows)
{
    lights.rows[0] = { &sun, { &spot } };
    lights.rows[1] = { &sun, { &farSpot } };
    const uint32_t a = AddObject(0, Vector3f(0, 0, -5));
    const uint32_t b = AddObject(0, Vector3f(3, 0, -6));
    const uint32_t c = AddObject(1, Vector3f(0, 0, -8));
    Render();

    // The far spot starts beyond the distance: no map. The others start one
    // job each, for the union of their receivers widened by 0.01.
    EXPECT_EQ((std::vector<const void*>{ &sun, &spot }), lights.started);
    EXPECT_EQ((std::vector<void*>{ &sun, &spot }), lights.rendered);
    EXPECT_EQ((std::vector<void*>{ &sun, &spot }), lights.released);
    // The spot lights a and b, whose bounds join to x -0.5 to 3.5 and z -6.5 to -4.5; the margin
    // of 0.01 then gives the numbers below. Object c is not lit by it and must not stretch the box
    // to z -8.5.
    const MinMaxAABB& spotBounds = lights.startedBounds[&spot];
    EXPECT_NEAR(-0.51f, spotBounds.m_Min.x, 1e-5f);
    EXPECT_NEAR(-6.51f, spotBounds.m_Min.z, 1e-5f);
    EXPECT_NEAR(3.51f, spotBounds.m_Max.x, 1e-5f);
    EXPECT_NEAR(-4.49f, spotBounds.m_Max.z, 1e-5f);
    // The sun's map became a screen-space mask, drawn with SHADOWS_SCREEN.
    EXPECT_EQ((std::vector<std::string>{ "Ssp" }), lights.masks);
    // What the cache keeps for the sun is the mask, not the map it was made from, whereas the
    // spot's entry is the map itself.
    EXPECT_EQ(1000 + lights.TextureOf(&sun), lights.cache[&sun].texture.texture);
    EXPECT_EQ(lights.TextureOf(&spot), lights.cache[&spot].texture.texture);

    for (uint32_t node : { a, b, c })
    {
        SCOPED_TRACE(node);
        EXPECT_EQ("Ssp", KeywordsOf(node, nullptr));
    }
    EXPECT_EQ("D", KeywordsOf(a, &spot));
    EXPECT_EQ("D", KeywordsOf(b, &spot));
    // The node is drawn for the far light but has no record, so the keywords must have been
    // cleared instead of keeping the "D" of another light.
    EXPECT_EQ("", KeywordsOf(c, &farSpot));
}

TEST_F(ForwardShadowsTest, CachedMapsAreNotRenderedAgainAndHardShadowQualityNeverSoftens)
{
    lights.rows[0] = { &sun, { &spot } };
    lights.infos[&spot].shadowType = kLightShadowsSoft;
    const uint32_t a = AddObject(0, Vector3f(0, 0, -5));
    Render();
    ASSERT_EQ(2u, lights.rendered.size());
    EXPECT_EQ("Ds", KeywordsOf(a, &spot));

    // The same frame again: both maps come from the camera's cache.
    quality->GetLevels()[0].shadows = 1;
    // The recordings are emptied but the cache is not, so whatever appears in them now was done by
    // the second frame.
    s_ShadowDraws.clear();
    lights.started.clear();
    lights.rendered.clear();
    lights.masks.clear();
    Render();
    EXPECT_TRUE(lights.started.empty());
    EXPECT_TRUE(lights.rendered.empty());
    EXPECT_TRUE(lights.masks.empty());
    // The cached mask is still in use, so "S" and "p" stay. Just the soft keyword goes, although
    // both lights still ask for soft shadows.
    EXPECT_EQ("Sp", KeywordsOf(a, nullptr));
    EXPECT_EQ("D", KeywordsOf(a, &spot));
}

TEST_F(ForwardShadowsTest, AMainLightWithoutAMapDrawsUnshadowedAndTransparentRunsCastNone)
{
    lights.rows[0] = { &sun, {} };
    const uint32_t a = AddObject(0, Vector3f(0, 0, -5));
    // Lighting whose jobs never start. With an empty cache as well, the main light is left without
    // a map and must stop being the main shadow light.
    struct FailingJobs : ShadowTestLights
    {
        void* StartShadowMapJob(const void*, const RenderLoopContext&, const MinMaxAABB&) override { return nullptr; }
    };
    {
        FailingJobs failing;
        // A new instance starts with empty tables, so the rows and lights are copied; the keys are
        // still the fixture's addresses.
        failing.rows = lights.rows;
        failing.infos = lights.infos;
        s_ShadowLights = &failing;
        Render();
        EXPECT_TRUE(failing.rendered.empty());
        EXPECT_EQ("", KeywordsOf(a, nullptr));
    }
    // The destructor of the inner double left no module set, so the fixture's is put back before
    // rendering again.
    SetLightModule(&lights);
    s_ShadowLights = &lights;
    s_ShadowDraws.clear();
    // The first flag is false here, unlike in Render(). The fixture's own cache is still empty, so
    // the absence of started jobs can't be due to a cached map.
    DoForwardShaderRenderLoop(*scene.context, scene.context->opaqueObjects, false, true, false, 0);
    EXPECT_TRUE(lights.started.empty());
    EXPECT_EQ("", KeywordsOf(a, nullptr));
}

TEST_F(ForwardShadowsTest, ARecordOfTheLightThatBecameTheMainShadowLightIsSkipped)
{
    // The sun lights the first object as an additional light before it
    // becomes the second object's main light.
    lights.rows[2] = { nullptr, { &sun } };
    lights.rows[3] = { &sun, {} };
    const uint32_t first = AddObject(2, Vector3f(0, 0, -5));
    const uint32_t second = AddObject(3, Vector3f(0, 0, -6));
    Render();
    // The sun has a record as an additional light and is also the main shadow light, yet it must
    // get one job, not two.
    EXPECT_EQ((std::vector<const void*>{ &sun }), lights.started);
    EXPECT_EQ((std::vector<void*>{ &sun }), lights.rendered);
    EXPECT_EQ("Ssp", KeywordsOf(second, nullptr));
    // The additional pass of the first object finds the main light's record, so it draws with the
    // mask too instead of going unshadowed.
    EXPECT_EQ("Ssp", KeywordsOf(first, &sun));
}
