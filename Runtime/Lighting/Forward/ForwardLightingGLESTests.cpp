// The forward loop lighting a sprite with the built-in lit sprite shader on
// the OpenGL ES device (headless, gamma space, 64 x 64, draw matrices the
// identity, so world x and y are clip x and y), its lights culled by an
// orthographic camera of size 1 that sees the same square: every pixel is
// the shader's formula computed here from the lights' settings.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lights/LightTestSupport.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Sprites/SpriteNodeTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// The shared target's side.
const int kLitSide = 64;
const int32_t kRenderModeImportant = 1, kRenderModeNotImportant = 2;

struct LitColour
{
    float r, g, b;
};

// Linear filtering of a texture row or square with its edges clamped, as
// the device samples it: texel centres at (i + 0.5) / size.
float SampleLinear(const std::function<float(int, int)>& texel, int width, int height, float u, float v)
{
    const float x = u * float(width) - 0.5f, y = v * float(height) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) { return texel(std::clamp(i, 0, width - 1), std::clamp(j, 0, height - 1)); };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// "TarvoAttenuation" read at the squared light distance: the curve at
// i / 1024 with its last texel 0.
float AttenuationAt(float squared)
{
    auto texel = [](int i, int) { return i < 1023 ? LightAttenuationCurve(float(i) / 1024.0f) : 0.0f; };
    return SampleLinear(texel, 1024, 1, squared, 0.5f);
}

// World x and y of a pixel's centre.
float PixelToWorld(int i) { return (float(i) + 0.5f) / float(kLitSide) * 2.0f - 1.0f; }

class LitSpriteOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        SetLightModule(&m_Lighting);
        // "TarvoAttenuation", the default point light texture.
        InitializeBuiltinTextures();
        m_Target = std::make_unique<ColourDepthTargetGLES>(*device);
        m_Quality->GetLevels().resize(1);
        m_Quality->SetCurrentIndex(0);
        m_Quality->GetLevels()[0].pixelLightCount = 2;
        m_Settings->m_AmbientMode = kAmbientFlat;
        m_Settings->m_AmbientSkyColor = ColorRGBAf(0.1f, 0.05f, 0.15f, 1.0f);
        m_Settings->m_AmbientIntensity = 1.0f;
        m_Cookie = MakeSoftSpotCookie();
        m_Settings->m_SpotCookie = PPtr<Texture2D>(m_Cookie->GetInstanceID());
        m_Settings->ApplySettings();

        // A white 2 x 2 sprite over the whole target, drawn as an opaque
        // object.
        m_Texture = MakeTexture(8, [](int, int) { return 255; }, [](int, int) { return 255; });
        m_Sprite = Sprite::CreateFromTexture(m_Texture, Rectf(0, 0, 8, 8), Vector2f(0.5f, 0.5f), 4.0f, 0, kSpriteMeshTypeFullRect, Vector4f());
        FixtureBytes record;
        ASSERT_TRUE(WriteLitSpriteShaderRecord("Tarvo/LitSprite", record));
        Shader* shader = objects.Make("Tarvo/LitSprite");
        ReadObjectFromBuffer(*shader, record, 0);
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_TRUE(shader->IsSupported());
        m_Material = Material::CreateMaterial(shader, 0);
        m_Material->SetCustomRenderQueue(2000);

        GameObject* cameraObject = CreateGameObject("tarvo_lit_camera", { "Transform", "Camera" });
        m_GameObjects.push_back(cameraObject->GetInstanceID());
        cameraObject->FindTransform()->SetPosition(Vector3f(0, 0, -5));
        m_Camera = static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetAspect(1.0f);
    }
    void TearDown() override
    {
        m_Scene.reset();
        m_Lights.Clear();
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        for (Object* object : { static_cast<Object*>(m_Sprite), static_cast<Object*>(m_Material), static_cast<Object*>(m_Texture),
                 static_cast<Object*>(m_Cookie) })
            if (object != nullptr)
                DestroySingleObject(object);
        m_Target.reset();
        SetLightModule(nullptr);
        CleanupBuiltinTextures();
        ShaderDrawingGLESTest::TearDown();
    }

    // A side x side RGBA texture of the given red-green-blue and alpha.
    Texture2D* MakeTexture(int side, const std::function<uint8_t(int, int)>& rgb, const std::function<uint8_t(int, int)>& alpha)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, 1, nullptr));
        uint8_t* pixels = texture->GetSharedTextureData()->GetPixels();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                uint8_t* p = pixels + (size_t(y) * size_t(side) + size_t(x)) * 4;
                p[0] = p[1] = p[2] = rgb(x, y);
                p[3] = alpha(x, y);
            }
        texture->Apply(false, false);
        return texture;
    }

    // The builder's soft spot: alpha falls from the middle to the border.
    Texture2D* MakeSoftSpotCookie()
    {
        return MakeTexture(kCookieSide, [](int, int) { return 255; }, [](int x, int y) { return uint8_t(std::lround(255.0f * CookieAlpha(x, y))); });
    }
    static float CookieAlpha(int x, int y)
    {
        const float half = float(kCookieSide) * 0.5f;
        const float inside = 1.0f - std::max(std::fabs(float(x) + 0.5f - half), std::fabs(float(y) + 0.5f - half)) / half;
        return inside * inside;
    }
    static float CookieAt(float u, float v)
    {
        auto texel = [](int x, int y) { return float(std::lround(255.0f * CookieAlpha(x, y))) / 255.0f; };
        return SampleLinear(texel, kCookieSide, kCookieSide, u, v);
    }

    // A light facing +z.
    SharedLightData& AddLight(int32_t type, const Vector3f& position, const LitColour& colour, float range, int32_t renderMode)
    {
        return m_Lights.Add(type, position, Vector3f(0, 0, 1), [&](SharedLightData& data) {
            data.m_Color = ColorRGBAf(colour.r, colour.g, colour.b, 1.0f);
            data.m_Intensity = 1.0f;
            data.m_Range = range;
            data.m_SpotAngle = 90.0f;
            data.m_RenderMode = renderMode;
        });
    }

    // Culls the lights with the camera, lets the case change the culled
    // records, hands them to the snapshot and runs the forward loop over
    // the sprite; the target's pixels.
    std::vector<uint8_t> Render(const std::function<void(CameraLightList&)>& adjust = {})
    {
        GameObject* gameObject = CreateGameObject("tarvo_lit_sprite", { "Transform", "SpriteRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(m_Material, 0);
        renderer.SetSprite(m_Sprite);
        EXPECT_EQ(0, QueueSpriteRendererNode(*m_Scene, renderer));

        CullResults results;
        m_Camera->CalculateCullingParameters(results.sceneCullParameters);
        CullLightsForCamera(*m_Camera, results);
        if (adjust && GetCulledLights(results) != nullptr)
            adjust(const_cast<CameraLightList&>(*GetCulledLights(results)));
        m_Lighting.PrepareSceneLights(results, *m_Scene->scene);

        const int32_t viewport[4] = { 0, 0, kLitSide, kLitSide };
        SetupCameraSortData(*m_Scene->context, Matrix4x4f::identity, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        BuildRenderObjectLists(*m_Scene->context, ReplacementShaderRecord{ nullptr, 0 });
        EXPECT_EQ(1u, m_Scene->context->opaqueObjects.size());
        DoForwardShaderRenderLoop(*m_Scene->context, m_Scene->context->opaqueObjects, true, true, false, 0);
        return m_Target->Pixels();
    }

    // Every pixel within 2 of expected (0-1 per channel, saturated); the
    // first few mismatches are reported.
    static void ExpectPixels(const std::vector<uint8_t>& pixels, const std::function<LitColour(float, float)>& expected)
    {
        int mismatches = 0;
        for (int y = 0; y < kLitSide; ++y)
            for (int x = 0; x < kLitSide; ++x)
            {
                const LitColour want = expected(PixelToWorld(x), PixelToWorld(y));
                const float channels[3] = { want.r, want.g, want.b };
                for (int c = 0; c < 3; ++c)
                {
                    const int value = pixels[(size_t(y) * kLitSide + size_t(x)) * 4 + size_t(c)];
                    const int wanted = int(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255.0f));
                    if (std::abs(value - wanted) > 2 && mismatches++ < 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << value << ", expected " << wanted;
                }
            }
        EXPECT_EQ(0, mismatches);
    }

    static constexpr int kCookieSide = 16;
    LightingModule m_Lighting;
    TestLightObjects m_Lights;
    ScopedGlobalManager<QualitySettings> m_Quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    ScopedGlobalManager<RenderSettings> m_Settings{ 26, &TypeRecords::RenderSettings };
    ScopedActiveColorSpace m_Gamma{ kGammaColorSpace };
    std::unique_ptr<RenderLoopTestScene> m_Scene = std::make_unique<RenderLoopTestScene>();
    std::vector<int32_t> m_GameObjects;
    Texture2D* m_Texture = nullptr;
    Texture2D* m_Cookie = nullptr;
    Sprite* m_Sprite = nullptr;
    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
    std::unique_ptr<ColourDepthTargetGLES> m_Target;
};

// The flat ambient the fixture sets, as its probe holds it: in linear
// terms.
LitColour Ambient() { return LitColour{ GammaToLinearSpace(0.1f), GammaToLinearSpace(0.05f), GammaToLinearSpace(0.15f) }; }

LitColour Add(LitColour a, const LitColour& b, float scale)
{
    return LitColour{ std::min(1.0f, a.r + b.r * scale), std::min(1.0f, a.g + b.g * scale), std::min(1.0f, a.b + b.b * scale) };
}

// A point light's share at a sprite pixel: its attenuation at the squared
// distance over the squared range.
float PointShare(const Vector3f& light, float range, float x, float y)
{
    const Vector3f apart = (Vector3f(x, y, 0) - light) / range;
    return AttenuationAt(Dot(apart, apart));
}
}

// The sun lights the base pass, the important and the automatic point light
// take the two pixel-light slots, the not-important one is a vertex light
// (on the view axis, so all four corners see it alike). The automatic
// light's culled rectangle is cut to the upper half: its add pass draws
// there only.
TEST_F(LitSpriteOnGLES, MainPixelAndVertexLightsGiveTheShadersFormulaAndTheAddPassKeepsToItsScissor)
{
    const LitColour sun{ 0.2f, 0.1f, 0.05f }, red{ 0.8f, 0.0f, 0.0f }, green{ 0.0f, 0.7f, 0.0f }, blue{ 0.0f, 0.0f, 0.9f };
    const Vector3f redAt(-0.5f, 0.0f, -0.3f), greenAt(0.5f, 0.3f, -0.3f), blueAt(0.0f, 0.0f, -1.0f);
    const float redRange = 1.2f, greenRange = 1.0f, blueRange = 3.0f;
    AddLight(kLightTypeDirectional, Vector3f(0, 0, -2), sun, 10.0f, 0);
    const SharedLightData& important = AddLight(kLightTypePoint, redAt, red, redRange, kRenderModeImportant);
    const SharedLightData& automatic = AddLight(kLightTypePoint, greenAt, green, greenRange, 0);
    AddLight(kLightTypePoint, blueAt, blue, blueRange, kRenderModeNotImportant);
    const std::vector<uint8_t> pixels = Render([&](CameraLightList& lights) {
        for (CameraLight& light : lights.lights)
            if (light.lightData == &automatic)
                light.screenRects[0] = Rectf(0.0f, 0.5f, 1.0f, 0.5f);
    });
    (void)important;
    // Ambient and sun (facing the sprite) and the vertex light at the
    // corners' distance.
    const float cornerDistance = 1 + 1 + 1;
    const float vertexShare = 1.0f / (1.0f + cornerDistance * 25.0f / (blueRange * blueRange));
    const LitColour base = Add(Add(Ambient(), sun, 1.0f), blue, vertexShare);
    ExpectPixels(pixels, [&](float x, float y) {
        LitColour colour = Add(base, red, PointShare(redAt, redRange, x, y));
        if (y > 0.0f)
            colour = Add(colour, green, PointShare(greenAt, greenRange, x, y));
        return colour;
    });
}

// A spot light with no cookie of its own projects the render settings'
// spot cookie through its cone (90 degrees: the cookie spans x / z from -1
// to 1), attenuated by distance; the base pass has only the ambient light.
TEST_F(LitSpriteOnGLES, ASpotLightProjectsTheRenderSettingsCookie)
{
    const LitColour white{ 1.0f, 0.9f, 0.8f };
    const Vector3f at(0.1f, -0.2f, -1.0f);
    const float range = 2.5f;
    AddLight(kLightTypeSpot, at, white, range, 0);
    const std::vector<uint8_t> pixels = Render();
    ExpectPixels(pixels, [&](float x, float y) {
        const Vector3f local = Vector3f(x, y, 0) - at;
        const Vector3f scaled = local / range;
        const float cookie = CookieAt(0.5f + 0.5f * local.x / local.z, 0.5f + 0.5f * local.y / local.z);
        return Add(Ambient(), white, cookie * AttenuationAt(Dot(scaled, scaled)));
    });
}
