// Receivers' shadow values: cascade parameters, the fade, the light's
// shadow data, and the screen-space and soft-shadow tests.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"
#include "Runtime/Lighting/Shadows/ShadowShaderState.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

TEST(ShadowShaderState, TwoCascadesSetTheSplitsAndScalesAndNoSingleCascade)
{
    ScopedGraphicsCaps caps;
    RecordingGfxDevice device;
    ShaderPassContext context;
    const float split4[3] = { 0.067f, 0.2f, 0.467f };
    ShadowCascadeSplits splits;
    // Near 0.5 and far 40 with a 0.25 split put the first boundary at 0.5 + 39.5 * 0.25 = 10.375.
    ComputeShadowCascadeSplits(2, 0.25f, split4, 0.5f, 40.0f, splits);
    Matrix4x4f worldToShadow[4];
    for (int k = 0; k < 4; ++k)
        worldToShadow[k].SetScale(Vector3f(1.0f / float(k + 1), 1, 1));
    // The squared radius travels in w; the two unused cascades stay zero and must show up as zeros
    // in the packed radii.
    const Vector4f spheres[4] = { Vector4f(0, 0, 1, 4), Vector4f(0, 0, 2, 9), Vector4f(), Vector4f() };
    // Switched on beforehand, so the later check that it is off proves the call disabled it and
    // not that it was never set.
    context.keywords.Enable(GetKeywordIndex("SHADOWS_SINGLE_CASCADE"));
    SetCascadeShadowParameters(device, context, worldToShadow, 2, splits.distances, spheres);
    auto vector = [&](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        return device.GetBuiltinParamValues().GetVector(index);
    };
    const float d1 = 0.5f + 39.5f * 0.25f, d2 = 40.0f;
    const Vector4f far = vector("_LightSplitsFar");
    EXPECT_FLOAT_EQ(d1, far.x);
    EXPECT_FLOAT_EQ(d2, far.y);
    // Past the last real cascade each boundary is 1.01 times the one before: 40, 40.4, 40.804.
    EXPECT_FLOAT_EQ(d2 * 1.01f, far.z);
    EXPECT_FLOAT_EQ(d2 * 1.01f * 1.01f, far.w);
    EXPECT_FLOAT_EQ(0.5f, vector("_LightSplitsNear").x);
    EXPECT_EQ(Vector4f(4, 9, 0, 0), vector("tarvo_ShadowSplitSqRadii"));
    EXPECT_EQ(spheres[1], vector("tarvo_ShadowSplitSpheres1"));
    // Cascade k's first column is 1 / (k + 1) long: k + 1 times the first's
    // texels.
    EXPECT_NEAR(2.0f, vector("tarvo_ShadowCascadeScales").y, 1e-4f);
    // The tolerance absorbs the small term added to both lengths: 1.000001 / 0.250001 is about
    // 3.99999.
    EXPECT_NEAR(4.0f, vector("tarvo_ShadowCascadeScales").w, 1e-4f);
    int32_t matrix = -1;
    // An assertion that stops the test, since the next line would otherwise read a matrix at index
    // -1.
    ASSERT_TRUE(FindBuiltinMatrixParam("tarvo_WorldToShadow1", &matrix));
    EXPECT_FLOAT_EQ(0.5f, device.GetBuiltinParamValues().GetMatrix(matrix)[0]);
    EXPECT_FALSE(context.keywords.IsEnabled(GetKeywordIndex("SHADOWS_SINGLE_CASCADE")));
    // Same data with one cascade: only the count decides the keyword.
    SetCascadeShadowParameters(device, context, worldToShadow, 1, splits.distances, spheres);
    EXPECT_TRUE(context.keywords.IsEnabled(GetKeywordIndex("SHADOWS_SINGLE_CASCADE")));
}

TEST(ShadowShaderState, FadeAndShadowData)
{
    ShadowCullData data;
    data.fadeCentre = Vector3f(1, 2, 3);
    data.fadeRadius = 30.0f;
    data.shadowDistance = 50.0f;
    Vector4f centre;
    float distance = 0.0f, radius = 0.0f;
    // The radius 30 and distance 50 differ, so the result shows which of the two was used as the
    // fade radius.
    for (bool sphere : { true, false })
    {
        data.useFadeSphere = sphere;
        GetShadowFadeParameters(data, centre, distance, radius);
        EXPECT_EQ(Vector4f(1, 2, 3, sphere ? 1.0f : 0.0f), centre);
        EXPECT_EQ(50.0f, distance);
        EXPECT_EQ(sphere ? 30.0f : 50.0f, radius);
    }

    GameObject* object = CreateGameObject("tarvo_shadow_data_camera", { "Transform", "Camera" });
    Camera& camera = *static_cast<Camera*>(object->FindComponentOfType(Camera::GetStaticTypeRecord()));
    camera.SetFar(300.0f);
    Vector4f shadowData;
    // The fade starts at 80 - 0.2 * 100 = 60 and spans 20, so the scale is 1 / 20 = 0.05 and the
    // offset -60 * 0.05 = -3. The far clip gives 300 / 100 = 3.
    CalculateLightShadowData(camera, shadowData, 0.75f, 100.0f, 80.0f);
    EXPECT_FLOAT_EQ(0.25f, shadowData.x);
    EXPECT_FLOAT_EQ(3.0f, shadowData.y);
    EXPECT_FLOAT_EQ(0.05f, shadowData.z);
    EXPECT_FLOAT_EQ(-3.0f, shadowData.w);
    // Only the radius changes, so the infinity comes from the missing fade and not from the
    // distance, which is still 100.
    CalculateLightShadowData(camera, shadowData, 0.75f, 100.0f, 0.0f);
    EXPECT_TRUE(std::isinf(shadowData.y));
    EXPECT_EQ(0.0f, shadowData.z);
    EXPECT_EQ(1.0f, shadowData.w);
    DestroyObjectImmediate(object);
}

TEST(ShadowShaderState, ScreenSpaceAndSoftShadowsFollowTheCapsAndTheQualityLevel)
{
    ScopedGraphicsCaps scoped;
    // A reference to the live caps: the functions under test fetch them again on each call and see
    // every change made below.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasNativeShadowCompare = caps.hasRenderToCubemap = true;
    caps.npotRenderTextureSupport = 2;
    caps.disableSoftShadows = false;
    ScopedGlobalManager<QualitySettings> quality{ kQualitySettingsSlot, &TypeRecords::QualitySettings };
    quality->GetLevels().resize(1);
    quality->SetCurrentIndex(0);
    // Taken after the resize, which could move the levels and leave an earlier reference dangling.
    QualitySetting& level = quality->GetLevels()[0];
    level.shadows = 2;
    // A zero distance is what separates the two modes of IsScreenSpaceShadowsEnabled.
    level.shadowDistance = 0.0f;
    EXPECT_TRUE(SupportsScreenSpaceShadows());
    EXPECT_TRUE(IsScreenSpaceShadowsEnabled(false));
    EXPECT_FALSE(IsScreenSpaceShadowsEnabled(true)) << "no shadow distance";
    level.shadowDistance = 40.0f;
    EXPECT_TRUE(IsScreenSpaceShadowsEnabled(true));
    // The distance is still 40, so the level's shadow setting alone turns the result off.
    level.shadows = 0;
    EXPECT_FALSE(IsScreenSpaceShadowsEnabled(false));
    // The other two caps stay on, which shows that a single missing one is enough to lose support.
    caps.npotRenderTextureSupport = 0;
    EXPECT_FALSE(SupportsScreenSpaceShadows());

    // Still true with the render texture cap at 0, because soft shadows depend on their own cap
    // and the two arguments only.
    EXPECT_TRUE(AreSoftShadowsEnabled(2, 40.0f));
    EXPECT_FALSE(AreSoftShadowsEnabled(1, 40.0f)) << "hard shadows only";
    EXPECT_FALSE(AreSoftShadowsEnabled(2, 0.0f));
    caps.disableSoftShadows = true;
    // The arguments that passed above now fail through the cap alone.
    EXPECT_FALSE(AreSoftShadowsEnabled(2, 40.0f));
}
