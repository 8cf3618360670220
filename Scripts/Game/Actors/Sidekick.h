#pragma once
// "TarvoGame.Sidekick": a squad member of the player. Placed free, it mirrors
// the player's left stick, catches up along a tile path (or is teleported)
// when it falls behind, aims at the player's reticle and fires its own
// weapon (SidekickWeapons.cpp) whenever the player's fire controls are
// active. Placed as a captive it waits on the prisoner layer, unarmed and
// without its meter, until the player or a free sidekick touches it. It is
// hurt through the damage entry, flashes, and breaks into pieces when it
// dies. Its class-wide record (SidekickStatics) is its own, apart from the
// player's.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/PlayerWeapon.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Animator;
    class AudioClip;
    class AudioSource;
    class Collision;
    class LineRenderer;
    class ParticleSystem;
    class Rigidbody;
}

namespace TarvoGame
{
    class MovementMotor;
    class Player;

    // The sidekicks' class-wide power-up slots: they start inactive and only
    // the sidekicks count them down.
    struct SidekickStatics
    {
        bool fireRateActive = false;
        float fireRateMultiplier = 1.0f;
        float fireRateDuration = 0.0f;
        bool speedActive = false;
        float speedMultiplier = 1.0f;
        float speedDuration = 0.0f;
        bool damagerActive = false;
        float damagerDuration = 0.0f;
        bool sizeActive = false;
        float sizeScale = 1.0f;
        float sizeDuration = 0.0f;
        float sizeElapsed = 0.0f;
        float normalScale = 1.0f;
        bool weaponActive = false;
        float weaponDuration = 0.0f;
        float weaponElapsed = 0.0f;
    };

    class Sidekick : public TarvoEngine::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(Sidekick, TarvoEngine::MonoBehaviour, "Sidekick", GameTexts::kGameNamespace, KitTexts::kGameImage, DamageReceiver)
    public:
        static constexpr int32_t kWeaponCount = 8;
        static constexpr int32_t kPrisonerLayer = 18;
        static constexpr int32_t kFreedLayer = 11;
        // Path following drops a waypoint within this distance.
        static constexpr float kWaypointReach = 3.0f;
        static constexpr float kHitEffectLifetime = 1.0f;
        static constexpr float kFreedEffectLifetime = 1.0f;
        static constexpr float kDeathShakeMagnitude = 1.0f;
        static constexpr float kDeathShakeSeconds = 0.5f;

        void Ctor() { waypoints = New<List<TarvoEngine::Vector3>>(); }
        void Awake();
        void Start();
        void Update();
        void FixedUpdate() { UpdateMovement(); }
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) override;
        void SetHealth(int32_t value);
        void DamageFlash();
        void Die();
        void UpdateMovement();
        void Move();
        void FollowPath();
        void TeleportToPlayer();
        void ApplyHealthBonus();
        void RestoreHealth();
        void GrantFreeingXp();
        void GrantDeathXp();

        // Weapons (SidekickWeapons.cpp).
        void ApplyWeaponSettings();
        void Fire();
        // A copy of the record of weapon type 0-7.
        PlayerWeapon GetWeapon(int32_t type) const;

        // The registered sidekick's Transform, none once its object is gone.
        static Ref<TarvoEngine::Transform> get_Instance();
        static int32_t GetRegisteredValue();
        static void SetHealthStatic(int32_t value);

        // -------------------- BASIC
        bool unarmed = false;
        int32_t maxHealth = 0;
        Ref<TarvoEngine::LineRenderer> aimLine;
        float moveSpeed = 5.0f;
        // -------------------- XP GAIN BY FREEING PRISONERS
        int32_t freeingXpDifficulty1 = 0;
        int32_t freeingXpDifficulty2 = 0;
        int32_t freeingXpDifficulty3 = 0;
        int32_t freeingXpDifficulty4 = 0;
        int32_t deathXpDifficulty1 = 0;
        int32_t deathXpDifficulty2 = 0;
        int32_t deathXpDifficulty3 = 0;
        int32_t deathXpDifficulty4 = 0;
        bool showXpPopup = false;
        Ref<TarvoEngine::GameObject> xpPopupPrefab;
        // -------------------- SPAWN POINTS
        Ref<TarvoEngine::ParticleSystem> muzzleFlash;
        Ref<TarvoEngine::Transform> spawnPoint1;
        Ref<TarvoEngine::Transform> spawnPoint2;
        Ref<TarvoEngine::Transform> spawnPoint3;
        Ref<TarvoEngine::Transform> spawnPoint4;
        Ref<TarvoEngine::Transform> spawnPoint5;
        Ref<TarvoEngine::GameObject> weaponObject;
        // -------------------- PREFABS
        bool poolHitEffect = false;
        Ref<TarvoEngine::GameObject> hitEffectPrefab;
        float hitFlashDuration = 0.05f;
        bool poolDeathEffect = false;
        Ref<TarvoEngine::GameObject> deathEffectPrefab;
        float deathEffectLifetime = 1.0f;
        // -------------------- SOUND FX
        Ref<Array<Ref<TarvoEngine::AudioClip>>> hurtClips;
        Ref<TarvoEngine::AudioSource> hurtSource;
        // -------------------- WEAPONS
        float aimLineLength = 8.0f;
        bool poolBullets = false;
        int32_t startWeapon = 0;
        PlayerWeapon weapon0{ 0.5f, 0.1f, 0.0f };
        PlayerWeapon weapon1{ 0.1f, 0.1f, 0.0f };
        PlayerWeapon weapon2{ 0.5f, 0.2f, 0.0f };
        PlayerWeapon weapon3{ 0.5f, 0.3f, 0.0f };
        PlayerWeapon weapon4{ 0.5f, 0.1f, 0.0f };
        PlayerWeapon weapon5{ 0.1f, 0.0f, 30.0f };
        PlayerWeapon weapon6{ 0.5f, 0.1f, 30.0f };
        PlayerWeapon weapon7{ 0.5f, 0.1f, 15.0f };
        // -------------------- PRISONER
        bool captive = false;
        bool freed = false;
        bool active = true;
        Ref<TarvoEngine::GameObject> freedEffectPrefab;
        Ref<TarvoEngine::GameObject> freedObject;
        Ref<TarvoEngine::AudioSource> freedSound;
        bool holdPosition = false;
        // -------------------- HEALTH METER
        bool showHealthBar = false;
        Ref<TarvoEngine::GameObject> healthBar;
        // Path following.
        float pathDistance = 6.0f;
        float pathStopDistance = 3.0f;
        float pathSpeed = 5.0f;
        // -------------------- GAME OVER IS OVER IF THIS SIDEKICK DIES?
        bool gameOverOnDeath = false;

        // Run-time state.
        Ref<TarvoEngine::Rigidbody> body;
        Ref<MovementMotor> motor;
        Ref<TarvoEngine::Animator> animator;
        int32_t difficulty = 0;
        int32_t lastFreeingXp = 0;
        int32_t lastDeathXp = 0;
        int32_t meterMaximum = 0;
        float healthRatio = 0.0f;
        bool healthBonusApplied = false;
        float currentFireInterval = 0.0f;
        float nextFireTime = 0.0f;
        int32_t defaultWeapon = 0;
        int32_t currentWeapon = 0;
        bool followingPath = false;
        Ref<List<TarvoEngine::Vector3>> waypoints;
        TarvoEngine::Vector3 lastHitForce;
        int32_t health = 0;
        float fireRateTimer = 0.0f;
        float speedTimer = 0.0f;
        float damagerTimer = 0.0f;
        // Set once Die has acted: a second death in the same frame does nothing.
        bool dead = false;
        // Set by a level goal when the sidekick is delivered there.
        bool delivered = false;

        // The sidekick whose Awake ran last.
        static inline StaticRef<Sidekick> instance;
        static inline SidekickStatics statics;

    private:
        bool Waiting() const { return captive && !freed; }
        void Free();
        void Aim(const Ref<Player>& player);
        void StepFire(const Ref<Player>& player);
        void StepPowerUpSlots(float frameTime);
        void ShowXp(int32_t amount, bool alternate);
        void SetMeterShown(bool shown);
        // Weapons (SidekickWeapons.cpp).
        void FireBullet(const PlayerWeapon& weapon, const Ref<TarvoEngine::Transform>& point, TarvoEngine::Quaternion rotation);
        TarvoEngine::Quaternion SpreadRotation(float spread);
    };
}
