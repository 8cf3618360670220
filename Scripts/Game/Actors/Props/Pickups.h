#pragma once
// A magnet that pulls its own body towards an object of the magnet tag once
// that object entered its trigger, harder as the distance shrinks; and a
// prop the player collects by touch, whose collider opens after its first
// frame.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collider;
    class Collision;
    class Rigidbody;
}

namespace TarvoGame
{
    class RigidbodyMagnet : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RigidbodyMagnet, TarvoEngine::MonoBehaviour, "RigidbodyMagnet", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Closer than this the pull would divide by (almost) zero: that
        // update applies nothing.
        static constexpr float kMinimumDistance = 1e-4f;

        void Awake();
        void Update();
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);
        void OnTriggerExit(const Ref<TarvoEngine::Collider>& other);

        float strength = 5.0f;
        float range = 10.0f;
        int32_t polarity = 1;
        bool releaseOnExit = true;
        Ref<TarvoEngine::Transform> ownTransform;
        Ref<TarvoEngine::Rigidbody> body;
        Ref<TarvoEngine::Transform> target;
        bool attracting = false;
    };

    class TouchEffectPickup : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TouchEffectPickup, TarvoEngine::MonoBehaviour, "TouchEffectPickup", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kEffectLifetime = 1.0f;

        void Awake();
        Ref<IEnumerator> Start();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        bool destroyAfterDelay = false;
        float destroyDelay = 0.0f;
        Ref<TarvoEngine::GameObject> effectPrefab;
    };
}
