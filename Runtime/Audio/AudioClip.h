#pragma once
// AudioClip (class ID 83): the sound asset the data holds. A preloaded clip
// makes its kit sound on the loading thread and hands it to the sound
// manager on the main thread; a clip loaded on the main thread makes it
// there; streamed and non-preloaded clips get theirs when first played.
#include "Runtime/Audio/SampleClip.h"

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

    // Seconds: the clip's own length.
    float GetLength() const { return m_Length; }
    SoundHandle CreateSound();
    void ReleaseSound();
    bool ReloadSound();
    // The instance the loading thread made, until the main thread takes it.
    bool HasPendingInstance() const { return m_PendingInstance != nullptr; }

private:
    void DropPendingInstance();

    SoundHandle::Instance* m_PendingInstance;
};
