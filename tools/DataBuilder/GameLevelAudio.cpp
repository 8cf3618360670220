#include "tools/DataBuilder/GameLevelAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include "Platform/AudioKit/AudioKitMpegFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/AudioBanks/BankWriter.h"
#include "tools/DataBuilder/GameLevelAudioSources.h"
#include "tools/DataBuilder/GameLevelMixer.h"
#include "tools/DataBuilder/ScriptedData.h"

// The clips' pitches keep apart from one another, so that a capture tells
// every clip's sound by its pitch; the tune's notes run from its first one
// up to four semitones, its bass below 100 Hz.
const GameAudioClipDescription kGameAudioClips[] = {
    { kGameThemeClipName, 2, 44100, 16.0f, kSampleClipStreaming, kSampleClipCompressionVorbis, true, false, { 932.33f }, GameSoundShape::kTune, true },
    { kGamePlayerShotClipName, 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 440.0f }, GameSoundShape::kFallingZap, true },
    { kGameEnemyShotClipName, 1, 22050, 0.15f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 550.0f }, GameSoundShape::kFallingZap, true },
    { kGameHitClipName, 1, 22050, 0.1f, kSampleClipDecompressOnLoad, kSampleClipCompressionADPCM, true, false, { 150.0f }, GameSoundShape::kThump, true },
    { kGamePickupClipName, 1, 22050, 0.3f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, false, { 660.0f, 880.0f, 1320.0f }, GameSoundShape::kTones, true },
    { kGameHurtClipName, 1, 22050, 0.25f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, false, false, { 370.0f }, GameSoundShape::kFallingZap, true },
    // 44.1 kHz: the rates the Vorbis setup table holds.
    { kGameExplosionClipName, 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionVorbis, true, false, {}, GameSoundShape::kNoiseBurst, false },
    { kGameGoalHumClipName, 1, 22050, 1.0f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, true, { 220.0f }, GameSoundShape::kTones, true },
    // The explosion's far copy: the same burst, quieter, as MPEG audio.
    { kGameFarExplosionClipName, 1, 44100, 0.8f, kSampleClipCompressedInMemory, kSampleClipCompressionMPEG, true, false, {}, GameSoundShape::kNoiseBurst, false, 0.35f },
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

// The engine's MPEG clips start their sound kSampleClipMPEGLoopStart frames
// into the decode and loop from there to their length: silence before the
// sound makes up what the encoder and decoder do not delay (measured on a
// click), and as much after it keeps the loop end inside the decode.
std::vector<float> PrimedForMpeg(const std::vector<float>& frames, int channels, int rate)
{
    const size_t width = size_t(std::max(channels, 1));
    std::vector<float> click(4 * 1152 * width, 0.0f);
    click[0] = 0.9f;
    const std::vector<int16_t> decoded = AudioKit::DecodeMpegAudioReference(AudioKit::MakeMpegAudio(channels, rate, click));
    size_t delay = 0;
    for (size_t k = 0; k < decoded.size() / width; ++k)
        if (std::abs(int(decoded[k * width])) > std::abs(int(decoded[delay * width])))
            delay = k;
    const size_t lead = delay < kSampleClipMPEGLoopStart ? kSampleClipMPEGLoopStart - delay : 0;
    std::vector<float> primed((lead + kSampleClipMPEGLoopStart) * width, 0.0f);
    primed.insert(primed.begin() + std::ptrdiff_t(lead * width), frames.begin(), frames.end());
    return primed;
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
    // A sound bank of one sample: 16-bit, IMA ADPCM, MPEG or Vorbis.
    std::vector<float> frames = SynthesiseGameSound(clip);
    const bool vorbis = clip.compressionFormat == kSampleClipCompressionVorbis;
    BankSample sample;
    if (vorbis)
    {
        std::vector<uint8_t> setup;
        sample = EncodeVorbisBankSample(clip.name, clip.channels, clip.frequency, frames, 0.4f, &setup);
        if (!clip.compactVorbis)
            sample.inlineSetup = std::move(setup);
    }
    else
    {
        sample.name = clip.name;
        sample.channels = clip.channels;
        sample.rate = clip.frequency;
        sample.frames = clip.compressionFormat == kSampleClipCompressionMPEG ? PrimedForMpeg(frames, clip.channels, clip.frequency) : std::move(frames);
    }
    BankLayout layout;
    layout.mode = vorbis ? 15 : clip.compressionFormat == kSampleClipCompressionADPCM ? 7 : clip.compressionFormat == kSampleClipCompressionMPEG ? 11 : 2;
    layout.compactVorbis = clip.compactVorbis;
    const std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
    dynamic_array<uint8_t> out(kMemTempAlloc);
    out.resize_uninitialized(bank.size());
    std::copy(bank.begin(), bank.end(), out.begin());
    return out;
}

void AddGameLevelAudio(ScriptedLevel& level, const GameMixerGroups& mixer)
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
        clip->m_BitsPerSample = description.compressionFormat == kSampleClipCompressionADPCM ? 4 : description.compressionFormat == kSampleClipCompressionPCM ? 16 : 0;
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
    AddGameLevelAudioSources(level, clips, mixer);
    // The clips live as long as the level's description.
    const auto fill = level.fill;
    level.fill = [fill, objects](const ScriptedLevelContents& contents) { return !fill || fill(contents); };
}
