/*
 * Turns fresh touches into messages and points of interest into camera moves. Both kinds of point
 * check for their marker at Start and hide it; a click, or the start itself, then leads to Focus,
 * which hands the marker to the main camera's mover. The marker is looked up on demand, so the
 * methods share it without a set-up step.
 */
#include "Scripts/Game/FrontEnd/Utilities/TouchAndPoints.h"

#include <limits>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/CameraMover.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void TouchMessageSender::Update()
    {
        Ref<Camera> camera = Camera::get_main();
        // Without a main camera there is no ray, and the touches that began this frame are
        // dropped, not kept for later.
        if (!camera)
            return;
        const TarvoEngine::Ray ray = camera->ScreenPointToRay(Input::get_mousePosition());
        const int32_t count = Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            if (Input::GetTouch(i).get_phase() != TarvoEngine::TouchPhase::Began)
                continue;
            RaycastHit hit;
            // The ray has no length limit and tests the default raycast layers, so a collider on
            // another layer gets no message.
            if (Physics::Raycast(ray.get_origin(), ray.get_direction(), hit, std::numeric_limits<float>::infinity(), Physics::kDefaultRaycastLayers))
                hit.get_transform()->get_gameObject()->SendMessage(String::NewFromUTF8(GameTexts::kTouchedMessage), Ref<ScriptObject>(), SendMessageOptions::RequireReceiver);
        }
    }

    Ref<Transform> CameraPoint::Marker()
    {
        // A marker that has been destroyed tests as null, so the next call searches the children
        // again.
        if (!marker)
            marker = get_transform()->Find(String::NewFromUTF8(GameTexts::kPointMarkerName));
        return marker;
    }

    bool CameraPoint::HasMarker()
    {
        if (Marker())
            return true;
        Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPointWithoutMarkerFormat), get_gameObject()->get_name(), String::NewFromUTF8(GameTexts::kPointMarkerName)));
        return false;
    }

    void CameraPoint::Focus()
    {
        if (!HasMarker())
            return;
        Debug::Log(String::NewFromUTF8(GameTexts::kPointFocusLog));
        Ref<Camera> camera = Camera::get_main();
        // A missing camera and a camera without a mover both end as a null mover, which the next
        // test turns into no move.
        Ref<CameraMover> mover = camera ? camera->GetComponent<CameraMover>() : Ref<CameraMover>();
        if (mover && !mover->get_IsMoving())
            mover->StartMove(Marker());
    }

    // Callers make sure of the marker first, as both Start methods do with HasMarker; Marker() is
    // used here without a test.
    void CameraPoint::HideMarker()
    {
        if (!hideMarker)
            return;
        if (Ref<Renderer> renderer = Marker()->GetComponent<Renderer>())
            renderer->set_enabled(false);
    }

    void CameraPointOnClick::Start()
    {
        if (HasMarker())
            HideMarker();
    }

    void CameraPointOnStart::Start()
    {
        if (!HasMarker())
            return;
        Ref<Transform> point = Marker();
        const Vector3 at = point->get_position();
        // The depth is set before Focus, because the mover is given this transform as its goal.
        point->set_position(Vector3(at.x, at.y, Camera::get_main()->get_transform()->get_position().z));
        HideMarker();
        Focus();
    }
}
