#include "tools/DataBuilder/GameLevelAudioSources.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/ItemPickup.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/GameLevelMixer.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
const char kSourcePlayerClass[] = "TarvoGame.Player";
const char kSourceEnemyClass[] = "TarvoGame.Enemy";
const char kSourceLevelManagerClass[] = "TarvoGame.LevelManager";
const char kSourcePickupClass[] = "TarvoGame.ItemPickup";
// The armed enemies and their muzzles, where their shots sound from (the
// enemy's own source is its footsteps', on only while it walks).
const struct
{
    const char* enemy;
    const char* muzzle;
} kShootingEnemies[] = { { kGameArmedEnemyName, kGameArmedEnemyMuzzleName }, { kGameWalledEnemyName, kGameWalledEnemyMuzzleName } };

struct SourceSettings
{
    bool playOnAwake = false;
    bool loop = false;
    // 3D (logarithmic roll-off between the distances), else 2D.
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

// A source of the clip into the group.
ScriptedLevelComponent Source(const char* object, AudioClip* clip, AudioMixerGroup* group, SourceSettings settings)
{
    return { object, &TypeRecords::AudioSource, [clip, group, settings](Object& component) {
                AudioSource& source = static_cast<AudioSource&>(component);
                source.m_audioClip = PPtr<AudioClip>(clip);
                source.OutputAudioMixerGroup = group;
                source.SetPlayOnAwake(settings.playOnAwake);
                source.Loop = settings.loop;
                source.rolloffMode = kRolloffLogarithmic;
                source.MinDistance = settings.minDistance;
                source.MaxDistance = settings.maxDistance;
                source.SetSpatialBlend(settings.spatial ? 1.0f : 0.0f);
                return clip != nullptr && group != nullptr;
            } };
}

Ref<TarvoEngine::AudioClip> ClipScript(AudioClip* clip) { return ScriptOf<TarvoEngine::AudioClip>(Scripting::GetScriptingWrapper(clip)); }

Ref<TarvoEngine::AudioSource> SourceOf(const ScriptedLevelContents& contents, const char* object)
{
    return ComponentOf<TarvoEngine::AudioSource>(contents, object, TypeRecords::AudioSource);
}

Ref<Array<Ref<TarvoEngine::AudioClip>>> ClipList(AudioClip* clip)
{
    Ref<Array<Ref<TarvoEngine::AudioClip>>> list = Array<Ref<TarvoEngine::AudioClip>>::New(1);
    list->Set(0, ClipScript(clip));
    return list;
}

// Runs step after the level's fill so far, inside a script frame.
template<class Step>
void AppendFill(ScriptedLevel& level, Step step)
{
    const auto fill = level.fill;
    level.fill = [fill, step](const ScriptedLevelContents& contents) {
        if (fill && !fill(contents))
            return false;
        ScriptFrameScope frame;
        return step(contents);
    };
}

struct LevelClips
{
    AudioClip* theme;
    AudioClip* hum;
    AudioClip* playerShot;
    AudioClip* enemyShot;
    AudioClip* hit;
    AudioClip* pickup;
    AudioClip* hurt;
    AudioClip* complete;
    AudioClip* gameOver;
};

// The player's weapons and hurt, and the armed enemies' shots.
void AddActorSounds(ScriptedLevel& level, const LevelClips& clips, const GameMixerGroups& mixer)
{
    level.components.push_back(Source(kGamePlayerCharacterName, clips.playerShot, mixer.effects, {}));
    level.components.push_back(Source(kGamePlayerHitPointName, clips.hurt, mixer.effects, {}));
    for (const auto& shooter : kShootingEnemies)
        level.components.push_back(Source(shooter.muzzle, clips.enemyShot, mixer.effects, {}));
    AppendFill(level, [clips](const ScriptedLevelContents& contents) {
        Ref<TarvoGame::Player> player = BehaviourOf<TarvoGame::Player>(contents, kGamePlayerCharacterName, kSourcePlayerClass);
        Ref<TarvoEngine::AudioSource> shots = SourceOf(contents, kGamePlayerCharacterName);
        Ref<TarvoEngine::AudioSource> hurt = SourceOf(contents, kGamePlayerHitPointName);
        if (player == nullptr || shots == nullptr || hurt == nullptr)
            return false;
        player->weapon0.sound = shots;
        player->weapon1.sound = shots;
        player->hurtSource = hurt;
        player->hurtClips = ClipList(clips.hurt);
        for (const auto& shooter : kShootingEnemies)
        {
            Ref<TarvoGame::Enemy> enemy = BehaviourOf<TarvoGame::Enemy>(contents, shooter.enemy, kSourceEnemyClass);
            Ref<TarvoEngine::AudioSource> source = SourceOf(contents, shooter.muzzle);
            if (enemy == nullptr || source == nullptr)
                return false;
            enemy->weapon0.sound = source;
            enemy->shotSound = ClipScript(clips.enemyShot);
            enemy->burstSounds = ClipList(clips.enemyShot);
        }
        return true;
    });
}

// The level manager plays the theme on the music object's source, and the
// level's end on it. A music player without a clip silences the front
// end's music, which would play on into the level; it sits on an object of
// its own, as the player destroys its object once it has handed over.
void AddMusic(ScriptedLevel& level, const LevelClips& clips, const GameMixerGroups& mixer)
{
    level.objects.push_back({ kGameMusicPlayerName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    AddFrontEndMusic(level, kGameMusicPlayerName, nullptr, mixer.music);
    level.objects.push_back({ kGameMusicName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    SourceSettings music;
    music.playOnAwake = true;
    music.loop = true;
    level.components.push_back(Source(kGameMusicName, clips.theme, mixer.music, music));
    AppendFill(level, [clips](const ScriptedLevelContents& contents) {
        Ref<TarvoGame::LevelManager> manager = BehaviourOf<TarvoGame::LevelManager>(contents, GameTexts::kLevelManagerObjectName, kSourceLevelManagerClass);
        if (manager == nullptr || clips.complete == nullptr || clips.gameOver == nullptr)
            return false;
        manager->musicSource = SourceOf(contents, kGameMusicName);
        manager->levelMusic = ClipScript(clips.theme);
        manager->levelCompleteClip = ClipScript(clips.complete);
        manager->gameOverClip = ClipScript(clips.gameOver);
        return manager->musicSource != nullptr;
    });
}

// The pooled hit effect sounds each time the pool hands one out; the
// pickup's effect where it is shown.
void AddEffectSounds(ScriptedLevel& level, const LevelClips& clips, const GameMixerGroups& mixer)
{
    SourceSettings onAwake;
    onAwake.playOnAwake = true;
    level.components.push_back(Source(kGameHitEffectName, clips.hit, mixer.effects, onAwake));
    level.objects.push_back({ kGamePickupEffectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.prefabs.push_back(kGamePickupEffectName);
    level.components.push_back(Source(kGamePickupEffectName, clips.pickup, mixer.effects, onAwake));
    AppendFill(level, [](const ScriptedLevelContents& contents) {
        Ref<TarvoGame::ItemPickup> pickup = BehaviourOf<TarvoGame::ItemPickup>(contents, kGamePickupName, kSourcePickupClass);
        if (pickup == nullptr)
            return false;
        pickup->effect = GameObjectOf(contents, kGamePickupEffectName);
        return pickup->effect != nullptr;
    });
}

// The hum at the goal (3D, heard from 20 units on, full at 1).
void AddGoalHum(ScriptedLevel& level, AudioClip* hum, const GameMixerGroups& mixer)
{
    SourceSettings settings;
    settings.playOnAwake = true;
    settings.loop = true;
    settings.spatial = true;
    settings.minDistance = kGameGoalHumMinDistance;
    settings.maxDistance = kGameGoalHumMaxDistance;
    level.components.push_back(Source(kGameGoalName, hum, mixer.effects, settings));
}
}

void AddGameLevelAudioSources(ScriptedLevel& level, const std::vector<AudioClip*>& clips, const GameMixerGroups& mixer)
{
    const auto named = [&clips](const char* name) {
        for (AudioClip* clip : clips)
            if (std::strcmp(clip->GetName(), name) == 0)
                return clip;
        return static_cast<AudioClip*>(nullptr);
    };
    const LevelClips levelClips{ named(kGameThemeClipName), named(kGameGoalHumClipName), named(kGamePlayerShotClipName), named(kGameEnemyShotClipName),
        named(kGameHitClipName), named(kGamePickupClipName), named(kGameHurtClipName), named(kGameLevelCompleteClipName),
        named(kGameGameOverClipName) };
    level.components.push_back({ kGameCameraName, &TypeRecords::AudioListener, nullptr });
    AddMusic(level, levelClips, mixer);
    AddGoalHum(level, levelClips.hum, mixer);
    AddActorSounds(level, levelClips, mixer);
    AddEffectSounds(level, levelClips, mixer);
    AddGameBlastSounds(level, named(kGameExplosionClipName), named(kGameFarExplosionClipName));
}
