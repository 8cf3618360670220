#pragma once
// "TarvoGame.UnarmedEnemy": an enemy without weapons. It hurts the player,
// sidekicks and destructible objects by touching them, at most once per
// touch interval; it can drop items over time and at its death; a hit can
// sound an alarm that wakes the spawners watching it; a kill by the player
// or a sidekick awards XP by difficulty, with a popup; at death it can break
// into flying pieces. It has no movement of its own: each frame it only
// stops its body from spinning.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class Collision;
    class Rigidbody;
}

namespace TarvoGame
{
    class UnarmedEnemy : public TarvoEngine::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(UnarmedEnemy, TarvoEngine::MonoBehaviour, "UnarmedEnemy", GameTexts::kGameNamespace, KitTexts::kGameImage, DamageReceiver)
    public:
        // A new hit, alarm or piece effect lives this long.
        static constexpr float kEffectLifetime = 1.0f;
        // The pieces' push: a random unit vector times this, plus the last
        // hit's force times the dead pieces' factor.
        static constexpr float kPieceForce = -10.0f;

        void Start();
        void Update();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        void OnCollisionStay(const Ref<TarvoEngine::Collision>& collision);

        // The damage type is not used. Once the enemy is dead a hit does nothing.
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, TarvoEngine::Vector3 hitPoint, TarvoEngine::Vector3 force) override;
        void SetHealth(int32_t value);
        int32_t GetHealth() const { return health; }
        // Acts the first time only: the object lives to the end of the frame.
        void Die();
        void DamageFlash();
        Ref<IEnumerator> HitFlash();
        // No live player: false.
        bool CanSeePlayer();

        int32_t maxHealth = 2;
        // XP
        bool giveXp = false;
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
        // MISC, AI
        bool poolHitEffect = false;
        Ref<TarvoEngine::GameObject> hitEffectPrefab;
        float hitFlashDuration = 0.05f;
        bool poolDeathEffect = false;
        Ref<TarvoEngine::GameObject> deathEffectPrefab;
        float deathEffectLifetime = 1.0f;
        bool invulnerable = false;
        bool seesThroughObstacles = false;
        bool breakIntoPieces = false;
        float pieceColliderRadius = 0.1f;
        float pieceDrag = 1.0f;
        bool addComponentToPieces = false;
        bool piecesStayWhite = false;
        TarvoEngine::Color normalColor{ 1.0f, 1.0f, 1.0f, 1.0f };
        int32_t touchDamage = 1;
        float touchDamageInterval = 2.0f;
        // DROP ITEMS AFTER SOME TIME
        bool timedDrops = false;
        float dropInterval = 5.0f;
        bool repeatDrops = false;
        bool poolDrops = false;
        Ref<TarvoEngine::GameObject> dropPrefab;
        // DROP ITEM ON DEATH
        bool dropOnDeath = false;
        int32_t deathDropChance = 25;
        bool poolDeathDrop = false;
        Ref<TarvoEngine::GameObject> deathDropPrefab;
        // DROP RANDOM ITEM FROM LIST ON DEATH
        bool randomDropOnDeath = false;
        int32_t randomDropChance = 25;
        Ref<Array<Ref<TarvoEngine::GameObject>>> randomDropPrefabs;
        // Set once a hit has sounded the alarm; the watching spawners read it.
        bool alarmed = false;
        // SOUND ALARM
        bool soundAlarm = false;
        bool poolAlarm = false;
        Ref<TarvoEngine::GameObject> alarmPrefab;

        // Run-time state.
        int32_t difficulty = 0;
        int32_t xpReward = 0;
        float touchTimer = 0.0f;
        float dropTimer = 0.0f;
        bool dropsActive = true;
        TarvoEngine::Vector3 lastHitForce;
        int32_t health = 0;
        Ref<TarvoEngine::Animator> animator;
        Ref<TarvoEngine::Rigidbody> body;
        bool dead = false;

    private:
        void Touch(const Ref<TarvoEngine::Collision>& collision);
        void AwardXp(const Ref<String>& attackerTag);
        void DropOnDeath();
        void BreakIntoPieces();
    };
}
