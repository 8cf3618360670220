#include "tools/DataBuilder/GameLevelAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/AudioBanks/BankWriter.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelMixer.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/ScriptedData.h"

const GameAudioClipDescription kGameAudioClips[] = {
    { "Level Theme", 2, 22050, 3.0f, kSampleClipStreaming, kSampleClipCompressionPCM, true, false },
    { "Player Shot", 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false },
    { "Enemy Shot", 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false },
    { "Hit", 1, 22050, 0.1f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false },
    { "Pickup", 1, 22050, 0.3f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, false },
    { "Hurt", 1, 22050, 0.25f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, false, false },
    // 44.1 kHz: the rates the Vorbis setup table holds.
    { "Explosion", 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionVorbis, true, false },
    { "Goal Hum", 1, 22050, 1.0f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, true },
    { kGameFarExplosionClipName, 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionVorbis, true, false, 0.35f, kGameExplosionClipName },
};
const size_t kGameAudioClipCount = sizeof(kGameAudioClips) / sizeof(kGameAudioClips[0]);

namespace
{
void AppendBytes(dynamic_array<uint8_t>& out, const dynamic_array<uint8_t>& bytes)
{
    const size_t at = out.size();
    out.resize_uninitialized(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.begin() + at);
}

// A tone per clip, its pitch from the clip's place in the table.
float Tone(const GameAudioClipDescription& clip, uint32_t frame)
{
    return 0.25f * clip.gain * std::sin(2.0f * 3.14159265f * GameAudioClipPitch(clip) * float(frame) / float(clip.frequency));
}
}

float GameAudioClipPitch(const GameAudioClipDescription& clip)
{
    const GameAudioClipDescription* original = clip.copyOf != nullptr ? FindGameAudioClip(clip.copyOf) : nullptr;
    return 220.0f * float(1 + ((original != nullptr ? original : &clip) - kGameAudioClips));
}

const GameAudioClipDescription* FindGameAudioClip(const char* name)
{
    for (size_t i = 0; i < kGameAudioClipCount; ++i)
        if (std::strcmp(kGameAudioClips[i].name, name) == 0)
            return &kGameAudioClips[i];
    return nullptr;
}

dynamic_array<uint8_t> SynthesiseGameAudioClip(const GameAudioClipDescription& clip)
{
    // A sound bank of one sample: 16-bit, IMA ADPCM or Vorbis.
    const uint32_t channels = uint32_t(clip.channels);
    const uint32_t frames = uint32_t(clip.seconds * float(clip.frequency));
    std::vector<float> tone(size_t(frames) * channels);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint32_t c = 0; c < channels; ++c)
            tone[size_t(frame) * channels + c] = Tone(clip, frame);
    const bool vorbis = clip.compressionFormat == kSampleClipCompressionVorbis;
    BankSample sample;
    if (vorbis)
        sample = EncodeVorbisBankSample(clip.name, clip.channels, clip.frequency, tone, 0.4f);
    else
    {
        sample.name = clip.name;
        sample.channels = clip.channels;
        sample.rate = clip.frequency;
        sample.frames = std::move(tone);
    }
    BankLayout layout;
    layout.mode = vorbis ? 15 : clip.compressionFormat == kSampleClipCompressionADPCM ? 7 : 2;
    const std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
    dynamic_array<uint8_t> out(kMemTempAlloc);
    out.resize_uninitialized(bank.size());
    std::copy(bank.begin(), bank.end(), out.begin());
    return out;
}

namespace
{
    const char kShooterPlayerClass[] = "TarvoGame.Player";
    const char kShooterEnemyClass[] = "TarvoGame.Enemy";
    const char kMusicPlayerClass[] = "TarvoGame.LevelManager";

    // A 2D source of the effects group that plays the clip when a weapon
    // fires it, not on awake.
    ScriptedLevelComponent ShotSource(const char* object, AudioClip* clip, const GameMixerGroups& mixer)
    {
        return { object, &TypeRecords::AudioSource, [clip, mixer](Object& component) {
                    AudioSource& source = static_cast<AudioSource&>(component);
                    source.m_audioClip = PPtr<AudioClip>(clip);
                    source.OutputAudioMixerGroup = mixer.effects;
                    source.SetPlayOnAwake(false);
                    source.SetSpatialBlend(0.0f);
                    return clip != nullptr;
                } };
    }

    // The player's weapons and the armed enemies' weapon fire their shot
    // sounds from a source on the shooter.
    void AddGameLevelShotSounds(ScriptedLevel& level, AudioClip* playerShot, AudioClip* enemyShot, const GameMixerGroups& mixer)
    {
        const char* const enemies[] = { kGameArmedEnemyName, kGameWalledEnemyName };
        level.components.push_back(ShotSource(kGamePlayerCharacterName, playerShot, mixer));
        for (const char* enemy : enemies)
            level.components.push_back(ShotSource(enemy, enemyShot, mixer));
        const auto fill = level.fill;
        level.fill = [fill](const ScriptedLevelContents& contents) {
            if (fill && !fill(contents))
                return false;
            ScriptFrameScope frame;
            Ref<TarvoGame::Player> player = BehaviourOf<TarvoGame::Player>(contents, kGamePlayerCharacterName, kShooterPlayerClass);
            Ref<TarvoEngine::AudioSource> playerSource = ComponentOf<TarvoEngine::AudioSource>(contents, kGamePlayerCharacterName, TypeRecords::AudioSource);
            if (player == nullptr || playerSource == nullptr)
                return false;
            player->weapon0.sound = playerSource;
            player->weapon1.sound = playerSource;
            for (const char* name : { kGameArmedEnemyName, kGameWalledEnemyName })
            {
                Ref<TarvoGame::Enemy> enemy = BehaviourOf<TarvoGame::Enemy>(contents, name, kShooterEnemyClass);
                Ref<TarvoEngine::AudioSource> source = ComponentOf<TarvoEngine::AudioSource>(contents, name, TypeRecords::AudioSource);
                if (enemy == nullptr || source == nullptr)
                    return false;
                enemy->weapon0.sound = source;
            }
            return true;
        };
    }

    Ref<TarvoEngine::AudioClip> ClipScript(AudioClip* clip) { return ScriptOf<TarvoEngine::AudioClip>(Scripting::GetScriptingWrapper(clip)); }

    // The level manager plays the theme on the music object's source, and
    // the level's end on it.
    void AddGameLevelMusicFields(ScriptedLevel& level, AudioClip* theme, AudioClip* complete, AudioClip* gameOver)
    {
        const auto fill = level.fill;
        level.fill = [fill, theme, complete, gameOver](const ScriptedLevelContents& contents) {
            if (fill && !fill(contents))
                return false;
            ScriptFrameScope frame;
            Ref<TarvoGame::LevelManager> manager = BehaviourOf<TarvoGame::LevelManager>(contents, GameTexts::kLevelManagerObjectName, kMusicPlayerClass);
            if (manager == nullptr || theme == nullptr || complete == nullptr || gameOver == nullptr)
                return false;
            manager->musicSource = ComponentOf<TarvoEngine::AudioSource>(contents, kGameMusicName, TypeRecords::AudioSource);
            manager->levelMusic = ClipScript(theme);
            manager->levelCompleteClip = ClipScript(complete);
            manager->gameOverClip = ClipScript(gameOver);
            return manager->musicSource != nullptr;
        };
    }

    // The level's sounds: the listener on the camera, the theme on a
    // music object of its own (2D) into the mixer's music group, the hum
    // at the goal (3D, heard from 20 units on, full at 1) into its effects
    // group.
    void AddGameLevelAudioSources(ScriptedLevel& level, const std::vector<AudioClip*>& clips, const GameMixerGroups& mixer)
    {
        const auto clipNamed = [&clips](const char* name) {
            for (AudioClip* clip : clips)
                if (std::strcmp(clip->GetName(), name) == 0)
                    return clip;
            return static_cast<AudioClip*>(nullptr);
        };
        AudioClip* theme = clipNamed(kGameThemeClipName);
        AudioClip* hum = clipNamed(kGameGoalHumClipName);
        AddGameLevelShotSounds(level, clipNamed(kGamePlayerShotClipName), clipNamed(kGameEnemyShotClipName), mixer);
        AddGameLevelMusicFields(level, theme, clipNamed(kGameLevelCompleteClipName), clipNamed(kGameGameOverClipName));
        AddGameBlastSounds(level, clipNamed(kGameExplosionClipName), clipNamed(kGameFarExplosionClipName));
        level.components.push_back({ kGameCameraName, &TypeRecords::AudioListener, nullptr });
        level.objects.push_back({ kGameMusicName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        level.components.push_back({ kGameMusicName, &TypeRecords::AudioSource, [theme, mixer](Object& object) {
                                        AudioSource& source = static_cast<AudioSource&>(object);
                                        source.m_audioClip = PPtr<AudioClip>(theme);
                                        source.OutputAudioMixerGroup = mixer.music;
                                        source.Loop = true;
                                        source.SetSpatialBlend(0.0f);
                                        return theme != nullptr;
                                    } });
        level.components.push_back({ kGameGoalName, &TypeRecords::AudioSource, [hum, mixer](Object& object) {
                                        AudioSource& source = static_cast<AudioSource&>(object);
                                        source.m_audioClip = PPtr<AudioClip>(hum);
                                        source.OutputAudioMixerGroup = mixer.effects;
                                        source.Loop = true;
                                        source.rolloffMode = kRolloffLogarithmic;
                                        source.MinDistance = kGameGoalHumMinDistance;
                                        source.MaxDistance = kGameGoalHumMaxDistance;
                                        source.SetSpatialBlend(1.0f);
                                        return hum != nullptr;
                                    } });
    }
}

void AddGameLevelAudio(ScriptedLevel& level)
{
    std::vector<AudioClip*> clips;
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    SampleDataFile resource;
    resource.name = kGameAudioResourceFileName;
    for (const GameAudioClipDescription& description : kGameAudioClips)
    {
        AudioClip* clip = objects->Make<AudioClip>(TypeRecords::AudioClip);
        if (clip == nullptr)
        {
            ErrorString("Sample data: the game's audio clips could not be made.");
            return;
        }
        const dynamic_array<uint8_t> bank = SynthesiseGameAudioClip(description);
        clip->SetName(description.name);
        clip->m_Channels = description.channels;
        clip->m_Frequency = description.frequency;
        clip->m_BitsPerSample = description.compressionFormat == kSampleClipCompressionADPCM ? 4 : description.compressionFormat == kSampleClipCompressionVorbis ? 0 : 16;
        clip->m_Length = description.seconds;
        clip->m_LoadType = description.loadType;
        clip->m_CompressionFormat = description.compressionFormat;
        clip->m_PreloadAudioData = description.preload;
        clip->m_LoadInBackground = description.background;
        clip->m_SubsoundIndex = 0;
        clip->m_Resource.m_Source = kGameAudioResourceFileName;
        clip->m_Resource.m_Offset = resource.bytes.size();
        clip->m_Resource.m_Size = bank.size();
        AppendBytes(resource.bytes, bank);
        level.preloadedAssets.push_back(clip);
        clips.push_back(clip);
    }
    level.resourceFiles.push_back(std::move(resource));
    AddGameLevelAudioSources(level, clips, AddGameLevelMixer(level, *objects));
    // The clips live as long as the level's description.
    const auto fill = level.fill;
    level.fill = [fill, objects](const ScriptedLevelContents& contents) { return !fill || fill(contents); };
}
