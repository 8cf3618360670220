#pragma once
// The fight's power-up indicators, which read the player's class-wide record
// every frame: three timer bars (damager, fire rate, speed) and the weapon
// indicator show while their slot runs and shrink as its time passes; the
// blink tints the character's sprite while the damager slot makes it
// invulnerable. DepthKeeper holds its object at a fixed depth.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class SpriteRenderer;
}

namespace TarvoGame
{
    // The three timer bars' settings and step; each kind binds one slot.
    class PowerUpTimerBar : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PowerUpTimerBar, TarvoEngine::MonoBehaviour, "PowerUpTimerBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::GameObject> icon;
        Ref<TarvoEngine::GameObject> frame;
        Ref<TarvoEngine::GameObject> bar;
        bool shown = false;
        float remaining = 1.0f;

    protected:
        // One frame over the slot; canShow adds a condition to showing.
        void Step(bool active, float duration, float elapsed, bool canShow);

    private:
        void SetShown(bool value);
    };

    class DamagerTimerBar : public PowerUpTimerBar
    {
        TARVO_CLASS_NAMED(DamagerTimerBar, PowerUpTimerBar, "DamagerTimerBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // Shows only while there is a live player.
    class FireRateTimerBar : public PowerUpTimerBar
    {
        TARVO_CLASS_NAMED(FireRateTimerBar, PowerUpTimerBar, "FireRateTimerBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    class SpeedTimerBar : public PowerUpTimerBar
    {
        TARVO_CLASS_NAMED(SpeedTimerBar, PowerUpTimerBar, "SpeedTimerBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // The weapon slot's indicator: the icon of the current weapon type (2,
    // 4, 5 or 6), the panel, and the bar.
    class WeaponTimerBar : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(WeaponTimerBar, TarvoEngine::MonoBehaviour, "WeaponTimerBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void ShowIcon();
        void HideAll();

        Ref<TarvoEngine::GameObject> weaponIcon2;
        Ref<TarvoEngine::GameObject> weaponIcon4;
        Ref<TarvoEngine::GameObject> weaponIcon5;
        Ref<TarvoEngine::GameObject> weaponIcon6;
        Ref<TarvoEngine::GameObject> panel;
        Ref<TarvoEngine::GameObject> bar;
        bool shown = false;
        int32_t shownWeapon = 0;
        float remaining = 1.0f;
    };

    class InvulnerabilityBlink : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(InvulnerabilityBlink, TarvoEngine::MonoBehaviour, "InvulnerabilityBlink", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();

        TarvoEngine::Color colorA = TarvoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        TarvoEngine::Color colorB = TarvoEngine::Color(0.0f, 1.0f, 0.0f, 1.0f);
        float period = 0.1f;
        Ref<TarvoEngine::SpriteRenderer> sprite;
    };

    class DepthKeeper : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DepthKeeper, TarvoEngine::MonoBehaviour, "DepthKeeper", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kInterval = 1.0f;

        void Start();
        Ref<IEnumerator> KeepDepth();

        float depth = 0.75f;
    };
}
