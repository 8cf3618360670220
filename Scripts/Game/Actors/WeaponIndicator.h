#pragma once
// "TarvoGame.WeaponIndicator": one icon of ten lit for the player's current
// weapon type (icons 0-7 required, 8 and 9 optional); a type outside 0-9
// lights none and is logged once, when the type changes to it.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class WeaponIndicator : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(WeaponIndicator, TarvoEngine::MonoBehaviour, "WeaponIndicator", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kIconCount = 10;
        static constexpr int32_t kRequiredIcons = 8;

        void Ctor();
        void Start();
        void Update();
        void Refresh();

        Ref<Array<Ref<TarvoEngine::GameObject>>> weaponIcons;
        int32_t shownWeapon = 0;
    };
}
