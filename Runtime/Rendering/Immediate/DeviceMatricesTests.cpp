/*
 * Checks the matrix helpers against a recording device by comparing the matrices it ends up with,
 * with zero tolerance except for the camera viewport case. Load and ExpectLoaded form a pair: one
 * sets three distinguishable translations from a single number, the other checks that the same
 * number comes back. The last test covers GraphicsHelper::SetRenderTargets and how it moves
 * pending actions out of the surfaces.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Immediate/MatrixStack.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"

namespace
{
Matrix4x4f Shifted(float x)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    return m;
}

Matrix4x4f Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, nearPlane, farPlane);
    return m;
}

class DeviceMatricesTest : public CameraTest
{
protected:
    // Projection, view and world get shifts x, x + 1 and x + 2, so a mix-up between them would
    // show. The world goes last because setting the view resets it.
    void Load(float x)
    {
        device.SetProjectionMatrix(Shifted(x));
        device.SetViewMatrix(Shifted(x + 1.0f));
        device.SetWorldMatrix(Shifted(x + 2.0f));
    }
    // With world false the world must be the identity, not the loaded shift.
    void ExpectLoaded(float x, bool world)
    {
        EXPECT_TRUE(CompareApproximately(Shifted(x), device.GetProjectionMatrix(), 0.0f));
        EXPECT_TRUE(CompareApproximately(Shifted(x + 1.0f), device.GetViewMatrix(), 0.0f));
        EXPECT_TRUE(CompareApproximately(world ? Shifted(x + 2.0f) : Matrix4x4f::identity, device.GetWorldMatrix(), 0.0f));
    }

    RenderTargetRecordingDevice device;
};
}

TEST_F(DeviceMatricesTest, ScopesPutTheMatricesBackWithTheWorldLast)
{
    Load(10.0f);
    {
        DeviceMatricesScope scope;
        Load(20.0f);
    }
    ExpectLoaded(10.0f, true);
    {
        // View and projection only: restoring the view resets the world.
        DeviceViewProjectionScope scope;
        Load(30.0f);
    }
    // The world shift of 32 set inside the scope is gone, and the outer 12 does not return either.
    ExpectLoaded(10.0f, false);
}

TEST_F(DeviceMatricesTest, PixelAndFullScreenMatrices)
{
    device.SetViewMatrix(Shifted(5.0f));
    LoadPixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f), device, false);
    EXPECT_TRUE(CompareApproximately(Ortho(10.0f, 110.0f, 20.0f, 70.0f, -1.0f, 100.0f), device.GetProjectionMatrix(), 0.0f));
    // The earlier shift of 5 survives because setViewIdentity was false.
    EXPECT_TRUE(CompareApproximately(Shifted(5.0f), device.GetViewMatrix(), 0.0f));

    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
    EXPECT_TRUE(CompareApproximately(Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f), device.GetProjectionMatrix(), 0.0f));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, device.GetViewMatrix(), 0.0f));

    SetupPixelCorrectScreen(device);
    EXPECT_EQ(1136, device.viewports.back().width);
    EXPECT_EQ(640, device.viewports.back().height);
    EXPECT_TRUE(CompareApproximately(Ortho(0.0f, 1136.0f, 0.0f, 640.0f, -1.0f, 100.0f), device.GetProjectionMatrix(), 0.0f));

    // The GL pixel matrix follows the current camera only.
    device.SetProjectionMatrix(Shifted(1.0f));
    // There is no current camera yet, so the projection set just above must stay untouched.
    GLLoadPixelMatrix();
    EXPECT_TRUE(CompareApproximately(Shifted(1.0f), device.GetProjectionMatrix(), 0.0f));
    Camera& camera = AddCamera();
    // The right half and lower half of a 1136 by 640 screen: x runs from 568 to 1136 and y from 0
    // to 320, the edges expected below.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    GLLoadPixelMatrix();
    EXPECT_TRUE(CompareApproximately(Ortho(568.0f, 1136.0f, 0.0f, 320.0f, -1.0f, 100.0f), device.GetProjectionMatrix(), 1e-6f));
}

TEST_F(DeviceMatricesTest, ExplicitTargetsTakeAndClearTheSurfacesPendingActions)
{
    RenderSurfaceBase color = {}, depth = {};
    color.colorSurface = true;
    color.loadAction = 1;
    color.storeAction = 1;
    depth.loadAction = 2;
    RenderSurfaceBase* colors[1] = { &color };
    GraphicsHelper::SetRenderTargets(device, 1, colors, &depth, 0, -1, 0, 0);
    ASSERT_EQ(1u, device.setups.size());
    EXPECT_EQ(&color, device.setups[0].color[0]);
    EXPECT_EQ(1, device.setups[0].colorLoadAction[0]);
    EXPECT_EQ(1, device.setups[0].colorStoreAction[0]);
    EXPECT_EQ(2, device.setups[0].depthLoadAction);
    // One sum checks all three fields: left uncleared, they would give 1 + 1 + 2 = 4.
    EXPECT_EQ(0, color.loadAction + color.storeAction + depth.loadAction);
}
