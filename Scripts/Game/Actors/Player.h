#pragma once
// "TarvoGame.Player": the user's character. It reads the input kit's active
// device every frame and physics step, moves through its MovementMotor,
// turns to face an aim reticle that follows the right stick or the mouse,
// draws an aim line, fires the current weapon of its ten (PlayerWeapons.cpp),
// keeps the five power-up slots, flashes and plays a hurt sound when its
// health drops, and breaks into physics pieces when it dies, which ends the
// level. Its class-wide record (PlayerStatics) outlives the character.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/PlayerWeapon.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class AudioClip;
    class AudioSource;
    class Collision;
    class LineRenderer;
    class ParticleSystem;
}

namespace TarvoGame
{
    class MovementMotor;

    // The class-wide record of the player, shared with the pick-ups, bullets,
    // sidekicks and HUD and kept across scene loads: the skill values, the
    // maximum health, the five power-up slots and the current weapon.
    struct PlayerStatics
    {
        int32_t damageBonus = 0;
        float sidekickHealthFactor = 0.0f;
        bool skillsLoaded = false;
        int32_t maxHealth = 0;
        bool fireRateActive = false;
        float fireRateMultiplier = 1.0f;
        float fireRateDuration = 0.0f;
        float fireRateElapsed = 0.0f;
        bool speedActive = false;
        float speedMultiplier = 1.0f;
        float speedDuration = 0.0f;
        float speedElapsed = 0.0f;
        bool damagerActive = false;
        float damagerDuration = 0.0f;
        float damagerElapsed = 0.0f;
        bool sizeActive = false;
        float sizeScale = 1.0f;
        float sizeDuration = 0.0f;
        float sizeElapsed = 0.0f;
        float normalScale = 1.0f;
        bool weaponActive = false;
        float weaponDuration = 0.0f;
        float weaponElapsed = 0.0f;
        int32_t currentWeapon = 0;

        // The five power-up activity flags off (the level's end); the
        // slots' times stay.
        void ClearPowerUpFlags()
        {
            fireRateActive = false;
            speedActive = false;
            damagerActive = false;
            sizeActive = false;
            weaponActive = false;
        }
    };

    class Player : public TarvoEngine::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(Player, TarvoEngine::MonoBehaviour, "Player", GameTexts::kGameNamespace, KitTexts::kGameImage, DamageReceiver)
    public:
        static constexpr int32_t kWeaponCount = 10;
        static constexpr int32_t kSkillCount = 5;
        // Left-stick magnitudes up to this stop the character.
        static constexpr float kMoveStickThreshold = 0.4f;
        static constexpr float kAimModeThreshold = 0.2f;
        static constexpr float kCrossFadeSeconds = 0.3f;
        static constexpr int32_t kMuzzleFlashParticles = 10;
        static constexpr float kRadiansToDegrees = 57.29578f;
        // Death: the shake and the fire-rate slot that keeps any later shot
        // from firing.
        static constexpr float kDeathShakeMagnitude = 0.5f;
        static constexpr float kDeathShakeSeconds = 1.0f;
        static constexpr float kDeadFireRateMultiplier = 0.000666f;
        static constexpr float kDeadFireRateDuration = 666.0f;
        // Type 5's sound plays on a share interval / this of its shots.
        static constexpr double kRapidSoundInterval = 0.1;

        void Awake();
        void Start();
        void FixedUpdate();
        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        void OnCollisionStay(const Ref<TarvoEngine::Collision>& collision);

        static Ref<Player> get_Instance() { return instance.Get(); }
        Ref<TarvoEngine::Transform> get_Reticle() const { return reticle; }
        int32_t get_Health() const { return health; }
        void SetHealth(int32_t value);
        // The damage entry (PlayerDamage.cpp): the armour is taken off, the
        // hit effect shown, the health lowered, and a fatal hit counted and
        // given its game-over message. Nothing while the damager power-up
        // runs, once the level is complete, while the camera mover moves or
        // once the health is 0: later hits of the fatal volley change nothing.
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) override;
        Ref<IEnumerator> DamageFlash();
        void Die();
        void HideCursor();
        void ShowCursor();
        void LoadSkillPoints();
        void ApplyFireRateSkill();
        void UpdateReticle();

        // Weapons (PlayerWeapons.cpp).
        static void ResetWeapon();
        void ApplyWeaponSettings();
        void Fire();
        // A copy of the record of weapon type 0-9.
        PlayerWeapon GetWeapon(int32_t type) const;

        // BASIC
        int32_t baseHealth = 0;
        Ref<TarvoEngine::GameObject> legacyAnimationObject;
        Ref<TarvoEngine::LineRenderer> aimLine;
        float moveSpeed = 8.0f;
        float mouseViewportFactor = 1.0f;
        // SKILL POINT BONUSES
        int32_t healthPerPoint = 0;
        float armourPerPoint = 0.0f;
        float fireRatePerPoint = 0.0f;
        float damagePerPoint = 0.0f;
        float sidekickHealthPerPoint = 0.0f;
        // SPAWN POINTS
        Ref<TarvoEngine::ParticleSystem> muzzleFlash;
        Ref<TarvoEngine::Transform> spawnPoint1;
        Ref<TarvoEngine::Transform> spawnPoint2;
        Ref<TarvoEngine::Transform> spawnPoint3;
        Ref<TarvoEngine::Transform> spawnPoint4;
        Ref<TarvoEngine::Transform> spawnPoint5;
        Ref<TarvoEngine::Transform> hitEffectPoint;
        // PREFABS
        bool poolHitEffect = false;
        Ref<TarvoEngine::GameObject> hitEffectPrefab;
        float hitFlashDuration = 0.05f;
        Ref<TarvoEngine::GameObject> deathEffectPrefab;
        // SOUND FX
        Ref<Array<Ref<TarvoEngine::AudioClip>>> hurtClips;
        Ref<TarvoEngine::AudioSource> hurtSource;
        // TOUCH DAMAGE
        int32_t touchDamage = 0;
        float touchInterval = 2.0f;
        // WEAPONS
        int32_t startWeapon = 0;
        PlayerWeapon weapon0{ 0.5f, 0.1f, 0.0f };
        PlayerWeapon weapon1{ 0.1f, 0.1f, 0.0f };
        PlayerWeapon weapon2{ 0.5f, 0.2f, 0.0f };
        PlayerWeapon weapon3{ 0.5f, 0.3f, 0.0f };
        PlayerWeapon weapon4{ 0.5f, 0.1f, 0.0f };
        PlayerWeapon weapon5{ 0.1f, 0.0f, 30.0f };
        PlayerWeapon weapon6{ 0.5f, 0.1f, 30.0f };
        PlayerWeapon weapon7{ 0.5f, 0.1f, 15.0f };
        PlayerWeapon weapon8{ 0.1f, 0.0f, 0.0f };
        PlayerWeapon weapon9{ 0.25f, 0.0f, 0.0f };
        // RETICLE
        Ref<TarvoEngine::Transform> reticle;
        float mouseWorldFactor = 1.0f;
        float reticleZ = -1.0f;
        float aimLineLength = 8.0f;
        float fireStickThreshold = 0.35f;
        float stickRadius = 4.0f;
        float stickAimSpeed = 100.0f;
        float mouseRadiusFactor = 1.4f;

        // Run-time state.
        Ref<MovementMotor> motor;
        int32_t difficulty = 0;
        int32_t selectedCharacter = 0;
        int32_t skillLevel1 = 0;
        int32_t skillLevel2 = 0;
        int32_t skillLevel3 = 0;
        int32_t skillLevel4 = 0;
        int32_t skillLevel5 = 0;
        int32_t healthBonus = 0;
        int32_t armour = 0;
        float fireRateReduction = 0.0f;
        int32_t damageBonus = 0;
        float sidekickHealthBonus = 0.0f;
        float touchTimer = 0.0f;
        float currentFireInterval = 0.5f;
        float nextFireTime = 0.0f;
        int32_t defaultWeapon = 0;
        bool dead = false;
        TarvoEngine::Vector3 lastHitForce;
        int32_t health = 0;
        Ref<TarvoEngine::Animator> animator;
        int32_t aimMode = 0;
        TarvoEngine::Vector2 reticleOffset;

        // The live player (set in Awake; not cleared at death).
        static inline StaticRef<Player> instance;
        static inline PlayerStatics statics;

    private:
        void TouchContact(const Ref<TarvoEngine::Collision>& collision);
        void StepPowerUpSlots(float frameTime);
        void PlayLegacyClip(bool moving, bool fireHeld);
        void BreakIntoPieces();
        // Weapons (PlayerWeapons.cpp).
        void SpawnPooled(const Ref<TarvoEngine::GameObject>& bullet, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        TarvoEngine::Quaternion SpreadRotation(float spread);
    };
}
