// Real-time shadows in the shipped player: a wall, a square in front of it
// that only casts shadows, and one light: directional with soft shadows of
// strength 0.75, or a spot or point light with hard shadows in front of the
// square. The captured frame shows the square's shadow on the wall where
// its corners fall along the light (darkened to a quarter of the light, or
// to black), the rest of the wall lit; a quality level without shadows
// shows none; and two runs draw the same pixels.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Tests/Player/LitSceneParts.h"

namespace
{
const float kWallDepth = 5.0f;
const float kCasterDepth = 2.0f;
const float kCameraDepth = -10.0f;
const float kFieldOfView = 60.0f;
const float kShadowStrength = 0.75f;
const int32_t kCapturedFrame = 3;

ScriptedLevelComponent ShadowSquareRenderer(const char* object, Material* material, uint32_t castShadows, bool receive)
{
    return SquareRenderer(object, material, [castShadows, receive](MeshRenderer& renderer) {
        renderer.SetShadowCastingMode(castShadows);
        renderer.SetFlagBits(kRendererReceiveShadowsBit, receive);
    });
}

const float kLocalLightDepth = -2.0f;

// The wall, the shadows-only square and the light down the view.
struct ShadowedScene
{
    int32_t lightType = kLightTypeDirectional;

    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    std::shared_ptr<SampleBuiltinReferences> builtins = std::make_shared<SampleBuiltinReferences>();
    ScriptedLevel level;

    bool Make()
    {
        if (!MakeSampleBuiltinReferences(*objects, *builtins) || builtins->litSpriteShader == nullptr)
            return false;
        Material* lit = static_cast<Material*>(objects->Keep(Material::CreateMaterial(builtins->litSpriteShader, 0)));
        Mesh* wall = MakeSquare(*objects, "Wall", 10.0f);
        Mesh* caster = MakeSquare(*objects, "Caster", 1.0f);
        if (lit == nullptr || wall == nullptr || caster == nullptr)
            return false;
        level.assets = { lit, wall, caster };
        // No ambient: the shadow shows how much of the light it keeps.
        level.ambient = ColorRGBAf(0, 0, 0, 1);
        std::shared_ptr<SampleBuiltinReferences> references = builtins;
        level.addForeignObjects = [references](SerializedFileWriter& writer) { AddBuiltinReferencesAsForeignObjects(writer, *references); };
        const float lightDepth = lightType == kLightTypeDirectional ? 0.0f : kLocalLightDepth;
        level.objects = { { "View", nullptr, true, Vector3f(0, 0, kCameraDepth) }, { "Wall", nullptr, true, Vector3f(0, 0, kWallDepth) },
            { "Caster", nullptr, true, Vector3f(0, 0, kCasterDepth) }, { "Lamp", nullptr, true, Vector3f(0, 0, lightDepth) } };
        level.components.push_back({ "View", &TypeRecords::Camera, [](Object& component) {
                                        Camera& camera = static_cast<Camera&>(component);
                                        camera.SetFov(kFieldOfView);
                                        camera.SetNear(0.3f);
                                        camera.SetFar(100.0f);
                                        camera.SetClearFlags(kCameraClearSolidColor);
                                        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
                                        return true;
                                    } });
        level.components.push_back(SquareMesh("Wall", wall));
        level.components.push_back(ShadowSquareRenderer("Wall", lit, 0, true));
        level.components.push_back(SquareMesh("Caster", caster));
        // Shadows only: the square itself is never drawn.
        level.components.push_back(ShadowSquareRenderer("Caster", lit, 3, false));
        const int32_t type = lightType;
        level.components.push_back({ "Lamp", &TypeRecords::Light, [type](Object& component) {
                                        Light& light = static_cast<Light&>(component);
                                        light.SetType(type);
                                        light.SetColor(ColorRGBAf(1, 1, 1, 1));
                                        light.SetIntensity(0.6f);
                                        SharedLightData& data = light.GetWritableLightData();
                                        data.m_Range = 30.0f;
                                        data.m_SpotAngle = 90.0f;
                                        const bool directional = type == kLightTypeDirectional;
                                        data.m_Shadows.m_Type = directional ? 2 : 1;
                                        data.m_Shadows.m_Strength = directional ? kShadowStrength : 1.0f;
                                        light.RefreshLightData();
                                        return true;
                                    } });
        return true;
    }
};

void UseQualityLevel(Object& manager, int32_t level)
{
    if (manager.IsDerivedFrom(&TypeRecords::QualitySettings))
        static_cast<QualitySettings&>(manager).SetCurrentIndex(level);
}
void UseGoodQuality(Object& manager) { UseQualityLevel(manager, kGoodQualityLevel); }
void UseFastestQuality(Object& manager) { UseQualityLevel(manager, 0); }

// The frame's pixel at a point of the wall plane.
const uint8_t* WallPixel(const CapturedFrame& frame, float x, float y)
{
    const float distance = kWallDepth - kCameraDepth;
    const float halfHeight = distance * std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * float(frame.width) / float(frame.height);
    const int32_t px = int32_t((0.5f + 0.5f * x / halfWidth) * float(frame.width));
    const int32_t py = int32_t((0.5f + 0.5f * y / halfHeight) * float(frame.height));
    return frame.At(px, py);
}

CapturedFrame RunAndCapture(void (*configure)(Object&), const std::string& name, int32_t lightType = kLightTypeDirectional)
{
    ShadowedScene scene;
    scene.lightType = lightType;
    if (!scene.Make())
        return CapturedFrame();
    ScriptedBuild build;
    build.scenes.push_back(scene.level);
    build.configureManager = configure;
    return RunAndCaptureFrame(build, name, kCapturedFrame);
}

TEST(ShadowedScene, TheSquaresShadowDarkensTheWallWhereItsCornersFallAlongTheLight)
{
    const CapturedFrame frame = RunAndCapture(&UseGoodQuality, "good");
    ASSERT_FALSE(frame.pixels.empty());
    // The light runs down +z: the corners (±1, ±1) fall straight onto the
    // wall. Inside, away from the softened edge; outside, clear of it.
    const uint8_t* lit = WallPixel(frame, 4.0f, 0.0f);
    ASSERT_GT(lit[0], 100) << "the wall is lit";
    for (const auto& point : { std::pair<float, float>(0.0f, 0.0f), { 0.6f, 0.6f }, { -0.6f, -0.6f }, { 0.6f, -0.6f } })
    {
        const uint8_t* inside = WallPixel(frame, point.first, point.second);
        SCOPED_TRACE(std::to_string(point.first) + ", " + std::to_string(point.second));
        EXPECT_NEAR(float(lit[0]) * (1.0f - kShadowStrength), float(inside[0]), 2.0f);
    }
    for (const auto& point : { std::pair<float, float>(1.4f, 0.0f), { -1.4f, 0.0f }, { 0.0f, 1.4f }, { 0.0f, -1.4f } })
    {
        const uint8_t* outside = WallPixel(frame, point.first, point.second);
        SCOPED_TRACE(std::to_string(point.first) + ", " + std::to_string(point.second));
        EXPECT_NEAR(float(lit[0]), float(outside[0]), 2.0f);
    }
    const CapturedFrame again = RunAndCapture(&UseGoodQuality, "again");
    EXPECT_EQ(frame.pixels, again.pixels) << "two runs draw the same pixels";
}

// From a light 4 in front of the square, its corners fall 7 / 4 as far out
// on the wall: the shadow covers (-1.75, 1.75) on both axes.
TEST(ShadowedScene, SpotAndPointLightsThrowTheSquaresShadowOutwardsFromTheLight)
{
    for (int32_t type : { kLightTypeSpot, kLightTypePoint })
    {
        SCOPED_TRACE(type);
        const CapturedFrame frame = RunAndCapture(&UseGoodQuality, type == kLightTypeSpot ? "spot" : "point", type);
        ASSERT_FALSE(frame.pixels.empty());
        for (const auto& point : { std::pair<float, float>(0.0f, 0.0f), { 1.4f, 1.4f }, { -1.4f, 0.0f } })
            EXPECT_GE(2, WallPixel(frame, point.first, point.second)[0]) << point.first << ", " << point.second << " is in the shadow";
        for (const auto& point : { std::pair<float, float>(2.2f, 0.0f), { 0.0f, -2.2f } })
            EXPECT_LT(20, WallPixel(frame, point.first, point.second)[0]) << point.first << ", " << point.second << " is lit";
    }
}

TEST(ShadowedScene, AQualityLevelWithoutShadowsLeavesTheWallLit)
{
    const CapturedFrame frame = RunAndCapture(&UseFastestQuality, "fastest");
    ASSERT_FALSE(frame.pixels.empty());
    const uint8_t* lit = WallPixel(frame, 4.0f, 0.0f);
    EXPECT_NEAR(float(lit[0]), float(WallPixel(frame, 0.0f, 0.0f)[0]), 2.0f);
}
}
