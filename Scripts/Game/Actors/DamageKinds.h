#pragma once
// The fixed tables every actor shares: a bullet's shooter setting to its
// owner kind and attacker tag, a projectile kind to its damage type, and the
// squad's tags to the classes that take their hits.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Game/Actors/DamageReceiver.h"

class String;

namespace TarvoEngine
{
    class GameObject;
}

namespace TarvoGame
{
    namespace DamageKinds
    {
        // Owner kinds of a bullet.
        constexpr int32_t kPlayerOwner = 1;
        constexpr int32_t kSidekickOwner = 2;
        constexpr int32_t kArmedEnemyOwner = 3;
        constexpr int32_t kOtherOwner = 4;

        // Shooter 0 player, 1 sidekick, 2 armed enemy, any other value other.
        int32_t OwnerKindOfShooter(int32_t shooter);
        // The attacker tag of owner kinds 1-3; any other kind deals neutral damage.
        const char* AttackerTagOfOwner(int32_t ownerKind);
        // 0→1, 1→2, 2→4, 3→3, 4→5, 5→6, any other →7.
        int32_t DamageTypeOfProjectile(int32_t projectileKind);

        // The damage entry of a squad member found by its tag: the player
        // tag's object is hurt through its Player, the sidekick tag's through
        // its Sidekick (none when the object lacks that class).
        Ref<DamageReceiver> SquadEntry(const Ref<TarvoEngine::GameObject>& target, bool player);

        // A tag text of GameTexts as a script string.
        Ref<String> Tag(const char* text);
    }
}
