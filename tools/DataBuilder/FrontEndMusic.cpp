/*
 * Builds the title loop's clip together with the file of sample bytes it reads, and describes the
 * scene object that plays it. One description drives both the synthesis and the clip's fields.
 * AddFrontEndTitleMusic adds the object first, then has AddFrontEndMusic put the source and the
 * player on it.
 */
#include "tools/DataBuilder/FrontEndMusic.h"

#include <algorithm>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameBuildAudio.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
const GameAudioClipDescription kTitleLoop = { kFrontEndTitleLoopName, 2, 44100, 8.0f, kSampleClipStreaming, kSampleClipCompressionVorbis, true, false, { 698.46f },
    GameSoundShape::kTune, true };
}

const GameAudioClipDescription& FrontEndTitleLoop() { return kTitleLoop; }

AudioClip* AddFrontEndTitleLoop(std::vector<Object*>& assets, std::vector<SampleDataFile>& files, SampleObjects& objects)
{
    AudioClip* clip = objects.Make<AudioClip>(TypeRecords::AudioClip);
    if (clip == nullptr)
    {
        ErrorString("Sample data: the front end's music could not be made.");
        return nullptr;
    }
    // The bytes come from the same description as the fields below, so the stated channels, rate
    // and length match the sound.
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
    // The clip finds its bytes by file name, offset and size: the whole bank, from 0. The name
    // must equal that of the file pushed below.
    clip->m_Resource.m_Source = kFrontEndTitleLoopResourceName;
    clip->m_Resource.m_Offset = 0;
    clip->m_Resource.m_Size = bank.size();
    SampleDataFile resource;
    resource.name = kFrontEndTitleLoopResourceName;
    // The new bytes are undefined until the copy below fills all of them.
    resource.bytes.resize_uninitialized(bank.size());
    std::copy(bank.begin(), bank.end(), resource.bytes.begin());
    files.push_back(std::move(resource));
    assets.push_back(clip);
    return clip;
}

void AddFrontEndMusic(ScriptedLevel& scene, const char* object, AudioClip* clip, AudioMixerGroup* group)
{
    // clip and group are captured as raw pointers, so both must still exist when the component is
    // set up.
    scene.components.push_back({ object, &TypeRecords::AudioSource, [clip, group](Object& component) {
                                    AudioSource& source = static_cast<AudioSource&>(component);
                                    source.m_audioClip = PPtr<AudioClip>(clip);
                                    source.OutputAudioMixerGroup = group;
                                    // Keeps the source from starting by itself as the scene loads.
                                    source.SetPlayOnAwake(false);
                                    source.Loop = true;
                                    source.SetSpatialBlend(0.0f);
                                    return true;
                                } });
    scene.behaviours.push_back({ object, "TarvoGame.MusicPlayer", true });
}

void AddFrontEndTitleMusic(ScriptedLevel& scene, const char* object, const GameBuildAudio& audio)
{
    scene.objects.push_back({ object, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    AddFrontEndMusic(scene, object, audio.titleLoop, audio.mixer.music);
    const auto fill = scene.fill;
    const bool looped = audio.titleLoop != nullptr;
    // A missing loop fails the build before the earlier fill is even called; an empty earlier fill
    // counts as success.
    scene.fill = [fill, looped](const ScriptedLevelContents& contents) { return looped && (!fill || fill(contents)); };
}
