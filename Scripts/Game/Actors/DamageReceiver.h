#pragma once
// "TarvoGame.DamageReceiver": the one damage entry every hit goes through
// (bullets, touches, damage zones, explosions). The receivers make their own
// reductions, effects and deaths of it.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace TarvoGame
{
    class DamageReceiver
    {
        TARVO_INTERFACE_NAMED(DamageReceiver, "DamageReceiver", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // amount: hit points before the receiver's own reductions; attackerTag:
        // who dealt it (the player, sidekick and armed-enemy tags credit XP and
        // statistics); damageType 0-7; hitPoint: where; force: the push, kept
        // for the pieces at death.
        virtual void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) = 0;
    };
}
