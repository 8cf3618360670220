#pragma once
// "TarvoGame.DamageZone": a hazard (spikes, fire, a pit) that hurts the
// player, a sidekick or an armed enemy touching it, with the damage-zone
// attacker tag. "TarvoGame.Damager": the object the player's damager
// power-up attaches to the player; it hurts every enemy it touches and
// grows with the player's size power-up.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collision;
}

namespace TarvoGame
{
    class DamageZone : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DamageZone, TarvoEngine::MonoBehaviour, "DamageZone", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Type 0 at the zone's position with the collision's relative
        // velocity; a tagged object without its actor component is a
        // null-reference error.
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        int32_t damage = 1;
    };

    class Damager : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Damager, TarvoEngine::MonoBehaviour, "Damager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // (s, s, base): s is the size power-up's scale while it runs.
        void Update();
        // Only while the shared switch is on: the enemy's entry with the
        // neutral attacker tag, type 0, its position and the collision's
        // relative velocity.
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        int32_t damage = 1;

        // Shared by every damager; on for the whole run.
        static inline bool enabled = true;
    };
}
