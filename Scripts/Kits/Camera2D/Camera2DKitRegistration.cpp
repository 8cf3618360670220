#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/MotionValue.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/Camera2D/PixelSnappers.h"
#include "Scripts/Kits/Camera2D/PointerInputGate.h"

namespace Camera2DKit
{
    namespace
    {
        constexpr const char* kCameraKitNamespace = "Camera2DKit";
        constexpr uint32_t kCameraKitSerialized = kFieldPrivate;
        constexpr uint32_t kCameraKitState = kFieldPrivate | kFieldNotSerialized;

        void RegisterGateAndChecks(ScriptRegistration& r)
        {
            r.Class<CameraKitChecks>(kCameraKitNamespace, "CameraKitChecks")
                .TARVO_METHOD(CameraKitChecks, IsNullOrDestroyed)
                .TARVO_METHOD(CameraKitChecks, IsValidPixelsPerUnit)
                .TARVO_METHOD(CameraKitChecks, RequireValidPixelsPerUnit)
                .TARVO_METHOD(CameraKitChecks, RequirePlayMode);
            r.Class<IPointerInputGate>(kCameraKitNamespace, "IPointerInputGate");
            r.Class<OpenPointerInputGate>(kCameraKitNamespace, "OpenPointerInputGate")
                .Implements<IPointerInputGate>()
                .TARVO_METHOD(OpenPointerInputGate, get_Instance);
            r.Class<PointerInputGate>(kCameraKitNamespace, "PointerInputGate")
                .TARVO_METHOD(PointerInputGate, get_Current)
                .TARVO_METHOD(PointerInputGate, set_Current)
                .TARVO_METHOD(PointerInputGate, CanUsePointer);
            r.Class<UiPointerInputGate>(kCameraKitNamespace, "UiPointerInputGate")
                .Implements<IPointerInputGate>()
                .TARVO_FIELD(UiPointerInputGate, registerWhenEnabled, kCameraKitSerialized)
                .TARVO_METHOD(UiPointerInputGate, get_RegisterWhenEnabled)
                .TARVO_METHOD(UiPointerInputGate, set_RegisterWhenEnabled)
                .MessageMethods();
        }

        void RegisterPixelCamera(ScriptRegistration& r)
        {
            r.Class<PixelScaleMode>(kCameraKitNamespace, "PixelScaleMode")
                .Value("Unscaled", PixelScaleMode::Unscaled)
                .Value("IntegerFit", PixelScaleMode::IntegerFit)
                .Value("IntegerCover", PixelScaleMode::IntegerCover)
                .Value("Cover", PixelScaleMode::Cover)
                .Value("ReferenceHeight", PixelScaleMode::ReferenceHeight)
                .Value("ReferenceWidth", PixelScaleMode::ReferenceWidth);
            r.Class<PixelSnapMode>(kCameraKitNamespace, "PixelSnapMode")
                .Value("None", PixelSnapMode::None)
                .Value("ArtPixel", PixelSnapMode::ArtPixel)
                .Value("ScreenPixel", PixelSnapMode::ScreenPixel);
            r.Class<MotionValue>(kCameraKitNamespace, "MotionValue")
                .TARVO_FIELD(MotionValue, x, kFieldPublic)
                .TARVO_FIELD(MotionValue, y, kFieldPublic)
                .TARVO_FIELD(MotionValue, zoom, kFieldPublic)
                .TARVO_METHOD(MotionValue, get_Zero)
                .Method<static_cast<bool (MotionValue::*)(const Ref<ScriptObject>&) const>(&MotionValue::Equals)>("Equals")
                .TARVO_METHOD(MotionValue, GetHashCode)
                .TARVO_METHOD(MotionValue, ToString);
            r.Class<IPositionConstraint>(kCameraKitNamespace, "IPositionConstraint");
            r.Class<IZoomConstraint>(kCameraKitNamespace, "IZoomConstraint");
            r.Class<PixelCamera>(kCameraKitNamespace, "PixelCamera")
                .TARVO_FIELD(PixelCamera, transform, kCameraKitState)
                .TARVO_FIELD(PixelCamera, camera, kCameraKitState)
                .TARVO_FIELD(PixelCamera, savedViewportRect, kCameraKitState)
                .TARVO_FIELD(PixelCamera, positionConstraint, kCameraKitState)
                .TARVO_FIELD(PixelCamera, zoomConstraint, kCameraKitState)
                .TARVO_FIELD(PixelCamera, scaleMode, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, referenceWidth, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, referenceHeight, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, pixelsPerUnit, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, zoom, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, snapMode, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, evenPixelRect, kCameraKitSerialized)
                .TARVO_FIELD(PixelCamera, effectivePixelsPerUnit, kCameraKitState)
                .TARVO_FIELD(PixelCamera, effectiveUnitsPerPixel, kCameraKitState)
                .TARVO_FIELD(PixelCamera, logicalPosition, kCameraKitState)
                .TARVO_FIELD(PixelCamera, appliedPosition, kCameraKitState)
                .TARVO_METHOD(PixelCamera, get_Main)
                .TARVO_METHOD(PixelCamera, get_Rendering)
                .TARVO_METHOD(PixelCamera, set_Rendering)
                .TARVO_METHOD(PixelCamera, get_PixelsPerUnit)
                .TARVO_METHOD(PixelCamera, set_PixelsPerUnit)
                .TARVO_METHOD(PixelCamera, get_Zoom)
                .TARVO_METHOD(PixelCamera, set_Zoom)
                .TARVO_METHOD(PixelCamera, get_WorldViewSize)
                .TARVO_METHOD(PixelCamera, get_Position)
                .TARVO_METHOD(PixelCamera, SetPosition)
                .TARVO_METHOD(PixelCamera, GetMotionValue)
                .TARVO_METHOD(PixelCamera, ApplyMotionValue)
                .TARVO_METHOD(PixelCamera, get_PositionConstraint)
                .TARVO_METHOD(PixelCamera, get_ZoomConstraint)
                .TARVO_METHOD(PixelCamera, SetPositionConstraint)
                .TARVO_METHOD(PixelCamera, SetZoomConstraint)
                .TARVO_METHOD(PixelCamera, RecalculateProjection)
                .MessageMethods();
        }

        void RegisterSnappers(ScriptRegistration& r)
        {
            r.Class<PixelSnapperBase>(kCameraKitNamespace, "PixelSnapperBase")
                .TARVO_FIELD(PixelSnapperBase, transform, kCameraKitState)
                .TARVO_FIELD(PixelSnapperBase, spriteRenderer, kCameraKitState)
                .TARVO_FIELD(PixelSnapperBase, alignToSprite, kCameraKitSerialized)
                .TARVO_METHOD(PixelSnapperBase, get_AlignToSprite)
                .TARVO_METHOD(PixelSnapperBase, set_AlignToSprite)
                .TARVO_METHOD(PixelSnapperBase, GetSpritePixelOffset)
                .TARVO_METHOD(PixelSnapperBase, ComputeSnappedPosition);
            r.Class<PixelSnapper>(kCameraKitNamespace, "PixelSnapper")
                .TARVO_FIELD(PixelSnapper, editModeOnly, kCameraKitSerialized)
                .TARVO_FIELD(PixelSnapper, snapEveryFrame, kCameraKitSerialized)
                .TARVO_FIELD(PixelSnapper, removeInPlayMode, kCameraKitSerialized)
                .MessageMethods();
            r.Class<VisualPixelSnapper>(kCameraKitNamespace, "VisualPixelSnapper")
                .TARVO_FIELD(VisualPixelSnapper, logicalPosition, kCameraKitState)
                .MessageMethods();
        }
    }
}

int32_t RegisterCamera2DKitClasses()
{
    ScriptRegistration r(KitTexts::kGameImage);
    Camera2DKit::RegisterGateAndChecks(r);
    Camera2DKit::RegisterPixelCamera(r);
    Camera2DKit::RegisterSnappers(r);
    return r.GetErrorCount();
}
