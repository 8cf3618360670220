// A camera's shadow snapshot: its view, the near and far planes square to
// it at the near clip and the shadow distance, the fade sphere of the stable
// fit, and the culling matrix rebuilt for a projection whose far corners do
// not follow its near ones.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"

namespace
{
class ShadowCullSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Object = CreateGameObject("tarvo_shadow_camera", { "Transform", "Camera" });
        m_Object->FindTransform()->SetPosition(Vector3f(0, 0, -10));
        camera = static_cast<Camera*>(m_Object->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera->SetFov(60.0f);
        camera->SetNear(0.3f);
        camera->SetFar(100.0f);
        camera->SetAspect(1.0f);
    }
    void TearDown() override { DestroyObjectImmediate(m_Object); }

    Camera* camera = nullptr;

private:
    GameObject* m_Object = nullptr;
};

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f)
            return false;
    return true;
}
}

TEST_F(ShadowCullSetupTest, PlanesAndFadeSphereFollowTheCameraAndTheShadowDistance)
{
    ShadowCullData data;
    SetupShadowCullData(*camera, nullptr, 0, nullptr, true, data, 50.0f);
    EXPECT_EQ(Vector3f(0, 0, 1), data.forward);
    EXPECT_TRUE(SameMatrix(camera->GetWorldToClipMatrix(), data.cullingMatrix));
    EXPECT_FLOAT_EQ(0.5f, data.shadowDistanceFraction);
    // Near at z -9.7, shadow far at 40, camera far at 90.
    EXPECT_NEAR(0.0f, data.shadowPlanes[4].GetDistanceToPoint(Vector3f(0, 0, -9.7f)), 1e-4f);
    EXPECT_NEAR(0.0f, data.GetShadowFarPlane().GetDistanceToPoint(Vector3f(3, 2, 40)), 1e-4f);
    EXPECT_GT(data.GetShadowFarPlane().GetDistanceToPoint(Vector3f(0, 0, 39)), 0.0f);
    EXPECT_NEAR(0.0f, data.cullingPlanes[5].GetDistanceToPoint(Vector3f(0, 0, 90)), 1e-4f);
    EXPECT_FLOAT_EQ(-10.0f, data.farPlaneBase);
    // The side planes are the camera's: a point on the view axis is inside.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(data.shadowPlanes[i].GetDistanceToPoint(Vector3f(0, 0, 0)), 0.0f) << i;
    // Stable fit: the sphere is moved forward by h = 0.4 × (1 - 60 / 180)
    // of the shadow distance and shrunk by the same share.
    const float h = 0.4f * (1.0f - 60.0f / 180.0f);
    EXPECT_TRUE(data.useFadeSphere);
    EXPECT_NEAR(-10.0f + h * 50.0f, data.fadeCentre.z, 1e-4f);
    EXPECT_NEAR((1.0f - h) * 50.0f, data.fadeRadius, 1e-4f);

    SetupShadowCullData(*camera, nullptr, 0, nullptr, false, data, 50.0f);
    EXPECT_FALSE(data.useFadeSphere);
    EXPECT_FLOAT_EQ(1e15f, data.fadeRadius);
}

TEST_F(ShadowCullSetupTest, AProjectionWhoseFarCornersDoNotFollowTheNearOnesCullsWithARebuiltOne)
{
    // An oblique projection: its near and far planes tilt with x, so its
    // corners lie at other depths than its near and far distances.
    Matrix4x4f oblique;
    oblique.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    oblique.Get(2, 0) = 0.2f;
    camera->SetProjectionMatrix(oblique);
    ShadowCullData data;
    SetupShadowCullData(*camera, nullptr, 0, nullptr, false, data, 50.0f);
    EXPECT_FALSE(SameMatrix(camera->GetWorldToClipMatrix(), data.cullingMatrix));
    Matrix4x4f rebuilt;
    rebuilt.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    rebuilt *= camera->GetWorldToCameraMatrix();
    EXPECT_TRUE(SameMatrix(rebuilt, data.cullingMatrix));
    Matrix4x4f product = data.cullingMatrix;
    product *= data.clipToWorld;
    EXPECT_TRUE(SameMatrix(Matrix4x4f::identity, product));
}
