#pragma once
// "TarvoGame.ItemPickup": a collectible item of the level. Touched by the
// player or a sidekick it shows its effect, records its item as collected
// and goes.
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
    class ItemPickup : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ItemPickup, TarvoEngine::MonoBehaviour, "ItemPickup", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kKindCount = 32;

        // Kinds 0-31 are items 1-32; another kind keeps the stored number.
        void Awake();
        // An item number outside 1-32 records item 1.
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        Ref<TarvoEngine::GameObject> effect;
        int32_t kind = 0;
        int32_t itemNumber = 0;
    };
}
