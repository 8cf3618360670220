#pragma once
// The five power-up slots of a class-wide record (the player's or the
// sidekicks', whose fields carry the same names), stepped once a frame in
// the order speed, fire rate, damager, size, weapon. A slot runs until the
// first frame whose elapsed time has reached its duration: speed and fire
// rate then go back to multiplier 1 and the default duration, the damager's
// object is destroyed, the size returns to the normal scale and the weapon
// to the default one.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame::PowerUpSlots
{
    // Speed, fire rate and size restore this duration when they expire.
    constexpr float kDefaultDuration = 5.0f;

    // Elapsed grows while it is below duration. True when the slot expires
    // in this frame.
    inline bool Expires(float duration, float& elapsed, float frameTime)
    {
        if (duration > elapsed)
        {
            elapsed += frameTime;
            return false;
        }
        return true;
    }

    // The elapsed times of the speed, fire-rate and damager slots (the
    // player keeps them in its record, each sidekick in its own fields).
    struct Timers
    {
        float& speed;
        float& fireRate;
        float& damager;
    };

    template<class Record>
    void Step(Record& r, Timers timers, const Ref<TarvoEngine::Transform>& transform, int32_t& currentWeapon, int32_t defaultWeapon, float frameTime)
    {
        using namespace TarvoEngine;
        if (r.speedActive && Expires(r.speedDuration, timers.speed, frameTime))
        {
            r.speedActive = false;
            r.speedMultiplier = 1.0f;
            r.speedDuration = kDefaultDuration;
            timers.speed = 0.0f;
        }
        if (r.fireRateActive && Expires(r.fireRateDuration, timers.fireRate, frameTime))
        {
            r.fireRateActive = false;
            r.fireRateMultiplier = 1.0f;
            r.fireRateDuration = kDefaultDuration;
            timers.fireRate = 0.0f;
        }
        if (r.damagerActive && Expires(r.damagerDuration, timers.damager, frameTime))
        {
            r.damagerActive = false;
            Object::Destroy(GameObject::FindWithTag(String::NewFromUTF8(GameTexts::kDamagerTag)));
            r.damagerDuration = 0.0f;
            timers.damager = 0.0f;
        }
        if (r.sizeActive)
        {
            if (r.sizeElapsed == 0.0f)
                transform->set_localScale(Vector3(r.sizeScale, r.sizeScale, r.normalScale));
            if (Expires(r.sizeDuration, r.sizeElapsed, frameTime))
            {
                transform->set_localScale(Vector3(r.normalScale, r.normalScale, r.normalScale));
                r.sizeActive = false;
                r.sizeScale = 1.0f;
                r.sizeDuration = kDefaultDuration;
                r.sizeElapsed = 0.0f;
            }
        }
        if (r.weaponActive && Expires(r.weaponDuration, r.weaponElapsed, frameTime))
        {
            r.weaponElapsed = 0.0f;
            currentWeapon = defaultWeapon;
            r.weaponActive = false;
            r.weaponDuration = 0.0f;
        }
    }
}
