/*
 * Describes the level's classes to the script runtime, giving each its namespace, name, fields and
 * callable methods through chained calls on a ScriptRegistration. RegisterLevel is the way in: it
 * hands the registration and the game's namespace to three local helpers, then adds the unlock
 * classes itself. The lists are kept by hand, so a field or method added to one of these classes
 * does not appear here until it gets its own entry.
 */
#include "Scripts/Game/Level/LevelRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/DamageZones.h"
#include "Scripts/Game/Level/ItemPickup.h"
#include "Scripts/Game/Level/LevelGoal.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelUnlocks.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // The three helpers below use this one set of flags for all their fields. LevelUnlockTable
        // in RegisterLevel uses kFieldPublic directly, so a change made here would not reach it.
        constexpr uint32_t kLevelPublic = kFieldPublic;

        // Covers the data the manager works with: the kinds of win condition, the description of a
        // wave and the collected items. RegisterLevel calls it first, ahead of the manager, whose
        // winConditionKind and waves fields use these types.
        void RegisterLevelRecords(ScriptRegistration& r, const char* ns)
        {
            // The names matter beyond this list: for a kind in range the manager's winCondition
            // text becomes the same name, so kind 3 gives KillEnemiesAndWaves. Renaming a value
            // here alone would leave the two apart. Numbers outside 0 to 8 match no value, and the
            // manager then keeps the text it was given. None is the kind that never wins by
            // itself, whatever happens in the level.
            r.Class<WinConditionKind>(ns, "WinConditionKind")
                .Value("None", WinConditionKind::None)
                .Value("SurviveWaves", WinConditionKind::SurviveWaves)
                .Value("KillEnemies", WinConditionKind::KillEnemies)
                .Value("KillEnemiesAndWaves", WinConditionKind::KillEnemiesAndWaves)
                .Value("ReachGoal", WinConditionKind::ReachGoal)
                .Value("DestroyObject", WinConditionKind::DestroyObject)
                .Value("DestroyObjectAndReachGoal", WinConditionKind::DestroyObjectAndReachGoal)
                .Value("CollectItems", WinConditionKind::CollectItems)
                .Value("KillCount", WinConditionKind::KillCount);
            // A plain record, marked serializable, that the manager holds as an array in its waves
            // field. Each prefab belongs with the count of the same number, and a pair with count
            // 0 spawns nothing, so a wave may use fewer than five pairs. The title is the message
            // shown before the wave's copies appear.
            r.Class<LevelWave>(ns, "LevelWave")
                .Serializable()
                .TARVO_FIELD(LevelWave, title, kLevelPublic)
                .TARVO_FIELD(LevelWave, prefab1, kLevelPublic)
                .TARVO_FIELD(LevelWave, count1, kLevelPublic)
                .TARVO_FIELD(LevelWave, prefab2, kLevelPublic)
                .TARVO_FIELD(LevelWave, count2, kLevelPublic)
                .TARVO_FIELD(LevelWave, prefab3, kLevelPublic)
                .TARVO_FIELD(LevelWave, count3, kLevelPublic)
                .TARVO_FIELD(LevelWave, prefab4, kLevelPublic)
                .TARVO_FIELD(LevelWave, count4, kLevelPublic)
                .TARVO_FIELD(LevelWave, prefab5, kLevelPublic)
                .TARVO_FIELD(LevelWave, count5, kLevelPublic);
            // Add is called with an item number and without an object, as in
            // CollectedItems::Add(2). This is how an item comes to count towards the manager's
            // requiredItems, where a level that asks for 2 and 5 is won only once both have been
            // added.
            r.Class<CollectedItems>(ns, "CollectedItems")
                .TARVO_FIELD(CollectedItems, icons, kLevelPublic)
                .MessageMethods()
                .TARVO_METHOD(CollectedItems, Add)
                .TARVO_METHOD(CollectedItems, Reset)
                .TARVO_METHOD(CollectedItems, HideAll)
                .TARVO_METHOD(CollectedItems, ClearFlags);
        }

        // The objects of a level that reward or hurt on touch, and its goal.
        void RegisterLevelObjects(ScriptRegistration& r, const char* ns)
        {
            // Like the two damage classes after it, this one lists no method by name; it has only
            // its fields and the MessageMethods entry.
            r.Class<ItemPickup>(ns, "ItemPickup")
                .TARVO_FIELD(ItemPickup, effect, kLevelPublic)
                .TARVO_FIELD(ItemPickup, kind, kLevelPublic)
                .TARVO_FIELD(ItemPickup, itemNumber, kLevelPublic)
                .MessageMethods();
            // DamageZone and Damager register the same single field but stay separate classes, so
            // a field added to one has to be added to the other by hand if both should show it.
            r.Class<DamageZone>(ns, "DamageZone").TARVO_FIELD(DamageZone, damage, kLevelPublic).MessageMethods();
            r.Class<Damager>(ns, "Damager").TARVO_FIELD(Damager, damage, kLevelPublic).MessageMethods();
            // The list mixes switches for how the goal completes with values that tell how far it
            // has come, such as completed and sidekicksDelivered; all carry the same flags, so the
            // registration does not tell the two sorts apart. The instance is offered through its
            // getter, get_Instance, and no setter is registered.
            r.Class<LevelGoal>(ns, "LevelGoal")
                .TARVO_FIELD(LevelGoal, completeOnPlayer, kLevelPublic)
                .TARVO_FIELD(LevelGoal, completeOnSidekick, kLevelPublic)
                .TARVO_FIELD(LevelGoal, escortObject, kLevelPublic)
                .TARVO_FIELD(LevelGoal, objectName, kLevelPublic)
                .TARVO_FIELD(LevelGoal, completeEffect, kLevelPublic)
                .TARVO_FIELD(LevelGoal, keepSidekicksVisible, kLevelPublic)
                .TARVO_FIELD(LevelGoal, rescueSidekicks, kLevelPublic)
                .TARVO_FIELD(LevelGoal, sidekicksToRescue, kLevelPublic)
                .TARVO_FIELD(LevelGoal, sidekicksAlive, kLevelPublic)
                .TARVO_FIELD(LevelGoal, destroyOnComplete, kLevelPublic)
                .TARVO_FIELD(LevelGoal, useOwnGameOverMessage, kLevelPublic)
                .TARVO_FIELD(LevelGoal, ownGameOverMessage, kLevelPublic)
                .TARVO_FIELD(LevelGoal, namedObject, kLevelPublic)
                .TARVO_FIELD(LevelGoal, gameOverTriggered, kLevelPublic)
                .TARVO_FIELD(LevelGoal, animateOnComplete, kLevelPublic)
                .TARVO_FIELD(LevelGoal, goalAnimator, kLevelPublic)
                .TARVO_FIELD(LevelGoal, sidekicksDelivered, kLevelPublic)
                .TARVO_FIELD(LevelGoal, completed, kLevelPublic)
                .TARVO_FIELD(LevelGoal, touchEffectEnabled, kLevelPublic)
                .TARVO_FIELD(LevelGoal, touchEffect, kLevelPublic)
                .TARVO_FIELD(LevelGoal, touchEffectSprite, kLevelPublic)
                .TARVO_FIELD(LevelGoal, touchEffectCooldown, kLevelPublic)
                .TARVO_FIELD(LevelGoal, touchEffectReady, kLevelPublic)
                .MessageMethods()
                .TARVO_METHOD(LevelGoal, Complete)
                .TARVO_METHOD(LevelGoal, EndWithMessage)
                .TARVO_METHOD(LevelGoal, PlayTouchEffect)
                .TARVO_METHOD(LevelGoal, TouchEffectCooldown)
                .TARVO_METHOD(LevelGoal, get_Instance);
        }

        // The manager gets a helper of its own because its list is the longest. The list has three
        // parts in order: the fields, the MessageMethods entry, then the methods that can be
        // reached by name.
        void RegisterLevelManager(ScriptRegistration& r, const char* ns)
        {
            // Settings and running state stand side by side here. For example, waves is filled in
            // before the level starts, while waveIndex counts up from 0 and ends at 2 for a level
            // with two waves. Which targets matter depends on winConditionKind: killTarget serves
            // KillCount, requiredItems serves CollectItems, and enemyTarget serves the two
            // KillEnemies kinds. The state shared by the whole level, such as levelComplete,
            // goalReached, enemiesRemaining and the instance, is static and has no entry among
            // these fields, so a search of this list will not find it.
            r.Class<LevelManager>(ns, "LevelManager")
                .TARVO_FIELD(LevelManager, musicSource, kLevelPublic)
                .TARVO_FIELD(LevelManager, levelMusic, kLevelPublic)
                .TARVO_FIELD(LevelManager, levelCompleteClip, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverClip, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverDelay, kLevelPublic)
                .TARVO_FIELD(LevelManager, winSequenceStarted, kLevelPublic)
                .TARVO_FIELD(LevelManager, levelNumber, kLevelPublic)
                .TARVO_FIELD(LevelManager, winConditionKind, kLevelPublic)
                .TARVO_FIELD(LevelManager, winCondition, kLevelPublic)
                .TARVO_FIELD(LevelManager, targetObjectName, kLevelPublic)
                .TARVO_FIELD(LevelManager, targetObject, kLevelPublic)
                .TARVO_FIELD(LevelManager, requiredItems, kLevelPublic)
                .TARVO_FIELD(LevelManager, killTarget, kLevelPublic)
                .TARVO_FIELD(LevelManager, winSequenceDuration, kLevelPublic)
                .TARVO_FIELD(LevelManager, nextSceneName, kLevelPublic)
                .TARVO_FIELD(LevelManager, levelIndex, kLevelPublic)
                .TARVO_FIELD(LevelManager, winAnimator, kLevelPublic)
                .TARVO_FIELD(LevelManager, winSound, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverAnimator, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverSound, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverText, kLevelPublic)
                .TARVO_FIELD(LevelManager, showStartText, kLevelPublic)
                .TARVO_FIELD(LevelManager, startText, kLevelPublic)
                .TARVO_FIELD(LevelManager, spawnPoint, kLevelPublic)
                .TARVO_FIELD(LevelManager, waves, kLevelPublic)
                .TARVO_FIELD(LevelManager, firstHalfDone, kLevelPublic)
                .TARVO_FIELD(LevelManager, wavesRunning, kLevelPublic)
                .TARVO_FIELD(LevelManager, messageText, kLevelPublic)
                .TARVO_FIELD(LevelManager, spawnEffect, kLevelPublic)
                .TARVO_FIELD(LevelManager, startSound, kLevelPublic)
                .TARVO_FIELD(LevelManager, enemyTarget, kLevelPublic)
                .TARVO_FIELD(LevelManager, enemyCountDelay, kLevelPublic)
                .TARVO_FIELD(LevelManager, countingEnemies, kLevelPublic)
                .TARVO_FIELD(LevelManager, enemies, kLevelPublic)
                .TARVO_FIELD(LevelManager, completeWhenWavesDone, kLevelPublic)
                .TARVO_FIELD(LevelManager, gameOverMessages, kLevelPublic)
                .TARVO_FIELD(LevelManager, slowMotion, kLevelPublic)
                .TARVO_FIELD(LevelManager, slowingDown, kLevelPublic)
                .TARVO_FIELD(LevelManager, slowMotionMinScale, kLevelPublic)
                .TARVO_FIELD(LevelManager, slowMotionStep, kLevelPublic)
                .TARVO_FIELD(LevelManager, unlockCharacter, kLevelPublic)
                .TARVO_FIELD(LevelManager, characterToUnlock, kLevelPublic)
                .TARVO_FIELD(LevelManager, characterUnlocked, kLevelPublic)
                .TARVO_FIELD(LevelManager, saveCharacterStatistics, kLevelPublic)
                .TARVO_FIELD(LevelManager, selectedCharacter, kLevelPublic)
                .TARVO_FIELD(LevelManager, waveIndex, kLevelPublic)
                .MessageMethods()
                .TARVO_METHOD(LevelManager, EndLevel)
                .TARVO_METHOD(LevelManager, SetGameOverMessage)
                .TARVO_METHOD(LevelManager, RestartLevel)
                .TARVO_METHOD(LevelManager, LoadScene)
                .TARVO_METHOD(LevelManager, FlashWaveNumber)
                .TARVO_METHOD(LevelManager, LevelWonSequence)
                .TARVO_METHOD(LevelManager, GameOverSequence)
                .TARVO_METHOD(LevelManager, CountKill)
                .TARVO_METHOD(LevelManager, CountFreedPrisoner)
                .TARVO_METHOD(LevelManager, AddXp)
                .TARVO_METHOD(LevelManager, CountPlayerShot)
                .TARVO_METHOD(LevelManager, CountPlayerHit)
                .TARVO_METHOD(LevelManager, CountPlayerKillByType)
                .TARVO_METHOD(LevelManager, CountPlayerDeath)
                .TARVO_METHOD(LevelManager, CountSidekickShot)
                .TARVO_METHOD(LevelManager, CountSidekickHit)
                .TARVO_METHOD(LevelManager, CountSidekickKillByType)
                .TARVO_METHOD(LevelManager, CountSidekickDeath)
                .TARVO_METHOD(LevelManager, CountEnemyShot)
                .TARVO_METHOD(LevelManager, CountEnemyHit)
                .TARVO_METHOD(LevelManager, CountPlayerKilledByEnemy)
                .TARVO_METHOD(LevelManager, CountArmedEnemyDeathByType)
                .TARVO_METHOD(LevelManager, SendLevelStatistics);
        }
    }

    // Makes a single pass over the level's classes and keeps nothing itself; the results go into
    // the registration passed in. A new level class has to be added here or in one of the helpers
    // to be registered with the others.
    void RegisterLevel(ScriptRegistration& r)
    {
        // Every class gets the same namespace constant, here through the helpers' parameter and
        // further down directly, so the level's classes stay together under one namespace.
        RegisterLevelRecords(r, GameTexts::kGameNamespace);
        RegisterLevelManager(r, GameTexts::kGameNamespace);
        RegisterLevelObjects(r, GameTexts::kGameNamespace);
        // Has methods only: no fields and no MessageMethods entry. Its length and entries are
        // reached through the getters get_Length and get_Entries, registered under their accessor
        // names like any other method.
        r.Class<LevelUnlocks>(GameTexts::kGameNamespace, "LevelUnlocks")
            .TARVO_METHOD(LevelUnlocks, SetUp)
            .TARVO_METHOD(LevelUnlocks, get_Length)
            .TARVO_METHOD(LevelUnlocks, IsUnlocked)
            .TARVO_METHOD(LevelUnlocks, get_Entries);
        // The counterpart of LevelUnlocks: it registers its length as a field and takes the
        // MessageMethods entry, but lists no method by name.
        r.Class<LevelUnlockTable>(GameTexts::kGameNamespace, "LevelUnlockTable").TARVO_FIELD(LevelUnlockTable, length, kFieldPublic).MessageMethods();
    }
}
