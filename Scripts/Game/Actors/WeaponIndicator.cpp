/*
 * Lights the icon of the current weapon by comparing it with shownWeapon each frame and redrawing
 * on a difference. Start redraws without that test, because shownWeapon begins at 0 and weapon 0
 * would otherwise count as already shown.
 */
#include "Scripts/Game/Actors/WeaponIndicator.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/Actors/Player.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void WeaponIndicator::Ctor() { weaponIcons = Array<Ref<GameObject>>::New(kIconCount); }

    void WeaponIndicator::Start() { Refresh(); }

    void WeaponIndicator::Update()
    {
        if (Player::statics.currentWeapon != shownWeapon)
            Refresh();
    }

    void WeaponIndicator::Refresh()
    {
        for (int32_t i = 0; i < kIconCount; ++i)
            if (Ref<GameObject> icon = (*weaponIcons)[i]; i < kRequiredIcons || icon)
                icon->SetActive(false);
        const int32_t weapon = Player::statics.currentWeapon;
        if (weapon >= 0 && weapon < kIconCount)
        {
            if (Ref<GameObject> icon = (*weaponIcons)[weapon]; weapon < kRequiredIcons || icon)
                icon->SetActive(true);
        }
        else
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kInvalidWeaponLogFormat), weapon));
        // Stored for an out-of-range weapon too; otherwise Update would see a difference and log
        // again every frame.
        shownWeapon = weapon;
    }
}
