#pragma once
// "TarvoEngine.RectTransformUtility": screen points against rect
// transforms (the containment test and the pixel snapping are internal
// calls; rays, plane points and local points are computed here) and the
// mirroring and axis swapping of layouts.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoEngine
{
    class Camera;
    class Canvas;
    class RectTransform;

    class RectTransformUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(RectTransformUtility, ScriptObject, "RectTransformUtility", "TarvoEngine", kEngineImage)
    public:
        // A null or destroyed camera tests in the world x-y plane.
        static bool RectangleContainsScreenPoint(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera);
        static Vector2 PixelAdjustPoint(Vector2 point, const Ref<Transform>& elementTransform, const Ref<Canvas>& canvas);
        static Rect PixelAdjustRect(const Ref<RectTransform>& rectTransform, const Ref<Canvas>& canvas);
        // Where the screen point's ray meets the rectangle's plane; false
        // (and the origin) when it does not. A null rect raises.
        static bool ScreenPointToPlanePoint(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera, Vector3& worldPoint);
        // The camera's ray; without one a ray from (x, y, -100) along +z.
        static Ray RayFromScreenPoint(const Ref<Camera>& camera, Vector2 screenPoint);
        static bool ScreenPointToLocalPointInRectangle(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera, Vector2& localPoint);
        // Children first (always with their positions mirrored or swapped);
        // keepPositioning changes only this rect's pivot (and size).
        static void MirrorLayoutOnAxis(const Ref<RectTransform>& rect, int32_t axis, bool keepPositioning, bool recursive);
        static void SwapLayoutAxes(const Ref<RectTransform>& rect, bool keepPositioning, bool recursive);
        static Vector2 SwapComponents(Vector2 value) { return Vector2(value.y, value.x); }
    };
}

class ScriptRegistration;

void RegisterRectTransformUtilityScriptClasses(ScriptRegistration& r);
