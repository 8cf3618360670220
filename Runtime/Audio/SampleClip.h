#pragma once
// SampleClip (class ID 271): the base of the sound assets. It describes one
// sound (format facts, load settings) and where its data lies in a
// resource file, and owns the SoundHandle of the kit sound made from it and
// the channels sources play it on. The modes and handle flags it asks the
// sound manager for follow from its load type and compression format.
#include <cstdint>
#include "Platform/AudioKit/SoundTypes.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/ValueTypes/StreamedResource.h"

class SampleClipWeakData;

enum : int32_t
{
    kSampleClipDecompressOnLoad = 0,
    kSampleClipCompressedInMemory = 1,
    kSampleClipStreaming = 2,
};

// The compression formats the data builder writes; 4, 5 and 8 decode in
// hardware.
enum : int32_t
{
    kSampleClipCompressionPCM = 0,
    kSampleClipCompressionVorbis = 1,
    kSampleClipCompressionADPCM = 2,
    kSampleClipCompressionMPEG = 7,
};
// An MPEG clip's loop starts after the decoder's priming samples.
constexpr unsigned int kSampleClipMPEGLoopStart = 2112;

class SampleClip : public NamedObject
{
public:
    SampleClip(MemoryLabel label, ObjectCreationMode mode);
    ~SampleClip() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Reset() override;
    void CleanupBeforeDestroy() override;
    // The name only; AudioClip writes the rest.
    DECLARE_OBJECT_SERIALIZE()

    AudioKit::Mode CalculateMode() const;
    uint32_t CalculateHandleFlags() const;
    // m_Sound from the sound manager, when the clip has a resource path the
    // data folder contains (else an error naming the clip and the path).
    void AcquireSoundHandle();
    bool LoadAudioData();
    bool UnloadAudioData();
    SoundChannel CreateChannel(bool paused);
    // 0 while audio is disabled.
    virtual int32_t GetLoadState() const;
    void RevertIfModified();
    void ReleaseSoundIfSame(const SoundHandle& handle);

    SampleClipWeakData* GetWeakData() const { return m_WeakData; }
    // False, with an error naming the clip, for a resource path that leaves
    // the data folder (absolute, or with a ".." part) or an offset or size
    // past what the kit can address (32 bits).
    bool HasUsableResource() const;
    // The error of a clip whose sound could not be made from its data.
    void ReportNoSound() const;

    int32_t m_Frequency;
    int32_t m_Channels;
    int32_t m_BitsPerSample;
    bool m_IsTrackerFormat;
    float m_Length;
    int32_t m_LoadType;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex;
    bool m_PreloadAudioData;
    bool m_LoadInBackground;
    bool m_Legacy3D;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat;
    int32_t m_PlayCount;
    SoundListNode<SampleClip> m_ModifiedNode;

protected:
    void SetDefaults();
    // The sound a play makes when the clip has none.
    virtual void AcquireSoundOnDemand() { AcquireSoundHandle(); }

private:
    SampleClipWeakData* m_WeakData;
};

// Whether audio is disabled: no audio manager, or its setting.
bool IsAudioDisabled();

void RegisterSampleClipClasses();
