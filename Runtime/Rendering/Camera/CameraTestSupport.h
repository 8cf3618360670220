#pragma once
// Test support for cameras: a fixed 1136 x 640 screen installed for the
// test's scope, the camera module started (temporary pool and render-loop
// seam), and cameras on game objects destroyed with the fixture.
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"

class TarvoFixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }

    int32_t width = 1136;
    int32_t height = 640;
};

// A screen showing stereoscopic output: cameras on it render in stereo,
// those with a target texture do not.
class TarvoStereoScreen : public TarvoFixedScreen
{
public:
    bool GetStereoscopicOutput() const override { return true; }
};

class CameraTest : public testing::Test
{
protected:
    CameraTest()
    {
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    ~CameraTest() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        }
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        CameraModuleCleanup();
        SetScreenManager(nullptr);
    }

    // An active, enabled camera (registered with the render manager) at the
    // pose, with the depth.
    Camera& AddCamera(float depth = 0.0f, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), const Quaternionf& rotation = Quaternionf())
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPositionAndRotation(position, rotation);
        Camera* camera = static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera->SetDepth(depth);
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        return *camera;
    }

    static std::vector<Camera*> Resolve(const RenderManager::CameraList& list)
    {
        std::vector<Camera*> cameras;
        for (int32_t id : list)
            cameras.push_back(static_cast<Camera*>(InstanceIDToObject(id)));
        return cameras;
    }

    TarvoFixedScreen m_Screen;

private:
    std::vector<int32_t> m_GameObjects;
};
