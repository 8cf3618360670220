// The render settings: the consistency rules, the upgrades of older data,
// the fog and ambient values they push and the fog drawn with them, the
// ambient probe of each mode and the sun.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
class ScopedRenderSettings : public ScopedGlobalManager<RenderSettings>
{
public:
    // The number repeats kRenderSettingsSlot, which is local to RenderSettings.cpp, so the two
    // must change together. GetRenderSettings looks in this same slot.
    ScopedRenderSettings() : ScopedGlobalManager(26, &TypeRecords::RenderSettings) {}
};

Vector4f BuiltinVector(const char* name)
{
    int32_t index = 0;
    // The settings skip unknown names silently, so a renamed built-in has to be caught here. The
    // function returns a value and so cannot use ASSERT; after a failure it still reads a vector,
    // whose content then means nothing.
    EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    return GetGfxDevice().GetBuiltinParamValues().GetVector(index);
}

bool GlobalKeyword(const char* name)
{
    // Reads the context that ApplyFog writes to and does not check it for null, so it is for tests
    // that have a global pass context.
    return ShaderPassContext::GetGlobal()->keywords.IsEnabled(GetKeywordIndex(name));
}

TypeTreeTestNode ColorNode(int depth, const char* name)
{
    // The 16 bytes are four floats. The caller has to list the r, g, b and a nodes one level
    // deeper, straight after this one.
    return TypeTreeTestNode{ depth, "ColorRGBA", name, 16 };
}

// The settings push into a real device and the global pass context.
class RenderSettingsGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // The material is made from a shader that the base fixture loaded, so it goes before the
        // base tears down. It is null in tests that draw nothing.
        if (material != nullptr)
            DestroySingleObject(material);
        ShaderDrawingGLESTest::TearDown();
    }

    // Kept in the fixture rather than in the test, so that a failed ASSERT which leaves the test
    // early still gets it destroyed.
    Material* material = nullptr;
};

// The distance from the eye at which the fog fixture fogs every pixel (the
// 15.0 of its source).
const float kFogFixtureDistance = 15.0f;

// The code of a linear fog variant: "_Color" fogged by the pushed fog values
// as at kFogFixtureDistance.
const char kLinearFogGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nuniform vec4 tarvo_FogParams;\n"
    "uniform vec4 tarvo_FogColor;\nout vec4 o;\n"
    "void main() { float f = clamp(15.0 * tarvo_FogParams.z + tarvo_FogParams.w, 0.0, 1.0);\n"
    "o = vec4(mix(tarvo_FogColor.rgb, _Color.rgb, f), _Color.a); }\n#endif\n";

// Every pixel within one step of colour.
void ExpectPixelsNear(const ColorRGBAf& colour, const std::vector<uint8_t>& pixels)
{
    const float channels[4] = { colour.r, colour.g, colour.b, colour.a };
    const std::vector<uint8_t> expected = SolidPixels(channels);
    // The sizes are compared first because the loop indexes the expected bytes by the count of the
    // drawn ones.
    ASSERT_EQ(expected.size(), pixels.size());
    // One step is allowed because the shader's blend and the expected colour can round differently
    // to 8 bits. The check stops at the first bad byte instead of reporting each pixel.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_LE(std::abs(int(expected[i]) - int(pixels[i])), 1) << "byte " << i;
}
}

TEST(RenderSettings, ConsistencyRules)
{
    struct Case
    {
        int32_t resolution;
        // 3000 is 952 above 2048 and 1096 below 4096, so rounding alone already gives 2048. -5
        // rounds to 0 and is raised to 16, while 128 must stay as it is.
        int32_t expected;
    } const cases[] = { { 0, 16 }, { 3000, 2048 }, { 96, 128 }, { 80, 64 }, { 128, 128 }, { -5, 16 } };
    ScopedRenderSettings settings;
    for (const Case& c : cases)
    {
        settings->m_DefaultReflectionResolution = c.resolution;
        settings->CheckConsistency();
        EXPECT_EQ(c.expected, settings->m_DefaultReflectionResolution) << c.resolution;
    }
    settings->m_LinearFogStart = 50.0f;
    settings->m_LinearFogEnd = 10.0f;
    settings->m_FogDensity = 2.0f;
    settings->m_ReflectionBounces = 9;
    settings->CheckConsistency();
    // The end follows from the start alone, 50 + 0.01; the stored 10 is dropped and the two are
    // not swapped.
    EXPECT_EQ(50.01f, settings->m_LinearFogEnd);
    EXPECT_EQ(1.0f, settings->m_FogDensity);
    EXPECT_EQ(5, settings->m_ReflectionBounces);
}

TEST(RenderSettings, OlderDataIsUpgraded)
{
    const ColorRGBAf old(0.2f, 0.4f, 0.6f, 1.0f);
    {
        // Version 1: one colour, flat ambient.
        TypeTree tree;
        // The last value of the root node is the data's version, which the upgrade steps compare
        // against. The tree has only the old colour, so every other field keeps its constructor
        // default.
        BuildTestTypeTree(tree, { { 0, "RenderSettings", "Base", -1, 0, false, 1 }, ColorNode(1, "m_AmbientLight"), { 2, "float", "r", 4 },
            { 2, "float", "g", 4 }, { 2, "float", "b", 4 }, { 2, "float", "a", 4 } });
        ScopedRenderSettings settings;
        SafeReadWith(tree, StreamBytes().Float(old.r).Float(old.g).Float(old.b).Float(old.a).bytes,
            [&](SafeReader& reader) { settings->SerializeSafeRead(reader); });
        EXPECT_EQ(kAmbientFlat, settings->m_AmbientMode);
        // The comparison can be exact because the missing intensity stays 1, so the later step
        // that multiplies the colours by it changes nothing.
        EXPECT_EQ(old, settings->m_AmbientSkyColor);
        EXPECT_EQ(old, settings->m_AmbientEquatorColor);
        EXPECT_EQ(old, settings->m_AmbientGroundColor);
    }
    struct Case
    {
        const char* name;
        int16_t version;
        int32_t colorSpace;
        int32_t mode;
        // A plain function pointer, so the checks cannot capture anything and see only the
        // settings passed to them.
        void (*check)(const RenderSettings&);
    } const cases[] = {
        { "version 4, flat: the sky takes the equator colour", 4, kGammaColorSpace, kAmbientFlat,
            [](const RenderSettings& s) { EXPECT_EQ(s.m_AmbientEquatorColor, s.m_AmbientSkyColor); } },
        { "version 5 in linear: both intensities to gamma", 5, kLinearColorSpace, kAmbientFlat,
            [](const RenderSettings& s) {
                // Flat mode in linear space is the combination in which both intensities are
                // converted.
                EXPECT_FLOAT_EQ(LinearToGammaSpace(0.5f), s.m_AmbientIntensity);
                EXPECT_FLOAT_EQ(LinearToGammaSpace(0.5f), s.m_ReflectionIntensity);
            } },
        { "version 5, trilight: the ambient intensity stays", 5, kLinearColorSpace, kAmbientTrilight,
            [](const RenderSettings& s) {
                // Only the mode differs from the case before: trilight keeps the ambient 0.5,
                // while the reflection intensity is converted regardless of the mode.
                EXPECT_EQ(0.5f, s.m_AmbientIntensity);
                EXPECT_FLOAT_EQ(LinearToGammaSpace(0.5f), s.m_ReflectionIntensity);
            } },
        { "version 6: the colours times the intensity", 6, kGammaColorSpace, kAmbientTrilight,
            [](const RenderSettings& s) { EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.5f), s.m_AmbientGroundColor); } },
        { "version 7: the old shadow colour name", 7, kGammaColorSpace, kAmbientTrilight,
            [](const RenderSettings& s) { EXPECT_EQ(ColorRGBAf(0.9f, 0.8f, 0.7f, 1.0f), s.m_SubtractiveShadowColor); } },
    };
    for (const Case& c : cases)
    {
        // Must be in force before the read, since the upgrade asks for the active colour space
        // while the data is being read.
        ScopedActiveColorSpace space(c.colorSpace);
        TypeTree tree;
        // One tree serves all cases and only the version changes. It has no sky or equator colour,
        // so those start from different defaults (red 0.212 and 0.114), and the version 4 check
        // would fail without the copy from equator to sky.
        BuildTestTypeTree(tree, { { 0, "RenderSettings", "Base", -1, 0, false, c.version }, { 1, "float", "m_AmbientIntensity", 4 },
            { 1, "int", "m_AmbientMode", 4 }, { 1, "float", "m_ReflectionIntensity", 4 }, ColorNode(1, "m_AmbientGroundColor"),
            { 2, "float", "r", 4 }, { 2, "float", "g", 4 }, { 2, "float", "b", 4 }, { 2, "float", "a", 4 }, ColorNode(1, "m_MixedShadowColor"),
            { 2, "float", "r", 4 }, { 2, "float", "g", 4 }, { 2, "float", "b", 4 }, { 2, "float", "a", 4 } });
        // The bytes carry no names and must follow the order of the tree: ambient intensity, mode,
        // reflection intensity, ground colour, old shadow colour. At version 6 the ground colour
        // (0.2, 0.4, 0.6, 1) times 0.5 gives the expected (0.1, 0.2, 0.3, 0.5).
        const Bytes bytes = StreamBytes()
                                .Float(0.5f)
                                .Int(c.mode)
                                .Float(0.5f)
                                .Float(0.2f)
                                .Float(0.4f)
                                .Float(0.6f)
                                .Float(1.0f)
                                .Float(0.9f)
                                .Float(0.8f)
                                .Float(0.7f)
                                .Float(1.0f)
                                .bytes;
        // New settings for each case, so values upgraded by one case cannot satisfy the next.
        ScopedRenderSettings settings;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { settings->SerializeSafeRead(reader); });
        // Adds the case name to failures reported from inside the check functions.
        SCOPED_TRACE(c.name);
        c.check(*settings);
    }
}

TEST_F(RenderSettingsGLES, FogValuesAndKeywords)
{
    ScopedRenderSettings settings;
    // The fields are set directly, which pushes nothing; the SetUseFog call after them sends them
    // all.
    settings->m_FogMode = kFogLinear;
    settings->m_LinearFogStart = 10.0f;
    settings->m_LinearFogEnd = 30.0f;
    settings->m_FogDensity = 0.5f;
    settings->SetUseFog(true);
    EXPECT_TRUE(GlobalKeyword("FOG_LINEAR"));
    const Vector4f linear = BuiltinVector("tarvo_FogParams");
    // The density factor is sent in linear mode too, so x is about 0.6 here even though the linear
    // formula needs only z and w.
    EXPECT_FLOAT_EQ(0.5f * 1.2011224f, linear.x);
    EXPECT_FLOAT_EQ(-1.0f / 20.0f, linear.z);
    EXPECT_FLOAT_EQ(30.0f / 20.0f, linear.w);
    EXPECT_EQ(10.0f, BuiltinVector("tarvo_FogStart").w);

    // Start and end are now both 10. The slope and offset must come out as 0 and not as the result
    // of a division by zero.
    settings->m_LinearFogEnd = 10.0f;
    settings->SetUseFog(true);
    EXPECT_EQ(0.0f, BuiltinVector("tarvo_FogParams").z);
    EXPECT_EQ(0.0f, BuiltinVector("tarvo_FogParams").w);

    // Changes the mode while fog is on, to show that the previous keyword is switched off and the
    // linear terms return to 0.
    settings->m_FogMode = kFogExp2;
    settings->SetUseFog(true);
    EXPECT_TRUE(GlobalKeyword("FOG_EXP2"));
    EXPECT_FALSE(GlobalKeyword("FOG_LINEAR"));
    EXPECT_EQ(0.0f, BuiltinVector("tarvo_FogParams").z);

    // The mode remains kFogExp2 and the density 0.5; the flag alone has to clear the keywords and
    // replace the start, end and density that are sent.
    settings->SetUseFog(false);
    EXPECT_FALSE(GlobalKeyword("FOG_LINEAR"));
    EXPECT_FALSE(GlobalKeyword("FOG_EXP"));
    EXPECT_FALSE(GlobalKeyword("FOG_EXP2"));
    EXPECT_EQ(10000.0f, BuiltinVector("tarvo_FogStart").x);
    EXPECT_EQ(20000.0f, BuiltinVector("tarvo_FogEnd").x);
    EXPECT_EQ(0.0f, BuiltinVector("tarvo_FogParams").x);
    // The squares of 1 and 2 multiply to 4, so the expected factor is about 0.982.
    EXPECT_NEAR(1.0f - std::exp(-4.0f), FogFactorExp2(1.0f, 2.0f), 1e-6f);
}

TEST_F(RenderSettingsGLES, LinearFogBlendsTheDrawnColourUntilItIsTurnedOff)
{
    // In gamma space the fog colour is pushed unconverted, so the expected pixels can be worked
    // out from the raw values.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const float surface[4] = { 1.0f, 0.2f, 0.6f, 1.0f };
    SerializedShader form;
    BuildOnePassShaderForm(form, "Fixture/LinearFog", "P", 4, kNoProgramBlobIndex, surface);
    // Only this variant contains fog code. Which variant is drawn therefore depends on the keyword
    // the settings push, and the test covers both the keyword and the values.
    AddKeywordVariant(form, "FOG_LINEAR", kLinearFogGlslSource);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    material = Material::CreateMaterial(shader, 0);
    QuadTargetGLES target(*device);
    auto draw = [&] {
        ShaderPassContext context;
        // Copied anew for each draw, so that every draw sees the global keywords as the latest
        // SetUseFog left them.
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        target.Draw(static_cast<uint32_t>(material->SetPass(0, context)));
        return target.Pixels();
    };

    ScopedRenderSettings settings;
    settings->m_FogMode = kFogLinear;
    settings->m_FogColor = ColorRGBAf(0.2f, 0.4f, 1.0f, 1.0f);
    settings->m_LinearFogStart = 10.0f;
    settings->m_LinearFogEnd = 30.0f;
    settings->SetUseFog(true);
    // Linear fog keeps (end - distance) / (end - start) of the surface.
    const float kept = (30.0f - kFogFixtureDistance) / 20.0f;
    const ColorRGBAf& fog = settings->m_FogColor;
    // With 0.75 of the surface kept, red is 0.2 + 0.8 * 0.75 = 0.8, green 0.4 - 0.2 * 0.75 = 0.25
    // and blue 1 - 0.4 * 0.75 = 0.7. Alpha is the surface's own.
    ExpectPixelsNear(ColorRGBAf(fog.r + (surface[0] - fog.r) * kept, fog.g + (surface[1] - fog.g) * kept,
                         fog.b + (surface[2] - fog.b) * kept, surface[3]),
        draw());

    // The mode is still linear, so the plain surface colour can return only if the flag also
    // disables the keyword.
    settings->SetUseFog(false);
    ExpectPixelsNear(ColorRGBAf(surface[0], surface[1], surface[2], surface[3]), draw());
}

TEST(RenderSettings, TheAmbientProbeOfEachMode)
{
    // The expected probes use linear colours although gamma is active, because the ambient probe
    // is linear in either colour space.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const ColorRGBAf sky(0.8f, 0.6f, 0.4f, 1.0f);
    const ColorRGBAf equator(0.3f, 0.2f, 0.1f, 1.0f);
    const ColorRGBAf ground(0.1f, 0.05f, 0.5f, 1.0f);
    auto linear = [](const ColorRGBAf& c) { return ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a); };
    auto difference = [](const ColorRGBAf& a, const ColorRGBAf& b) { return ColorRGBAf(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); };
    // Builds the probe in the same steps as ComputeAmbientProbe. Passing the same colour three
    // times makes both directional parts 0, which is the flat case.
    auto expectedOf = [&](const ColorRGBAf& s, const ColorRGBAf& e, const ColorRGBAf& g) {
        SphericalHarmonicsL2 probe;
        probe.AddAmbient(linear(e));
        probe.AddDirectionalLight(Vector3f(0, 1, 0), difference(linear(s), linear(e)));
        probe.AddDirectionalLight(Vector3f(0, -1, 0), difference(linear(g), linear(e)));
        return probe;
    };
    SphericalHarmonicsL2 custom;
    // A single coefficient that differs from the colour-based probes is enough to tell a copy of
    // the stored probe from a computed one.
    custom.coefficients[4] = 3.0f;
    struct Case
    {
        const char* name;
        int32_t mode;
        SphericalHarmonicsL2 expected;
    } const cases[] = {
        { "trilight", kAmbientTrilight, expectedOf(sky, equator, ground) },
        { "an unknown mode as trilight", 2, expectedOf(sky, equator, ground) },
        { "flat: the sky colour everywhere", kAmbientFlat, expectedOf(sky, sky, sky) },
        { "skybox without a material: flat", kAmbientSkybox, expectedOf(sky, sky, sky) },
        { "custom: the stored probe", kAmbientCustom, custom },
    };
    ScopedRenderSettings settings;
    settings->m_AmbientSkyColor = sky;
    settings->m_AmbientEquatorColor = equator;
    settings->m_AmbientGroundColor = ground;
    settings->m_AmbientProbe = custom;
    for (const Case& c : cases)
    {
        settings->m_AmbientMode = c.mode;
        // The same settings are applied for each case in turn, so a probe that was not cleared
        // between applies would show up as a sum from the second case on.
        settings->ApplySettings();
        for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
            EXPECT_FLOAT_EQ(c.expected.coefficients[i], settings->GetAmbientProbeInUse().coefficients[i]) << c.name << " " << i;
    }
    // No skybox material was set, so the colour is black with alpha 1 whatever the stored probe
    // holds.
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), settings->m_IndirectSpecularColor);
}

TEST(RenderSettings, TheSunIsTheBrightestImportantDirectionalLight)
{
    ScopedRenderSettings settings;
    std::vector<GameObject*> objects;
    auto light = [&](int32_t type, float intensity, int32_t renderMode) {
        objects.push_back(CreateGameObject("Light", { "Transform", "Light" }));
        // The cast relies on the object having just been created with a Light component.
        Light* made = static_cast<Light*>(objects.back()->FindComponentOfType(Light::GetStaticTypeRecord()));
        made->SetType(type);
        made->GetWritableLightData().m_RenderMode = renderMode;
        made->SetIntensity(intensity);
        return made;
    };
    EXPECT_EQ(nullptr, settings->GetSun());
    // The point light is the strongest of all here, so picking by intensity without looking at the
    // type would fail the next check.
    light(kLightTypePoint, 9.0f, 0);
    // Even a very weak directional light counts as the sun when it is the only one.
    Light* dim = light(kLightTypeDirectional, 0.0005f, 0);
    EXPECT_EQ(dim, settings->GetSun());
    // Stronger than the light expected below, but its render mode of 2 has to keep it from being
    // chosen.
    light(kLightTypeDirectional, 5.0f, 2);
    Light* bright = light(kLightTypeDirectional, 2.0f, 1);
    // Equal in intensity to the expected light and different only in render mode, 0 against 1, so
    // the render mode has to decide.
    light(kLightTypeDirectional, 2.0f, 0);
    EXPECT_EQ(bright, settings->GetSun());
    // An explicit sun wins over the search, even though this light is far weaker than the one
    // found before.
    settings->m_Sun = PPtr<Light>(dim);
    EXPECT_EQ(dim, settings->GetSun());
    // The lights are destroyed so that they cannot be found as the main light by tests that run
    // later.
    for (GameObject* object : objects)
        DestroyObjectImmediate(object);
}
