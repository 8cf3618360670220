/*
 * Checks what a camera writes into CullingParameters once it has per-layer cull distances. The
 * planar test passes the result on to IsNodeWithinCullDistance and looks at which points survive,
 * under both projections and after the view matrix has been set explicitly. The spherical test
 * compares the written fields directly.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
RendererSceneEntry MakeLayerNode(int32_t layer)
{
    RendererSceneEntry node{};
    node.layer = layer;
    return node;
}
}

TEST_F(CameraTest, PlanarLayerDistancesCountFromTheCameraAlongTheViewAxis)
{
    // The camera stands off the origin and is turned, so a distance handed over without allowing
    // for its position and axis would fail the cases below.
    Camera& camera = AddCamera(0.0f, Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.3f, 1.1f, 0.0f), kRotationOrderZXY));
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    float distances[32] = {};
    distances[1] = 10.0f;
    camera.SetLayerCullDistances(distances);
    const CameraRay ray = camera.ViewportPointToRay(Vector3f(0.5f, 0.5f, 0.0f));
    struct Case
    {
        int32_t layer;
        float ahead;
        bool within;
    };
    // Each pair straddles a limit by 0.1: the far plane at 50 for layer 0, which has no distance
    // of its own, and 10 for layer 1. Counting from the near plane would move the second limit to
    // 10.5 and let 10.1 pass.
    const Case cases[] = {{0, 49.9f, true}, {0, 50.1f, false}, {1, 9.9f, true}, {1, 10.1f, false}};
    for (const bool orthographic : {false, true})
    {
        for (const bool explicitView : {false, true})
        {
            camera.SetOrthographic(orthographic);
            if (explicitView)
                camera.SetWorldToCameraMatrix(camera.GetWorldToCameraMatrix());
            CullingParameters parameters;
            camera.CalculateCullingParameters(parameters);
            EXPECT_EQ(parameters.layerCullMode, kLayerCullPlanar);
            EXPECT_EQ(parameters.cullingPlaneCount, 6);
            for (const Case& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "orthographic " << orthographic << " explicit " << explicitView << " layer " << c.layer << " at " << c.ahead);
                // A box without extent reduces the plane test to the position of its centre, which
                // makes the limit sharp.
                const AABB point(camera.GetPosition() + Normalize(ray.direction) * c.ahead, Vector3f(0, 0, 0));
                EXPECT_EQ(IsNodeWithinCullDistance(point, MakeLayerNode(c.layer), parameters), c.within);
            }
        }
    }
}

TEST_F(CameraTest, SphericalLayerDistancesArriveUnchanged)
{
    Camera& camera = AddCamera(0.0f, Vector3f(4, 0, 0));
    float distances[32] = {};
    distances[2] = 7.5f;
    camera.SetLayerCullDistances(distances);
    camera.SetLayerCullSpherical(true);
    camera.SetCullingMask(0x5u);
    CullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullSpherical);
    EXPECT_EQ(parameters.layerFarCullDistances[0], 0.0f);
    EXPECT_EQ(parameters.layerFarCullDistances[2], 7.5f);
    EXPECT_EQ(parameters.position, Vector3f(4, 0, 0));
    EXPECT_EQ(parameters.cullingMask, 0x5u);
    EXPECT_EQ(parameters.lodParameters.cameraPixelHeight, 640);
    EXPECT_EQ(parameters.lodParameters.fieldOfView, camera.GetFov());
}
