#include "Runtime/Scripting/Bindings/CameraBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    Camera& CameraOf(ScriptObject* self) { return *Bindings::NativeOrRaise<Camera>(self); }

    ScriptObject* GetMain() { return Bindings::WrapperOf(FindMainCamera()); }
    void GetPixelRect(ScriptObject* self, Rectf* out) { *out = CameraOf(self).GetScreenViewportRect(); }
    void SetPixelRect(ScriptObject* self, Rectf* value) { CameraOf(self).SetScreenViewportRect(*value); }
    void GetRect(ScriptObject* self, Rectf* out) { *out = CameraOf(self).GetNormalizedViewportRect(); }
    void SetRect(ScriptObject* self, Rectf* value) { CameraOf(self).SetNormalizedViewportRect(*value); }
    float GetOrthographicSize(ScriptObject* self) { return CameraOf(self).GetOrthographicSize(); }
    void SetOrthographicSize(ScriptObject* self, float value) { CameraOf(self).SetOrthographicSize(value); }
    void SetOrthographic(ScriptObject* self, bool value) { CameraOf(self).SetOrthographic(value); }
}

void RegisterCameraBindings()
{
    RegisterInternalCall("TarvoEngine.Camera::get_main()", &GetMain);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_pixelRect(TarvoEngine.Rect&)", &GetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_pixelRect(TarvoEngine.Rect&)", &SetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_rect(TarvoEngine.Rect&)", &GetRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_rect(TarvoEngine.Rect&)", &SetRect);
    RegisterInternalCall("TarvoEngine.Camera::get_orthographicSize()", &GetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographicSize(System.Single)", &SetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographic(System.Boolean)", &SetOrthographic);
}
