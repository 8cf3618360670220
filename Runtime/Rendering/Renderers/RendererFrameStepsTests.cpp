/*
 * Checks three per-frame camera steps by their visible effects: the motion vector frame counter,
 * the stored previous view-projection and the emptying of intermediate renderers. Each test adds
 * its cameras through the fixture and runs the step through the render loop or render manager.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Renderers/IntermediateRendererTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"

TEST_F(CameraTest, TheMotionVectorFrameAdvancesOnlyForCamerasThatWantMotionVectors)
{
    Camera& camera = AddCamera();
    RendererUpdateTable& table = *GetRendererUpdateTable();
    const int32_t frame = table.GetMotionVectorFrame();
    camera.SetDepthTextureMode(1);
    GetRenderLoop()->UpdateMotionVectorFrame();
    EXPECT_EQ(frame, table.GetMotionVectorFrame());
    // Mode 1 left the counter at frame; adding bit 4 makes the same call step it to frame + 1.
    camera.SetDepthTextureMode(1 | 4);
    GetRenderLoop()->UpdateMotionVectorFrame();
    EXPECT_EQ(frame + 1, table.GetMotionVectorFrame());
}

TEST_F(CameraTest, EveryCameraKeepsLastFramesViewProjectionWithoutMotionVectors)
{
    Camera& camera = AddCamera();
    const Matrix4x4f enabled = camera.GetPreviousViewProjection();
    camera.GetGameObject()->FindTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    GetRenderLoop()->UpdateMotionVectorFrame();
    // No depth texture mode was set here, yet the stored matrix must have followed the move.
    const Matrix4x4f moved = camera.GetPreviousViewProjection();
    EXPECT_FALSE(CompareApproximately(enabled, moved, 0.0f));
    // The camera has not moved since, so storing again must give exactly the same matrix.
    camera.StorePreviousViewProjection();
    EXPECT_TRUE(CompareApproximately(moved, camera.GetPreviousViewProjection(), 0.0f));
}

TEST_F(CameraTest, EveryCameraEmptiesItsOwnIntermediateRenderers)
{
    int32_t destroyed = 0;
    Camera& first = AddCamera(0.0f);
    Camera& second = AddCamera(1.0f);
    first.GetIntermediateRenderers().Add(new TarvoCountedIntermediateRenderer(&destroyed));
    second.GetIntermediateRenderers().Add(new TarvoCountedIntermediateRenderer(&destroyed));
    // Uneven numbers, one and two, make the expected total 3.
    second.GetIntermediateRenderers().Add(new TarvoCountedIntermediateRenderer(&destroyed));
    GetRenderManager().ClearCameraIntermediateRenderers();
    EXPECT_EQ(3, destroyed);
    EXPECT_EQ(0u, first.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(0u, second.GetIntermediateRenderers().GetCount());
}
