/*
 * Caches the pixel camera found on the component's own game object, repeating the lookup at each
 * call while none is live.
 */
#include "Scripts/Kits/Camera2D/MotionComponent.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace Camera2DKit
{
    Ref<PixelCamera> MotionComponent::get_PixelCamera()
    {
        if (CameraKitChecks::IsNullOrDestroyed(pixelCamera))
            pixelCamera = GetComponent<PixelCamera>();
        return pixelCamera;
    }
}
