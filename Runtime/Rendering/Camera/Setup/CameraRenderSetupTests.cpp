/*
 * Sets up cameras on a recording device and reads back what reached it. Most tests call
 * SetupRenderFresh and compare the built-in constants with values worked out by hand, for changing
 * depth direction, projection and position. One test passes the viewport flag to check the side
 * effects on viewport, keyword and stereo usage. The last calls the target and viewport steps
 * directly and looks at the surfaces that were bound.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Camera/Setup/CameraSetupTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Starts from -1 and checks the lookup, so that a misspelt name is reported by name instead of
// passing as some other constant.
Vector4f SetupVector(GfxDevice& device, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    return device.GetBuiltinParamValues().GetVector(index);
}

Matrix4x4f SetupMatrix(GfxDevice& device, const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(FindBuiltinMatrixParam(name, &index)) << name;
    return device.GetBuiltinParamValues().GetMatrix(index);
}

// One absolute tolerance serves all four components, so it has to suit the largest of them.
void ExpectNear(const Vector4f& expected, const Vector4f& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
    EXPECT_NEAR(expected.w, actual.w, tolerance) << what;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}
}

// Checks _ZBufferParams and _ProjectionParams together, because both come from the near and far
// planes. The far plane is 1000 in each row.
TEST_F(CameraSetupTest, DepthAndProjectionConstants)
{
    // About 3333.33, which makes the first _ZBufferParams component about -3332.33 in the usual
    // depth direction.
    const float farOverNear = 1000.0f / 0.3f;
    struct Case
    {
        const char* name;
        // Set for the row with near 0: a perspective matrix with a near plane of 0 would be
        // singular, and the set-up also inverts the projection.
        bool orthographic;
        float nearPlane;
        bool reversedDepth;
        bool flip;
        Vector4f zBuffer;
        Vector4f projection;
    } cases[] = {
        { "perspective", false, 0.3f, false, false, Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) / 1000.0f, farOverNear / 1000.0f),
            Vector4f(1.0f, 0.3f, 1000.0f, 0.001f) },
        { "reversed depth", false, 0.3f, true, false, Vector4f(-(1.0f - farOverNear), 1.0f, -(1.0f - farOverNear) / 1000.0f, 0.001f),
            Vector4f(1.0f, 0.3f, 1000.0f, 0.001f) },
        { "flipped projection", false, 0.3f, false, true,
            Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) / 1000.0f, farOverNear / 1000.0f), Vector4f(-1.0f, 0.3f, 1000.0f, 0.001f) },
        // far/near is taken as far.
        { "near 0", true, 0.0f, false, false, Vector4f(1.0f - 1000.0f, 1000.0f, (1.0f - 1000.0f) / 1000.0f, 1.0f), Vector4f(1.0f, 0.0f, 1000.0f, 0.001f) },
    };
    Camera& camera = AddCamera();
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearPlane);
        caps->usesReverseZ = c.reversedDepth;
        device.SetProjectionFlipY(c.flip);
        ShaderPassContext context;
        // Flags of 0 skip target activation, so the projection flip set on the device above is
        // still in place when the constants read it.
        camera.SetupRenderFresh(context, 0);
        // The tolerance scales with the largest component: about 0.0033 for values near 3332.
        ExpectNear(c.zBuffer, SetupVector(device, "_ZBufferParams"), std::fabs(c.zBuffer.x) * 1e-6f, c.name);
        ExpectNear(c.projection, SetupVector(device, "_ProjectionParams"), 1e-6f, c.name);
    }
}

// Uses an unrotated camera away from the origin, so that each expected matrix is a plain
// translation and a wrong sign shows up at once.
TEST_F(CameraSetupTest, CameraPositionScreenAndMatrices)
{
    Camera& camera = AddCamera(0.0f, Vector3f(1.0f, 2.0f, 3.0f));
    ShaderPassContext context;
    camera.SetupRenderFresh(context, 0);
    ExpectNear(Vector4f(1.0f, 2.0f, 3.0f, 0.0f), SetupVector(device, "_WorldSpaceCameraPos"), 1e-6f, "position");
    ExpectNear(Vector4f(1136.0f, 640.0f, 1.0f + 1.0f / 1136.0f, 1.0f + 1.0f / 640.0f), SetupVector(device, "_ScreenParams"), 1e-6f, "screen");
    // Unrotated: world-to-camera is the inverse translation, camera-to-world
    // the translation.
    EXPECT_TRUE(CompareApproximately(Translation(-1.0f, -2.0f, -3.0f), SetupMatrix(device, "tarvo_WorldToCamera"), 1e-6f));
    EXPECT_TRUE(CompareApproximately(Translation(1.0f, 2.0f, 3.0f), SetupMatrix(device, "tarvo_CameraToWorld"), 1e-6f));
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), SetupMatrix(device, "tarvo_CameraProjection"), 0.0f));
    Matrix4x4f product;
    // Multiplying the projection by its uploaded inverse must give the identity; rounding in the
    // general inverse needs the looser tolerance.
    MultiplyMatrices4x4(SetupMatrix(device, "tarvo_CameraProjection"), SetupMatrix(device, "tarvo_CameraInvProjection"), product);
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, product, 1e-4f));

    // _Reflection: the rotation of world-to-camera (here none) with y
    // negated, translation dropped.
    const int32_t id = Varnith::MakeFastPropertyName("_Reflection");
    const int32_t index = context.globalProperties.FindProperty(id, ShaderPropertySheet::kMatrix);
    // Stops here if the property is missing, because the index is used to fetch a descriptor next.
    ASSERT_GE(index, 0);
    Matrix4x4f reflection;
    // The sheet exposes raw data, so the matrix bytes are copied from the descriptor's offset into
    // a real matrix.
    memcpy(&reflection, context.globalProperties.GetData() + ShaderPropertySheet::GetDescriptorOffset(context.globalProperties.GetDescriptor(index)),
        sizeof(reflection));
    Matrix4x4f expected;
    expected.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    EXPECT_TRUE(CompareApproximately(expected, reflection, 0.0f));
}

// The w component must follow the projection actually used, not the orthographic flag. The third
// row proves it: the flag is off, but the matrix set by hand is orthographic, so w is 1.
TEST_F(CameraSetupTest, OrthoParamsFollowTheProjectionsLastRow)
{
    Camera& camera = AddCamera();
    const float aspect = 1136.0f / 640.0f;
    Matrix4x4f offAxis;
    // Shifting the frustum off centre leaves the last row that of a perspective matrix, so w stays
    // 0.
    offAxis.SetFrustum(-0.1f, 0.3f, 0.2f, -0.1f, 0.3f, 1000.0f);
    Matrix4x4f ortho;
    ortho.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.3f, 1000.0f);
    struct Case
    {
        const char* name;
        bool orthographic;
        // Null means the camera computes its own projection.
        const Matrix4x4f* explicitProjection;
        float w;
    } cases[] = {
        { "perspective", false, nullptr, 0.0f },
        { "orthographic", true, nullptr, 1.0f },
        { "affine projection, orthographic flag off", false, &ortho, 1.0f },
        { "off-axis perspective", false, &offAxis, 0.0f },
    };
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        // The camera is shared by all rows, so a matrix set by one row has to be reset for a row
        // that has none.
        if (c.explicitProjection != nullptr)
            camera.SetProjectionMatrix(*c.explicitProjection);
        else
            camera.ResetProjectionMatrix();
        ShaderPassContext context;
        camera.SetupRenderFresh(context, 0);
        // x and y come from the orthographic size 5 and the aspect 1.775, giving 8.875 and 5
        // whichever matrix is used.
        ExpectNear(Vector4f(5.0f * aspect, 5.0f, 0.0f, c.w), SetupVector(device, "tarvo_OrthoParams"), 1e-5f, c.name);
    }
}

// Each plane holds an inward normal and a distance, so a point p is inside when dot(normal, p) + w
// is not negative. The near plane (0, 0, 1, -0.3) accepts z from 0.3 up, and the far plane (0, 0,
// -1, 1000) accepts z up to 1000.
TEST_F(CameraSetupTest, ClipPlanesOfAnOrthographicCamera)
{
    Camera& camera = AddCamera();
    camera.SetOrthographic(true);
    ShaderPassContext context;
    camera.SetupRenderFresh(context, 0);
    // Half width 5 × 1136 / 640; the camera looks along world +z.
    const Vector4f expected[6] = { Vector4f(1.0f, 0.0f, 0.0f, 8.875f), Vector4f(-1.0f, 0.0f, 0.0f, 8.875f), Vector4f(0.0f, 1.0f, 0.0f, 5.0f),
        Vector4f(0.0f, -1.0f, 0.0f, 5.0f), Vector4f(0.0f, 0.0f, 1.0f, -0.3f), Vector4f(0.0f, 0.0f, -1.0f, 1000.0f) };
    // In the order of the expected planes: left, right, bottom, top, near, far.
    const char* names[6] = { "tarvo_CameraWorldClipPlanes0", "tarvo_CameraWorldClipPlanes1", "tarvo_CameraWorldClipPlanes2",
        "tarvo_CameraWorldClipPlanes3", "tarvo_CameraWorldClipPlanes4", "tarvo_CameraWorldClipPlanes5" };
    for (int i = 0; i < 6; ++i)
        ExpectNear(expected[i], SetupVector(device, names[i]), 1e-3f, names[i]);
}

TEST_F(CameraSetupTest, SetupWithTheViewportFlagActivatesTheTargetAndResetsTheStereoMode)
{
    Camera& camera = AddCamera();
    // The right half and half the height of a 1136 by 640 screen: x 568, y 0, width 568, height
    // 320.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    // Left over on purpose: if set-up did not replace it with 0 before the viewport step, x would
    // come out as 0 instead of 568.
    GetRenderBufferManager()->SetCurrentStereoUsage(1);
    ShaderPassContext context;
    // The index of the HDR keyword. With no HDR target, set-up has to turn it off.
    context.keywords.Enable(22);
    camera.SetupRenderFresh(context, kCameraSetupViewport);
    ASSERT_FALSE(device.viewports.empty());
    const RectInt viewport = device.viewports.back();
    EXPECT_EQ(568, viewport.x);
    EXPECT_EQ(0, viewport.y);
    EXPECT_EQ(568, viewport.width);
    EXPECT_EQ(320, viewport.height);
    EXPECT_FALSE(camera.GetCurrentTargetIsHDR());
    EXPECT_FALSE(context.keywords.IsEnabled(22));
    EXPECT_EQ(0, GetRenderBufferManager()->GetCurrentStereoUsage());
    // The device gets the view matrix as it is; the z flip applies only to the shader constants.
    EXPECT_TRUE(CompareApproximately(camera.GetWorldToCameraMatrix(), device.GetViewMatrix(), 0.0f));
}

// Covers three cases in turn on one camera: a target without surfaces, explicit buffers taken from
// two textures, and an ordinary target texture. Each step starts from the state the previous one
// left.
TEST_F(CameraSetupTest, TargetsForTheRender)
{
    caps->maxRenderTextureSize = 4096;
    caps->npotRenderTextureSupport = 2;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        caps->supportsRenderTextureFormat[format] = 1;
    Texture::TextureIdMap::Initialize();
    Camera& camera = AddCamera();
    std::vector<RenderTexture*> textures;
    // Passing false gives a texture that has a size but no surfaces. Each texture is kept in the
    // list so that the end of the test can destroy it.
    auto make = [&textures](bool create) {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(64);
        texture->SetHeight(32);
        texture->SetDepthFormat(2);
        if (create)
            texture->Create();
        textures.push_back(texture);
        return texture;
    };

    // A current target without surfaces is dropped: the camera renders to
    // the screen viewport.
    camera.SetCurrentTargetTexture(make(false));
    camera.SetViewportForRender();
    EXPECT_EQ(nullptr, camera.GetCurrentTargetTexture());
    EXPECT_EQ(1136, device.viewports.back().width);

    // Explicit buffers: one texture's colour with another's depth become
    // the targets as they are.
    RenderTexture* color = make(true);
    RenderTexture* depth = make(true);
    RenderSurfaceBase* colorSurface = color->GetColorSurface();
    camera.SetTargetBuffers(nullptr, 1, &colorSurface, depth->GetDepthSurface(), &color);
    camera.SetCurrentTargetTexture(nullptr);
    // False because the camera draws into a texture. Had the colour surface been traced back to
    // its texture, that texture's own depth would have been bound instead of the other one.
    EXPECT_FALSE(camera.SetActiveTargetForRender());
    EXPECT_EQ(colorSurface, device.active.color[0]);
    EXPECT_EQ(depth->GetDepthSurface(), device.active.depth);

    // A target texture goes through its own activation.
    camera.SetTargetTexture(color);
    EXPECT_FALSE(camera.SetActiveTargetForRender());
    // Setting a target texture must end the effect of the explicit depth buffer.
    EXPECT_EQ(color->GetDepthSurface(), device.active.depth);
    camera.SetTargetTexture(nullptr);
    // The camera and the device let go of the textures before they are destroyed.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    for (RenderTexture* texture : textures)
        DestroySingleObject(texture);
}
