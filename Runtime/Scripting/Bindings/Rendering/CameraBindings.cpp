// The internal calls of the script Camera: its settings, its viewport in
// pixels and normalized, its matrices and point and ray conversions, the
// main, current and all cameras, an immediate render and the raycasts the
// mouse-event sender makes. A null or destroyed receiver raises
// NullReferenceException.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include <cfloat>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraCulling.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // The built-in layer the camera's raycasts never hit.
    constexpr uint32_t kCameraIgnoreRaycastLayer = 2;
    // The render flags of a render outside the frame's camera loop.
    constexpr uint32_t kCameraScriptRenderFlags = 4;

    Camera& ScriptedCamera(ScriptObject* self) { return *NativeOrRaise<Camera>(self); }

    float GetNearClipPlane(ScriptObject* self) { return ScriptedCamera(self).GetNear(); }
    float GetFarClipPlane(ScriptObject* self) { return ScriptedCamera(self).GetFar(); }
    float GetOrthographicSize(ScriptObject* self) { return ScriptedCamera(self).GetOrthographicSize(); }
    void SetOrthographicSize(ScriptObject* self, float value) { ScriptedCamera(self).SetOrthographicSize(value); }
    void SetOrthographic(ScriptObject* self, bool value) { ScriptedCamera(self).SetOrthographic(value); }
    float GetDepth(ScriptObject* self) { return ScriptedCamera(self).GetDepth(); }
    int32_t GetCullingMask(ScriptObject* self) { return static_cast<int32_t>(ScriptedCamera(self).GetCullingMask()); }
    void SetCullingMask(ScriptObject* self, int32_t mask) { ScriptedCamera(self).SetCullingMask(static_cast<uint32_t>(mask)); }
    int32_t GetEventMask(ScriptObject* self) { return static_cast<int32_t>(ScriptedCamera(self).GetEventMask()); }
    void SetBackgroundColor(ScriptObject* self, ColorRGBAf* color) { ScriptedCamera(self).SetBackgroundColor(*color); }
    void GetRect(ScriptObject* self, Rectf* out) { *out = ScriptedCamera(self).GetNormalizedViewportRect(); }
    void SetRect(ScriptObject* self, Rectf* value) { ScriptedCamera(self).SetNormalizedViewportRect(*value); }
    void GetPixelRect(ScriptObject* self, Rectf* out) { *out = ScriptedCamera(self).GetScreenViewportRect(); }
    void SetPixelRect(ScriptObject* self, Rectf* value) { ScriptedCamera(self).SetScreenViewportRect(*value); }
    ScriptObject* GetTargetTexture(ScriptObject* self) { return WrapperOf(ScriptedCamera(self).GetTargetTexture()); }
    void SetTargetTexture(ScriptObject* self, ScriptObject* texture) { ScriptedCamera(self).SetTargetTexture(NativeOrNull<RenderTexture>(texture)); }
    int32_t GetPixelWidth(ScriptObject* self) { return ScriptedCamera(self).GetScreenViewportRectInt().width; }
    int32_t GetPixelHeight(ScriptObject* self) { return ScriptedCamera(self).GetScreenViewportRectInt().height; }
    void GetWorldToCameraMatrix(ScriptObject* self, Matrix4x4f* out) { *out = ScriptedCamera(self).GetWorldToCameraMatrix(); }
    void GetProjectionMatrix(ScriptObject* self, Matrix4x4f* out) { *out = ScriptedCamera(self).GetProjectionMatrix(); }
    int32_t GetClearFlags(ScriptObject* self) { return static_cast<int32_t>(ScriptedCamera(self).GetClearFlags()); }
    void SetClearFlags(ScriptObject* self, int32_t flags) { ScriptedCamera(self).SetClearFlags(static_cast<uint32_t>(flags)); }
    int32_t GetTargetDisplay(ScriptObject* self) { return ScriptedCamera(self).GetTargetDisplay(); }

    void WorldToScreenPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = ScriptedCamera(self).WorldToScreenPoint(*point); }
    void ViewportToWorldPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = ScriptedCamera(self).ViewportToWorldPoint(*point); }
    void ScreenToWorldPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = ScriptedCamera(self).ScreenToWorldPoint(*point); }
    void ScreenToViewportPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = ScriptedCamera(self).ScreenToViewportPoint(*point); }

    Ray ToRay(const CameraRay& ray) { return Ray{ ray.origin, ray.direction }; }

    // Only x and y of the position place a ray.
    void ViewportPointToRay(ScriptObject* self, Vector3f* point, Ray* out)
    {
        *out = ToRay(ScriptedCamera(self).ViewportPointToRay(Vector3f(point->x, point->y, 0.0f)));
    }

    void ScreenPointToRay(ScriptObject* self, Vector3f* point, Ray* out)
    {
        *out = ToRay(ScriptedCamera(self).ScreenPointToRay(Vector3f(point->x, point->y, 0.0f)));
    }

    ScriptObject* GetMain() { return WrapperOf(FindMainCamera()); }

    ScriptObject* GetCurrent()
    {
        RenderManager* manager = GetRenderManagerPtr();
        return manager != nullptr ? WrapperOf(manager->GetCurrentCameraPtr()) : nullptr;
    }

    int32_t CountAllCameras()
    {
        const RenderManager* manager = GetRenderManagerPtr();
        return manager != nullptr ? static_cast<int32_t>(manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size()) : 0;
    }

    int32_t GetAllCamerasCount() { return CountAllCameras(); }

    int32_t WriteCameraList(ScriptingObjectPtr array, int32_t first, const RenderManager::CameraList& cameras)
    {
        for (int32_t id : cameras)
        {
            Camera* camera = PPtr<Camera>(id);
            Scripting::SetArrayObjectElement(array, first++, ToScriptingObject(WrapperOf(camera)));
        }
        return first;
    }

    // On-screen cameras first, then the off-screen ones, each list in its
    // depth order; elements after the last camera are left as they are.
    int32_t GetAllCameras(ScriptObject* cameras)
    {
        const ScriptingObjectPtr array = Scripting::RequireNonNull(ToScriptingObject(cameras));
        const int32_t count = CountAllCameras();
        if (Scripting::GetArrayLength(array) < count)
            Scripting::RaiseArgumentException(
                "Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to get the needed size.");
        if (count == 0)
            return 0;
        const RenderManager& manager = *GetRenderManagerPtr();
        WriteCameraList(array, WriteCameraList(array, 0, manager.GetOnscreenCameras()), manager.GetOffscreenCameras());
        return count;
    }

    void SetUseOcclusionCulling(ScriptObject* self, bool enabled) { ScriptedCamera(self).SetOcclusionCulling(enabled); }

    void Render(ScriptObject* self) { ScriptedCamera(self).StandaloneRender(kCameraScriptRenderFlags, nullptr, ""); }

    // The normalized ray and the mask of a camera raycast; false when the
    // cast cannot hit anything. The passed mask takes no part: the camera's
    // culling and event masks decide, never the ignore-raycast layer.
    bool PrepareCameraRaycast(Camera& camera, const Ray& ray, float distance, Ray& outRay, int32_t& outMask)
    {
        if (distance < FLT_EPSILON)
            return false;
        const float length = Magnitude(ray.direction);
        if (length <= 1e-5f)
            return false;
        outRay = Ray{ ray.origin, ray.direction / length };
        outMask = static_cast<int32_t>(camera.GetCullingMask() & camera.GetEventMask() & ~(1u << kCameraIgnoreRaycastLayer));
        return true;
    }

    ScriptObject* RaycastTry(ScriptObject* self, Ray* ray, float distance, int32_t)
    {
        Camera& camera = ScriptedCamera(self);
        IRaycast* raycast = GetIRaycast();
        Ray query;
        int32_t mask = 0;
        if (raycast == nullptr || !PrepareCameraRaycast(camera, *ray, distance, query, mask))
            return nullptr;
        RaycastHit hit{};
        if (!raycast->Raycast(query.origin, query.direction, mask, kQueryTriggerUseGlobal, hit, distance))
            return nullptr;
        return WrapperOf(raycast->GetHitGameObject(hit));
    }

    ScriptObject* RaycastTry2D(ScriptObject* self, Ray* ray, float distance, int32_t)
    {
        Camera& camera = ScriptedCamera(self);
        IPhysics2D* physics = GetIPhysics2D();
        Ray query;
        int32_t mask = 0;
        if (physics == nullptr || !PrepareCameraRaycast(camera, *ray, distance, query, mask))
            return nullptr;
        RaycastHit2D hit{};
        if (!physics->GetRayIntersection(query, mask, hit, distance))
            return nullptr;
        return WrapperOf(physics->GetHitGameObject(hit));
    }

    // A cull tells the script side through its static pre-cull hook.
    void FireScriptPreCull(Camera& camera)
    {
        if (ScriptingBridge* bridge = GetScriptingBridge())
            bridge->InvokeEngineStaticMethod("Camera", "FireOnPreCull", camera);
    }
}

void RegisterCameraBindings()
{
    SetCameraPreCullScriptHook(&FireScriptPreCull);
    RegisterInternalCall("TarvoEngine.Camera::get_nearClipPlane", &GetNearClipPlane);
    RegisterInternalCall("TarvoEngine.Camera::get_farClipPlane", &GetFarClipPlane);
    RegisterInternalCall("TarvoEngine.Camera::get_orthographicSize", &GetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographicSize", &SetOrthographicSize);
    RegisterInternalCall("TarvoEngine.Camera::set_orthographic", &SetOrthographic);
    RegisterInternalCall("TarvoEngine.Camera::get_depth", &GetDepth);
    RegisterInternalCall("TarvoEngine.Camera::get_cullingMask", &GetCullingMask);
    RegisterInternalCall("TarvoEngine.Camera::set_cullingMask", &SetCullingMask);
    RegisterInternalCall("TarvoEngine.Camera::get_eventMask", &GetEventMask);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_backgroundColor", &SetBackgroundColor);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_rect", &GetRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_rect", &SetRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_pixelRect", &GetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_pixelRect", &SetPixelRect);
    RegisterInternalCall("TarvoEngine.Camera::get_targetTexture", &GetTargetTexture);
    RegisterInternalCall("TarvoEngine.Camera::set_targetTexture", &SetTargetTexture);
    RegisterInternalCall("TarvoEngine.Camera::get_pixelWidth", &GetPixelWidth);
    RegisterInternalCall("TarvoEngine.Camera::get_pixelHeight", &GetPixelHeight);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_worldToCameraMatrix", &GetWorldToCameraMatrix);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_projectionMatrix", &GetProjectionMatrix);
    RegisterInternalCall("TarvoEngine.Camera::get_clearFlags", &GetClearFlags);
    RegisterInternalCall("TarvoEngine.Camera::set_clearFlags", &SetClearFlags);
    RegisterInternalCall("TarvoEngine.Camera::get_targetDisplay", &GetTargetDisplay);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", &WorldToScreenPoint);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", &ViewportToWorldPoint);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", &ScreenToWorldPoint);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint", &ScreenToViewportPoint);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ViewportPointToRay", &ViewportPointToRay);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &ScreenPointToRay);
    RegisterInternalCall("TarvoEngine.Camera::get_main", &GetMain);
    RegisterInternalCall("TarvoEngine.Camera::get_current", &GetCurrent);
    RegisterInternalCall("TarvoEngine.Camera::get_allCamerasCount", &GetAllCamerasCount);
    RegisterInternalCall("TarvoEngine.Camera::GetAllCameras", &GetAllCameras);
    RegisterInternalCall("TarvoEngine.Camera::Render", &Render);
    RegisterInternalCall("TarvoEngine.Camera::set_useOcclusionCulling", &SetUseOcclusionCulling);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_RaycastTry", &RaycastTry);
    RegisterInternalCall("TarvoEngine.Camera::INTERNAL_CALL_RaycastTry2D", &RaycastTry2D);
}
