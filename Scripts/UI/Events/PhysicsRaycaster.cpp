/*
 * Turns a pointer position into raycast results for 3D and 2D colliders. Both Raycast methods take
 * a ray and a query length from the event camera, pass them with the combined layer mask to a
 * bound physics query, and hand each hit to Append, which stamps and adds it. The 3D path sorts
 * the hits by distance, while the 2D path keeps the returned order and adds sprite sorting values.
 */
#include "Scripts/UI/Events/PhysicsRaycaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/PhysicsQueryBindings.h"
#include "Scripts/UI/Events/RaycastResult.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    Ref<TE::Camera> PhysicsRaycaster::get_eventCamera()
    {
        // Only the object's own camera is cached. The main camera is asked for on each call, so
        // one that appears or changes later is picked up.
        if (m_EventCamera == nullptr)
            m_EventCamera = GetComponent<TE::Camera>();
        return m_EventCamera != nullptr ? m_EventCamera : TE::Camera::get_main();
    }

    int32_t PhysicsRaycaster::get_depth()
    {
        Ref<TE::Camera> camera = get_eventCamera();
        return camera != nullptr ? static_cast<int32_t>(camera->get_depth()) : kNoCameraDepth;
    }

    int32_t PhysicsRaycaster::get_finalEventMask()
    {
        Ref<TE::Camera> camera = get_eventCamera();
        // A layer must be set in both masks to be queried. The -1 used without a camera has all 32
        // bits set.
        return camera != nullptr ? camera->get_cullingMask() & m_EventMask.m_Mask : -1;
    }

    void PhysicsRaycaster::ComputeRayAndDistance(const Ref<PointerEventInfo>& eventInfo, TE::Ray& ray, float& distance)
    {
        // Needs an event camera, as the lookup's result is used directly; RayFromEventCamera makes
        // that test first.
        Ref<TE::Camera> camera = get_eventCamera();
        const TE::Vector2 position = eventInfo->position;
        ray = camera->ScreenPointToRay(TE::Vector3(position.x, position.y, 0.0f));
        const float z = ray.m_Direction.z;
        // Dividing the clip depth by the direction's z gives a length along the ray: planes at 0.3
        // and 1000 with a z of 0.5 give 999.7 / 0.5 = 1999.4. The absolute value covers a ray
        // towards negative z, and a z near zero is caught before the division.
        distance = TE::Mathf::Approximately(0.0f, z) ? std::numeric_limits<float>::infinity()
                                                     : std::abs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / z);
    }

    bool PhysicsRaycaster::RayFromEventCamera(const Ref<PointerEventInfo>& eventInfo, TE::Ray& ray, float& distance)
    {
        if (get_eventCamera() == nullptr)
            return false;
        ComputeRayAndDistance(eventInfo, ray, distance);
        return true;
    }

    void PhysicsRaycaster::Append(RaycastResult& result, const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList)
    {
        result.module = RefTo(this);
        result.screenPosition = eventInfo->position;
        // The count is read before Add, so the index equals the entry's own position, and a second
        // raycaster filling the same list continues the numbering.
        result.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(result);
    }

    void PhysicsRaycaster::Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList)
    {
        TE::Ray ray;
        float distance = 0.0f;
        PhysicsQueryBindings::RaycastAll3D raycastAll = PhysicsQueryBindings::get_instance().raycastAll3D;
        if (!RayFromEventCamera(eventInfo, ray, distance) || raycastAll == nullptr)
            return;
        Ref<Array<TE::RaycastHit>> hits = raycastAll(ray, distance, get_finalEventMask());
        const int32_t count = hits != nullptr ? hits->GetLength() : 0;
        std::vector<int32_t> order(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            order[static_cast<size_t>(i)] = i;
        // Indices are sorted instead of hits, so the physics array stays as returned. Distances 5,
        // 2, 9 give the order 1, 0, 2, and the stable sort keeps equal distances in their returned
        // order.
        std::stable_sort(order.begin(), order.end(), [&hits](int32_t a, int32_t b) { return (*hits)[a].m_Distance < (*hits)[b].m_Distance; });
        for (int32_t i : order)
        {
            const TE::RaycastHit& hit = (*hits)[i];
            RaycastResult result;
            result.m_GameObject = hit.get_collider()->get_gameObject();
            result.distance = hit.m_Distance;
            result.worldPosition = hit.m_Point;
            result.worldNormal = hit.m_Normal;
            Append(result, eventInfo, resultAppendList);
        }
    }

    void Physics2DRaycaster::Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList)
    {
        TE::Ray ray;
        float distance = 0.0f;
        PhysicsQueryBindings::RayIntersectionAll2D intersectionAll = PhysicsQueryBindings::get_instance().rayIntersectionAll2D;
        if (!RayFromEventCamera(eventInfo, ray, distance) || intersectionAll == nullptr)
            return;
        Ref<Array<TE::RaycastHit2D>> hits = intersectionAll(ray, distance, get_finalEventMask());
        const TE::Vector3 cameraPosition = get_eventCamera()->get_transform()->get_position();
        for (int32_t i = 0; hits != nullptr && i < hits->GetLength(); ++i)
        {
            const TE::RaycastHit2D& hit = (*hits)[i];
            RaycastResult result;
            result.m_GameObject = hit.get_collider()->get_gameObject();
            // An object without a sprite renderer leaves both sorting fields at their
            // RaycastResult defaults.
            if (Ref<TE::SpriteRenderer> sprite = result.m_GameObject->GetComponent<TE::SpriteRenderer>(); sprite != nullptr)
            {
                result.sortingLayer = sprite->get_sortingLayerID();
                result.sortingOrder = sprite->get_sortingOrder();
            }
            result.worldPosition = TE::Vector3(hit.m_Point.x, hit.m_Point.y, 0.0f);
            // Measured from the camera to the point placed on the z = 0 plane, so worldPosition
            // has to be set first.
            result.distance = TE::Vector3::Distance(cameraPosition, result.worldPosition);
            result.worldNormal = TE::Vector3(hit.m_Normal.x, hit.m_Normal.y, 0.0f);
            Append(result, eventInfo, resultAppendList);
        }
    }
}
