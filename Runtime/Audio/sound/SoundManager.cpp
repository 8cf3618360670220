/*
 * Creates kit sounds and moves their instances through three lists: loading, loaded and disposed.
 * An instance has one manager node, so it is in at most one of them at a time. CreateKitSound
 * opens the sound, IntegrateKitSound files it under loading or loaded, and Update polls the
 * loading ones, starts their pending channels and frees what was disposed. Disposing merely moves
 * an instance; FreeDisposed destroys it once its load has ended, or at once when forced.
 * FlushDisposedSounds repeats Update until the disposed list is empty or a timeout forces it.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include <chrono>
#include <thread>
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
const char kSoundManagerSource[] = "Runtime/Audio/sound/SoundManager";

// Reads the next node before the visit, so a visitor may unlink, move or destroy the element it is
// given. It must not do that to the following element: the walk would then use a freed node or
// carry on in another list.
template<class T, class F>
void ForEach(SoundList<T>& list, F&& visit)
{
    for (SoundListNode<T>* node = list.GetFirst(); node != nullptr;)
    {
        SoundListNode<T>* next = node->GetNext();
        visit(*node->GetOwner());
        node = next;
    }
}
}

SoundManager* GetSoundManager()
{
    if (!SoundOnMainThread("SoundManager* GetSoundManager()"))
        return nullptr;
    AudioManager* audio = GetAudioManagerPtr();
    return audio != nullptr ? audio->GetSoundManager() : nullptr;
}

// Unlike GetSoundManager this checks no thread, and it gives null while audio is disabled.
AudioKit::System* GetSoundKitSystem()
{
    AudioManager* audio = GetAudioManagerPtr();
    return audio != nullptr && !audio->m_DisableAudio ? audio->GetKitSystem() : nullptr;
}

// Without a file system the path is returned unchanged.
core::string ResolveSoundPath(const core::string& path)
{
    FileSystem* files = GetFileSystem();
    return files != nullptr ? files->ToAbsolute(path.c_str()) : path;
}

SoundManager::SoundManager(AudioKit::System* system) : m_System(system) {}

// First gives running loads up to kFlushTimeoutSeconds to finish, then disposes whatever is left.
// The flush has a timeout of its own, so destruction can block for about twice that time. The last
// two lists are just unlinked; their channels and clips are not destroyed here.
SoundManager::~SoundManager()
{
    const auto start = std::chrono::steady_clock::now();
    while (!m_Loading.IsEmpty() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kFlushTimeoutSeconds)
    {
        Update();
        AUDIO_KIT_LOGGED(kSoundManagerSource, m_System->update());
    }
    ForEach(m_Loading, [this](SoundHandle::Instance& instance) { DisposeSound(&instance); });
    ForEach(m_Loaded, [this](SoundHandle::Instance& instance) { DisposeSound(&instance); });
    FlushDisposedSounds();
    m_Channels.Clear();
    m_ModifiedClips.Clear();
}

// Opens a sound and wraps it in a new instance that is not yet on any list; the caller has to pass
// it on to IntegrateKitSound. On a kit error the instance is destroyed again and the output is
// null.
AudioKit::Result SoundManager::CreateKitSound(AudioKit::System* system, SoundHandle::Instance** out, const char* nameOrData, AudioKit::Mode mode, SampleClip* clip,
    uint32_t length, uint32_t fileOffset, AudioKit::CreateSoundExInfo* info)
{
    if (out == nullptr || system == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    AudioKit::CreateSoundExInfo defaults{};
    const bool usingDefaults = info == nullptr;
    if (usingDefaults)
    {
        defaults.cbsize = AudioKit::kCreateSoundExInfoSize;
        defaults.length = length;
        defaults.fileoffset = fileOffset;
        // A blocking open names the FSB type up front; the retry below covers data of another
        // type.
        if ((mode & AudioKit::MODE_NONBLOCKING) == 0)
            defaults.suggestedsoundtype = AudioKit::SOUND_TYPE_FSB;
        info = &defaults;
    }
    SoundHandle::Instance* instance = NewWithLabel<SoundHandle::Instance>(kMemAudio);
    instance->m_LoadState = (mode & AudioKit::MODE_NONBLOCKING) != 0 ? SoundHandle::kLoadStateLoadingContainer : SoundHandle::kLoadStateLoadingSubSound;
    instance->m_Mode = mode;
    instance->SetClip(clip);
    // The instance must exist before the kit call, which is given the address of its user data.
    // This overwrites the userdata of an info passed in by the caller.
    info->userdata = &instance->m_UserData;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = system->createSound(nameOrData, mode, info, &sound);
    // A second try is made only with the defaults built here. As info points at them, changing the
    // suggested type is enough; a caller's own info is used once, as given.
    if (usingDefaults && result == AudioKit::ERR_FORMAT && defaults.suggestedsoundtype != AudioKit::SOUND_TYPE_UNKNOWN)
    {
        defaults.suggestedsoundtype = AudioKit::SOUND_TYPE_UNKNOWN;
        result = system->createSound(nameOrData, mode, info, &sound);
    }
    if (result != AudioKit::OK)
    {
        ErrorString(FormatStringTemp("Error: Cannot create kit sound instance for resource %s, (%s)", nameOrData, AudioKit::ErrorString(result)).c_str());
        DestroyInstance(instance);
        *out = nullptr;
        return result;
    }
    // Kept as a container for now. Whether it has the wanted sub-sound or is itself the sound to
    // play is settled during integration or loading.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    *out = instance;
    return AudioKit::OK;
}

void SoundManager::DestroyInstance(SoundHandle::Instance* instance) { DeleteWithLabel(instance, kMemAudio); }

// Reuses an instance only from the loaded list, and only if resource, sub-sound, mode and the
// shareable flag all fit. Two requests made while the first is still loading therefore get
// separate instances.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int32_t subSoundIndex, AudioKit::Mode mode, uint32_t handleFlags, SampleClip* clip, bool unique)
{
    if (!SoundOnMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource&, int, AudioKit::Mode, UInt32, SampleClip*, bool)"))
        return SoundHandle();
    if (!unique)
        for (SoundListNode<SoundHandle::Instance>* node = m_Loaded.GetFirst(); node != nullptr; node = node->GetNext())
        {
            SoundHandle::Instance& instance = *node->GetOwner();
            if (instance.m_Resource == resource && instance.m_SubSoundIndex == subSoundIndex && instance.m_Mode == mode
                && (instance.m_HandleFlags & SoundHandle::kHandleShareable) != 0)
                return SoundHandle(&instance);
        }
    SoundHandle::Instance* instance = nullptr;
    if (CreateKitSound(m_System, &instance, ResolveSoundPath(resource.m_Source).c_str(), mode, clip, uint32_t(resource.m_Size), uint32_t(resource.m_Offset), nullptr) != AudioKit::OK)
        return SoundHandle();
    return IntegrateKitSound(instance, resource, handleFlags, subSoundIndex, SoundHandle::kLoadStateLoadingContainer);
}

// Fills in what CreateKitSound left open, puts the instance on its list and returns a handle to
// it. That handle matters: when the last one to a loaded sound goes, the sound is disposed.
SoundHandle SoundManager::IntegrateKitSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t handleFlags, int32_t subSoundIndex, SoundHandle::LoadState state)
{
    if (!SoundOnMainThread("SoundHandle SoundManager::IntegrateKitSound(SoundHandle::Instance*, const StreamedResource&, UInt32, int, SoundHandle::LoadState)"))
        return SoundHandle();
    // A blocking open has finished by now, so the sub-sound is picked at once and the loading list
    // is skipped. A non-blocking one is left for UpdateLoadState to resolve.
    if (state == SoundHandle::kLoadStateLoadingContainer && (instance->m_Mode & AudioKit::MODE_NONBLOCKING) == 0)
    {
        instance->m_Sound = instance->m_FSB != nullptr ? FindSubSound(instance->m_FSB, subSoundIndex) : nullptr;
        if (instance->m_Sound == nullptr)
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        state = SoundHandle::kLoadStateLoaded;
    }
    instance->m_HandleFlags = handleFlags;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_LoadState = state;
    instance->m_Resource = resource;
    // A sub-sound is a different kit object from the container that was created with this user
    // data, so it has to be given it separately.
    if (instance->m_Sound != nullptr)
        AUDIO_KIT_LOGGED(kSoundManagerSource, instance->m_Sound->setUserData(&instance->m_UserData));
    (state == SoundHandle::kLoadStateLoaded ? m_Loaded : m_Loading).PushBack(instance->m_ManagerNode);
    const SampleClip* clip = instance->GetClip();
    AudioKit::Sound* looped = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
    if (looped != nullptr && clip != nullptr && clip->m_CompressionFormat == kSampleClipCompressionMPEG)
    {
        // The end is shifted by the same start offset, so the loop spans the clip's full length.
        // Example: a length of 2 at a frequency of 44100 gives 88200 samples, so the end is 88200
        // plus kSampleClipMPEGLoopStart.
        const unsigned int end = static_cast<unsigned int>(clip->m_Length * float(clip->m_Frequency) + float(kSampleClipMPEGLoopStart));
        AUDIO_KIT_LOGGED(kSoundManagerSource, looped->setLoopPoints(kSampleClipMPEGLoopStart, AudioKit::TIMEUNIT_PCM, end, AudioKit::TIMEUNIT_PCM));
    }
    return SoundHandle(instance);
}

AudioKit::Result SoundManager::CreateSoundInternal(const char* nameOrData, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* info, SoundHandle& out, uint32_t handleFlags, SampleClip* clip)
{
    if (!SoundOnMainThread("AudioKit::Result SoundManager::CreateSoundInternal(const char*, AudioKit::Mode, AudioKit::CreateSoundExInfo*, SoundHandle&, UInt32, SampleClip*)"))
        return AudioKit::ERR_INVALID_PARAM;
    SoundHandle::Instance* instance = nullptr;
    const AudioKit::Result result = CreateKitSound(m_System, &instance, nameOrData, mode, clip, 0, 0, info);
    if (result != AudioKit::OK)
    {
        // On failure the caller's handle is emptied, which may dispose the sound it held before.
        out.Release();
        return result;
    }
    // The created sound is played as it is. Moving it to m_Sound and passing the loaded state
    // skips the sub-sound lookup.
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    out = IntegrateKitSound(instance, StreamedResource(), handleFlags, -1, SoundHandle::kLoadStateLoaded);
    return AudioKit::OK;
}

SoundHandle SoundManager::GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t handleFlags, SampleClip* clip)
{
    if (!SoundOnMainThread("SoundHandle SoundManager::GetHandleFromKitSound(SoundHandle::Instance*, UInt32, SampleClip*)") || instance == nullptr)
        return SoundHandle();
    AudioKit::Sound* sound = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
    if (sound == nullptr)
        return SoundHandle();
    // A kit sound that is already loaded gets another handle to its existing instance, not a
    // second entry.
    for (SoundListNode<SoundHandle::Instance>* node = m_Loaded.GetFirst(); node != nullptr; node = node->GetNext())
        if (node->GetOwner()->m_LoadState == SoundHandle::kLoadStateLoaded && node->GetOwner()->m_Sound == sound)
            return SoundHandle(node->GetOwner());
    // Turned back into a container, so that integration looks for a sub-sound again or, in
    // non-blocking mode, queues it for loading.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    instance->SetClip(clip);
    return IntegrateKitSound(instance, StreamedResource(), handleFlags, -1, SoundHandle::kLoadStateLoadingContainer);
}

// Frees nothing, so an instance can call this from its own methods and go on running. The flag
// makes repeated calls harmless, and PushBack takes the node out of its former list.
void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    if (instance == nullptr || instance->m_Disposed)
        return;
    m_Disposed.PushBack(instance->m_ManagerNode);
    instance->m_Disposed = true;
}

void SoundManager::UpdateChannels()
{
    if (!SoundOnMainThread("void SoundManager::UpdateChannels()"))
        return;
    ForEach(m_Channels, [](SoundChannelInstance& channel) { channel.Update(); });
}

// Returns true when the kit asked to retry later. allStopped needs at least one pending channel:
// with none it is false, so a sound loaded without a play request is kept; with two stopped and
// one live it is false as well.
bool SoundManager::StartPendingChannels(SoundHandle::Instance& instance, bool& allStopped)
{
    bool notReady = false;
    allStopped = !instance.m_PendingChannels.IsEmpty();
    ForEach(instance.m_PendingChannels, [&](SoundChannelInstance& channel) {
        if (channel.IsStopped())
        {
            channel.m_PendingNode.RemoveFromList();
            return;
        }
        allStopped = false;
        if (PlayPendingChannel(instance, channel) == AudioKit::ERR_NOTREADY)
            notReady = true;
    });
    return notReady;
}

void SoundManager::Update()
{
    if (!SoundOnMainThread("void SoundManager::Update()"))
        return;
    // Channels are updated first and disposed sounds freed last, so a sound that fails in this
    // pass is also freed in it.
    UpdateChannels();
    uint32_t processed = 0;
    ForEach(m_Loading, [&](SoundHandle::Instance& instance) {
        ++processed;
        ++instance.m_UpdateCount;
        instance.UpdateLoadState();
        if (instance.m_LoadState == SoundHandle::kLoadStateFailed)
        {
            DisposeSound(&instance);
            return;
        }
        if (instance.m_LoadState != SoundHandle::kLoadStateLoaded)
            return;
        bool allStopped = false;
        const bool notReady = StartPendingChannels(instance, allStopped);
        // Every play asked for during the load was stopped before it could start, so the sound
        // goes as well. If the kit wasn't ready, it stays on the loading list; being loaded
        // already, the next Update goes straight to its pending channels.
        if (allStopped)
            DisposeSound(&instance);
        else if (!notReady)
        {
            // Must come before the reference check. That check may move the instance to the
            // disposed list, and a later PushBack would pull it out again.
            m_Loaded.PushBack(instance.m_ManagerNode);
            // Its last handle may have gone while it loaded.
            instance.ReleaseIfNotReferenced();
        }
    });
    FreeDisposed(false);
    m_LoadingProcessed = processed;
    m_LoadedCount = uint32_t(m_Loaded.GetCount());
}

// A disposed sound is still polled, because it is destroyed only after its load succeeded or
// failed. With force it is destroyed regardless and an error is logged. Example: of three disposed
// sounds with one loading, an unforced pass visits 3 and leaves 1.
void SoundManager::FreeDisposed(bool force)
{
    uint32_t visited = 0;
    uint32_t stillLoading = 0;
    ForEach(m_Disposed, [&](SoundHandle::Instance& instance) {
        ++visited;
        if (!instance.IsLoadedOrFailed())
            instance.UpdateLoadState();
        if (instance.IsLoadedOrFailed() || force)
        {
            if (!instance.IsLoadedOrFailed())
                ErrorString(FormatStringTemp("The sound of resource \"%s\" was still loading when it had to be released.", instance.m_Resource.m_Source.c_str()).c_str());
            DestroyInstance(&instance);
            return;
        }
        ++stillLoading;
    });
    m_DisposedVisited = visited;
    m_DisposedStillLoading = stillLoading;
}

// Blocks the main thread. Since Update does the freeing, channels and loading sounds advance here
// too, and pending channels may start.
void SoundManager::FlushDisposedSounds()
{
    if (!SoundOnMainThread("void SoundManager::FlushDisposedSounds()"))
        return;
    const auto start = std::chrono::steady_clock::now();
    while (!m_Disposed.IsEmpty())
    {
        Update();
        AUDIO_KIT_LOGGED(kSoundManagerSource, m_System->update());
        if (m_Disposed.IsEmpty())
            break;
        // Checked after a pass, so each flush makes at least one normal attempt before it forces
        // the rest out.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kFlushTimeoutSeconds)
        {
            FreeDisposed(true);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    // Registering a clip twice just moves its node to the end of the list.
    if (SoundOnMainThread("void SoundManager::RegisterModifiedClip(SampleClip*)"))
        m_ModifiedClips.PushBack(clip.m_ModifiedNode);
}

void SoundManager::UnloadClip(SampleClip& clip)
{
    if (!SoundOnMainThread("void SoundManager::UnloadClip(const SampleClip*)"))
        return;
    // Matches by resource, so sounds made for another clip with the same resource go too. Dispose
    // is used instead of DisposeSound because the channels have to be stopped and the handles
    // emptied.
    auto disposeClipSounds = [&clip](SoundHandle::Instance& instance) {
        if (instance.m_Resource == clip.m_Resource)
            instance.Dispose();
    };
    ForEach(m_Loading, disposeClipSounds);
    ForEach(m_Loaded, disposeClipSounds);
    // Waits for the disposed sounds to be freed, including those disposed earlier for other
    // reasons.
    FlushDisposedSounds();
    m_ModifiedClips.Remove(clip.m_ModifiedNode);
}

// Clips that preload their data are reverted and the others unloaded. Handling a clip may take it
// off the list, as UnloadClip does, which ForEach allows for the current element.
void SoundManager::OnExitPlayMode()
{
    if (!SoundOnMainThread("void SoundManager::OnExitPlayMode()"))
        return;
    ForEach(m_ModifiedClips, [](SampleClip& clip) {
        if (clip.m_PreloadAudioData)
            clip.RevertIfModified();
        else
            clip.UnloadAudioData();
    });
}
