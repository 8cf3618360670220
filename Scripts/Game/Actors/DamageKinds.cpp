/*
 * Turns the integer settings of bullets into what a hit carries. A shooter setting becomes an
 * owner kind and that becomes an attacker tag: 2 gives kArmedEnemyOwner, then the armed-enemy tag.
 * Values outside the tables fall to a last case instead of failing.
 */
#include "Scripts/Game/Actors/DamageKinds.h"

#include <iterator>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame
{
    namespace DamageKinds
    {
        int32_t OwnerKindOfShooter(int32_t shooter)
        {
            switch (shooter)
            {
                case 0: return kPlayerOwner;
                case 1: return kSidekickOwner;
                case 2: return kArmedEnemyOwner;
                default: return kOtherOwner;
            }
        }

        // Expects an owner kind, not a raw shooter setting. The two are one apart, so shooter 1, a
        // sidekick, would be read here as the player.
        const char* AttackerTagOfOwner(int32_t ownerKind)
        {
            switch (ownerKind)
            {
                case kPlayerOwner: return GameTexts::kPlayerTag;
                case kSidekickOwner: return GameTexts::kSidekickTag;
                case kArmedEnemyOwner: return GameTexts::kArmedEnemyTag;
                default: return GameTexts::kNeutralAttackerTag;
            }
        }

        int32_t DamageTypeOfProjectile(int32_t projectileKind)
        {
            // Kinds 2 and 3 give types 4 and 3: the counters per kind read
            // the type back through the same table.
            constexpr int32_t kTypes[] = { 1, 2, 4, 3, 5, 6 };
            // The bound follows the table's size, so an added entry is accepted at once; -1 and 6
            // both miss it and give 7.
            if (projectileKind >= 0 && projectileKind < static_cast<int32_t>(std::size(kTypes)))
                return kTypes[projectileKind];
            return 7;
        }

        Ref<DamageReceiver> SquadEntry(const Ref<TarvoEngine::GameObject>& target, bool player)
        {
            // The tag is not read here: the flag alone picks the class, so it has to agree with
            // the tag the caller found.
            if (player)
                return target->GetComponent<Player>();
            return target->GetComponent<Sidekick>();
        }

        Ref<String> Tag(const char* text) { return String::NewFromUTF8(text); }
    }
}
