/*
 * Decides how a clip's sound is opened and when the clip holds it. Load, play and revert all lead
 * to AcquireSoundHandle, which checks the resource, works out mode and flags from the current
 * settings and stores the sound manager's handle in m_Sound. A load or unload that departs from
 * the preload setting puts the clip on the manager's list of modified clips, which
 * RevertIfModified leaves again. No sound is acquired while audio is disabled.
 */
#include "Runtime/Audio/SampleClip.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClipWeakData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Streaming/ContainedStreamPath.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

bool IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->m_DisableAudio;
}

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_ModifiedNode(this)
    , m_WeakData(NewWithLabel<SampleClipWeakData>(kMemAudio, this))
{
    SetDefaults();
}

SampleClip::~SampleClip()
{
    // Other holders may keep the record after the clip is gone, so its target is cleared before
    // the clip gives up its own reference. They then read null instead of a dead clip.
    m_WeakData->ClearTarget();
    m_WeakData->Release();
}

const TypeRecord* SampleClip::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* SampleClip::GetStaticTypeRecord() { return &TypeRecords::SampleClip; }

// Shared by the constructor and Reset. It leaves m_Sound and the modified list alone, so a reset
// clip still holds the sound it had.
void SampleClip::SetDefaults()
{
    m_Frequency = 0;
    m_Channels = 0;
    m_BitsPerSample = 0;
    m_IsTrackerFormat = false;
    m_Length = 0.0f;
    m_LoadType = kSampleClipDecompressOnLoad;
    m_SubsoundIndex = 0;
    m_PreloadAudioData = true;
    m_LoadInBackground = false;
    m_Legacy3D = false;
    m_Resource = StreamedResource();
    m_CompressionFormat = kSampleClipCompressionPCM;
    m_PlayCount = 0;
}

void SampleClip::Reset()
{
    NamedObject::Reset();
    SetDefaults();
}

void SampleClip::CleanupBeforeDestroy()
{
    // Leaving the list comes first, so that nobody walking the modified clips meets one that is
    // being torn down.
    m_ModifiedNode.RemoveFromList();
    m_Sound.Release();
    NamedObject::CleanupBeforeDestroy();
}

template<class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(SampleClip)

AudioKit::Mode SampleClip::CalculateMode() const
{
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5 || m_CompressionFormat == 8;
    // Looping and 3D are asked for whatever the clip's settings say, m_Legacy3D included.
    AudioKit::Mode mode = AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_3D | (hardware ? AudioKit::MODE_HARDWARE : AudioKit::MODE_SOFTWARE);
    if (m_IsTrackerFormat)
    {
        // Tracker files never get the non-blocking mode: with background loading set, they only
        // log the error and load while the caller waits.
        mode |= AudioKit::MODE_ACCURATETIME;
        if (m_LoadInBackground)
            ErrorString("At present background loading of tracked music files is not supported and will therefore block the system. Consider changing the load type of the AudioClip such that it is loaded when the scene is initialized.",
                GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= AudioKit::MODE_NONBLOCKING;
    // The load type is adjusted in a local copy, so m_LoadType keeps the stored setting. A stereo
    // streaming clip of 0.3 seconds is held compressed in memory instead, while one of exactly 0.5
    // seconds still streams. A six-channel clip set to compressed in memory is streamed, unless
    // its format is PCM (0).
    int32_t loadType = m_LoadType;
    if (m_Channels < 3 && loadType == kSampleClipStreaming && m_Length < 0.5f)
        loadType = kSampleClipCompressedInMemory;
    else if (m_Channels >= 3 && loadType == kSampleClipCompressedInMemory && m_CompressionFormat != 0)
        loadType = kSampleClipStreaming;
    if (loadType == kSampleClipStreaming)
        mode |= AudioKit::MODE_CREATESTREAM;
    else if (loadType == kSampleClipCompressedInMemory)
        mode |= AudioKit::MODE_CREATECOMPRESSEDSAMPLE;
    else if (loadType == kSampleClipDecompressOnLoad)
        mode |= AudioKit::MODE_CREATESAMPLE;
    return mode;
}

uint32_t SampleClip::CalculateHandleFlags() const
{
    // The stream test uses the adjusted mode, not m_LoadType. A short stereo clip set to streaming
    // is therefore not marked as playing alone, and a six-channel compressed one that ends up
    // streamed is.
    const bool stream = (CalculateMode() & AudioKit::MODE_CREATESTREAM) != 0;
    return stream || (m_IsTrackerFormat && m_LoadType == kSampleClipCompressedInMemory) ? SoundHandle::kHandlePlaysAlone : 0u;
}

bool SampleClip::HasUsableResource() const
{
    // Offset and size are each held to 32 bits; 0xFFFFFFFF itself still passes.
    if (m_Resource.m_Offset > 0xFFFFFFFFu || m_Resource.m_Size > 0xFFFFFFFFu)
    {
        ReportNoSound();
        return false;
    }
    if (IsContainedStreamPath(m_Resource.m_Source))
        return true;
    ErrorString(FormatStringTemp("The audio clip '%s' names sound data outside its files: \"%s\"", GetName(), m_Resource.m_Source.c_str()).c_str(), GetInstanceID());
    return false;
}

void SampleClip::AcquireSoundHandle()
{
    // An empty resource path is no error: the clip simply stays without a sound.
    if (IsAudioDisabled() || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManager();
    // HasUsableResource logs its own error, so nothing more is reported on this way out.
    if (manager == nullptr || !HasUsableResource())
        return;
    m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, CalculateMode(), CalculateHandleFlags(), this, false);
    if (m_Sound.IsNull())
        ReportNoSound();
}

void SampleClip::ReportNoSound() const
{
    ErrorString(FormatStringTemp("The audio clip '%s' has no sound: its data in \"%s\" (offset %llu, size %llu) could not be opened.", GetName(),
                    m_Resource.m_Source.c_str(), (unsigned long long)m_Resource.m_Offset, (unsigned long long)m_Resource.m_Size)
                    .c_str(),
        GetInstanceID());
}

// True means that audio is enabled and a load was tried, not that a sound exists. Callers learn
// the outcome from GetLoadState.
bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabled())
        return false;
    AcquireSoundHandle();
    // A clip that does not preload now differs from its stored settings, so it is listed for a
    // later revert.
    if (!m_PreloadAudioData)
        if (SoundManager* manager = GetSoundManager())
            manager->RegisterModifiedClip(*this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return false;
    const int32_t state = m_Sound.GetLoadState();
    // A held sound that has neither loaded nor failed is still on its way. It is unloaded all the
    // same, with a warning.
    if (!m_Sound.IsNull() && state != SoundHandle::kLoadStateLoaded && state != SoundHandle::kLoadStateFailed)
        WarningString("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, some scripts may be doing too many dynamic load/unload operations which will negatively affect performance.",
            GetInstanceID());
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return false;
    // The clip lets go of its own handle before the manager is told to unload the clip.
    m_Sound.Release();
    manager->UnloadClip(*this);
    // The mirror of LoadAudioData: here the preloading clip is the one that departs from its
    // settings.
    if (m_PreloadAudioData)
        manager->RegisterModifiedClip(*this);
    return true;
}

SoundChannel SampleClip::CreateChannel(bool paused)
{
    if (IsAudioDisabled())
        return SoundChannel();
    // The first play of an unloaded clip makes its sound here, through a virtual call that derived
    // clips can replace. A handle already held is used as it is, whatever its load state.
    if (m_Sound.IsNull())
        AcquireSoundOnDemand();
    return m_Sound.CreateChannel(paused);
}

int32_t SampleClip::GetLoadState() const { return IsAudioDisabled() ? SoundHandle::kLoadStateNone : m_Sound.GetLoadState(); }

void SampleClip::RevertIfModified()
{
    // The clip's settings are not changed at run time here, so reverting
    // leaves the list and makes the sound its data asks for again.
    m_ModifiedNode.RemoveFromList();
    // Only a saved, preloading clip that lost its sound gets it back here. A streaming clip waits
    // for its next play, which acquires the sound on demand.
    if (IsPersistent() && m_PreloadAudioData && m_LoadType != kSampleClipStreaming && m_Sound.IsNull())
        AcquireSoundHandle();
}

void SampleClip::ReleaseSoundIfSame(const SoundHandle& handle)
{
    // The comparison keeps a call about an earlier sound from dropping a newer one the clip has
    // acquired since.
    if (m_Sound == handle)
        m_Sound.Release();
}

void RegisterSampleClipClasses()
{
    SetClassFactory(TypeRecords::SampleClip, &ObjectFactoryOf<SampleClip>, sizeof(SampleClip));
    SetClassFactory(TypeRecords::AudioClip, &ObjectFactoryOf<AudioClip>, sizeof(AudioClip));
}
