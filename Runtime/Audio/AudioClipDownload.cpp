// The clip made from a download: its sound type from the URL, the kit
// sound read through the download stream's file callbacks.
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioClipType.h"
#include "Runtime/Audio/AudioDownloadFiles.h"
#include "Runtime/Audio/AudioDownloadStream.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    // Reads the flag under the stream's lock, because bytes and flag may change on another thread
    // while the clip asks. The lock is released before the caller acts on the answer.
    bool IsDownloadDone(AudioDownloadStream& stream)
    {
        stream.Lock();
        const bool done = stream.IsDone();
        stream.Unlock();
        return done;
    }

    // Streaming wins over compression: with both flags set the sound is opened as a stream, and
    // compressed counts only for a sample.
    AudioKit::Mode DownloadSoundMode(AudioKit::SoundType type, bool streamed, bool compressed)
    {
        AudioKit::Mode mode = AudioKit::MODE_SOFTWARE | AudioKit::MODE_3D | AudioKit::MODE_LOOP_OFF;
        // MPEG data may begin with other bytes, such as a tag, so the kit has to search for the
        // first frame.
        mode |= type == AudioKit::SOUND_TYPE_MPEG ? AudioKit::MODE_MPEGSEARCH : AudioKit::MODE_IGNORETAGS;
        mode |= streamed ? AudioKit::MODE_CREATESTREAM : compressed ? AudioKit::MODE_CREATECOMPRESSEDSAMPLE : AudioKit::MODE_CREATESAMPLE;
        if (type == AudioKit::SOUND_TYPE_RAW)
            mode |= AudioKit::MODE_OPENRAW;
        return mode;
    }
}

bool AudioClip::IsFormatSupportedByURL(const char* url)
{
    const AudioKit::SoundType type = AudioTypeFromName(url);
    return type != AudioKit::SOUND_TYPE_UNKNOWN && type != AudioKit::SOUND_TYPE_MPEG;
}

// Both refusals come before the clip's sound and stream are touched, so a refused call leaves what
// the clip had before in place. A null stream passes without a type check and only gives the clip
// its legacy data.
bool AudioClip::InitFromStream(AudioDownloadStream* stream, const char* url, bool streamed, bool compressed, int32_t audioType)
{
    LegacyClipData& legacy = EnsureLegacyData();
    if (stream == nullptr)
        return true;
    const AudioKit::SoundType type = audioType != 0 ? AudioKit::SoundType(audioType) : AudioTypeFromName(url);
    if (type == AudioKit::SOUND_TYPE_UNKNOWN)
    {
        ErrorString(FormatStringTemp("Unable to determine the audio type from the URL (%s) . Please specify the type.", url != nullptr ? url : "").c_str(), GetInstanceID());
        return false;
    }
    if (streamed && IsTrackerSoundType(type))
    {
        ErrorString("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.", GetInstanceID());
        return false;
    }
    // The old sound goes first because it reads through the old stream's callbacks, and must not
    // outlive that stream.
    ReleaseSound();
    DeleteDownloadStream();
    legacy.suggestedType = type;
    legacy.downloadStream = stream;
    legacy.downloadStreamId = RegisterAudioDownloadStream(stream);
    legacy.externalSource = true;
    legacy.stream = streamed;
    legacy.compressed = compressed;
    // The result is not passed on: the clip owns the stream by now, and false would tell the
    // caller that the stream is still its own.
    ReloadSound();
    return true;
}

// Needs legacy data with a stream set, as it reads both unchecked. A null handle means no sound
// for now, and a later call can try again.
SoundHandle AudioClip::CreateDownloadSound()
{
    LegacyClipData& legacy = *m_LegacyData;
    AudioManager* manager = GetAudioManagerPtr();
    SoundManager* sounds = GetSoundManager();
    if (manager == nullptr || manager->GetKitSystem() == nullptr || sounds == nullptr)
        return SoundHandle();
    // A sample is read whole when it is opened, so it waits for the end of the download; a stream
    // may be tried earlier.
    if (!legacy.stream && !IsDownloadDone(*legacy.downloadStream))
        return SoundHandle();
    AudioKit::CreateSoundExInfo info{};
    info.cbsize = AudioKit::kCreateSoundExInfoSize;
    info.numchannels = m_Channels;
    info.defaultfrequency = m_Frequency;
    info.format = legacy.format;
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = legacy.suggestedType;
    info.useropen = &AudioDownloadFileOpen;
    info.userclose = &AudioDownloadFileClose;
    info.userread = &AudioDownloadFileRead;
    info.userseek = &AudioDownloadFileSeek;
    SoundHandle::Instance* instance = nullptr;
    // The name is no path but the key by which the open callback finds the registered stream.
    const core::string name = AudioDownloadStreamName(legacy.downloadStreamId);
    if (SoundManager::CreateKitSound(manager->GetKitSystem(), &instance, name.c_str(), DownloadSoundMode(legacy.suggestedType, legacy.stream, legacy.compressed), this, 0, 0,
            &info)
        != AudioKit::OK)
        return SoundHandle();
    return sounds->GetHandleFromKitSound(instance, 0, this);
}

// Unregistering comes before destroying, so that an open by name cannot find a stream that is
// gone. Clearing the fields makes a second call do nothing.
void AudioClip::DeleteDownloadStream()
{
    if (m_LegacyData == nullptr || m_LegacyData->downloadStream == nullptr)
        return;
    UnregisterAudioDownloadStream(m_LegacyData->downloadStreamId);
    m_LegacyData->downloadStream->Destroy();
    m_LegacyData->downloadStream = nullptr;
    m_LegacyData->downloadStreamId = 0;
}
