/*
 * Drives one level through per-frame checks and coroutines that meet in shared flags. Awake resets
 * the shared counters, messages and guards and stores the live instance, which the static EndLevel
 * needs. Start then shows the start text, arms the enemy count and spawns the waves one after
 * another. Update turns the level's win condition into levelComplete, and that flag starts the
 * level-won coroutine, while EndLevel starts the game-over coroutine. Both closing coroutines send
 * the statistics, switch the panel and load the next scene.
 */
#include "Scripts/Game/Level/LevelManager.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/LevelNeighbours.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TarvoEngine::SceneManagement::SceneManager;

    namespace
    {
        // The start text shows this long after the start, for this long.
        constexpr float kStartTextDelay = 0.5f;
        constexpr float kStartTextDuration = 3.0f;
        // Each wave: a pause, its title, a pause, then its spawns.
        constexpr float kWaveLeadIn = 1.5f;
        constexpr float kWaveTitleDuration = 3.0f;
        constexpr float kWaveTitlePause = 1.0f;
        constexpr float kSpawnRadius = 1.0f;
        constexpr float kSpawnInterval = 0.1f;
        constexpr float kSpawnEffectLifetime = 2.0f;
        // The wave number flashes this many times, on and off this long each.
        constexpr int32_t kWaveNumberFlashes = 32;
        // The whole flash waits 32 x (0.02 + 0.02) = 1.28 seconds in all.
        constexpr float kWaveNumberFlashSeconds = 0.02f;
        // The game-over sequence's waits before the message, the panel and
        // the end.
        constexpr float kGameOverMessageDelay = 0.01f;
        constexpr float kGameOverPanelDelay = 0.6f;
        constexpr float kGameOverStatisticsDelay = 0.1f;

        Ref<String> LevelText(const char* text) { return String::NewFromUTF8(text); }

        Ref<WaitForSeconds> WaitSeconds(float seconds) { return New<WaitForSeconds>(seconds); }

        // Entries are never taken out of a wave's list, so the count relies on a reference testing
        // false once its object is gone.
        int32_t CountLiving(const Ref<List<Ref<GameObject>>>& objects)
        {
            int32_t living = 0;
            for (Ref<GameObject> spawnedObject : objects)
                if (spawnedObject)
                    ++living;
            return living;
        }
    }

    // The pair indexes a local array unchecked, so it must lie in 0 to kPairCount - 1; pair 0
    // gives prefab1 and pair 4 gives prefab5.
    Ref<GameObject> LevelWave::GetPrefab(int32_t pair)
    {
        Ref<GameObject> const prefabs[kPairCount] = { prefab1, prefab2, prefab3, prefab4, prefab5 };
        return prefabs[pair];
    }

    // Uses the same order as GetPrefab, so one pair index selects a prefab and its count together.
    // A count of zero makes Start skip the pair.
    int32_t LevelWave::GetCount(int32_t pair)
    {
        const int32_t counts[kPairCount] = { count1, count2, count3, count4, count5 };
        return counts[pair];
    }

    // Only allocates the shared arrays; Awake zeroes the counters and fills the message table for
    // each level.
    void LevelManager::StaticCtor()
    {
        statCounters = Array<int32_t>::New(kCounterCount);
        gameOverMessageTable = Array<Ref<String>>::New(kGameOverMessageCount);
        gameOverMessage = LevelText(GameTexts::kDefaultGameOverText);
    }

    // The array gets the full kGameOverMessageCount entries because Awake reads every one of them
    // by index.
    void LevelManager::Ctor()
    {
        nextSceneName = LevelText(GameTexts::kDefaultNextSceneName);
        gameOverMessages = Array<Ref<String>>::New(kGameOverMessageCount);
        for (int32_t i = 0; i < kGameOverMessageCount; ++i)
            gameOverMessages->Set(i, LevelText(GameTexts::kDefaultGameOverMessages[i]));
    }

    // Ensures class initialization first, because the array is allocated in StaticCtor and static
    // callers may come here before any manager is used.
    Ref<Array<int32_t>> LevelManager::GetStatCounters()
    {
        EnsureClassInitialized<LevelManager>();
        return statCounters.Get();
    }

    Ref<Array<Ref<String>>> LevelManager::GetGameOverMessageTable()
    {
        EnsureClassInitialized<LevelManager>();
        return gameOverMessageTable.Get();
    }

    // A level without audio or animators (a headless build's data) leaves
    // out each step whose reference is none.
    void LevelManager::PlayClip(const Ref<AudioClip>& clip)
    {
        if (musicSource.IsNull())
            return;
        // The closing clips go through the same source as the level music, so they take its place.
        musicSource->set_clip(clip);
        musicSource->Play();
    }

    // The message line is the HUD's health meter's; anything else shows
    // nothing.
    void LevelManager::ShowMessage(const Ref<String>& text)
    {
        if (Ref<HealthMeter> meter = As<HealthMeter>(messageText))
            meter->set_MessageText(text);
    }

    // A level without the invoker shows no end panel.
    void LevelManager::PlayPanelSwitch()
    {
        if (Ref<PanelInvoker> invoker = PanelInvoker::FindNamed())
            invoker->InvokeFirst();
    }

    // The condition is compared as text, not by winConditionKind, so winCondition decides even
    // when Awake did not set it from the kind.
    bool LevelManager::HasWinCondition(WinConditionKind kind)
    {
        return Strings::Equals(winCondition, LevelText(GameTexts::kWinConditionTexts[static_cast<int32_t>(kind)]));
    }

    void LevelManager::Awake()
    {
        slowMotionActive = false;
        selectedCharacter = PlayerPrefs::GetInt(LevelText(GameTexts::kSelectedCharacterKey));
        PlayClip(levelMusic);
        // Static calls such as EndLevel have no object of their own and run their coroutine on
        // this one.
        instance = RefTo(this);
        highestLevel = PlayerPrefs::GetInt(LevelText(GameTexts::kHighestLevelKey));
        Debug::Log(Strings::Format(LevelText(GameTexts::kHighestLevelLogFormat), highestLevel));
        const int32_t kind = static_cast<int32_t>(winConditionKind);
        // A kind out of range leaves winCondition as it was, so a text already held by the field
        // stays in force.
        if (kind >= 0 && kind < kWinConditionKindCount)
            winCondition = LevelText(GameTexts::kWinConditionTexts[kind]);
        Debug::Log(Strings::Format(LevelText(GameTexts::kWinConditionLogFormat), winCondition));
        // Accepts 0 to 11. With 12 or -1 the shared currentLevelIndex keeps its earlier value.
        if (levelIndex >= 0 && levelIndex < kLevelIndexCount)
            currentLevelIndex = levelIndex;
        Debug::Log(Strings::Format(LevelText(GameTexts::kLevelIndexLogFormat), currentLevelIndex));
        Ref<Array<int32_t>> counters = GetStatCounters();
        for (int32_t k = 0; k < kCounterCount; ++k)
            (*counters)[k] = 0;
        Ref<Array<Ref<String>>> table = GetGameOverMessageTable();
        // Copies this level's messages into the shared table, since SetGameOverMessage is static
        // and cannot reach the instance's array.
        for (int32_t i = 0; i < kGameOverMessageCount; ++i)
            table->Set(i, gameOverMessages->Get(i));
        // These guards are static and outlive the scene; left set, they would block the statistics
        // and the game over of this level.
        statisticsSent = false;
        gameOverRunning = false;
    }

    Ref<IEnumerator> LevelManager::Start()
    {
        // Written and saved before the first wait, so the record stands even if the level is left
        // early.
        PlayerPrefs::SetInt(LevelText(GameTexts::kLastSceneKey), SceneManager::GetActiveScene().get_buildIndex());
        PlayerPrefs::SetInt(LevelText(GameTexts::kLevelWonKey), 0);
        PlayerPrefs::Save();
        // levelComplete is static: a value left from a won level would make Update start the win
        // sequence at once.
        levelComplete = false;
        goalReached = false;
        if (LevelNeighbours& neighbours = GetLevelNeighbours(); neighbours.setInLevel)
            neighbours.setInLevel(true);
        // gameOverMessage is written directly here, not through an accessor, so initialization is
        // ensured by hand; StaticCtor also assigns this field.
        EnsureClassInitialized<LevelManager>();
        gameOverMessage = LevelText(GameTexts::kDefaultGameOverText);
        if (showStartText)
        {
            co_yield WaitSeconds(kStartTextDelay);
            if (startSound)
                startSound->Play();
            ShowMessage(startText);
            co_yield WaitSeconds(kStartTextDuration);
            ShowMessage(LevelText(""));
        }
        if (HasWinCondition(WinConditionKind::KillEnemies) || HasWinCondition(WinConditionKind::KillEnemiesAndWaves))
        {
            // CheckEnemyCount does nothing until this wait is over. Without it, a level whose
            // enemies are not there yet would be won with enemyTarget 0, as 0 remaining already
            // meets it. The waves below also start after this wait.
            co_yield WaitSeconds(enemyCountDelay);
            countingEnemies = true;
        }
        if (waves->GetLength() > 0)
            wavesRunning = true;
        // Tested once per wave, so clearing wavesRunning elsewhere stops the loop after the
        // current wave, not in the middle of it.
        while (wavesRunning)
        {
            const int32_t waveCount = waves->GetLength();
            // With three waves the indexes 0, 1 and 2 are played, and index 3 lands here.
            if (waveIndex >= waveCount)
            {
                // The combined condition either wins now or marks its first half done, which
                // leaves the win to CheckEnemyCount.
                if (HasWinCondition(WinConditionKind::KillEnemiesAndWaves))
                {
                    if (completeWhenWavesDone)
                        levelComplete = true;
                    else
                        firstHalfDone = true;
                }
                else if (HasWinCondition(WinConditionKind::SurviveWaves))
                {
                    levelComplete = true;
                    wavesRunning = false;
                }
                co_return;
            }
            // A new list for each wave, so the wait at the end counts this wave's spawns and not
            // other enemies.
            Ref<List<Ref<GameObject>>> spawned = New<List<Ref<GameObject>>>();
            co_yield WaitSeconds(kWaveLeadIn);
            Ref<LevelWave> wave = waves->Get(waveIndex);
            if (!startSound.IsNull())
                startSound->Play();
            ShowMessage(wave->title);
            co_yield WaitSeconds(kWaveTitleDuration);
            ShowMessage(LevelText(""));
            co_yield WaitSeconds(kWaveTitlePause);
            // Not waited for: the number flashes while the spawning goes on. The index is
            // zero-based, so wave 0 is shown as 1.
            StartCoroutine(FlashWaveNumber(waveIndex + 1));
            for (int32_t pair = 0; pair < LevelWave::kPairCount; ++pair)
            {
                for (int32_t i = 0; i < wave->GetCount(pair); ++i)
                {
                    const Vector2 offset = Random::get_unitCirclePoint();
                    // The offset is in x and y only, which keeps spawns at the spawn point's
                    // depth. An offset of (0.6, 0.8) moves a spawn by just that much at radius 1.
                    const Vector3 position = spawnPoint->get_position() + Vector3(offset.x, offset.y, 0.0f) * kSpawnRadius;
                    spawned->Add(Object::Instantiate(wave->GetPrefab(pair), position, Quaternion::get_identity()));
                    // The effect is not added to the list, so it cannot hold up the end of the
                    // wave.
                    Object::Destroy(Object::Instantiate(spawnEffect, position, Quaternion::get_identity()), kSpawnEffectLifetime);
                    co_yield WaitSeconds(kSpawnInterval);
                }
            }
            // Looks again each frame until the wave is gone. A wave that spawned nothing passes
            // straight through to the single frame's wait below.
            while (CountLiving(spawned) > 0)
                co_yield nullptr;
            co_yield nullptr;
            ++waveIndex;
        }
    }

    void LevelManager::Update()
    {
        // Tested before the checks below, so a win they find starts the sequence on the next
        // frame. LevelWonSequence sets winSequenceStarted before its first wait, which keeps later
        // frames from starting it again.
        if (levelComplete && !winSequenceStarted)
            StartCoroutine(LevelWonSequence());
        CheckEnemyCount();
        if (HasWinCondition(WinConditionKind::ReachGoal) && goalReached)
            levelComplete = true;
        const bool destroyObject = HasWinCondition(WinConditionKind::DestroyObject);
        const bool destroyAndReach = HasWinCondition(WinConditionKind::DestroyObjectAndReachGoal);
        if (destroyObject || destroyAndReach)
        {
            // Looked up by name each frame, and a failed lookup counts as destroyed, so
            // targetObjectName must match an object in the scene. DestroyObject wins on that
            // alone; the combined condition also needs goalReached.
            targetObject = GameObject::Find(targetObjectName);
            if (!targetObject && (destroyObject || goalReached))
                levelComplete = true;
        }
        if (HasWinCondition(WinConditionKind::CollectItems))
            CheckCollectedItems();
        // Counter 0 is the one held against killTarget; a target of 0 is met at once.
        if (HasWinCondition(WinConditionKind::KillCount) && (*GetStatCounters())[0] >= killTarget)
            levelComplete = true;
        if (slowMotion && slowMotionActive)
            StepSlowMotion();
    }

    void LevelManager::CheckEnemyCount()
    {
        const bool killEnemies = HasWinCondition(WinConditionKind::KillEnemies);
        const bool killEnemiesAndWaves = HasWinCondition(WinConditionKind::KillEnemiesAndWaves);
        if (!(killEnemies || killEnemiesAndWaves) || !countingEnemies)
            return;
        enemies = GameObject::FindGameObjectsWithTag(LevelText(GameTexts::kEnemyTag));
        enemiesRemaining = enemies->GetLength();
        // The target is the number of enemies that may remain: with 2, three enemies return here
        // and two go on.
        if (enemyTarget < enemiesRemaining)
            return;
        // KillEnemies wins on the count alone, while the combined condition also needs
        // firstHalfDone, which Start sets when the waves run out.
        if (killEnemies || firstHalfDone)
        {
            levelComplete = true;
            return;
        }
        firstHalfDone = true;
        wavesRunning = false;
    }

    void LevelManager::CheckCollectedItems()
    {
        Ref<Array<bool>> collected = CollectedItems::collected.Get();
        int32_t found = 0;
        for (int32_t i = 0; i < requiredItems->GetLength(); ++i)
        {
            // Item numbers start at 1, so item 3 reads entry 2. An item listed twice is counted
            // twice, which still adds up to the array's length.
            if ((*collected)[(*requiredItems)[i] - 1])
                ++found;
            // Stands inside the loop, so an empty list never completes the level.
            if (found == requiredItems->GetLength())
                levelComplete = true;
        }
    }

    // Moves the time scale one step per frame, not per second. With the default step of 0.02,
    // going from 1.0 to 0.3 takes about 35 frames.
    void LevelManager::StepSlowMotion()
    {
        const float scale = Time::get_timeScale();
        if (slowingDown)
        {
            // Checked before the step, so the scale can end less than one step under the minimum.
            if (scale > slowMotionMinScale)
                Time::set_timeScale(scale - slowMotionStep);
        }
        else if (scale < 1.0f)
        {
            // The climb ends at exactly normal speed: a scale left a step
            // above 1 would outlive the level.
            Time::set_timeScale(std::min(1.0f, scale + slowMotionStep));
        }
    }

    void LevelManager::EndLevel()
    {
        // GameOverSequence sets this flag before its first wait, so a second call during the
        // sequence returns here.
        if (gameOverRunning)
            return;
        Ref<LevelManager> manager = instance.Get();
        manager->StartCoroutine(manager->GameOverSequence());
    }

    void LevelManager::SetGameOverMessage(int32_t damageType)
    {
        Ref<Array<Ref<String>>> table = GetGameOverMessageTable();
        // Type 3 takes entry 3, while 7, 20 and -1 all take entry 7, the last.
        const int32_t entry = damageType >= 0 && damageType < kGameOverMessageCount - 1 ? damageType : kGameOverMessageCount - 1;
        gameOverMessage = table->Get(entry);
    }

    void LevelManager::RestartLevel() { SceneManager::LoadScene(SceneManager::GetActiveScene().get_buildIndex()); }

    void LevelManager::LoadScene() { SceneManager::LoadScene(nextSceneName); }

    Ref<IEnumerator> LevelManager::FlashWaveNumber(int32_t number)
    {
        for (int32_t i = 0; i < kWaveNumberFlashes; ++i)
        {
            // Writes to the same message line as the titles, which is why Start clears the title
            // and pauses before it starts the flashing.
            ShowMessage(Strings::Format(LevelText(GameTexts::kWaveNumberFormat), number));
            co_yield WaitSeconds(kWaveNumberFlashSeconds);
            ShowMessage(LevelText(""));
            co_yield WaitSeconds(kWaveNumberFlashSeconds);
        }
    }

    Ref<IEnumerator> LevelManager::LevelWonSequence()
    {
        // The method is public, so it checks the flag itself and does not rely on Update's test.
        if (!levelComplete)
            co_return;
        winSequenceStarted = true;
        if (LevelNeighbours& neighbours = GetLevelNeighbours(); neighbours.setInLevel)
            neighbours.setInLevel(false);
        Player::statics.ClearPowerUpFlags();
        CollectedItems::Reset();
        // Progress and statistics are handled before the first wait, so they do not depend on the
        // scene lasting through the sequence.
        LevelProgress::SaveWin(RefTo(this));
        if (!winAnimator.IsNull())
            winAnimator->SetTrigger(LevelText(GameTexts::kWinTriggerName));
        if (!winSound.IsNull())
            winSound->Play();
        PlayClip(levelCompleteClip);
        SendLevelStatistics();
        // Splits the duration in two: at 3 seconds the panel switches after 1 and the next scene
        // loads after 2 more.
        co_yield WaitSeconds(winSequenceDuration / 3.0f);
        PlayPanelSwitch();
        co_yield WaitSeconds(winSequenceDuration * 2.0f / 3.0f);
        LoadScene();
    }

    Ref<IEnumerator> LevelManager::GameOverSequence()
    {
        gameOverRunning = true;
        // Lets Update call StepSlowMotion, provided the level's own slowMotion setting is on;
        // slowingDown then picks the direction.
        slowMotionActive = true;
        PlayClip(gameOverClip);
        slowingDown = true;
        // gameOverMessage is read after this wait, so a message set just after EndLevel in the
        // same frame is still the one shown.
        co_yield WaitSeconds(kGameOverMessageDelay);
        // A level without a game-over text (the sample level's) skips it.
        if (gameOverText != nullptr && gameOverText->get_text() != nullptr)
            gameOverText->set_text(gameOverMessage.Get());
        if (gameOverAnimator)
            gameOverAnimator->SetTrigger(AnimatorParameterIds::Get(AnimatorParameterIds::kGameOver));
        // The waits add up to the panel at 0.61, the sound and statistics at 0.71 and, with the
        // default gameOverDelay of 2, the next scene at 2.71 seconds.
        co_yield WaitSeconds(kGameOverPanelDelay);
        PlayPanelSwitch();
        co_yield WaitSeconds(kGameOverStatisticsDelay);
        if (!gameOverSound.IsNull())
            gameOverSound->Play();
        // slowMotionActive stays on, so Update now raises the time scale back towards 1 during the
        // last wait.
        slowingDown = false;
        // Sends nothing if the level-won sequence has already sent this level's statistics.
        SendLevelStatistics();
        co_yield WaitSeconds(gameOverDelay);
        LoadScene();
        gameOverRunning = false;
    }
}
