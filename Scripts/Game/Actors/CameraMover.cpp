/*
 * StartMove captures a straight path once, and Update then walks it frame by frame until it
 * arrives. They share the endpoints, direction, distance and travelled, while isMoving gates both.
 * Awake has to run before StartMove, because both steps use cachedTransform.
 */
#include "Scripts/Game/Actors/CameraMover.h"

#include <algorithm>
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/Player.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void CameraMover::Ctor() { easing = EaseInOut(); }

    Ref<AnimationCurve> CameraMover::EaseInOut()
    {
        Ref<Array<Keyframe>> keys = Array<Keyframe>::New(2);
        (*keys)[0] = Keyframe{ 0.0f, 0.0f, 0.0f, 0.0f };
        (*keys)[1] = Keyframe{ 1.0f, 1.0f, 0.0f, 0.0f };
        return New<AnimationCurve>(keys);
    }

    void CameraMover::Awake() { cachedTransform = get_transform(); }

    void CameraMover::StartMove(const Ref<Transform>& target)
    {
        if (isMoving)
        {
            Debug::LogError(String::NewFromUTF8(GameTexts::kCameraMoverBusyLog));
            return;
        }
        startPosition = cachedTransform->get_position();
        // Read once, so a target that moves later is not followed.
        endPosition = target->get_position();
        travelled = 0.0f;
        distance = Vector3::Distance(startPosition, endPosition);
        direction = (endPosition - startPosition).get_normalized();
        isMoving = true;
    }

    void CameraMover::Update()
    {
        if (!isMoving)
            return;
        // The clamp makes travelled land exactly on distance, so the float comparison below
        // detects arrival; a zero distance arrives at once and never reaches the division.
        travelled = std::min(distance, travelled + speed * Time::get_deltaTime());
        if (travelled != distance)
        {
            // Easing bends only the position, not travelled: at 2 of 8 units the default curve
            // gives 0.15625, placing the camera 1.25 units along.
            cachedTransform->set_position(startPosition + direction * (easing->Evaluate(travelled / distance) * distance));
            return;
        }
        cachedTransform->set_position(endPosition);
        // Lets the next StartMove through and keeps the arrival steps to one run per move.
        isMoving = false;
        if (Ref<GameCamera> camera = GetComponent<GameCamera>())
            camera->set_enabled(true);
        if (Ref<GameObject> playerObject = GameObject::Find(String::NewFromUTF8(GameTexts::kPlayerObjectName)))
            if (Ref<Player> player = playerObject->GetComponent<Player>())
                player->set_enabled(true);
    }
}
