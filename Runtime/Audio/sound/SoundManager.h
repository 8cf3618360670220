#pragma once
// SoundManager: turns the sound data of clips into kit sounds and keeps each
// alive exactly as long as something refers to it. It shares a loaded sound
// between every request for the same resource, sub-sound and mode, starts
// the channels that were asked for before their sound had loaded, and frees
// a kit sound only after its last handle went and it finished loading.
// Made by the audio manager at the end of its start-up. Main thread only,
// except CreateKitSound, which the loading thread calls.
#include <cstdint>
#include "Platform/AudioKit/CreateSoundExInfo.h"
#include "Runtime/Audio/sound/SoundHandle.h"

namespace AudioKit { class System; }

class SoundManager
{
public:
    explicit SoundManager(AudioKit::System* system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int32_t subSoundIndex, AudioKit::Mode mode, uint32_t handleFlags, SampleClip* clip, bool unique);
    AudioKit::Result CreateSoundInternal(const char* nameOrData, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* info, SoundHandle& out, uint32_t handleFlags, SampleClip* clip);
    SoundHandle GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t handleFlags, SampleClip* clip);
    SoundHandle IntegrateKitSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t handleFlags, int32_t subSoundIndex, SoundHandle::LoadState state);
    // Makes the kit sound and its instance, which is in no list yet. Any
    // thread: it touches no list of the manager.
    static AudioKit::Result CreateKitSound(AudioKit::System* system, SoundHandle::Instance** out, const char* nameOrData, AudioKit::Mode mode, SampleClip* clip,
        uint32_t length, uint32_t fileOffset, AudioKit::CreateSoundExInfo* info);
    // Destroys an instance CreateKitSound made that never joined a list.
    static void DestroyInstance(SoundHandle::Instance* instance);

    void DisposeSound(SoundHandle::Instance* instance);
    void Update();
    void UpdateChannels();
    // Updates until the disposed list is empty, for at most
    // kFlushTimeoutSeconds in all: a sound still loading then is logged by
    // its resource and released (the kit cancels its open).
    void FlushDisposedSounds();
    void RegisterModifiedClip(SampleClip& clip);
    void UnloadClip(SampleClip& clip);
    void OnExitPlayMode();

    AudioKit::System* GetSystem() const { return m_System; }
    void AddChannel(SoundListNode<SoundChannelInstance>& node) { m_Channels.PushBack(node); }
    void MoveToLoading(SoundHandle::Instance& instance) { m_Loading.PushBack(instance.m_ManagerNode); }

    size_t GetLoadingCount() const { return m_Loading.GetCount(); }
    size_t GetLoadedCount() const { return m_Loaded.GetCount(); }
    size_t GetDisposedCount() const { return m_Disposed.GetCount(); }
    size_t GetChannelCount() const { return m_Channels.GetCount(); }
    static constexpr double kFlushTimeoutSeconds = 5.0;

private:
    // Starts the pending channels of a loaded instance; true when one
    // answered not ready.
    bool StartPendingChannels(SoundHandle::Instance& instance, bool& allStopped);
    void FreeDisposed(bool force);

    AudioKit::System* m_System;
    SoundList<SoundChannelInstance> m_Channels;
    SoundList<SoundHandle::Instance> m_Loading;
    SoundList<SoundHandle::Instance> m_Loaded;
    SoundList<SoundHandle::Instance> m_Disposed;
    SoundList<SampleClip> m_ModifiedClips;

public:
    uint32_t m_LoadingProcessed = 0;
    uint32_t m_LoadedCount = 0;
    uint32_t m_DisposedVisited = 0;
    uint32_t m_DisposedStillLoading = 0;
};

// The audio manager's sound manager; null without one or off the main
// thread (logged).
SoundManager* GetSoundManager();
// A resource path as the kit opens it: under the data folder.
core::string ResolveSoundPath(const core::string& path);
// The audio manager's kit system without the main-thread check, for the loading thread.
AudioKit::System* GetSoundKitSystem();
