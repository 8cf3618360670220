/*
 * Implements the counted handle and the sound instance behind it: loading in steps, starting
 * channels, and teardown. An instance holds one reference to its own shared record and each handle
 * adds another, so a count of one means that no handle is left. CreateChannel plays a loaded sound
 * at once; otherwise it leaves the channel on the pending list, from which PlayPendingChannel
 * starts it later. Disposing is split in two: Dispose and ReleaseIfNotReferenced pass the instance
 * to the manager's disposed list, and the destructor later frees the channels and the kit sound.
 */
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/SampleClipWeakData.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"

namespace
{
const char kSoundHandleSource[] = "Runtime/Audio/sound/SoundManager";

// Gives 0 when the instance has no clip or its clip is gone, so the messages can still be logged
// without an object.
int32_t ClipInstanceID(const SoundHandle::Instance& instance)
{
    const SampleClip* clip = instance.GetClip();
    return clip != nullptr ? clip->GetInstanceID() : 0;
}

void WarnPlayFailure(AudioKit::Result result, int32_t clipID)
{
    if (result == AudioKit::ERR_CHANNEL_ALLOC)
        WarningString("Ran out of virtual channels. Sound will not be played.", clipID);
    else if (result == AudioKit::ERR_NOTREADY)
        WarningString(FormatStringTemp("Streaming system overload -- deferring playback. Audio kit error: %s", AudioKit::ErrorString(result)).c_str(), clipID);
    else
        ErrorString(FormatStringTemp("Sound could not be played. Audio kit error: %s", AudioKit::ErrorString(result)).c_str(), clipID);
}

// Puts the channel on both lists: the pending list gets it started later, while m_Channels makes
// it count as in use and lets Dispose and the destructor reach it. The channel must not be empty,
// as its instance is used unchecked.
void Defer(SoundHandle::Instance& instance, const SoundChannel& channel)
{
    SoundChannelInstance* pending = channel.GetInstance();
    instance.m_PendingChannels.PushBack(pending->m_PendingNode);
    instance.m_Channels.PushBack(pending->m_SoundNode);
}
}

// ---- SoundHandle

SoundHandle::SoundHandle(Instance* instance) : m_Shared(instance != nullptr ? instance->GetSharedData() : nullptr)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (other.m_Shared == m_Shared)
        return *this;
    // The new record is retained before the old one is dropped, because Drop can run the disposal
    // of the old sound.
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    Drop();
    m_Shared = other.m_Shared;
    return *this;
}

SoundHandle::~SoundHandle() { Drop(); }

// Empties the handle before anything else runs, then gives back its reference. Example: one handle
// to a loaded sound means a count of 2; Release makes it 1, the instance's own reference, and
// ReleaseIfNotReferenced disposes the sound.
void SoundHandle::Drop()
{
    SharedData* old = m_Shared;
    m_Shared = nullptr;
    if (old == nullptr)
        return;
    // Read before Release, which may free the record if its instance is already gone and this was
    // the last handle.
    Instance* instance = old->GetInstance();
    old->Release();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

void SoundHandle::Release() { *this = SoundHandle(); }

SoundHandle::Instance* SoundHandle::GetInstance() const { return m_Shared != nullptr ? m_Shared->GetInstance() : nullptr; }

SoundHandleAPI* SoundHandle::operator->() const
{
    if (!SoundOnMainThread("SoundHandleAPI* SoundHandle::operator->() const"))
        return nullptr;
    return GetInstance();
}

int32_t SoundHandle::GetLoadState() const
{
    const Instance* instance = GetInstance();
    return instance != nullptr ? instance->GetLoadState() : kLoadStateNone;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    if (!SoundOnMainThread("SoundChannel SoundHandle::CreateChannel(bool)"))
        return SoundChannel();
    Instance* instance = GetInstance();
    if (instance == nullptr || instance->m_LoadState == kLoadStateFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

SoundHandle::SharedData::SharedData(Instance* target) : WeakPtrSharedData(kMemAudio), m_Target(target) {}

// ---- SoundHandle::Instance

SoundHandle::Instance::Instance()
    : m_ManagerNode(this)
    , m_UserData(SoundUserDataGeneric::Make(kSoundUserDataSoundInstance, this))
    , m_SubSoundIndex(-1)
    , m_FSB(nullptr)
    , m_Sound(nullptr)
    , m_LoadState(SoundHandle::kLoadStateNone)
    , m_Mode(0)
    , m_HandleFlags(0)
    , m_PreviousSibling(this)
    , m_NextSibling(this)
    , m_UpdateCount(0)
    , m_Disposed(false)
    , m_Clip(nullptr)
    , m_WeakData(NewWithLabel<SharedData>(kMemAudio, this))
{
}

// Frees the channels first, while the kit sound they play still exists, then empties the handles
// and releases the kit sound. The loop ends because deleting a channel destroys its list node,
// which unlinks itself from m_Channels.
SoundHandle::Instance::~Instance()
{
    while (!m_Channels.IsEmpty())
    {
        SoundChannelInstance* channel = m_Channels.GetFirst()->GetOwner();
        if (channel->GetKitChannel() == nullptr)
        {
            // A pending channel: stopped, then freed.
            if (!channel->IsStopped())
                channel->Stop();
            DeleteWithLabel(channel, kMemAudio);
            continue;
        }
        // Stopping a kit channel runs its end callback, which frees the
        // instance; one the kit did not end is freed here.
        SoundChannel watch(channel);
        channel->Stop();
        // The weak handle tells whether the callback freed the instance; the raw pointer must not
        // be used after Stop.
        if (SoundChannelInstance* left = watch.GetInstance())
            DeleteWithLabel(left, kMemAudio);
    }
    ClearSharedData();
    LeaveSiblingRing();
    // Just one pointer is released. While m_FSB is set, m_Sound is null or a sub-sound taken from
    // it; a sound that is its own container has been moved to m_Sound with m_FSB cleared.
    if (m_FSB != nullptr)
        AUDIO_KIT_LOGGED(kSoundHandleSource, m_FSB->release());
    else if (m_Sound != nullptr)
        AUDIO_KIT_LOGGED(kSoundHandleSource, m_Sound->release());
    m_PendingChannels.Clear();
    SetClip(nullptr);
}

// Clears the target before giving up the reference, since remaining handles keep the record alive
// and must read null from it. A second call does nothing, which lets both Dispose and the
// destructor call it.
void SoundHandle::Instance::ClearSharedData()
{
    if (m_WeakData == nullptr)
        return;
    m_WeakData->ClearTarget();
    m_WeakData->Release();
    m_WeakData = nullptr;
}

SampleClip* SoundHandle::Instance::GetClip() const { return m_Clip != nullptr ? m_Clip->GetClip() : nullptr; }

void SoundHandle::Instance::SetClip(SampleClip* clip)
{
    // Retaining the new record before releasing the old one matters when both are the same: the
    // count can't touch zero in between.
    SampleClipWeakData* record = clip != nullptr ? clip->GetWeakData() : nullptr;
    if (record != nullptr)
        record->Retain();
    if (m_Clip != nullptr)
        m_Clip->Release();
    m_Clip = record;
}

unsigned int SoundHandle::Instance::GetLengthMS() const
{
    unsigned int length = 0;
    if (m_Sound != nullptr)
        m_Sound->getLength(&length, AudioKit::TIMEUNIT_MS);
    return length;
}

// An instance without siblings is a ring of one, pointing at itself, so no null checks are needed.
// Example: in a ring A, B, the call A.LinkSibling(C) gives A, C, B. m_NextSibling is overwritten
// last because the lines before it still need the old neighbour.
void SoundHandle::Instance::LinkSibling(Instance& other)
{
    other.LeaveSiblingRing();
    other.m_PreviousSibling = this;
    other.m_NextSibling = m_NextSibling;
    m_NextSibling->m_PreviousSibling = &other;
    m_NextSibling = &other;
}

// Ends as a ring of one again, so a further call changes nothing.
void SoundHandle::Instance::LeaveSiblingRing()
{
    m_PreviousSibling->m_NextSibling = m_NextSibling;
    m_NextSibling->m_PreviousSibling = m_PreviousSibling;
    m_PreviousSibling = m_NextSibling = this;
}

AudioKit::Sound* FindSubSound(AudioKit::Sound* container, int32_t index)
{
    int numSubSounds = 0;
    AUDIO_KIT_LOGGED(kSoundHandleSource, container->getNumSubSounds(&numSubSounds));
    if (numSubSounds <= 0)
        return nullptr;
    AudioKit::Sound* sub = nullptr;
    if (container->getSubSound(index, &sub) != AudioKit::OK)
        return nullptr;
    return sub;
}

// Advances the load by at most one state per call. A container that is ready yields its sub-sound,
// whose own state is polled from the next call on. If the kit can't report a state, nothing
// changes and a later call asks again.
void SoundHandle::Instance::UpdateLoadState()
{
    AudioKit::OpenState state = AudioKit::OPENSTATE_LOADING;
    if (m_LoadState == SoundHandle::kLoadStateLoadingContainer)
    {
        if (m_FSB == nullptr || m_FSB->getOpenState(&state, nullptr, nullptr, nullptr) != AudioKit::OK)
            return;
        if (state == AudioKit::OPENSTATE_ERROR)
            m_LoadState = SoundHandle::kLoadStateFailed;
        else if (state == AudioKit::OPENSTATE_READY)
        {
            m_Sound = FindSubSound(m_FSB, m_SubSoundIndex);
            if (m_Sound != nullptr)
                m_LoadState = SoundHandle::kLoadStateLoadingSubSound;
            else
            {
                // Without the sub-sound, the container itself is what gets played. The pointer is
                // moved rather than copied, so that the destructor releases it once.
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = SoundHandle::kLoadStateLoaded;
            }
        }
        return;
    }
    if (m_LoadState != SoundHandle::kLoadStateLoadingSubSound || m_Sound->getOpenState(&state, nullptr, nullptr, nullptr) != AudioKit::OK)
        return;
    if (state == AudioKit::OPENSTATE_READY)
    {
        AUDIO_KIT_LOGGED(kSoundHandleSource, m_Sound->setUserData(&m_UserData));
        m_LoadState = SoundHandle::kLoadStateLoaded;
    }
    else if (state == AudioKit::OPENSTATE_ERROR)
        m_LoadState = SoundHandle::kLoadStateFailed;
}

// Has three outcomes: a channel playing now, a channel pending until the sound can play, or an
// empty one. A sound that plays alone and already has a channel, even a pending one, hands the
// request to a fresh sibling.
SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    if (m_LoadState == SoundHandle::kLoadStateFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorString("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundChannel();
    if ((m_HandleFlags & SoundHandle::kHandlePlaysAlone) != 0 && !m_Channels.IsEmpty())
    {
        // Asks for a unique instance; a shared one from the loaded list could be this very sound
        // again.
        SoundHandle sibling = manager->GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_HandleFlags, GetClip(), true);
        Instance* next = sibling.GetInstance();
        if (next == nullptr)
            return SoundChannel();
        LinkSibling(*next);
        if (next->m_LoadState == SoundHandle::kLoadStateFailed)
        {
            next->Dispose();
            return SoundChannel();
        }
        // Moves the caller's handle to the sibling, so its next play starts from there.
        handle = sibling;
        // The sibling has no channels yet, so this call passes the plays-alone test and goes no
        // deeper.
        if (next->m_LoadState == SoundHandle::kLoadStateLoaded)
            return next->CreateChannel(handle, paused);
        SoundChannel deferred = SoundChannel::Create(handle, paused);
        Defer(*next, deferred);
        return deferred;
    }
    SoundChannel channel = SoundChannel::Create(handle, paused);
    if (m_LoadState != SoundHandle::kLoadStateLoaded)
    {
        Defer(*this, channel);
        return channel;
    }
    AudioKit::Channel* kitChannel = nullptr;
    const AudioKit::Result result = manager->GetSystem()->playSound(AudioKit::CHANNEL_FREE, m_Sound, true, &kitChannel);
    if (result == AudioKit::OK && kitChannel != nullptr)
    {
        channel.GetInstance()->SetKitChannel(kitChannel);
        m_Channels.PushBack(channel.GetInstance()->m_SoundNode);
        return channel;
    }
    WarnPlayFailure(result, ClipInstanceID(*this));
    if (result != AudioKit::ERR_NOTREADY)
        return SoundChannel();
    // Only a kit that isn't ready keeps the request alive. The channel turns pending and the sound
    // returns to the loading side, because SoundManager::Update retries pending channels just for
    // sounds on that list.
    Defer(*this, channel);
    manager->MoveToLoading(*this);
    return channel;
}

AudioKit::Result PlayPendingChannel(SoundHandle::Instance& instance, SoundChannelInstance& channel)
{
    AudioKit::Channel* kitChannel = nullptr;
    const AudioKit::Result result = GetSoundManager()->GetSystem()->playSound(AudioKit::CHANNEL_FREE, instance.m_Sound, true, &kitChannel);
    if (result == AudioKit::OK && kitChannel != nullptr)
    {
        // The kit channel must be set first, as parameters are merely buffered without one. The
        // pause state comes last, once the parameters and volume are in place.
        channel.SetKitChannel(kitChannel);
        channel.ApplyBufferedParameters();
        channel.UpdateVolume();
        channel.UpdatePauseState();
        // Leaves just the pending list; the channel stays in m_Channels and still counts as a use
        // of the sound.
        channel.m_PendingNode.RemoveFromList();
        return AudioKit::OK;
    }
    WarnPlayFailure(result, ClipInstanceID(instance));
    return result;
}

void SoundHandle::Instance::Dispose()
{
    // Holds a reference while the channels stop. Channels freed on the way drop their own handles,
    // and the last of those could otherwise dispose the sound in the middle of the loop.
    SoundHandle self(this);
    for (SoundListNode<SoundChannelInstance>* node = m_Channels.GetFirst(); node != nullptr;)
    {
        // Taken before Stop, which may free the channel together with its node.
        SoundListNode<SoundChannelInstance>* next = node->GetNext();
        if (!node->GetOwner()->IsStopped())
            node->GetOwner()->Stop();
        node = next;
    }
    // From here the local handle reads empty too, so its destructor no longer reaches the
    // instance.
    ClearSharedData();
    LeaveSiblingRing();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

// A sound that is still loading is left alone here; SoundManager::Update calls this again once it
// has loaded. After ClearSharedData the record is null and the call does nothing.
void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    if (m_WeakData != nullptr && m_WeakData->GetRefCount() == 1 && IsLoadedOrFailed())
        if (SoundManager* manager = GetSoundManager())
            manager->DisposeSound(this);
}
