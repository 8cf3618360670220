/*
 * Answers script Camera calls by passing each on to the native Camera. Calls with a receiver go
 * through ScriptedCamera, which yields a live camera or raises; the main camera getter has no
 * receiver and searches for one instead. Rects, matrices and points cross by address, plain
 * numbers and flags by value.
 */
#include "Runtime/Scripting/Bindings/CameraBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // The dereference relies on NativeOrRaise raising for a null or dead wrapper instead of
    // returning null, so the functions below need no check of their own.
    Camera& ScriptedCamera(ScriptObject* self) { return *Bindings::NativeOrRaise<Camera>(self); }

    ScriptObject* CameraGetMain() { return Bindings::WrapperOf(FindMainCamera()); }
    // When the receiver raises, out keeps its old contents, because the rect must be fetched
    // before it can be assigned. The other getters with an out parameter behave alike.
    void CameraGetPixelRect(ScriptObject* self, Rectf* out) { *out = ScriptedCamera(self).GetScreenViewportRect(); }
    void CameraSetPixelRect(ScriptObject* self, Rectf* value) { ScriptedCamera(self).SetScreenViewportRect(*value); }
    void CameraGetRect(ScriptObject* self, Rectf* out) { *out = ScriptedCamera(self).GetNormalizedViewportRect(); }
    void CameraSetRect(ScriptObject* self, Rectf* value) { ScriptedCamera(self).SetNormalizedViewportRect(*value); }
    // Width and height come from the camera's integer rect, not from a cast of the float rect
    // here, so the rounding is left to Camera.
    int32_t CameraGetPixelWidth(ScriptObject* self) { return ScriptedCamera(self).GetScreenViewportRectInt().width; }
    int32_t CameraGetPixelHeight(ScriptObject* self) { return ScriptedCamera(self).GetScreenViewportRectInt().height; }
    void CameraGetWorldToCameraMatrix(ScriptObject* self, Matrix4x4f* out) { *out = ScriptedCamera(self).GetWorldToCameraMatrix(); }
    void CameraGetProjectionMatrix(ScriptObject* self, Matrix4x4f* out) { *out = ScriptedCamera(self).GetProjectionMatrix(); }
    // The out vector is assigned only after the conversion has read the point, so both may be the
    // same vector.
    void CameraScreenToWorldPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = ScriptedCamera(self).ScreenToWorldPoint(*point); }
    float CameraGetOrthographicSize(ScriptObject* self) { return ScriptedCamera(self).GetOrthographicSize(); }
    void CameraSetOrthographicSize(ScriptObject* self, float value) { ScriptedCamera(self).SetOrthographicSize(value); }
    void CameraSetOrthographic(ScriptObject* self, bool value) { ScriptedCamera(self).SetOrthographic(value); }
}

void RegisterCameraBindings()
{
    // Each name spells out the script parameter list, which must agree with the function: a type
    // with & is a pointer here, System.Single a float, System.Boolean a bool. The receiver is left
    // out of the list, except in INTERNAL_CALL_ScreenToWorldPoint, which names it as its first
    // parameter.
    RegisterInternalCall("TarvoEngine.Camera::get_main()", &CameraGetMain);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_pixelRect(TarvoEngine.Rect&)", &CameraGetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_pixelRect(TarvoEngine.Rect&)", &CameraSetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_rect(TarvoEngine.Rect&)", &CameraGetRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_rect(TarvoEngine.Rect&)", &CameraSetRect);
    RegisterInternalCall("TarvoEngine.Camera::get_pixelWidth()", &CameraGetPixelWidth);
    RegisterInternalCall("TarvoEngine.Camera::get_pixelHeight()", &CameraGetPixelHeight);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_worldToCameraMatrix(TarvoEngine.Matrix4x4&)", &CameraGetWorldToCameraMatrix);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_projectionMatrix(TarvoEngine.Matrix4x4&)", &CameraGetProjectionMatrix);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &CameraScreenToWorldPoint);
    RegisterInternalCall("TarvoEngine.Camera::get_orthographicSize()", &CameraGetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographicSize(System.Single)", &CameraSetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographic(System.Boolean)", &CameraSetOrthographic);
}
