#pragma once
// "TarvoGame.Enemy": the armed opponent. It owns its health and takes every
// hit through the damage entry: each hit shows an effect, credits the XP of
// the player's or a sidekick's hit and alerts it (or speeds it up); at 0 it
// dies once, with its effects, popup, drops and flying pieces. Its routine
// (Brain, EnemyBrain.cpp) walks, aims and fires for its whole life; path
// movement (EnemyMovement.cpp) walks jump-point paths towards the player.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class AudioClip;
    class AudioSource;
    class Collider;
    class Collision;
    class Rigidbody;
    class SpriteRenderer;
    class WaitForSeconds;
}

namespace TarvoGame
{
    class MovementMotor;

    // One weapon type's record on an armed enemy: seconds waited after a
    // shot, the spread in degrees (types 5-7), the bullet and the sound.
    struct EnemyWeapon
    {
        TARVO_STRUCT_NAMED(EnemyWeapon, "EnemyWeapon", GameTexts::kGameNamespace, KitTexts::kGameImage)

        EnemyWeapon() = default;
        EnemyWeapon(float delay, float spreadDegrees) : fireDelay(delay), spread(spreadDegrees) {}

        float fireDelay = 0.0f;
        float spread = 0.0f;
        Ref<TarvoEngine::GameObject> bullet;
        Ref<TarvoEngine::AudioSource> sound;
    };

    class Enemy : public TarvoEngine::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(Enemy, TarvoEngine::MonoBehaviour, "Enemy", GameTexts::kGameNamespace, KitTexts::kGameImage, DamageReceiver)
    public:
        static constexpr int32_t kWeaponCount = 10;
        // Created effects (hit, blood) live this long.
        static constexpr float kEffectLifetime = 1.0f;
        // Path movement drops a waypoint closer than this.
        static constexpr float kWaypointReach = 3.0f;
        // Pieces at death: the push from a random direction, the last hit's
        // share of it, and their angular drag.
        static constexpr float kPieceForce = -10.0f;
        static constexpr float kPieceHitForceFactor = 10.0f;
        static constexpr float kPieceAngularDrag = 1.0f;
        // Weapon 5's sound plays on a share shotDelay / this of its shots.
        static constexpr float kRapidSoundDelay = 0.1f;

        void Ctor();
        void Awake();
        void Start();
        void Update();
        void FixedUpdate();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        void OnCollisionStay(const Ref<TarvoEngine::Collision>& collision);
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);

        // Nothing once the enemy has died: its object lives to the end of the
        // frame, and a second hit in it must not die again.
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) override;
        void SelectXpReward(const Ref<String>& attackerTag);
        void Alert();
        int32_t get_Health() const { return health; }
        void SetHealth(int32_t value);
        void AddHealth(int32_t amount);
        // Acts only the first time (a power-up may call it on an enemy that
        // died in this frame).
        void Die();
        Ref<IEnumerator> DamageFlash();
        void FireAnimatorTrigger();

        // Sight, facing and movement (EnemyMovement.cpp).
        bool CanSeePlayer();
        void FaceTarget();
        void UpdateMovement();
        void FollowPath();
        void Roam();
        void TeleportToPlayer();

        // The routine and its weapons (EnemyBrain.cpp).
        Ref<IEnumerator> Brain();
        void SelectWeapon();
        Ref<TarvoEngine::WaitForSeconds> GetShotWait();
        Ref<TarvoEngine::WaitForSeconds> GetBurstWait();
        // A copy of the record of weapon type 0-9.
        EnemyWeapon GetWeapon(int32_t type) const;

        // BASIC
        int32_t maxHealth = 2;
        bool showHealthBar = false;
        Ref<TarvoEngine::GameObject> healthBar;
        bool stationary = false;
        int32_t xpPlayerKillDifficulty1 = 0;
        int32_t xpPlayerKillDifficulty2 = 0;
        int32_t xpPlayerKillDifficulty3 = 0;
        int32_t xpPlayerKillDifficulty4 = 0;
        int32_t xpSidekickKillDifficulty1 = 0;
        int32_t xpSidekickKillDifficulty2 = 0;
        int32_t xpSidekickKillDifficulty3 = 0;
        int32_t xpSidekickKillDifficulty4 = 0;
        bool showXpPopup = false;
        Ref<TarvoEngine::GameObject> xpPopupPrefab;
        Ref<TarvoEngine::GameObject> healEffectPrefab;
        bool poolHitEffect = false;
        Ref<TarvoEngine::GameObject> hitEffectPrefab;
        float hitFlashDuration = 0.05f;
        bool poolDeathEffect = false;
        Ref<TarvoEngine::GameObject> deathEffectPrefab;
        float deathEffectLifetime = 1.0f;
        bool aggressive = false;
        bool flees = false;
        bool seesThroughObstacles = false;
        bool limitSightRange = false;
        float sightRange = 10.0f;
        bool alerted = false;
        bool spawnBlood = false;
        bool poolBlood = false;
        Ref<TarvoEngine::GameObject> bloodEffectPrefab;
        bool breakIntoPieces = false;
        float pieceColliderRadius = 0.1f;
        float pieceDrag = 1.0f;
        bool addComponentToPieces = false;
        bool piecesStayWhite = false;
        bool spawnDeathObjectA = false;
        Ref<TarvoEngine::GameObject> deathObjectAPrefab;
        bool spawnDeathObjectB = false;
        Ref<TarvoEngine::GameObject> deathObjectBPrefab;
        Ref<TarvoEngine::GameObject> legacyAnimationObject;
        bool countKill = false;
        // MOVEMENT
        float turnSpeed = 90.0f;
        float minSpeed = 5.0f;
        float maxSpeed = 5.0f;
        float speedMultiplierDifficulty1 = 1.0f;
        float speedMultiplierDifficulty2 = 1.0f;
        float speedMultiplierDifficulty3 = 1.0f;
        float speedMultiplierDifficulty4 = 1.0f;
        float aimTime = 0.25f;
        float obstacleProbeDistance = 1.0f;
        TarvoEngine::LayerMask obstacleLayers{ 1 };
        // SHOOTING
        bool canShoot = true;
        Ref<TarvoEngine::AudioClip> shotSound;
        Ref<TarvoEngine::Transform> burstPivot;
        Ref<TarvoEngine::SpriteRenderer> flashSprite;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> burstSounds;
        int32_t burstCount = 1;
        float burstArc = 0.0f;
        bool waitBetweenBurstShots = true;
        float burstShotInterval = 0.5f;
        Ref<TarvoEngine::GameObject> bulletPrefab;
        float timeMoveBetweenShots = 0.0f;
        float minMoveTime = 0.125f;
        float maxMoveTime = 1.0f;
        float shotDelay = 0.5f;
        // DAMAGE
        int32_t touchDamage = 1;
        float touchDamageInterval = 2.0f;
        bool fireTriggerOnTouch = false;
        // DROPS
        bool timedDrops = false;
        float dropInterval = 5.0f;
        bool repeatDrops = false;
        bool poolDrops = false;
        Ref<TarvoEngine::GameObject> dropPrefab;
        bool dropOnDeath = false;
        bool poolDeathDrop = false;
        int32_t deathDropChance = 25;
        Ref<TarvoEngine::GameObject> deathDropPrefab;
        // SPAWN POINTS
        bool useWeapons = false;
        Ref<TarvoEngine::Transform> spawnPoint1;
        Ref<TarvoEngine::Transform> spawnPoint2;
        Ref<TarvoEngine::Transform> spawnPoint3;
        Ref<TarvoEngine::Transform> spawnPoint4;
        Ref<TarvoEngine::Transform> spawnPoint5;
        // WEAPONS
        bool poolBullets = false;
        bool speedsUpWhenHit = false;
        int32_t defaultWeapon = 0;
        bool shakeCameraOnShot = false;
        float shakeMagnitude = 0.0f;
        float shakeDuration = 0.0f;
        EnemyWeapon weapon0{ 0.5f, 0.0f };
        EnemyWeapon weapon1{ 0.1f, 0.0f };
        EnemyWeapon weapon2{ 0.5f, 0.0f };
        EnemyWeapon weapon3{ 0.5f, 0.0f };
        EnemyWeapon weapon4{ 0.5f, 0.0f };
        EnemyWeapon weapon5{ 0.1f, 30.0f };
        EnemyWeapon weapon6{ 0.5f, 30.0f };
        EnemyWeapon weapon7{ 0.5f, 15.0f };
        EnemyWeapon weapon8{ 0.1f, 0.0f };
        EnemyWeapon weapon9{ 0.25f, 0.0f };
        // JPS
        bool usePathMovement = false;
        bool moveWhenNotAlerted = false;
        float pathDistance = 6.0f;
        float pathSpeed = 5.0f;

        // Run-time state.
        int32_t health = 0;
        float healthRatio = 0.0f;
        float alertedSightRange = 0.0f;
        float moveSpeed = 0.0f;
        int32_t difficulty = 0;
        int32_t xpReward = 0;
        TarvoEngine::Vector3 lastHitForce;
        float touchTimer = 0.0f;
        float dropTimer = 0.0f;
        bool dropsActive = true;
        int32_t currentWeapon = 0;
        bool followingPath = false;
        Ref<List<TarvoEngine::Vector3>> waypoints;
        Ref<MovementMotor> motor;
        Ref<TarvoEngine::Animator> animator;
        Ref<TarvoEngine::AudioSource> audioSource;
        Ref<TarvoEngine::Rigidbody> body;
        Ref<TarvoEngine::WaitForSeconds> shotWait;
        float shotWaitKey = 0.0f;
        Ref<TarvoEngine::WaitForSeconds> burstWait;
        float burstWaitKey = 0.0f;
        bool dead = false;

    private:
        int32_t KillXp(bool byPlayer) const;
        void TouchContact(const Ref<TarvoEngine::Collision>& collision, bool firstContact);
        void BreakIntoPieces();
        // EnemyBrain.cpp.
        void StopWalking();
        void Walk(TarvoEngine::Vector3 heading);
        void FireSingleShot();
        void FireVolley();
        void SpawnBullet(const Ref<TarvoEngine::GameObject>& bullet, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        void SetMoving(bool moving);
        void PlayLegacyClip(const char* clip);
    };
}
