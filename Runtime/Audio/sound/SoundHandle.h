#pragma once
// SoundHandle: a counted weak handle to one kit sound (a
// SoundHandle::Instance). Every handle points at the instance's shared
// record; when the instance dies the record's target is cleared and the
// handles read as empty. The last handle to a loaded (or failed) sound
// disposes it; a sound still loading is freed only once it loaded or
// failed. Main thread only; the counts change atomically.
#include <cstdint>
#include "Platform/AudioKit/SoundTypes.h"
#include "Runtime/Audio/sound/SoundList.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Files/Compression/WeakPtrSharedData.h"
#include "Runtime/Serialization/ValueTypes/StreamedResource.h"

namespace AudioKit { class Sound; }
class SampleClip;
class SampleClipWeakData;
class SoundChannel;
class SoundChannelInstance;

// What a handle offers of its sound.
class SoundHandleAPI
{
public:
    virtual ~SoundHandleAPI() = default;
    virtual int32_t GetLoadState() const = 0;
    virtual unsigned int GetLengthMS() const = 0;
};

class SoundHandle
{
public:
    enum LoadState : int32_t
    {
        kLoadStateNone = 0,
        kLoadStateLoadingContainer = 1,
        kLoadStateLoadingSubSound = 2,
        kLoadStateLoaded = 3,
        kLoadStateFailed = 4,
    };
    // Handle flags: bit 0 later requests for the resource may share the
    // instance; bit 1 every further play needs its own instance.
    enum : uint32_t
    {
        kHandleShareable = 1u,
        kHandlePlaysAlone = 2u,
    };

    class Instance;
    class SharedData;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    // Assigns an empty handle.
    void Release();
    Instance* GetInstance() const;
    bool IsNull() const { return GetInstance() == nullptr; }
    bool operator==(const SoundHandle& other) const { return m_Shared == other.m_Shared; }
    // The instance's view, or null (also off the main thread).
    SoundHandleAPI* operator->() const;
    // 0 for an empty handle.
    int32_t GetLoadState() const;
    // Empty when the handle is empty or its sound failed.
    SoundChannel CreateChannel(bool paused);

private:
    void Drop();
    SharedData* m_Shared = nullptr;
};

class SoundHandle::SharedData : public WeakPtrSharedData
{
public:
    explicit SharedData(Instance* target);
    void* GetTarget() const override { return m_Target; }
    Instance* GetInstance() const { return m_Target; }
    void ClearTarget() { m_Target = nullptr; }

private:
    Instance* m_Target;
};

class SoundHandle::Instance : public SoundHandleAPI
{
public:
    Instance();
    ~Instance() override;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    int32_t GetLoadState() const override { return m_LoadState; }
    unsigned int GetLengthMS() const override;

    // handle is the caller's handle to this instance; a sound that plays
    // alone may move it to a new sibling instance.
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void UpdateLoadState();
    // Stops every channel, empties the handles, leaves the sibling ring and
    // waits in the disposed list.
    void Dispose();
    void ReleaseIfNotReferenced();
    SampleClip* GetClip() const;
    void SetClip(SampleClip* clip);
    SharedData* GetSharedData() const { return m_WeakData; }
    bool IsLoadedOrFailed() const { return m_LoadState == SoundHandle::kLoadStateLoaded || m_LoadState == SoundHandle::kLoadStateFailed; }
    // Links other into this instance's ring, after this one.
    void LinkSibling(Instance& other);

    SoundListNode<Instance> m_ManagerNode;
    SoundUserDataGeneric m_UserData;
    int32_t m_SubSoundIndex;
    SoundList<SoundChannelInstance> m_Channels;
    AudioKit::Sound* m_FSB;
    AudioKit::Sound* m_Sound;
    SoundHandle::LoadState m_LoadState;
    AudioKit::Mode m_Mode;
    uint32_t m_HandleFlags;
    StreamedResource m_Resource;
    SoundList<SoundChannelInstance> m_PendingChannels;
    Instance* m_PreviousSibling;
    Instance* m_NextSibling;
    int32_t m_UpdateCount;
    bool m_Disposed;

private:
    void LeaveSiblingRing();
    void ClearSharedData();
    SampleClipWeakData* m_Clip;
    SharedData* m_WeakData;
};

// Plays a pending channel of a loaded instance: the kit channel gets the
// buffered parameters, the volume and the pause; a failure is warned (not
// ready, out of channels) or logged and leaves the channel pending.
AudioKit::Result PlayPendingChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel);

// The sub-sound index of the container, or null (none, a count <= 0 or a
// refused index).
AudioKit::Sound* FindSubSound(AudioKit::Sound* container, int32_t index);
