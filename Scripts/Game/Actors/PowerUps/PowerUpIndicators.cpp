/*
 * Turns the running slots of Player::statics into visible objects, bar scales and a sprite tint,
 * reading the record afresh each frame and not writing to it. The three slot bars hand their
 * fields to PowerUpTimerBar::Step, while the weapon bar follows the same sequence itself and also
 * swaps icons. Both keep a shown flag, so a slot's end is handled once, in the first Update that
 * finds it inactive. The depth keeper does not use the record and runs as a coroutine.
 */
#include "Scripts/Game/Actors/PowerUps/PowerUpIndicators.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> IndicatorText(const char* text) { return String::NewFromUTF8(text); }

        // Lets an indicator work with some of its objects unassigned.
        void SetActive(const Ref<GameObject>& object, bool value)
        {
            if (object)
                object->SetActive(value);
        }

        // The bar's x scale is the remaining share; a spent share or a
        // missing bar is logged instead.
        bool ScaleBar(const Ref<GameObject>& bar, float remaining)
        {
            // The negated test also turns away NaN, which a plain remaining <= 0 would let
            // through.
            if (!bar || !(remaining > 0.0f))
                return false;
            bar->get_transform()->set_localScale(Vector3(remaining, 1.0f, 1.0f));
            return true;
        }
    }

    void PowerUpTimerBar::Start() { SetShown(false); }

    void PowerUpTimerBar::SetShown(bool value)
    {
        shown = value;
        SetActive(icon, value);
        SetActive(frame, value);
    }

    void PowerUpTimerBar::Step(bool active, float duration, float elapsed, bool canShow)
    {
        // The extra condition counts only for showing; once shown, a bar stays until its slot
        // ends, even if canShow turns false.
        if (!shown && active && canShow)
            SetShown(true);
        if (!shown)
            return;
        // With duration 5 and elapsed 2 the share is 0.6. An expired damager slot has both at 0,
        // and 0 / 0 gives NaN, which ScaleBar refuses.
        remaining = (duration - elapsed) / duration;
        if (!ScaleBar(bar, remaining))
            Debug::Log(Strings::Format(IndicatorText(GameTexts::kTimerBarNotScaledLogFormat), remaining));
        if (!active)
        {
            SetShown(false);
            remaining = 1.0f;
        }
    }

    void DamagerTimerBar::Update()
    {
        const PlayerStatics& s = Player::statics;
        Step(s.damagerActive, s.damagerDuration, s.damagerElapsed, true);
    }

    void FireRateTimerBar::Update()
    {
        const PlayerStatics& s = Player::statics;
        Step(s.fireRateActive, s.fireRateDuration, s.fireRateElapsed, static_cast<bool>(Player::get_Instance()));
    }

    void SpeedTimerBar::Update()
    {
        const PlayerStatics& s = Player::statics;
        Step(s.speedActive, s.speedDuration, s.speedElapsed, true);
    }

    void WeaponTimerBar::Start() { HideAll(); }

    void WeaponTimerBar::Update()
    {
        const PlayerStatics& s = Player::statics;
        if (!shown && s.weaponActive)
        {
            shown = true;
            ShowIcon();
        }
        if (!shown)
            return;
        // ShowIcon has just stored the current type when the bar first shows, so this runs only
        // for a change during the slot.
        if (shownWeapon != s.currentWeapon)
        {
            HideAll();
            ShowIcon();
        }
        remaining = (s.weaponDuration - s.weaponElapsed) / s.weaponDuration;
        ScaleBar(bar, remaining);
        // An expiring slot also puts the default weapon back, so the swap above may have shown an
        // icon in this same frame; hiding comes last and clears it.
        if (!s.weaponActive)
        {
            shown = false;
            HideAll();
            remaining = 1.0f;
        }
    }

    void WeaponTimerBar::ShowIcon()
    {
        // Stored even for a type without an icon, so the warning comes once per change and not
        // every frame.
        shownWeapon = Player::statics.currentWeapon;
        switch (shownWeapon)
        {
            case 2: SetActive(weaponIcon2, true); break;
            case 4: SetActive(weaponIcon4, true); break;
            case 5: SetActive(weaponIcon5, true); break;
            case 6: SetActive(weaponIcon6, true); break;
            default: Debug::LogWarning(Strings::Format(IndicatorText(GameTexts::kWeaponIconMissingLogFormat), shownWeapon)); break;
        }
        SetActive(panel, true);
    }

    void WeaponTimerBar::HideAll()
    {
        for (const Ref<GameObject>& object : { weaponIcon2, weaponIcon4, weaponIcon5, weaponIcon6, panel })
            SetActive(object, false);
    }

    // Update uses this reference every frame, so the SpriteRenderer must sit on the same object.
    void InvulnerabilityBlink::Awake() { sprite = GetComponent<SpriteRenderer>(); }

    void InvulnerabilityBlink::Update()
    {
        if (!Player::statics.damagerActive)
        {
            sprite->set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
            return;
        }
        // PingPong climbs from 0 to period and back, so a period of 0.1 gives 0.5 at 0.05 s, 1 at
        // 0.1 s and 0.5 at 0.15 s. The period must not be zero.
        const float t = Mathf::PingPong(Time::get_time(), period) / period;
        sprite->set_color(Color::Lerp(colorA, colorB, t));
    }

    void DepthKeeper::Start() { StartCoroutine(KeepDepth()); }

    Ref<IEnumerator> DepthKeeper::KeepDepth()
    {
        for (;;)
        {
            Ref<Transform> own = get_transform();
            const Vector3 position = own->get_position();
            own->set_position(Vector3(position.x, position.y, depth));
            // Hands control back to the engine between passes; without it the endless loop would
            // never return.
            co_yield New<WaitForSeconds>(kInterval);
        }
    }
}
