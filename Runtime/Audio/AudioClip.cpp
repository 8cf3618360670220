/*
 * Serializes a clip and manages the sound behind it. Loading can start a sound early in
 * AwakeAfterLoadThreaded and park it in m_PendingInstance; AwakeAfterLoad then hands it to the
 * sound manager or destroys it. Later requests go through ReloadSound or AcquireSoundHandle. Once
 * legacy data exists, the length and the way a sound is made depend on it.
 */
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : SampleClip(label, mode), m_PendingInstance(nullptr), m_LegacyData(nullptr) {}

const TypeRecord* AudioClip::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* AudioClip::GetStaticTypeRecord() { return &TypeRecords::AudioClip; }

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    // The order of the fields is the data layout. Aligning after single-byte flags puts the next
    // value back on its boundary, so a moved field or a dropped Align would shift everything after
    // it.
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

void AudioClip::AwakeAfterLoadThreaded()
{
    SampleClip::AwakeAfterLoadThreaded();
    AudioKit::System* system = GetSoundKitSystem();
    // An instance already pending ends the call too, since creating another would overwrite the
    // only pointer to it.
    if (system == nullptr || !m_PreloadAudioData || m_LoadType == kSampleClipStreaming || m_Resource.m_Source.empty() || m_PendingInstance != nullptr)
        return;
    if (!HasUsableResource())
        return;
    if (SoundManager::CreateKitSound(system, &m_PendingInstance, ResolveSoundPath(m_Resource.m_Source).c_str(), CalculateMode(), this, uint32_t(m_Resource.m_Size),
            uint32_t(m_Resource.m_Offset), nullptr)
        != AudioKit::OK)
        ReportNoSound();
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    SampleClip::AwakeAfterLoad(mode);
    if (IsAudioDisabled())
    {
        DropPendingInstance();
        return;
    }
    if ((mode & 2) != 0 && m_PendingInstance != nullptr)
    {
        if (SoundManager* manager = GetSoundManager())
        {
            m_Sound = manager->IntegrateKitSound(m_PendingInstance, m_Resource, CalculateHandleFlags(), m_SubsoundIndex, SoundHandle::kLoadStateLoadingContainer);
            // Cleared because the manager has taken the instance over; the drop that follows then
            // does nothing. Without a manager the pointer is still set and the drop destroys the
            // instance.
            m_PendingInstance = nullptr;
        }
        DropPendingInstance();
        return;
    }
    if ((mode & 2) == 0 && m_PreloadAudioData && m_LoadType != kSampleClipStreaming)
        ReloadSound();
}

void AudioClip::DropPendingInstance()
{
    if (m_PendingInstance != nullptr)
        SoundManager::DestroyInstance(m_PendingInstance);
    m_PendingInstance = nullptr;
}

// The sound goes before the download stream it may have been made from, and the stream before the
// legacy data that holds it.
void AudioClip::CleanupBeforeDestroy()
{
    DropPendingInstance();
    ReleaseSound();
    if (m_LegacyData != nullptr)
    {
        DeleteDownloadStream();
        DeleteWithLabel(m_LegacyData, kMemAudio);
        m_LegacyData = nullptr;
    }
    SampleClip::CleanupBeforeDestroy();
}

// Creating the data is not neutral: from then on GetLength measures the sound, and
// AcquireSoundOnDemand reloads.
LegacyClipData& AudioClip::EnsureLegacyData()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = NewWithLabel<LegacyClipData>(kMemAudio);
    return *m_LegacyData;
}

float AudioClip::GetLength() const
{
    if (m_LegacyData == nullptr || IsAudioDisabled())
        return m_Length;
    // Zero until there is a sound; 1500 ms gives 1.5 seconds.
    return m_Sound.IsNull() ? 0.0f : float(m_Sound->GetLengthMS()) * 0.001f;
}

// A download stream takes precedence over a user clip, and the clip's own resource comes last.
SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    if (m_LegacyData != nullptr && m_LegacyData->externalSource && m_LegacyData->downloadStream != nullptr)
        return CreateDownloadSound();
    if (m_LegacyData != nullptr && m_LegacyData->userClip)
        return CreateUserSoundHandle();
    AcquireSoundHandle();
    return m_Sound;
}

void AudioClip::AcquireSoundOnDemand()
{
    // A legacy clip whose sound could not be made before tries again.
    if (m_LegacyData != nullptr)
        ReloadSound();
    else
        AcquireSoundHandle();
}

void AudioClip::ReleaseSound()
{
    m_Sound.Release();
    if (m_Resource.m_Source.empty() || IsAudioDisabled())
        return;
    if (SoundManager* manager = GetSoundManager())
        manager->UnloadClip(*this);
}

// The old sound is released first, so a failure leaves the clip without one and the legacy load
// state unchanged.
bool AudioClip::ReloadSound()
{
    ReleaseSound();
    m_Sound = CreateSound();
    if (m_Sound.IsNull())
        return false;
    if (m_LegacyData != nullptr)
        m_LegacyData->loadState = 0;
    return true;
}
