#pragma once
// Small combat components of the levels: two damagers that stay on the
// player and hurt the armed enemies they touch with the neutral attacker tag
// (one fires a radial burst first), a zone that limits a motor's speed
// changes, a scale grower, a camera shake at start, a fixed world rotation,
// and the handing of the level's box boundary to the pixel camera.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collider;
    class Collision;
}

namespace TarvoGame
{
    // Stays on the player object (found by its tag) after the other updates.
    class FollowDamager : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FollowDamager, TarvoEngine::MonoBehaviour, "FollowDamager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void LateUpdate();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        int32_t damage = 1;
        Ref<TarvoEngine::GameObject> playerObject;
    };

    // At Start, five projectiles 72 degrees apart, 0.05 s apart; every
    // contact is logged.
    class BurstFollowDamager : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BurstFollowDamager, TarvoEngine::MonoBehaviour, "BurstFollowDamager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kShotCount = 5;
        static constexpr float kShotSeconds = 0.05f;

        void Start();
        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        Ref<IEnumerator> Burst();
        float get_Speed() const { return speed; }
        void set_Speed(float value) { speed = value; }

        float speed = 20.0f;
        int32_t damage = 1;
        Ref<TarvoEngine::Transform> burstPivot;
        Ref<TarvoEngine::GameObject> projectilePrefab;
        Ref<TarvoEngine::GameObject> playerObject;
    };

    // A motor entering turns its limits on with this zone's rates; leaving
    // turns them off and keeps the rates.
    class InertiaZone : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(InertiaZone, TarvoEngine::MonoBehaviour, "InertiaZone", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);
        void OnTriggerExit(const Ref<TarvoEngine::Collider>& other);

        float acceleration = 10.0f;
        float deceleration = 10.0f;
    };

    // Scale x growthFactor every frame, whatever the frame's length.
    class ScaleGrower : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScaleGrower, TarvoEngine::MonoBehaviour, "ScaleGrower", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float growthFactor = 1.1f;
    };

    // One shake of the game camera when the camera object's GameCamera is
    // enabled.
    class ShakeOnStart : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShakeOnStart, TarvoEngine::MonoBehaviour, "ShakeOnStart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float shakeDuration = 0.5f;
        float shakeMagnitude = 0.5f;
    };

    class FixedRotation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FixedRotation, TarvoEngine::MonoBehaviour, "FixedRotation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // Without a BoxBoundary on its object it warns and stays.
    class CameraBoundsSetter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CameraBoundsSetter, TarvoEngine::MonoBehaviour, "CameraBoundsSetter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };
}
