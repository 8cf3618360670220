#pragma once
// Contact scripts: a hazard that costs the player a health point when an
// enemy reaches it (at most once per cooldown), and trigger zones that push
// the rigid bodies inside them along their up or forward axis.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collision;
    class Collider;
}

namespace TarvoGame
{
    class EnemyContactPenalty : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnemyContactPenalty, TarvoEngine::MonoBehaviour, "EnemyContactPenalty", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kEffectLife = 1.0f;

        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        Ref<TarvoEngine::GameObject> effect;
        int32_t cooldown = 2;
        float sinceHit = 0.0f;
    };

    // Pushes what stays in its trigger up its own up axis.
    class UpwardPushZone : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UpwardPushZone, TarvoEngine::MonoBehaviour, "UpwardPushZone", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void OnTriggerStay(const Ref<TarvoEngine::Collider>& other);

        float strength = 0.0f;
    };

    // Pushes what stays in its trigger along its own forward axis.
    class ForwardPushZone : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ForwardPushZone, TarvoEngine::MonoBehaviour, "ForwardPushZone", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void OnTriggerStay(const Ref<TarvoEngine::Collider>& other);

        float strength = 0.0f;
    };
}
