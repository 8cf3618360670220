#pragma once
// Test support for camera stacks: forward cameras forced into an
// intermediate texture, and the stacks the render manager's on-screen
// cameras then form.
#include <initializer_list>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"

inline CameraStacks BuildForcedIntermediateStacks(std::initializer_list<Camera*> cameras)
{
    for (Camera* camera : cameras)
    {
        camera->SetRenderingPath(kRenderPathForward);
        camera->SetForceIntoRT(true);
    }
    CameraStacks stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    return stacks;
}
