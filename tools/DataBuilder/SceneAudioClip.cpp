#include "tools/DataBuilder/SceneAudioClip.h"

#include <algorithm>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/ScriptedData.h"

AudioClip* AddSceneAudioClip(ScriptedLevel& scene, SampleObjects& objects, const GameAudioClipDescription& description, const char* resourceName)
{
    AudioClip* clip = objects.Make<AudioClip>(TypeRecords::AudioClip);
    if (clip == nullptr)
    {
        ErrorString(FormatString("Sample data: the clip '%s' could not be made.", description.name).c_str());
        return nullptr;
    }
    const dynamic_array<uint8_t> bank = SynthesiseGameAudioClip(description);
    clip->SetName(description.name);
    clip->m_Channels = description.channels;
    clip->m_Frequency = description.frequency;
    clip->m_BitsPerSample = description.compressionFormat == kSampleClipCompressionADPCM ? 4 : description.compressionFormat == kSampleClipCompressionPCM ? 16 : 0;
    clip->m_Length = description.seconds;
    clip->m_LoadType = description.loadType;
    clip->m_CompressionFormat = description.compressionFormat;
    clip->m_PreloadAudioData = description.preload;
    clip->m_LoadInBackground = description.background;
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
    return clip;
}
