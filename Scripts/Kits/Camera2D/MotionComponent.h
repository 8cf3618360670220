#pragma once
// "Camera2DKit.MotionComponent": the base of the kit's motion components
// and constraints. It sits on a pixel camera's game object, finds that
// camera (again once a cached one is gone) and switches through the
// behaviour's enabled flag.
#include "Scripts/Kits/Camera2D/MotionState.h"

namespace Camera2DKit
{
    class MotionComponent : public TarvoEngine::MonoBehaviour, public ICameraModule
    {
        TARVO_CLASS_NAMED(MotionComponent, TarvoEngine::MonoBehaviour, "MotionComponent", "Camera2DKit", KitTexts::kGameImage, ICameraModule)
    public:
        Ref<PixelCamera> get_PixelCamera() override;
        bool get_Enabled() override { return get_enabled(); }
        void set_Enabled(bool value) override { set_enabled(value); }

        Ref<PixelCamera> pixelCamera;
    };
}
