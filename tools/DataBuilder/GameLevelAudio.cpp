#include "tools/DataBuilder/GameLevelAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/AudioBanks/BankWriter.h"
#include "tools/DataBuilder/GameLevelAudioSources.h"
#include "tools/DataBuilder/GameLevelMixer.h"
#include "tools/DataBuilder/ScriptedData.h"

// Each clip's notes share its length equally; the pitches keep apart from
// one another, so that a capture tells every clip's sound by its pitch.
const GameAudioClipDescription kGameAudioClips[] = {
    { kGameThemeClipName, 2, 22050, 3.0f, kSampleClipStreaming, kSampleClipCompressionPCM, true, false, { 220.0f } },
    { kGamePlayerShotClipName, 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 440.0f } },
    { kGameEnemyShotClipName, 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 550.0f } },
    { kGameHitClipName, 1, 22050, 0.1f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 150.0f } },
    // Three rising tones.
    { kGamePickupClipName, 1, 22050, 0.3f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, false, { 660.0f, 880.0f, 1320.0f } },
    { kGameHurtClipName, 1, 22050, 0.25f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, false, false, { 370.0f } },
    // 44.1 kHz: the rates the Vorbis setup table holds.
    { kGameExplosionClipName, 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionVorbis, true, false, { 1540.0f } },
    { kGameGoalHumClipName, 1, 22050, 1.0f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, true, { 1760.0f } },
    // The explosion's far copy: the same tone, quieter.
    { kGameFarExplosionClipName, 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionVorbis, true, false, { 1540.0f }, 0.35f },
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

// The clip's note at the frame, a quarter of full scale times its gain.
float Tone(const GameAudioClipDescription& clip, uint32_t frame, uint32_t frames)
{
    const size_t notes = GameAudioClipNoteCount(clip);
    const float pitch = clip.notes[std::min(notes - 1, size_t(frame) * notes / frames)];
    return 0.25f * clip.gain * std::sin(2.0f * 3.14159265f * pitch * float(frame) / float(clip.frequency));
}
}

size_t GameAudioClipNoteCount(const GameAudioClipDescription& clip)
{
    size_t count = 0;
    while (count < kGameAudioClipMaxNotes && clip.notes[count] > 0.0f)
        ++count;
    return count;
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
            tone[size_t(frame) * channels + c] = Tone(clip, frame, frames);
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
