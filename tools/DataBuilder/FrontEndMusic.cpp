#include "tools/DataBuilder/FrontEndMusic.h"

#include <algorithm>
#include <memory>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelMixer.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
const GameAudioClipDescription kTitleLoop = { kFrontEndTitleLoopName, 2, 44100, 8.0f, kSampleClipStreaming, kSampleClipCompressionVorbis, true, false, { 698.46f },
    GameSoundShape::kTune, true };
}

bool AddFrontEndMusic(ScriptedLevel& scene, const char* object, const char* resourceName, const GameMixerGroups& mixer)
{
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    AudioClip* clip = objects->Make<AudioClip>(TypeRecords::AudioClip);
    if (clip == nullptr || mixer.music == nullptr)
    {
        ErrorString("Sample data: the front end's music could not be made.");
        return false;
    }
    const dynamic_array<uint8_t> bank = SynthesiseGameAudioClip(kTitleLoop);
    clip->SetName(kTitleLoop.name);
    clip->m_Channels = kTitleLoop.channels;
    clip->m_Frequency = kTitleLoop.frequency;
    clip->m_BitsPerSample = 0;
    clip->m_Length = kTitleLoop.seconds;
    clip->m_LoadType = kTitleLoop.loadType;
    clip->m_CompressionFormat = kTitleLoop.compressionFormat;
    clip->m_PreloadAudioData = kTitleLoop.preload;
    clip->m_SubsoundIndex = 0;
    clip->m_Resource.m_Source = resourceName;
    clip->m_Resource.m_Offset = 0;
    clip->m_Resource.m_Size = bank.size();
    SampleDataFile resource;
    resource.name = resourceName;
    resource.bytes.resize_uninitialized(bank.size());
    std::copy(bank.begin(), bank.end(), resource.bytes.begin());
    scene.resourceFiles.push_back(std::move(resource));
    scene.preloadedAssets.push_back(clip);
    AudioMixerGroup* group = mixer.music;
    scene.components.push_back({ object, &TypeRecords::AudioSource, [clip, group](Object& component) {
                                    AudioSource& source = static_cast<AudioSource&>(component);
                                    source.m_audioClip = PPtr<AudioClip>(clip);
                                    source.OutputAudioMixerGroup = group;
                                    source.SetPlayOnAwake(false);
                                    source.Loop = true;
                                    source.SetSpatialBlend(0.0f);
                                    return true;
                                } });
    scene.behaviours.push_back({ object, "TarvoGame.MusicPlayer", true });
    // The clip lives as long as the scene's description.
    const auto fill = scene.fill;
    scene.fill = [fill, objects](const ScriptedLevelContents& contents) { return !fill || fill(contents); };
    return true;
}
