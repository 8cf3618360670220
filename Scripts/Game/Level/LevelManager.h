#pragma once
// "TarvoGame.LevelManager": runs a level from its start to one of its two
// closing sequences. It plays the level music, shows the start text, spawns
// the waves around the spawn point, checks the win condition each frame,
// and ends with the level-won sequence (progress, unlocks, statistics, next
// scene) or the game-over sequence (slow motion, message, statistics, next
// scene). Its shared (static) part is the level's state that the actors,
// goals and pickups read and write, with the 73 statistics counters
// (LevelStatistics.cpp).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelWave.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class AudioClip;
    class AudioSource;
}

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class LevelManager : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelManager, TarvoEngine::MonoBehaviour, "LevelManager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kCounterCount = 73;
        static constexpr int32_t kGameOverMessageCount = 8;
        static constexpr int32_t kLevelIndexCount = 12;

        static void StaticCtor();
        void Ctor();

        void Awake();
        Ref<IEnumerator> Start();
        void Update();

        // Starts the game-over sequence on the live manager, unless one runs.
        static void EndLevel();
        // The message of damage types 0-6, the default for any other.
        static void SetGameOverMessage(int32_t damageType);
        void RestartLevel();
        void LoadScene();
        Ref<IEnumerator> FlashWaveNumber(int32_t number);
        Ref<IEnumerator> LevelWonSequence();
        Ref<IEnumerator> GameOverSequence();

        // Statistics (LevelStatistics.cpp). The family operations take the
        // damage type, weapon or projectile kind their counter stands for; a
        // value outside the family counts nothing.
        static void CountKill();
        static void CountFreedPrisoner();
        static void AddXp(int32_t amount);
        static void CountPlayerShot(int32_t projectileKind);
        static void CountPlayerHit(int32_t damageType);
        static void CountPlayerKillByType(int32_t damageType);
        static void CountPlayerDeath(int32_t damageType);
        static void CountSidekickShot(int32_t weapon);
        static void CountSidekickHit(int32_t damageType);
        static void CountSidekickKillByType(int32_t damageType);
        static void CountSidekickDeath(int32_t damageType);
        static void CountEnemyShot(int32_t weapon);
        static void CountEnemyHit(int32_t damageType);
        static void CountPlayerKilledByEnemy(int32_t damageType);
        static void CountArmedEnemyDeathByType(int32_t damageType);
        // Adds the level's counts to the lifetime totals and sends the
        // analytics events, at most once per level.
        static void SendLevelStatistics();

        static Ref<Array<int32_t>> GetStatCounters();
        static Ref<Array<Ref<String>>> GetGameOverMessageTable();
        static Ref<LevelManager> GetInstance() { return instance.Get(); }

        Ref<TarvoEngine::AudioSource> musicSource;
        Ref<TarvoEngine::AudioClip> levelMusic;
        Ref<TarvoEngine::AudioClip> levelCompleteClip;
        Ref<TarvoEngine::AudioClip> gameOverClip;
        float gameOverDelay = 2.0f;
        bool winSequenceStarted = false;
        int32_t levelNumber = 0;
        WinConditionKind winConditionKind = WinConditionKind::None;
        Ref<String> winCondition;
        Ref<String> targetObjectName;
        Ref<TarvoEngine::GameObject> targetObject;
        Ref<Array<int32_t>> requiredItems;
        int32_t killTarget = 0;
        float winSequenceDuration = 1.0f;
        Ref<String> nextSceneName;
        int32_t levelIndex = 0;
        Ref<TarvoEngine::Animator> winAnimator;
        Ref<TarvoEngine::AudioSource> winSound;
        Ref<TarvoEngine::Animator> gameOverAnimator;
        Ref<TarvoEngine::AudioSource> gameOverSound;
        Ref<TarvoUI::Text> gameOverText;
        bool showStartText = false;
        Ref<String> startText;
        Ref<TarvoEngine::Transform> spawnPoint;
        Ref<Array<Ref<LevelWave>>> waves;
        bool firstHalfDone = false;
        bool wavesRunning = false;
        // A text group (a component until its class exists).
        Ref<TarvoEngine::Component> messageText;
        Ref<TarvoEngine::GameObject> spawnEffect;
        Ref<TarvoEngine::AudioSource> startSound;
        int32_t enemyTarget = 0;
        float enemyCountDelay = 30.0f;
        bool countingEnemies = false;
        Ref<Array<Ref<TarvoEngine::GameObject>>> enemies;
        bool completeWhenWavesDone = false;
        Ref<Array<Ref<String>>> gameOverMessages;
        bool slowMotion = true;
        bool slowingDown = false;
        float slowMotionMinScale = 0.3f;
        float slowMotionStep = 0.02f;
        bool unlockCharacter = false;
        int32_t characterToUnlock = 0;
        int32_t characterUnlocked = 0;
        bool saveCharacterStatistics = true;
        int32_t selectedCharacter = 0;
        int32_t waveIndex = 0;

        static inline bool levelComplete = false;
        static inline int32_t highestLevel = 0;
        static inline bool slowMotionActive = false;
        static inline int32_t currentLevelIndex = 0;
        static inline StaticRef<String> gameOverMessage;
        static inline int32_t enemiesRemaining = 0;
        static inline bool goalReached = false;
        static inline StaticRef<Array<int32_t>> statCounters;
        static inline StaticRef<Array<Ref<String>>> gameOverMessageTable;
        static inline StaticRef<LevelManager> instance;
        // Both closing sequences may run in one level: the statistics go
        // once, and a game over that runs is not started again.
        static inline bool statisticsSent = false;
        static inline bool gameOverRunning = false;

    private:
        bool HasWinCondition(WinConditionKind kind);
        void CheckEnemyCount();
        void CheckCollectedItems();
        void StepSlowMotion();
        void ShowMessage(const Ref<String>& text);
        void PlayClip(const Ref<TarvoEngine::AudioClip>& clip);
        static void PlayPanelSwitch();
    };
}
