#include "Scripts/Engine/UI/RectTransformUtility.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"

namespace TarvoEngine
{
    namespace
    {
        constexpr float kRayStartDepth = -100.0f;

        // Each rect transform child of the rect, in order.
        template<class F>
        void ForEachRectChild(const Ref<RectTransform>& rect, F visit)
        {
            for (int32_t i = 0; i < rect->get_childCount(); ++i)
                if (Ref<RectTransform> child = As<RectTransform>(rect->GetChild(i)); Object::op_Implicit(child))
                    visit(child);
        }
    }

    bool RectTransformUtility::RectangleContainsScreenPoint(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera)
    {
        static ICall<bool(Ref<RectTransform>, Vector2f*, Ref<Camera>)> s_Call{
            "TarvoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(TarvoEngine.RectTransform,TarvoEngine.Vector2&,TarvoEngine.Camera)"
        };
        Vector2f point = ToNative(screenPoint);
        return s_Call(rect, &point, camera);
    }

    Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, const Ref<Transform>& elementTransform, const Ref<Canvas>& canvas)
    {
        static ICall<void(Vector2f*, Ref<Transform>, Ref<Canvas>, Vector2f*)> s_Call{
            "TarvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(TarvoEngine.Vector2&,TarvoEngine.Transform,TarvoEngine.Canvas,TarvoEngine.Vector2&)"
        };
        Vector2f native = ToNative(point);
        Vector2f adjusted(0.0f, 0.0f);
        s_Call(&native, elementTransform, canvas, &adjusted);
        return FromNative(adjusted);
    }

    Rect RectTransformUtility::PixelAdjustRect(const Ref<RectTransform>& rectTransform, const Ref<Canvas>& canvas)
    {
        static ICall<void(Ref<RectTransform>, Ref<Canvas>, Rectf*)> s_Call{
            "TarvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(TarvoEngine.RectTransform,TarvoEngine.Canvas,TarvoEngine.Rect&)"
        };
        Rectf adjusted(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(rectTransform, canvas, &adjusted);
        return Rect(adjusted.x, adjusted.y, adjusted.width, adjusted.height);
    }

    Ray RectTransformUtility::RayFromScreenPoint(const Ref<Camera>& camera, Vector2 screenPoint)
    {
        if (camera != nullptr)
            return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
        return Ray(Vector3(screenPoint.x, screenPoint.y, kRayStartDepth), Vector3(0, 0, 1));
    }

    bool RectTransformUtility::ScreenPointToPlanePoint(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera, Vector3& worldPoint)
    {
        worldPoint = Vector3(0, 0, 0);
        const Ray ray = RayFromScreenPoint(camera, screenPoint);
        Plane plane;
        plane.Ctor(rect->get_rotation() * Vector3(0, 0, -1), rect->get_position());
        float distance = 0;
        if (!plane.Raycast(ray, distance))
            return false;
        worldPoint = ray.GetPoint(distance);
        return true;
    }

    bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const Ref<RectTransform>& rect, Vector2 screenPoint, const Ref<Camera>& camera, Vector2& localPoint)
    {
        localPoint = Vector2::get_zero();
        Vector3 worldPoint;
        if (!ScreenPointToPlanePoint(rect, screenPoint, camera, worldPoint))
            return false;
        const Vector3 local = rect->InverseTransformPoint(worldPoint);
        localPoint = Vector2(local.x, local.y);
        return true;
    }

    void RectTransformUtility::MirrorLayoutOnAxis(const Ref<RectTransform>& rect, int32_t axis, bool keepPositioning, bool recursive)
    {
        if (!Object::op_Implicit(rect))
            return;
        if (recursive)
            ForEachRectChild(rect, [axis](const Ref<RectTransform>& child) { MirrorLayoutOnAxis(child, axis, false, true); });
        Vector2 pivot = rect->get_pivot();
        pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
        rect->set_pivot(pivot);
        if (keepPositioning)
            return;
        Vector2 position = rect->get_anchoredPosition();
        position.set_Item(axis, -position.get_Item(axis));
        rect->set_anchoredPosition(position);
        Vector2 anchorMin = rect->get_anchorMin();
        Vector2 anchorMax = rect->get_anchorMax();
        const float oldMin = anchorMin.get_Item(axis);
        anchorMin.set_Item(axis, 1.0f - anchorMax.get_Item(axis));
        anchorMax.set_Item(axis, 1.0f - oldMin);
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
    }

    void RectTransformUtility::SwapLayoutAxes(const Ref<RectTransform>& rect, bool keepPositioning, bool recursive)
    {
        if (!Object::op_Implicit(rect))
            return;
        if (recursive)
            ForEachRectChild(rect, [](const Ref<RectTransform>& child) { SwapLayoutAxes(child, false, true); });
        rect->set_pivot(SwapComponents(rect->get_pivot()));
        rect->set_sizeDelta(SwapComponents(rect->get_sizeDelta()));
        if (keepPositioning)
            return;
        rect->set_anchoredPosition(SwapComponents(rect->get_anchoredPosition()));
        rect->set_anchorMin(SwapComponents(rect->get_anchorMin()));
        rect->set_anchorMax(SwapComponents(rect->get_anchorMax()));
    }
}

void RegisterRectTransformUtilityScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<RectTransformUtility>("TarvoEngine", "RectTransformUtility")
        .TARVO_METHOD(RectTransformUtility, RectangleContainsScreenPoint)
        .TARVO_METHOD(RectTransformUtility, PixelAdjustPoint)
        .TARVO_METHOD(RectTransformUtility, PixelAdjustRect)
        .TARVO_METHOD(RectTransformUtility, ScreenPointToPlanePoint)
        .TARVO_METHOD(RectTransformUtility, RayFromScreenPoint)
        .TARVO_METHOD(RectTransformUtility, ScreenPointToLocalPointInRectangle)
        .TARVO_METHOD(RectTransformUtility, MirrorLayoutOnAxis)
        .TARVO_METHOD(RectTransformUtility, SwapLayoutAxes)
        .TARVO_METHOD(RectTransformUtility, SwapComponents);
}
