// The clip whose samples script callbacks produce: the kit's user sound
// and the two callbacks the kit calls for it on its threads.
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    const char* const kAudioClipSource = "Runtime/Audio/AudioClip";
    // Put as it stands into the non-legacy error, whose whole text the tests match.
    const char* const kReadCallbackName = "static AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound *, void *, unsigned int)";
    const char* const kSetPositionCallbackName = "static AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound *, int, unsigned int, AudioKit::TimeUnit)";

    // The clip a kit sound was made for, or null.
    AudioClip* ClipOfKitSound(AudioKit::Sound* sound)
    {
        // Goes from the sound's user data to the sound instance and on to its clip; a missing link
        // on the way gives null.
        void* userData = nullptr;
        if (sound == nullptr || sound->getUserData(&userData) != AudioKit::OK)
            return nullptr;
        const SoundHandle::Instance* instance = static_cast<SoundHandle::Instance*>(SoundUserDataGeneric::GetOwner(userData, kSoundUserDataSoundInstance));
        SampleClip* clip = instance != nullptr ? instance->GetClip() : nullptr;
        // The exact type record is tested before the downcast, because an instance holds a
        // SampleClip that may be of another type.
        return clip != nullptr && clip->GetTypeRecord() == &TypeRecords::AudioClip ? static_cast<AudioClip*>(clip) : nullptr;
    }

    // The clip's legacy data; an error naming the callback when it has none.
    LegacyClipData* LegacyDataForCallback(const AudioClip& clip, const char* callback)
    {
        LegacyClipData* legacy = clip.GetLegacyData();
        if (legacy == nullptr)
            ErrorString(FormatStringTemp("Trying to call %s on non-legacy AudioClip!", callback).c_str(), clip.GetInstanceID());
        return legacy;
    }
}

// Returns true even when no kit sound could be made; that shows in a null m_Sound and in
// loadState, which becomes 0 here only once there is a sound.
bool AudioClip::CreateUserSound(const char* name, int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream)
{
    // The reference is used again after Reset and ReleaseSound, so neither may replace the legacy
    // data object.
    LegacyClipData& legacy = EnsureLegacyData();
    Reset();
    ReleaseSound();
    m_Frequency = frequency;
    m_Channels = channels;
    m_BitsPerSample = 32;
    legacy.userClip = true;
    legacy.userLengthSamples = lengthSamples;
    legacy.userStream = stream;
    legacy.format = AudioKit::SOUND_FORMAT_PCMFLOAT;
    SetName(name);
    // The script methods are looked up only for a clip with a script object, since the callbacks
    // need that object as the target of the call.
    if (GetScriptingObjectHandle().GetTarget() != nullptr)
    {
        // The kit reads off the main thread, where no script array may be
        // made: the shared one exists before the first read.
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->PrepareScriptBufferCache();
        const AudioScriptClasses& methods = GetAudioScriptClasses();
        legacy.pcmReaderMethod = methods.invokePCMReaderCallback;
        legacy.pcmSetPositionMethod = methods.invokePCMSetPositionCallback;
    }
    // Comes last: the kit sound is described by the fields set above, and a clip read whole runs
    // its read callback while the sound is being made.
    m_Sound = CreateSound();
    if (!m_Sound.IsNull())
        legacy.loadState = 0;
    return true;
}

// The count is in samples over all channels, the offset in frames. The samples are stored in the
// legacy data and the sound is then made again, so that the read callback copies them into it.
bool AudioClip::SetUserSamples(const float* samples, int32_t count, int32_t offsetSamples)
{
    LegacyClipData* legacy = m_LegacyData;
    if (legacy == nullptr || !legacy->userClip || legacy->userStream)
    {
        ErrorString(FormatStringTemp("AudioClip.SetData: the clip '%s' is not one a script made to be read whole, so it takes no samples.", GetName()).c_str(),
            GetInstanceID());
        return false;
    }
    // The same bound the kit's sound is made within.
    const uint64_t total = uint64_t(std::max(legacy->userLengthSamples, 0)) * uint64_t(std::max(m_Channels, 0));
    // Negative values are clamped before the cast, as they would turn into huge unsigned numbers;
    // a negative offset is still refused below.
    const uint64_t start = uint64_t(std::max(offsetSamples, 0)) * uint64_t(std::max(m_Channels, 0));
    // For 100 frames of 2 channels the total is 200. Offset 99 starts at 198, so 2 samples fit and
    // 4 do not. The 64-bit products cannot wrap: two 31-bit factors times 4 stay below 2^64.
    if ((samples == nullptr && count > 0) || count < 0 || offsetSamples < 0 || total * 4u > 0xFFFFFFFFu || start + uint64_t(count) > total)
    {
        ErrorString(FormatStringTemp("AudioClip.SetData: %d samples from frame %d do not fit the clip '%s' of %d frames of %d channels.", count, offsetSamples,
                        GetName(), legacy->userLengthSamples, m_Channels)
                        .c_str(),
            GetInstanceID());
        return false;
    }
    // The first call lays out the whole clip as silence. Later calls write over what is there, so
    // a clip can be filled in pieces.
    if (legacy->userSamples.empty())
        legacy->userSamples.assign(size_t(total), 0.0f);
    // A count of 0 may come with a null pointer, so nothing is copied then.
    if (count > 0)
        std::copy(samples, samples + count, legacy->userSamples.begin() + ptrdiff_t(start));
    // The remade sound reads from the first sample, wherever the last read stopped.
    legacy->userReadAt = 0;
    // With audio disabled the samples are kept and the call succeeds without a sound.
    return IsAudioDisabled() || ReloadSound();
}

// Needs the legacy data to exist already. Without a sound manager it gives an empty handle and
// logs nothing.
SoundHandle AudioClip::CreateUserSoundHandle()
{
    const LegacyClipData& legacy = *m_LegacyData;
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
        return SoundHandle();
    // The kit takes the length in 32 bits: a clip longer than that, or of
    // no frames or channels, is refused before the kit sees it.
    const uint64_t bytes = uint64_t(legacy.userLengthSamples) * uint64_t(m_Channels) * 4u;
    // Starts as an error so that a refused length is reported on the same path as a failure of the
    // kit.
    AudioKit::Result result = AudioKit::ERR_INVALID_PARAM;
    // The first two tests also cover negative values, for which the product above has wrapped and
    // means nothing.
    if (legacy.userLengthSamples > 0 && m_Channels > 0 && bytes <= 0xFFFFFFFFu)
    {
        AudioKit::CreateSoundExInfo exinfo{};
        exinfo.cbsize = AudioKit::kCreateSoundExInfoSize;
        exinfo.length = unsigned(bytes);
        exinfo.numchannels = m_Channels;
        exinfo.defaultfrequency = m_Frequency;
        exinfo.format = legacy.format;
        exinfo.suggestedsoundtype = legacy.suggestedType;
        exinfo.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
        exinfo.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
        // A stream is read piece by piece as it plays, a sample in full while it is made; both go
        // through the same two callbacks.
        const AudioKit::Mode mode = AudioKit::MODE_OPENUSER | (legacy.userStream ? AudioKit::MODE_CREATESTREAM : AudioKit::MODE_CREATESAMPLE) | AudioKit::MODE_SOFTWARE
            | AudioKit::MODE_3D | AudioKit::MODE_LOOP_NORMAL;
        result = sounds->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this);
    }
    if (result != AudioKit::OK)
    {
        ReportKitError(kAudioClipSource, __LINE__, "GetSoundManager()->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this)", result);
        // Gives an empty handle rather than m_Sound, so the caller can test for failure.
        return SoundHandle();
    }
    return m_Sound;
}

// Fills a block from one of two sources: the samples stored by SetUserSamples, which take
// precedence and need no script call, or the script's reader, through the shared array.
AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int sizeBytes)
{
    AudioClip* clip = ClipOfKitSound(sound);
    if (clip == nullptr)
        return AudioKit::ERR_FILE_EOF;
    LegacyClipData* legacy = LegacyDataForCallback(*clip, kReadCallbackName);
    if (legacy != nullptr && !legacy->userSamples.empty() && data != nullptr)
    {
        // The given samples, silence past their end (a sample is read
        // whole while its sound is made, on this thread).
        const std::vector<float>& given = legacy->userSamples;
        // With 200 samples given, 150 already read and 400 bytes asked for: 100 are wanted, 50 are
        // copied, 50 are zeroed and the read position ends at 200.
        const size_t wanted = sizeBytes / sizeof(float);
        // A seek may have put the position past the end; without this clamp the unsigned
        // subtraction below would wrap.
        const size_t from = std::min(legacy->userReadAt, given.size());
        const size_t copied = std::min(wanted, given.size() - from);
        std::memcpy(data, given.data() + from, copied * sizeof(float));
        std::memset(static_cast<float*>(data) + copied, 0, (wanted - copied) * sizeof(float));
        legacy->userReadAt = from + copied;
        return AudioKit::OK;
    }
    AudioManager* manager = GetAudioManagerPtr();
    ScriptBufferCache* cache = manager != nullptr ? manager->GetScriptBufferCache() : nullptr;
    if (legacy == nullptr || cache == nullptr || data == nullptr)
        return AudioKit::OK;
    // The kit's own threads may call this, and a thread has to be attached before it touches
    // script objects.
    Scripting::AttachCurrentThreadIfNeeded();
    ScriptAccessScope access;
    // Held until the samples are copied out, or another clip's read could overwrite the array in
    // between.
    ScopedMutexLock lock(cache->GetMutex(ScriptBufferCache::kSampleReader));
    const int32_t length = int32_t(sizeBytes / sizeof(float));
    const ScriptingObjectPtr array = cache->Get(ScriptBufferCache::kSampleReader, length);
    // A longer array is accepted; just its first length floats are cleared and copied.
    if (array == nullptr || Scripting::GetArrayLength(array) < length)
        return AudioKit::OK;
    float* samples = static_cast<float*>(Scripting::GetArrayElementPtr(array, 0, sizeof(float)));
    // The array is shared by every clip: a reader that fills only part of
    // it, or no reader at all, must not hand on another clip's samples.
    std::memset(samples, 0, size_t(length) * sizeof(float));
    const ScriptingObjectPtr target = clip->GetScriptingObjectHandle().GetTarget();
    ScriptingObjectPtr exception = nullptr;
    if (legacy->pcmReaderMethod != nullptr && target != nullptr)
    {
        ScriptInvocation invocation(target, legacy->pcmReaderMethod);
        invocation.AddArray(array);
        invocation.Invoke(&exception);
    }
    // After an exception nothing is copied, so a half-filled array does not reach the kit. Without
    // a reader the zeros from above are copied, which is silence.
    if (exception == nullptr)
        std::memcpy(data, samples, size_t(length) * sizeof(float));
    return AudioKit::OK;
}

// For stored samples this moves the read position that the next ScriptPCMReadCallback starts from;
// otherwise the script is told the position.
AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int, unsigned int position, AudioKit::TimeUnit unit)
{
    AudioClip* clip = ClipOfKitSound(sound);
    if (clip == nullptr)
        return AudioKit::ERR_FILE_COULDNOTSEEK;
    LegacyClipData* legacy = LegacyDataForCallback(*clip, kSetPositionCallbackName);
    if (legacy == nullptr)
        return AudioKit::OK;
    if (!legacy->userSamples.empty())
    {
        // The read position counts single samples: byte 800 becomes 200, and frame 99 of 2
        // channels becomes 198. No bound is applied here, as the read callback clamps.
        legacy->userReadAt = unit == AudioKit::TIMEUNIT_PCMBYTES ? size_t(position) / sizeof(float) : size_t(position) * size_t(std::max(clip->m_Channels, 1));
        return AudioKit::OK;
    }
    Scripting::AttachCurrentThreadIfNeeded();
    ScriptAccessScope access;
    const ScriptingObjectPtr target = clip->GetScriptingObjectHandle().GetTarget();
    if (legacy->pcmSetPositionMethod != nullptr && target != nullptr)
    {
        ScriptInvocation invocation(target, legacy->pcmSetPositionMethod);
        invocation.AddInt(int32_t(position));
        invocation.Invoke();
    }
    return AudioKit::OK;
}
