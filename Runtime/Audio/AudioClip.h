#pragma once
// AudioClip (class ID 83): the sound asset the data holds. A preloaded clip
// makes its kit sound on the loading thread and hands it to the sound
// manager on the main thread; a clip loaded on the main thread makes it
// there; streamed and non-preloaded clips get theirs when first played.
// A clip made from a download (legacy data) reads its sound from the
// download stream it owns.
#include "Runtime/Audio/SampleClip.h"

class AudioDownloadStream;
struct LegacyClipData;

class AudioClip : public SampleClip
{
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoadThreaded() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    // The name, load type, channels, frequency, bits, length, tracker flag,
    // sub-sound, preload, background and 3D flags, the resource and the
    // compression format.
    DECLARE_OBJECT_SERIALIZE()

    // Seconds: a legacy clip's sound's length, else the clip's own.
    float GetLength() const;
    SoundHandle CreateSound();
    void ReleaseSound();
    bool ReloadSound();
    // Makes the clip a download's: the sound type from audioType (0: from
    // the URL's extension), the stream taken over (the clip deletes it). A
    // type the URL does not name, or a tracker type to stream, logs an
    // error and returns false, the stream left to the caller. True also
    // when the sound cannot be made yet (a stream that is neither done nor
    // to be streamed).
    bool InitFromStream(AudioDownloadStream* stream, const char* url, bool streamed, bool compressed, int32_t audioType);
    // Makes the clip a user clip whose frames the script's reader callback
    // produces (32-bit float samples): streamed, or read whole now.
    bool CreateUserSound(const char* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream);
    // Writes count interleaved samples into a user clip read whole, from
    // frame offsetSamples on, and makes its sound again from them (the rest
    // of the clip silent until written). False, with an error naming the
    // clip, for another kind of clip or samples that do not fit.
    bool SetUserSamples(const float* samples, int32_t count, int32_t offsetSamples);
    // The kit's callbacks of a user clip's sound, on the kit's threads.
    static AudioKit::Result ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int sizeBytes);
    static AudioKit::Result ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int subsound, unsigned int position, AudioKit::TimeUnit unit);
    // A URL whose extension names a type other than MPEG.
    static bool IsFormatSupportedByURL(const char* url);
    LegacyClipData* GetLegacyData() const { return m_LegacyData; }
    LegacyClipData& EnsureLegacyData();
    // The instance the loading thread made, until the main thread takes it.
    bool HasPendingInstance() const { return m_PendingInstance != nullptr; }

protected:
    void AcquireSoundOnDemand() override;

private:
    void DropPendingInstance();
    SoundHandle CreateDownloadSound();
    SoundHandle CreateUserSoundHandle();
    void DeleteDownloadStream();

    SoundHandle::Instance* m_PendingInstance;
    LegacyClipData* m_LegacyData;
};
