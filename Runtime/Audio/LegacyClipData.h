#pragma once
// What a clip made at run time keeps beside an asset clip's fields: a clip
// fed by script callbacks (a user clip) or by a download stream. A clip
// that has it is a legacy clip.
#include <cstdint>
#include <vector>
#include "Platform/AudioKit/SoundTypes.h"

class AudioDownloadStream;
struct ScriptMethodInfo;

struct LegacyClipData
{
    // The legacy load state until a sound exists.
    static constexpr int32_t kNoSoundYet = 3;

    // The codec tried first (0: the kit decides) and the sample format of
    // a user or raw sound.
    AudioKit::SoundType suggestedType = AudioKit::SOUND_TYPE_UNKNOWN;
    AudioKit::SoundFormat format = AudioKit::SOUND_FORMAT_NONE;
    bool userClip = false;
    int32_t userLengthSamples = 0;
    bool userStream = false;
    // A user clip's samples given by the script (interleaved, the clip's
    // whole length once any were given), and where the kit's next read of
    // them starts; empty while the reader callback produces the sound.
    std::vector<float> userSamples;
    size_t userReadAt = 0;
    // Owned by the clip.
    AudioDownloadStream* downloadStream = nullptr;
    // The name the kit opens the download by (see AudioDownloadFiles.h).
    uint32_t downloadStreamId = 0;
    bool externalSource = false;
    bool stream = false;
    bool compressed = false;
    int32_t loadState = kNoSoundYet;
    // The script clip's reader and position callbacks.
    const ScriptMethodInfo* pcmReaderMethod = nullptr;
    const ScriptMethodInfo* pcmSetPositionMethod = nullptr;
};
