/*
 * Awake publishes the component as the static instance, and the static AddOffset and Shake reach
 * the live camera through it. Jolts end up in shakeOffset, which LateUpdate adds to the framed
 * point, shrinks for the next frame and passes on through SetPosition. Without a player LateUpdate
 * leaves both the position and the offset alone.
 */
#include "Scripts/Game/Actors/GameCamera.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void GameCamera::Awake()
    {
        instance = RefTo(this);
        pixelCamera = GetComponent<Camera2DKit::PixelCamera>();
    }

    void GameCamera::LateUpdate()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return;
        Ref<Transform> playerTransform = player->get_transform();
        const Vector3 p = playerTransform->get_position();
        const Vector3 r = player->get_Reticle()->get_position();
        const float d = Vector3::Distance(p, r);
        Vector3 a = playerTransform->get_up() * (d * lookAheadFactor);
        // Only y is stretched: with the default factors and a reticle 4 away, a player facing
        // right is led by 0.28, one facing up by 0.28 x 8.5 = 2.38.
        a.y *= verticalLookAheadScale;
        const Vector3 focus = Vector3::Lerp(p, r + a, kFocusFraction);

        Vector3 c;
        if (followPlayer)
        {
            c = focus + shakeOffset;
            lastPlayerPosition = playerTransform->get_position();
        }
        else
        {
            c = lastPlayerPosition + shakeOffset;
            c.z = 0.0f;
        }
        // Shrinks after use, so a jolt is shown before it loses any size. The power makes the loss
        // independent of the frame rate: two frames of 0.5 s multiply by 0.316 twice, the same 0.1
        // as one whole second.
        shakeOffset = shakeOffset * Mathf::Pow(kShakeDecayPerSecond, Time::get_deltaTime());
        c = c - Vector3(0.0f, 0.0f, kDistanceBehind);
        SetPosition(c);
    }

    void GameCamera::SetPosition(Vector3 position)
    {
        if (pixelCamera)
            pixelCamera->SetPosition(position.x, position.y, position.z);
        else
            get_transform()->set_position(position);
    }

    void GameCamera::AddOffset(Vector3 offset)
    {
        if (Ref<GameCamera> camera = instance.Get())
            camera->shakeOffset = camera->shakeOffset + offset;
    }

    void GameCamera::Shake(float magnitude, float duration)
    {
        if (Ref<GameCamera> camera = instance.Get())
            camera->StartCoroutine(camera->ShakeRoutine(magnitude, duration));
    }

    Ref<IEnumerator> GameCamera::ShakeRoutine(float magnitude, float duration)
    {
        const float start = Time::get_time();
        while (Time::get_time() < start + duration)
        {
            const Vector2 point = Random::get_unitCirclePoint();
            AddOffset(Vector3(point.x * magnitude, point.y * magnitude, 0.0f));
            co_yield New<WaitForSeconds>(kShakeStepSeconds);
        }
    }
}
