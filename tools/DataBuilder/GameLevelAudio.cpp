#include "tools/DataBuilder/GameLevelAudio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/AudioBanks/BankWriter.h"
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
};
const size_t kGameAudioClipCount = sizeof(kGameAudioClips) / sizeof(kGameAudioClips[0]);

namespace
{
// IMA ADPCM blocks of 256 bytes per channel: a 4-byte header, then 252 bytes
// of nibbles, 505 frames each.
constexpr uint32_t kAdpcmBlockBytes = 256;
constexpr uint32_t kAdpcmFramesPerBlock = 505;

void Put(dynamic_array<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutTag(dynamic_array<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

void AppendBytes(dynamic_array<uint8_t>& out, const dynamic_array<uint8_t>& bytes)
{
    const size_t at = out.size();
    out.resize_uninitialized(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.begin() + at);
}

// A tone per clip, its pitch from the clip's place in the table.
float Tone(const GameAudioClipDescription& clip, uint32_t frame)
{
    const float pitch = 220.0f * float(1 + (&clip - kGameAudioClips));
    return 0.25f * std::sin(2.0f * 3.14159265f * pitch * float(frame) / float(clip.frequency));
}
}

dynamic_array<uint8_t> SynthesiseGameAudioClip(const GameAudioClipDescription& clip)
{
    const bool adpcm = clip.compressionFormat == kSampleClipCompressionADPCM;
    const uint32_t channels = uint32_t(clip.channels);
    const uint32_t frames = uint32_t(clip.seconds * float(clip.frequency));
    dynamic_array<uint8_t> out(kMemTempAlloc);
    if (!adpcm)
    {
        // A sound bank of one 16-bit or Vorbis sample.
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
        layout.mode = vorbis ? 15 : 2;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
        out.resize_uninitialized(bank.size());
        std::copy(bank.begin(), bank.end(), out.begin());
        return out;
    }
    dynamic_array<uint8_t> data(kMemTempAlloc);
    // Silence that steps up and down by the smallest step.
    const uint32_t blockAlign = kAdpcmBlockBytes * channels;
    const uint32_t blocks = (frames + kAdpcmFramesPerBlock - 1) / kAdpcmFramesPerBlock;
    for (uint32_t b = 0; b < blocks * channels; ++b)
    {
        Put(data, 0, 4);
        for (uint32_t i = 4; i < kAdpcmBlockBytes; ++i)
            data.push_back(0x91);
    }
    // IMA ADPCM stays a WAV file until banks hold it.
    const uint32_t fmtSize = 20;
    PutTag(out, "RIFF");
    Put(out, uint32_t(4 + 8 + fmtSize + 8 + data.size()), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, fmtSize, 4);
    Put(out, 0x11, 2);
    Put(out, channels, 2);
    Put(out, uint32_t(clip.frequency), 4);
    Put(out, uint32_t(clip.frequency) * blockAlign / kAdpcmFramesPerBlock, 4);
    Put(out, blockAlign, 2);
    Put(out, 4, 2);
    Put(out, 2, 2);
    Put(out, kAdpcmFramesPerBlock, 2);
    PutTag(out, "data");
    Put(out, uint32_t(data.size()), 4);
    AppendBytes(out, data);
    return out;
}

void AddGameLevelAudio(ScriptedLevel& level)
{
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
        const dynamic_array<uint8_t> wav = SynthesiseGameAudioClip(description);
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
        clip->m_Resource.m_Size = wav.size();
        AppendBytes(resource.bytes, wav);
        level.preloadedAssets.push_back(clip);
    }
    level.resourceFiles.push_back(std::move(resource));
    // The clips live as long as the level's description.
    const auto fill = level.fill;
    level.fill = [fill, objects](const ScriptedLevelContents& contents) { return !fill || fill(contents); };
}
