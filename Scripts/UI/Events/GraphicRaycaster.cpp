/*
 * Finds the graphics of one canvas under a pointer and appends a result for each one that passes
 * its checks. Raycast drives the work: it settles the camera and display, drops pointers outside
 * the view, asks BlockingDistance how far the ray may reach, then has RaycastGraphics collect and
 * sort the candidates before it filters them by facing and distance. An overlay canvas has no
 * event camera, so its hits have distance 0 and colliders never block them. The candidate list is
 * a member and the sorting lists are static, all reused between calls, so calls must not overlap.
 */
#include "Scripts/UI/Events/GraphicRaycaster.h"

#include <algorithm>
#include <limits>
#include <vector>
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Core/CanvasGraphicRegistry.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/PhysicsQueryBindings.h"
#include "Scripts/UI/Events/RaycastResult.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    // Raycast clears and refills this list without a null check, so it has to exist before the
    // first call.
    void GraphicRaycaster::Ctor() { m_RaycastResults = New<List<Ref<Graphic>>>(); }

    Ref<TE::Canvas> GraphicRaycaster::get_canvas()
    {
        // The component lookup runs only while the cached reference is null.
        if (m_Canvas == nullptr)
            m_Canvas = GetComponent<TE::Canvas>();
        return m_Canvas;
    }

    int32_t GraphicRaycaster::get_sortOrderPriority()
    {
        Ref<TE::Canvas> c = get_canvas();
        // Other render modes give the lowest int32_t, so no overlay canvas can rank below them by
        // this value.
        return c->get_renderMode() == TE::RenderMode::ScreenSpaceOverlay ? c->get_sortingOrder() : std::numeric_limits<int32_t>::min();
    }

    int32_t GraphicRaycaster::get_renderOrderPriority()
    {
        Ref<TE::Canvas> c = get_canvas();
        return c->get_renderMode() == TE::RenderMode::ScreenSpaceOverlay ? c->get_rootCanvas()->get_renderOrder() : std::numeric_limits<int32_t>::min();
    }

    Ref<TE::Camera> GraphicRaycaster::get_eventCamera()
    {
        Ref<TE::Canvas> c = get_canvas();
        const TE::RenderMode mode = c->get_renderMode();
        if (mode == TE::RenderMode::ScreenSpaceOverlay)
            return nullptr;
        Ref<TE::Camera> worldCamera = c->get_worldCamera();
        // A camera-plane canvas does not fall back to the main camera; only the remaining modes
        // do. Raycast then treats the null camera like the overlay case and measures the pointer
        // against the screen size.
        if (mode == TE::RenderMode::ScreenSpaceCamera && worldCamera == nullptr)
            return nullptr;
        return worldCamera != nullptr ? worldCamera : TE::Camera::get_main();
    }

    float GraphicRaycaster::BlockingDistance(const Ref<TE::Camera>& eventCamera, const TE::Ray& ray)
    {
        // The largest float means that nothing blocks, since each finite graphic distance is below
        // it.
        float hitDistance = std::numeric_limits<float>::max();
        if (get_canvas()->get_renderMode() == TE::RenderMode::ScreenSpaceOverlay || m_BlockingObjects == BlockingKind::None)
            return hitDistance;
        // The length of the ray for both queries: the depth between the clip planes, or 100
        // without a camera. An unset query binding simply leaves its kind of collider out.
        const float distance = eventCamera != nullptr ? eventCamera->get_farClipPlane() - eventCamera->get_nearClipPlane() : 100.0f;
        const PhysicsQueryBindings& bindings = PhysicsQueryBindings::get_instance();
        if ((m_BlockingObjects == BlockingKind::ThreeD || m_BlockingObjects == BlockingKind::All) && bindings.raycast3D != nullptr)
        {
            TE::RaycastHit hit;
            if (bindings.raycast3D(ray, hit, distance, m_BlockingMask.m_Mask))
                hitDistance = hit.m_Distance;
        }
        if ((m_BlockingObjects == BlockingKind::TwoD || m_BlockingObjects == BlockingKind::All) && bindings.raycast2D != nullptr)
        {
            // The 2D query takes only x and y of the ray. Its hit is a fraction of the ray length,
            // so a fraction of 0.008 on a length of 1000 becomes a distance of 8. This assignment
            // replaces a distance found by the 3D query.
            const TE::RaycastHit2D hit = bindings.raycast2D(TE::Vector2(ray.m_Origin.x, ray.m_Origin.y), TE::Vector2(ray.m_Direction.x, ray.m_Direction.y),
                distance, m_BlockingMask.m_Mask);
            if (hit.get_collider() != nullptr)
                hitDistance = distance * hit.get_fraction();
        }
        return hitDistance;
    }

    void GraphicRaycaster::Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList)
    {
        // The null check has to come first, because get_eventCamera and BlockingDistance use the
        // canvas without one.
        Ref<TE::Canvas> c = get_canvas();
        if (c == nullptr)
            return;
        Ref<TE::Camera> camera = get_eventCamera();
        const bool overlay = c->get_renderMode() == TE::RenderMode::ScreenSpaceOverlay;
        const int32_t displayIndex = !overlay && camera != nullptr ? camera->get_targetDisplay() : c->get_targetDisplay();

        const TE::Vector2 pointer = eventInfo->position;
        // The returned z holds the index of the display the pointer is on. An all-zero answer is
        // taken as no display information, and the raw pointer position is used without a display
        // check.
        TE::Vector3 eventPosition = TE::Display::RelativeMouseAt(TE::Vector3(pointer.x, pointer.y, 0));
        if (eventPosition == TE::Vector3(0, 0, 0))
            eventPosition = TE::Vector3(pointer.x, pointer.y, 0);
        else if (displayIndex != int32_t(eventPosition.z))
            return;

        TE::Vector2 viewport;
        if (camera == nullptr)
        {
            float w = float(TE::Screen::get_width()), h = float(TE::Screen::get_height());
            Ref<Array<Ref<TE::Display>>> displays = TE::Display::get_displays();
            // Displays after the first are measured by their own system size; index 0 or an index
            // outside the list keeps the screen size.
            if (displayIndex > 0 && displays != nullptr && displayIndex < displays->GetLength())
            {
                w = float(displays->Get(displayIndex)->get_systemWidth());
                h = float(displays->Get(displayIndex)->get_systemHeight());
            }
            viewport = TE::Vector2(eventPosition.x / w, eventPosition.y / h);
        }
        else
        {
            const TE::Vector3 v = camera->ScreenToViewportPoint(eventPosition);
            viewport = TE::Vector2(v.x, v.y);
        }
        // Both edges count as inside, so exactly 0 and exactly 1 pass.
        if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
            return;

        TE::Ray ray;
        if (camera != nullptr)
            ray = camera->ScreenPointToRay(eventPosition);
        // The blocking distance does not depend on the graphic, so one query serves the whole loop
        // below.
        const float hitDistance = BlockingDistance(camera, ray);

        // RaycastGraphics only appends, so hits of the previous call would be reported again
        // without this.
        m_RaycastResults->Clear();
        RaycastGraphics(c, camera, TE::Vector2(eventPosition.x, eventPosition.y), m_RaycastResults);
        for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
        {
            Ref<Graphic> graphic = m_RaycastResults->get_Item(i);
            Ref<TE::GameObject> object = graphic->get_gameObject();
            Ref<TE::Transform> transform = object->get_transform();
            if (m_IgnoreReversedGraphics)
            {
                const TE::Vector3 facing = transform->get_rotation() * TE::Vector3(0, 0, 1);
                const TE::Vector3 view = camera == nullptr ? TE::Vector3(0, 0, 1) : camera->get_transform()->get_rotation() * TE::Vector3(0, 0, 1);
                // A graphic turned 180 degrees about y gives a product of -1 and is dropped; one
                // seen exactly edge-on gives 0 and is dropped too.
                if (TE::Vector3::Dot(view, facing) <= 0)
                    continue;
            }
            float distance = 0;
            if (camera != nullptr && !overlay)
            {
                const TE::Vector3 forward = transform->get_forward();
                // Where the ray meets the graphic's plane: with the ray starting at z 0.3 along +z
                // and the graphic at z 10, 9.7 / 1 = 9.7. A negative value means the plane lies
                // behind the ray's origin.
                distance = TE::Vector3::Dot(forward, transform->get_position() - ray.m_Origin) / TE::Vector3::Dot(forward, ray.m_Direction);
                if (distance < 0)
                    continue;
            }
            // A graphic at the same distance as the blocker counts as blocked.
            if (distance >= hitDistance)
                continue;
            RaycastResult result;
            result.m_GameObject = object;
            result.module = RefTo(this);
            result.distance = distance;
            result.screenPosition = TE::Vector2(eventPosition.x, eventPosition.y);
            // The index is the list's length before the add, so a list that already holds two
            // results gives the next hit index 2.
            result.index = float(resultAppendList->get_Count());
            result.depth = graphic->get_depth();
            result.sortingLayer = c->get_sortingLayerID();
            result.sortingOrder = c->get_sortingOrder();
            resultAppendList->Add(result);
        }
    }

    void GraphicRaycaster::RaycastGraphics(
        const Ref<TE::Canvas>& canvas, const Ref<TE::Camera>& eventCamera, TE::Vector2 pointerPosition, const Ref<List<Ref<Graphic>>>& results)
    {
        if (s_SortedGraphics.Get().IsNull())
            s_SortedGraphics = New<List<Ref<Graphic>>>();
        Ref<List<Ref<Graphic>>> sorted = s_SortedGraphics.Get();
        Ref<CanvasGraphicRegistry::GraphicSet> graphics = CanvasGraphicRegistry::GetGraphicsForCanvas(canvas);
        for (int32_t i = 0; i < graphics->get_Count(); ++i)
        {
            Ref<Graphic> graphic = graphics->get_Item(i);
            // Culled graphics, those with depth -1 and those that are no raycast target are left
            // out before the geometry tests run.
            if (graphic->get_canvasRenderer()->get_cull() || graphic->get_depth() == -1 || !graphic->get_raycastTarget())
                continue;
            if (!TE::RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition, eventCamera))
                continue;
            if (!graphic->Raycast(pointerPosition, eventCamera))
                continue;
            sorted->Add(graphic);
        }
        // A stable sort by depth, greatest first: runs repeat exactly.
        const int32_t count = sorted->get_Count();
        // The depths beside the list, read once each; reused between calls.
        static std::vector<int32_t> s_Depths;
        s_Depths.resize(size_t(count));
        // The pointer is taken after the resize, which may move the vector's storage.
        int32_t* depthOf = s_Depths.data();
        for (int32_t i = 0; i < count; ++i)
            depthOf[i] = sorted->get_Item(i)->get_depth();
        // Insertion sort keeps equal depths in order; hit lists are short.
        for (int32_t i = 1; i < count; ++i)
        {
            Ref<Graphic> moving = sorted->get_Item(i);
            const int32_t depth = depthOf[i];
            int32_t j = i - 1;
            // The strict comparison stops at an equal depth. Depths 3, 7, 3 become 7, 3, 3 with
            // the first 3 still ahead of the last. Graphics and depths must shift together, or
            // later comparisons would read the wrong depth.
            while (j >= 0 && depthOf[j] < depth)
            {
                sorted->set_Item(j + 1, sorted->get_Item(j));
                depthOf[j + 1] = depthOf[j];
                --j;
            }
            sorted->set_Item(j + 1, moving);
            depthOf[j + 1] = depth;
        }
        for (int32_t i = 0; i < count; ++i)
            results->Add(sorted->get_Item(i));
        // Collecting starts without a clear, so hits left here would leak into the next canvas's
        // results.
        sorted->Clear();
    }
}
