// The shared light record: construction and reset values, the derived data,
// the GI record, bake kinds, which lights contribute, the consistency
// clamps and cookie rules, and copy-on-write sharing.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A reset record as a light holds it, released at the end.
class LightRecord
{
public:
    // The record is reset but not precalculated, so giLight and vertexLightData hold their
    // defaults until a test calls PrecalculateLightData.
    LightRecord() : m_Data(CreateSharedLightData(kMemRenderer)) { ResetLightData(*m_Data); }
    ~LightRecord() { ReleaseSharedLightData(m_Data); }
    SharedLightData* operator->() const { return m_Data; }
    SharedLightData& operator*() const { return *m_Data; }
    // Returns the pointer by reference so that UnshareLightData can replace the record; the
    // destructor then releases whichever record is held at the end.
    SharedLightData*& Pointer() { return m_Data; }

private:
    SharedLightData* m_Data;
};

// Compares channel by channel with a tolerance, because the expected colours may multiply in
// another order than the code and round differently.
void ExpectColorNear(const ColorRGBAf& expected, const ColorRGBAf& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance);
    EXPECT_NEAR(expected.g, actual.g, tolerance);
    EXPECT_NEAR(expected.b, actual.b, tolerance);
    EXPECT_NEAR(expected.a, actual.a, tolerance);
}

// The type record decides which class is produced; a cubemap is made the same way, with 6 images
// for its faces. The caller has to destroy the result.
Texture2D* MakeTexture(const TypeRecord& type, int32_t width, int32_t height, int32_t images)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&type, 0, kMemTexture, kCreateObjectDefault));
    // The qualified name calls Texture2D's own InitTexture, even when the object produced is a
    // Cubemap.
    texture->Texture2D::InitTexture(width, height, kTexFormatRGBA32, 0, images, -1, nullptr);
    return texture;
}
}

// Looks first at a record straight from its constructor, then at one that has been changed and
// reset, and last checks the reset's literals against the computed values.
TEST(SharedLightData, ConstructionAndResetValues)
{
    SharedLightData* fresh = CreateSharedLightData(kMemRenderer);
    EXPECT_EQ(1, fresh->GetRefCount());
    EXPECT_EQ(0, fresh->ownerID);
    EXPECT_EQ(-1, fresh->m_BakingOutput.probeOcclusionLightIndex);
    EXPECT_EQ(-1, fresh->m_BakingOutput.occlusionMaskChannel);
    EXPECT_EQ(0, fresh->m_BakingOutput.lightmappingMask);
    EXPECT_EQ(0, fresh->m_Shadows.m_Type);
    EXPECT_EQ(-1, fresh->m_Shadows.m_Resolution);
    EXPECT_EQ(-1, fresh->m_Shadows.m_CustomResolution);
    EXPECT_FLOAT_EQ(0.05f, fresh->m_Shadows.m_Bias);
    EXPECT_FLOAT_EQ(0.4f, fresh->m_Shadows.m_NormalBias);
    EXPECT_FLOAT_EQ(0.2f, fresh->m_Shadows.m_NearPlane);
    EXPECT_EQ(1, fresh->flag);
    // The event table has a slot for each light event from the start, though no slot holds a
    // buffer yet.
    EXPECT_EQ(kLightBufferEventCount, fresh->commandBuffers.GetEventCount());
    EXPECT_EQ(0u, fresh->commandBuffers.GetTotalCount());
    EXPECT_EQ(1.0f, fresh->localToWorld.Get(0, 0));
    EXPECT_EQ(1.0f, fresh->worldToLocal.Get(3, 3));
    ReleaseSharedLightData(fresh);

    LightRecord light;
    // Two fields are moved off their defaults to show both sides of the reset: the intensity must
    // return to 1, while the baking mask must stay at 4.
    light->m_Intensity = 3.0f;
    light->m_BakingOutput.lightmappingMask = 4;
    ResetLightData(*light);
    EXPECT_EQ(kLightTypePoint, light->m_Type);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), light->m_Color);
    EXPECT_EQ(1.0f, light->m_Intensity);
    EXPECT_EQ(10.0f, light->m_Range);
    EXPECT_EQ(30.0f, light->m_SpotAngle);
    EXPECT_EQ(10.0f, light->m_CookieSize);
    // Exact comparison is right here because the reset assigns these very literals. After the
    // precalculation below, the same values come from cosf, sinf and sqrtf, and so need a
    // tolerance.
    EXPECT_EQ(3.7320507f, light->spotCotangent);
    EXPECT_EQ(1.0352762f, light->spotInverseCosine);
    EXPECT_EQ(7.0533681f, light->areaRange);
    EXPECT_EQ(4, light->m_Lightmapping);
    EXPECT_EQ(0xFFFFFFFFu, light->m_CullingMask);
    EXPECT_EQ(6570.0f, light->m_ColorTemperature);
    EXPECT_FALSE(light->m_DrawHalo);
    EXPECT_FALSE(light->hasCookie);
    // The baking result is the bake's, not the reset's.
    EXPECT_EQ(4, light->m_BakingOutput.lightmappingMask);

    // The precalculation gives the reset's spot terms and area range.
    PrecalculateLightData(*light);
    // The reset angle of 30 degrees gives a half angle of 15: cos / sin is about 3.732 and 1 / cos
    // about 1.0353.
    EXPECT_NEAR(3.7320507f, light->spotCotangent, 2e-6f);
    EXPECT_NEAR(1.0352762f, light->spotInverseCosine, 1e-6f);
    EXPECT_NEAR(7.0533681f, light->areaRange, 1e-5f);
}

TEST(SharedLightData, AreaRangeIsZeroWhereTheFormulaHasNoValue)
{
    // At 0.005 the term under the root is exactly the edge, 1 - 1 = 0. At 0.001 it is 0.2 - 1 =
    // -0.8 and at 0 it is -1; both are raised to 0 before the root.
    struct Case
    {
        float intensity;
        float expected;
    } const cases[] = { { 1.0f, 7.0533681f }, { 0.005f, 0.0f }, { 0.001f, 0.0f }, { 0.0f, 0.0f } };
    for (const Case& c : cases)
    {
        LightRecord light;
        light->m_Intensity = c.intensity;
        // The return value of PrecalculateLightData is the area range, which is computed for a
        // point light as well.
        EXPECT_NEAR(c.expected, PrecalculateLightData(*light), 1e-5f) << c.intensity;
        EXPECT_FALSE(std::isnan(light->giLight.range));
    }
}

// Runs the four combinations of the intensity switch and the temperature flag over one colour, so
// a difference between the cases can come only from those two.
TEST(SharedLightData, FinalColourFollowsTheLinearIntensitySwitchAndTemperature)
{
    // ComputeFinalColor reads the switch from the global settings, so the test needs a settings
    // object that it can write to.
    ScopedGlobalManager<GraphicsSettings> graphics(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
    // The tint comes from the same function that the code calls. The test therefore checks when
    // and how the tint is applied, not the tint's own values.
    const ColorRGBAf tint = CorrelatedColorTemperatureToRGB(3000.0f);
    // The channels take different paths: at intensity 2 the red product is 1.0, the green one 0.5
    // and the blue one 2.0, which lies above 1. A blue of 1 is unchanged by the conversion, so the
    // linear cases write it as plain 1. Alpha 0.5 becomes 1.0 without conversion.
    const ColorRGBAf color(0.5f, 0.25f, 1.0f, 0.5f);
    const float i = 2.0f;
    struct Case
    {
        const char* name;
        bool linearIntensity;
        bool useTemperature;
        ColorRGBAf expected;
    } const cases[] = {
        { "gamma intensity: the product converted", false, false,
            ColorRGBAf(GammaToLinearSpace(i * 0.5f), GammaToLinearSpace(i * 0.25f), GammaToLinearSpace(i * 1.0f), i * 0.5f) },
        { "gamma intensity ignores the temperature", false, true,
            ColorRGBAf(GammaToLinearSpace(i * 0.5f), GammaToLinearSpace(i * 0.25f), GammaToLinearSpace(i * 1.0f), i * 0.5f) },
        { "linear intensity: the converted colour times intensity", true, false,
            ColorRGBAf(GammaToLinearSpace(0.5f) * i, GammaToLinearSpace(0.25f) * i, 1.0f * i, 0.5f * i) },
        { "linear intensity with the temperature tint", true, true,
            ColorRGBAf(GammaToLinearSpace(0.5f) * i * tint.r, GammaToLinearSpace(0.25f) * i * tint.g, i * tint.b, 0.5f * i * tint.a) },
    };
    for (const Case& c : cases)
    {
        // Set before the precalculation, which reads the switch anew on each call.
        graphics->m_LightsUseLinearIntensity = c.linearIntensity;
        LightRecord light;
        light->m_Color = color;
        light->m_Intensity = i;
        light->m_ColorTemperature = 3000.0f;
        light->m_UseColorTemperature = c.useTemperature;
        PrecalculateLightData(*light);
        SCOPED_TRACE(c.name);
        ExpectColorNear(c.expected, light->finalColor);
        // The vertex record has to carry the same final colour, which holds only if it is filled
        // after that colour is computed.
        ExpectColorNear(light->finalColor, light->vertexLightData.color);
    }
}

// Checks the record of each light type, then the colour in gamma space, and last a type outside
// the enum.
TEST(SharedLightData, GILightRecords)
{
    // With linear space active the GI colour equals finalColor, which the loop below relies on.
    ScopedActiveColorSpace linear(kLinearColorSpace);
    // The range is 10 after a reset, so spot and point lights expect 25 / 100 = 0.25 as
    // attenuation. The area row expects the defaults of GILightRecord for w, spot angle and
    // attenuation, since that case writes just the range besides colour and type.
    struct Case
    {
        const char* name;
        int32_t type;
        float w;
        float spotAngle;
        float attenuation;
        float range;
    } const cases[] = {
        { "spot", kLightTypeSpot, 1.0f, 30.0f, 0.25f, 10.0f },
        { "directional", kLightTypeDirectional, 0.0f, -1.0f, 0.0f, 10.0f },
        { "point", kLightTypePoint, 1.0f, -1.0f, 0.25f, 10.0f },
        { "area: the area range", kLightTypeArea, 1.0f, -1.0f, 0.0f, 7.0533681f },
    };
    for (const Case& c : cases)
    {
        LightRecord light;
        light->m_Type = c.type;
        light->localToWorld.SetTranslate(Vector3f(1, 2, 3));
        PrecalculateLightData(*light);
        SCOPED_TRACE(c.name);
        const GILightRecord& record = light->giLight;
        EXPECT_EQ(c.type, record.type);
        EXPECT_EQ(c.w, record.w);
        EXPECT_EQ(c.spotAngle, record.spotAngle);
        EXPECT_FLOAT_EQ(c.attenuation, record.attenuation);
        EXPECT_NEAR(c.range, record.range, 1e-5f);
        ExpectColorNear(light->finalColor, record.color);
    }
    {
        // In gamma space the GI colour goes back to gamma.
        ScopedActiveColorSpace gamma(kGammaColorSpace);
        LightRecord light;
        light->m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
        PrecalculateLightData(*light);
        // The round trip: 0.5 at intensity 1 is made linear for finalColor and converted back for
        // the record, so it returns to 0.5 within rounding.
        EXPECT_NEAR(0.5f, light->giLight.color.r, 1e-5f);
    }
    LightRecord unknown;
    unknown->ownerID = 1234;
    // Outside the enum, and not passed through CheckLightConsistency, which would clamp it to 3.
    unknown->m_Type = 7;
    // Differs from both the reset value 10 and the record's default 0, so finding 4 in the record
    // shows that it was copied.
    unknown->m_Range = 4.0f;
    {
        // The precalculation also builds the GI record and so logs the same error once. It gets
        // its own capture, in its own scope, to keep that message apart from the one checked
        // below.
        LogCapture precalculation(LogCapture::kAllowErrors);
        PrecalculateLightData(*unknown);
    }
    LogCapture capture;
    GILightRecord record;
    // Called directly on a new record, so the values checked next come from this call alone.
    GetGILightRecord(*unknown, record);
    capture.ExpectMessage("Unsupported light type", kLogTypeError);
    EXPECT_EQ(7, record.type);
    EXPECT_EQ(4.0f, record.range);
    ExpectColorNear(unknown->finalColor, record.color);
}

TEST(SharedLightData, BakeKindsAndContribution)
{
    // Mask 6 has the bits for baked and mixed, and baked wins because it is tested first. Mask 8
    // has none of the known bits and falls back to realtime, as 0 does through the default flags.
    // The area light is baked although its mask of 1 says realtime.
    struct BakeCase
    {
        int32_t type;
        int32_t mask;
        int32_t kind;
        bool baked;
    } const bakeCases[] = {
        { kLightTypePoint, 4, kLightBakeMixed, true },
        { kLightTypePoint, 6, kLightBakeBaked, true },
        { kLightTypePoint, 0, kLightBakeRealtime, false },
        { kLightTypePoint, 8, kLightBakeRealtime, false },
        { kLightTypeArea, 1, kLightBakeBaked, true },
    };
    for (const BakeCase& c : bakeCases)
    {
        LightRecord light;
        light->m_Type = c.type;
        light->m_BakingOutput.lightmappingMask = c.mask;
        EXPECT_EQ(c.kind, GetLightBakeKind(*light)) << c.type << " " << c.mask;
        EXPECT_EQ(c.baked, IsBakedBakeKind(GetLightBakeKind(*light)));
    }
    LightRecord area;
    area->m_Type = kLightTypeArea;
    EXPECT_EQ(0x20002, GetLightBakeFlags(*area));

    // Each row that fails does so for one reason, with the other values well inside their limits.
    // A point range of 1e-8 equals its limit and passes, because the comparison includes it. A
    // spot range of 0.0005 fails although a point light could have it, since the spot limit is
    // 0.001.
    struct ContributionCase
    {
        const char* name;
        int32_t type;
        float range;
        float spotAngle;
        float intensity;
        uint32_t cullingMask;
        bool contributes;
    } const cases[] = {
        { "point of range 1e-8", kLightTypePoint, 1e-8f, 30.0f, 1.0f, ~0u, true },
        { "point of range 1e-9", kLightTypePoint, 1e-9f, 30.0f, 1.0f, ~0u, false },
        { "spot of angle 0.0005", kLightTypeSpot, 10.0f, 0.0005f, 1.0f, ~0u, false },
        { "spot of range 0.0005", kLightTypeSpot, 0.0005f, 30.0f, 1.0f, ~0u, false },
        { "spot", kLightTypeSpot, 10.0f, 30.0f, 1.0f, ~0u, true },
        { "directional of intensity 0.0009", kLightTypeDirectional, 10.0f, 30.0f, 0.0009f, ~0u, false },
        { "directional of range 0", kLightTypeDirectional, 0.0f, 30.0f, 1.0f, ~0u, true },
        { "a mask without the layer", kLightTypePoint, 10.0f, 30.0f, 1.0f, ~4u, false },
    };
    for (const ContributionCase& c : cases)
    {
        LightRecord light;
        light->m_Type = c.type;
        light->m_Range = c.range;
        light->m_SpotAngle = c.spotAngle;
        light->m_Intensity = c.intensity;
        light->m_CullingMask = c.cullingMask;
        // Asks for the layer bit 4. The row with ~4u has all the other bits set and still fails,
        // as no bit is shared.
        EXPECT_EQ(c.contributes, LightContributes(*light, 4u)) << c.name;
    }
    // A baked light adds nothing at run time.
    LightRecord baked;
    baked->m_BakingOutput.lightmappingMask = 2;
    // The full layer mask and the reset intensity and range rule out the other tests, so the baked
    // kind is what makes this false.
    EXPECT_FALSE(LightContributes(*baked, ~0u));
}

// Starts each case from a reset record, pushes one or a few settings out of range and checks what
// CheckLightConsistency makes of them.
TEST(SharedLightData, ConsistencyClampsEverySetting)
{
    // Lambdas that capture nothing convert to plain function pointers, so a row can hold its own
    // setter and check. The results are compared exactly: a clamp returns the limit itself, and
    // the near plane case repeats the product 5.0f * 0.01f so that it rounds as in the code. Type
    // 9 checks two steps at once, the clamp to area and the bake setting of 2 that follows from
    // it.
    struct Case
    {
        const char* name;
        void (*set)(SharedLightData&);
        bool (*check)(const SharedLightData&);
    } const cases[] = {
        { "spot angle 0 becomes 1", [](SharedLightData& d) { d.m_SpotAngle = 0.0f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 1.0f; } },
        { "spot angle 180 becomes 179", [](SharedLightData& d) { d.m_SpotAngle = 180.0f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 179.0f; } },
        { "near plane 0 at range 5 becomes 0.05", [](SharedLightData& d) { d.m_Range = 5.0f; d.m_Shadows.m_NearPlane = 0.0f; },
            [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 5.0f * 0.01f; } },
        { "near plane 0 at range 50 becomes 0.1", [](SharedLightData& d) { d.m_Range = 50.0f; d.m_Shadows.m_NearPlane = 0.0f; },
            [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.1f; } },
        { "near plane 20 becomes 10", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = 20.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 10.0f; } },
        { "negative values become 0", [](SharedLightData& d) { d.m_Range = -1.0f; d.m_Intensity = -2.0f; d.m_AreaSize = Vector2f(-1, -1); d.m_CookieSize = -3.0f; d.m_BounceIntensity = -4.0f; },
            [](const SharedLightData& d) { return d.m_Range == 0.0f && d.m_Intensity == 0.0f && d.m_AreaSize.x == 0.0f && d.m_AreaSize.y == 0.0f && d.m_CookieSize == 0.0f && d.m_BounceIntensity == 0.0f; } },
        { "type clamped to 0..3", [](SharedLightData& d) { d.m_Type = 9; }, [](const SharedLightData& d) { return d.m_Type == kLightTypeArea && d.m_Lightmapping == 2; } },
        { "an unknown bake setting becomes 4", [](SharedLightData& d) { d.m_Lightmapping = 3; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; } },
        { "an area light is baked", [](SharedLightData& d) { d.m_Type = kLightTypeArea; d.m_Lightmapping = 1; }, [](const SharedLightData& d) { return d.m_Lightmapping == 2; } },
        { "shadow values clamped", [](SharedLightData& d) { d.m_Shadows.m_Strength = 2.0f; d.m_Shadows.m_Bias = 11.0f; d.m_Shadows.m_NormalBias = -1.0f; },
            [](const SharedLightData& d) { return d.m_Shadows.m_Strength == 1.0f && d.m_Shadows.m_Bias == 10.0f && d.m_Shadows.m_NormalBias == 0.0f; } },
    };
    for (const Case& c : cases)
    {
        // A new record for each row, so that no setting carries over from the row before.
        LightRecord light;
        c.set(*light);
        CheckLightConsistency(*light);
        EXPECT_TRUE(c.check(*light)) << c.name;
    }
}

// Covers the two rules for cookies, kind and shape, and which of them reports an error.
TEST(SharedLightData, CookiesOfTheWrongKindOrShapeAreDropped)
{
    // Twice as wide as high, so it breaks the shape rule for spot lights but has a valid kind for
    // each type except point.
    Texture2D* wide = MakeTexture(TypeRecords::Texture2D, 256, 128, 1);
    Texture2D* cube = MakeTexture(TypeRecords::Cubemap, 16, 16, 6);
    // The shape rule applies to spot lights alone, so the same texture is kept on a directional
    // light. A cookie of the wrong kind is dropped without a message; only the spot light that is
    // not square logs one.
    struct Case
    {
        const char* name;
        int32_t type;
        Texture2D* cookie;
        bool kept;
        bool message;
    } const cases[] = {
        { "a 256 x 128 spot cookie", kLightTypeSpot, wide, false, true },
        { "the same on a directional light", kLightTypeDirectional, wide, true, false },
        { "a point light's 2D cookie", kLightTypePoint, wide, false, false },
        { "a point light's cubemap", kLightTypePoint, cube, true, false },
        { "a directional light's cubemap", kLightTypeDirectional, cube, false, false },
    };
    for (const Case& c : cases)
    {
        LightRecord light;
        light->m_Type = c.type;
        light->m_Cookie = PPtr<Texture>(c.cookie);
        SCOPED_TRACE(c.name);
        LogCapture capture;
        CheckLightConsistency(*light);
        // An instance ID of 0 is what an empty reference gives, so it stands for a dropped cookie.
        EXPECT_EQ(c.kept ? c.cookie->GetInstanceID() : 0, light->m_Cookie.GetInstanceID());
        if (c.message)
            capture.ExpectMessage("Spotlight cookies must be square (width and height must be equal)", kLogTypeError);
    }
    {
        // The kept cookie becomes the record's shader value.
        LightRecord light;
        light->m_Type = kLightTypeDirectional;
        light->m_Cookie = PPtr<Texture>(wide);
        UpdateLightCookie(*light);
        // UpdateLightCookie asks for the device size, and with it BuildTextureValue takes the
        // stored texture ID.
        EXPECT_EQ(int32_t(wide->GetStoredTextureID()), light->cookieValue.textureID);
        EXPECT_EQ(kTexDim2D, light->cookieValue.dimension);
        // Emptying the reference does not change cookieValue by itself; the next UpdateLightCookie
        // sets the ID to 0.
        light->m_Cookie = PPtr<Texture>();
        UpdateLightCookie(*light);
        EXPECT_EQ(0, light->cookieValue.textureID);
    }
    // The test owns both textures and destroys them once the lights that referred to them are out
    // of scope.
    DestroySingleObject(wide);
    DestroySingleObject(cube);
}

// Plays a second holder, such as a job, that keeps the record while the owner goes on to change
// the light.
TEST(SharedLightData, AHeldRecordKeepsItsValuesWhenTheOwnerWrites)
{
    LightRecord light;
    light->m_Intensity = 1.0f;
    SharedLightData* held = light.Pointer();
    // Raises the count to 2, without which UnshareLightData would leave the record in place and
    // the write below would show through held.
    held->Retain();
    UnshareLightData(light.Pointer());
    light->m_Intensity = 5.0f;
    EXPECT_NE(held, light.Pointer());
    // Both counts are 1: the copy starts with its own count, and the owner's reference to the old
    // record was released in the exchange.
    EXPECT_EQ(1, light->GetRefCount());
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(1.0f, held->m_Intensity);
    // A private record is written in place.
    SharedLightData* before = light.Pointer();
    // The copy has a single holder now, so this call returns at once and the pointer stays the
    // same.
    UnshareLightData(light.Pointer());
    EXPECT_EQ(before, light.Pointer());
    // Gives back the reference taken by Retain, which is the last one on the old record; the copy
    // is released by LightRecord's destructor.
    ReleaseSharedLightData(held);
}
