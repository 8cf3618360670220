/*
 * Holds what a sound is and how it plays by default: its format, default values, loop points, sync
 * points and, for a container, the sub-sounds it owns. TakeCodecFormats fills this in from an
 * opened codec, building the sub-sounds where there are any. Many of the calls refuse to work
 * until the open state is ready, since the format is not known before. Positions are stored as PCM
 * frames; ToFrames and FromFrames convert them from and to the caller's unit.
 */
#include "Platform/AudioKit/Sound.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/Codec/PCMConvert.h"
#include "Platform/AudioKit/ReportValue.h"
#include "Platform/AudioKit/Stream/Stream.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
    namespace
    {
        const char* const kSoundSource = "Sound";
        // More sub-sounds than a container may declare.
        constexpr int kMaxSubSounds = 1 << 16;
    }

    // Frees the sound and everything it owns, sub-sounds included. It also copes with a sound
    // whose loading stopped halfway.
    void Sound::Free(Sound* sound)
    {
        if (sound->m_Stream != nullptr)
        {
            // The stream leaves the stream thread before it is destroyed, so that thread is not
            // left holding a dead stream.
            sound->m_System->m_StreamThread.Remove(*sound->m_Stream);
            Stream::Destroy(sound->m_Stream);
        }
        // Entries are null where TakeCodecFormats failed before it reached them.
        for (int i = 0; i < sound->m_NumSubSounds; ++i)
            if (sound->m_SubSounds[i] != nullptr)
                Free(sound->m_SubSounds[i]);
        KitFree(sound->m_SubSounds, MEMORY_NORMAL, kSoundSource);
        KitFree(sound->m_Data, MEMORY_SAMPLEDATA, kSoundSource);
        KitFree(sound->m_Encoded, MEMORY_SAMPLEDATA, kSoundSource);
        KitFree(sound->m_CodecData, MEMORY_NORMAL, kSoundSource);
        // Asks for the first point again each time, so the loop never steps on from a deleted one.
        while (SyncPoint* point = sound->m_SyncPoints.First())
        {
            sound->m_SyncPoints.Remove(point);
            KitDelete(point, MEMORY_NORMAL, kSoundSource);
        }
        KitDelete(sound, MEMORY_NORMAL, kSoundSource);
    }

    // Takes over a codec's format and derives the default frequency and the loop from it.
    void Sound::TakeFormat(const CodecWaveFormat& format)
    {
        m_Format = format;
        // The name comes from the codec and may fill the whole array; later reads need the
        // terminator.
        m_Format.name[kWaveFormatNameLength - 1] = '\0';
        m_DefaultFrequency = float(format.frequency);
        const unsigned int length = format.lengthPCM;
        // The loop's end is its last frame, inclusive. With a length of 48000, an end of 47999
        // fits, while 48000 does not and gives the whole sound, 0 to 47999. A length of 0 gives 0
        // and 0.
        const bool loopFits = format.loopStart <= format.loopEnd && format.loopEnd < length;
        m_LoopStart = loopFits ? format.loopStart : 0;
        m_LoopEnd = loopFits ? format.loopEnd : (length == 0 ? 0 : length - 1);
    }

    // On failure the sub-sounds made so far stay attached, and Free on this sound releases them.
    Result Sound::TakeCodecFormats(CodecState& state, const CodecDescription& codec)
    {
        m_Type = codec.soundType;
        // The count comes from the codec, so its range is checked before it sizes the allocation.
        if (codec.getWaveFormat == nullptr || state.numSubSounds < 0 || state.numSubSounds > kMaxSubSounds)
            return ERR_FORMAT;
        // Without sub-sounds the codec's entry 0 is this sound itself. Otherwise the formats go to
        // the sub-sounds and this sound keeps none of its own.
        if (state.numSubSounds == 0)
        {
            CodecWaveFormat format{};
            const Result result = codec.getWaveFormat(&state, 0, &format);
            if (result == OK)
                TakeFormat(format);
            return result;
        }
        m_SubSounds = static_cast<Sound**>(KitAllocate(size_t(state.numSubSounds) * sizeof(Sound*), MEMORY_NORMAL, kSoundSource));
        if (m_SubSounds == nullptr)
            return ERR_MEMORY;
        std::fill_n(m_SubSounds, state.numSubSounds, nullptr);
        // Set only once the array exists and is all null, so Free never reads an unset pointer.
        m_NumSubSounds = state.numSubSounds;
        for (int i = 0; i < m_NumSubSounds; ++i)
        {
            Sound* sub = KitNew<Sound>(MEMORY_NORMAL, kSoundSource);
            if (sub == nullptr)
                return ERR_MEMORY;
            // Stored before the steps that can fail, so Free finds it if one does.
            m_SubSounds[i] = sub;
            sub->m_System = m_System;
            sub->m_Parent = this;
            // A copy taken at load: a later setMode on the container does not reach its
            // sub-sounds.
            sub->m_Mode = m_Mode;
            sub->m_Type = m_Type;
            CodecWaveFormat format{};
            Result result = codec.getWaveFormat(&state, i, &format);
            if (result != OK)
                return result;
            sub->TakeFormat(format);
            // Ready before the codec's sound-create, which may add sync
            // points to it.
            sub->SetOpenState(OPENSTATE_READY);
            if (codec.soundCreate != nullptr)
                result = codec.soundCreate(&state, i, sub);
            if (result != OK)
                return result;
        }
        return OK;
    }

    Result Sound::release()
    {
        // A sub-sound belongs to its container and goes with it, so it cannot be released by
        // itself.
        if (m_Parent != nullptr)
            return ERR_UNSUPPORTED;
        m_System->ReleaseSound(this);
        return OK;
    }

    Result Sound::getSystemObject(System** system) const
    {
        return ReportValue(system, m_System);
    }

    // Raw bytes are refused, as they have no fixed relation to frames in a compressed format.
    Result Sound::ToFrames(unsigned int value, TimeUnit unit, unsigned int& frames) const
    {
        switch (unit)
        {
            case TIMEUNIT_PCM: frames = value; return OK;
            // 1500 ms at 44100 Hz are 66150 frames. The product needs 64 bits: 100000 ms at 48000
            // Hz passes 32 bits before the division.
            case TIMEUNIT_MS: frames = unsigned(uint64_t(value) * unsigned(std::max(1, m_Format.frequency)) / 1000); return OK;
            case TIMEUNIT_PCMBYTES:
            {
                const unsigned int frameBytes = unsigned(m_Format.channels) * std::max(2u, PCMBytesPerSample(m_Format.format));
                frames = frameBytes == 0 ? 0 : value / frameBytes;
                return OK;
            }
            default: return ERR_INVALID_PARAM;
        }
    }

    // Rounds down, so a trip through milliseconds can lose frames: 100 frames at 44100 Hz are 2
    // ms, and 2 ms are 88 frames.
    unsigned int Sound::FromFrames(unsigned int frames, TimeUnit unit) const
    {
        switch (unit)
        {
            case TIMEUNIT_MS: return m_Format.frequency <= 0 ? 0 : unsigned(uint64_t(frames) * 1000 / unsigned(m_Format.frequency));
            case TIMEUNIT_PCMBYTES:
            {
                // A decoded ADPCM sound counts as the 16-bit PCM it plays as.
                const unsigned int sampleBytes = PCMBytesPerSample(m_Format.format);
                return frames * unsigned(m_Format.channels) * (sampleBytes == 0 ? 2 : sampleBytes);
            }
            case TIMEUNIT_RAWBYTES: return m_Format.lengthBytes;
            default: return frames;
        }
    }

    Result Sound::getLength(unsigned int* length, TimeUnit unit) const
    {
        // The unit is checked here because FromFrames treats a unit it does not know as frames.
        if (length == nullptr || (unit != TIMEUNIT_PCM && unit != TIMEUNIT_MS && unit != TIMEUNIT_PCMBYTES && unit != TIMEUNIT_RAWBYTES))
            return ERR_INVALID_PARAM;
        if (!IsReady())
            return ERR_NOTREADY;
        *length = FromFrames(m_Format.lengthPCM, unit);
        return OK;
    }

    // Null out-parameters are skipped, so callers can ask for just some of the values.
    Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits) const
    {
        if (!IsReady())
            return ERR_NOTREADY;
        if (type != nullptr)
            *type = m_Type;
        if (format != nullptr)
            *format = m_Format.format;
        if (channels != nullptr)
            *channels = m_Format.channels;
        if (bits != nullptr)
            *bits = int(PCMBytesPerSample(m_Format.format) * 8);
        return OK;
    }

    Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) const
    {
        if (!IsReady())
            return ERR_NOTREADY;
        if (frequency != nullptr)
            *frequency = m_DefaultFrequency;
        if (volume != nullptr)
            *volume = m_DefaultVolume;
        if (pan != nullptr)
            *pan = m_DefaultPan;
        if (priority != nullptr)
            *priority = m_DefaultPriority;
        return OK;
    }

    // Checks everything before it stores anything, so an error leaves the old defaults in place.
    // Volume and pan are clamped (a volume of 1.5 becomes 1), while a priority outside 0 to 256 is
    // refused. The frequency is stored as given.
    Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
    {
        if (IsInvalidFloat(frequency) || IsInvalidFloat(volume) || IsInvalidFloat(pan))
            return ERR_INVALID_FLOAT;
        if (priority < 0 || priority > 256)
            return ERR_INVALID_PARAM;
        m_DefaultFrequency = frequency;
        m_DefaultVolume = std::clamp(volume, 0.0f, 1.0f);
        m_DefaultPan = std::clamp(pan, -1.0f, 1.0f);
        m_DefaultPriority = priority;
        return OK;
    }

    Result Sound::getName(char* name, int nameLength) const
    {
        if (!IsReady())
            return ERR_NOTREADY;
        if (name == nullptr || nameLength <= 0)
            return ERR_INVALID_PARAM;
        // A name too long for the buffer is cut and still terminated: "drum" with nameLength 4
        // becomes "dru".
        std::snprintf(name, size_t(nameLength), "%s", m_Format.name);
        return OK;
    }

    Result Sound::getMode(Mode* mode) const
    {
        return ReportValue(mode, m_Mode);
    }

    // Changes just the loop bits. Asking for both loop modes at once is an error; other bits are
    // ignored, and a mode with neither loop bit changes nothing and returns OK.
    Result Sound::setMode(Mode mode)
    {
        constexpr Mode loopBits = MODE_LOOP_OFF | MODE_LOOP_NORMAL;
        if ((mode & loopBits) == loopBits)
            return ERR_INVALID_PARAM;
        if ((mode & loopBits) != 0)
            m_Mode = (m_Mode & ~loopBits) | (mode & loopBits);
        return OK;
    }

    // Works in any state, so a caller can poll it while the sound loads. Buffering is reported as
    // 0 or 100 percent, nothing between.
    Result Sound::getOpenState(OpenState* state, unsigned int* percentBuffered, bool* starving, bool* diskBusy) const
    {
        // Read once, so all the values reported describe the same moment even if the loading
        // thread changes the state meanwhile.
        const OpenState now = m_OpenState.load(std::memory_order_acquire);
        if (percentBuffered != nullptr)
            *percentBuffered = now == OPENSTATE_READY ? 100 : 0;
        if (starving != nullptr)
            *starving = false;
        if (diskBusy != nullptr)
            *diskBusy = now == OPENSTATE_LOADING;
        return ReportValue(state, now);
    }

    Result Sound::getNumSubSounds(int* count) const
    {
        if (count == nullptr)
            return ERR_INVALID_PARAM;
        if (!IsReady())
            return ERR_NOTREADY;
        *count = m_NumSubSounds;
        return OK;
    }

    Result Sound::getSubSound(int index, Sound** sound) const
    {
        if (sound == nullptr || index < 0 || index >= m_NumSubSounds || !IsReady())
            return ERR_INVALID_PARAM;
        *sound = m_SubSounds[index];
        return OK;
    }

    Result Sound::getSubSoundParent(Sound** parent) const
    {
        return ReportValue(parent, m_Parent);
    }

    // Both points are checked before either is stored, so a refused pair leaves this sound's loop
    // as it was.
    Result Sound::setLoopPoints(unsigned int start, TimeUnit startUnit, unsigned int end, TimeUnit endUnit)
    {
        if (!IsReady())
            return ERR_NOTREADY;
        // A container plays through its sub-sounds: they take the points.
        for (int i = 0; i < m_NumSubSounds; ++i)
        {
            // Each sub-sound converts the points with its own format, so the same milliseconds can
            // become different frames.
            const Result result = m_SubSounds[i]->setLoopPoints(start, startUnit, end, endUnit);
            if (result != OK)
                return result;
        }
        if (m_NumSubSounds > 0)
            return OK;
        unsigned int startFrame = 0;
        unsigned int endFrame = 0;
        if (ToFrames(start, startUnit, startFrame) != OK || ToFrames(end, endUnit, endFrame) != OK)
            return ERR_INVALID_PARAM;
        // The end frame is part of the loop: a sound of 1000 frames allows 999 at most. The max
        // lets an empty sound take 0 to 0, the loop TakeFormat gives it.
        if (startFrame > endFrame || endFrame >= std::max(1u, m_Format.lengthPCM))
            return ERR_INVALID_PARAM;
        m_LoopStart = startFrame;
        m_LoopEnd = endFrame;
        return OK;
    }

    Result Sound::getLoopPoints(unsigned int* start, TimeUnit startUnit, unsigned int* end, TimeUnit endUnit) const
    {
        if (!IsReady())
            return ERR_NOTREADY;
        if (start != nullptr)
            *start = FromFrames(m_LoopStart, startUnit);
        if (end != nullptr)
            *end = FromFrames(m_LoopEnd, endUnit);
        return OK;
    }

    // Keeps the list sorted by frame, which getSyncPoint's index relies on. The sound owns the new
    // point until deleteSyncPoint or Free.
    Result Sound::addSyncPoint(unsigned int offset, TimeUnit unit, const char* name, SyncPoint** point)
    {
        if (!IsReady())
            return ERR_NOTREADY;
        unsigned int frame = 0;
        // An offset equal to the length is allowed, which puts a point at the very end.
        if (ToFrames(offset, unit, frame) != OK || frame > m_Format.lengthPCM)
            return ERR_INVALID_PARAM;
        SyncPoint* made = KitNew<SyncPoint>(MEMORY_NORMAL, kSoundSource);
        if (made == nullptr)
            return ERR_MEMORY;
        made->frame = frame;
        std::snprintf(made->name, sizeof(made->name), "%s", name != nullptr ? name : "");
        SyncPoint* after = m_SyncPoints.First();
        // Passes points on the same frame too, so equal ones keep the order they were added in:
        // with points at 100 and 200, a new one at 200 goes last. If none is later, after ends as
        // null and the point goes to the end of the list.
        while (after != nullptr && after->frame <= frame)
            after = m_SyncPoints.Next(after);
        m_SyncPoints.InsertBefore(made, after);
        if (point != nullptr)
            *point = made;
        return OK;
    }

    Result Sound::getNumSyncPoints(int* count) const
    {
        return ReportValue(count, m_SyncPoints.Count());
    }

    // The index counts in frame order, not in the order of adding, so adding or deleting an
    // earlier point shifts it.
    Result Sound::getSyncPoint(int index, SyncPoint** point) const
    {
        SyncPoint* found = m_SyncPoints.At(index);
        if (point == nullptr || found == nullptr)
            return ERR_INVALID_PARAM;
        *point = found;
        return OK;
    }

    Result Sound::getSyncPointInfo(SyncPoint* point, char* name, int nameLength, unsigned int* offset, TimeUnit unit) const
    {
        if (point == nullptr)
            return ERR_INVALID_PARAM;
        if (name != nullptr && nameLength > 0)
            std::snprintf(name, size_t(nameLength), "%s", point->name);
        // Converted with this sound's format, so the point should be one of its own.
        if (offset != nullptr)
            *offset = FromFrames(point->frame, unit);
        return OK;
    }

    // Looks the pointer up by address and does not read through it until it is found in the list,
    // so a point of another sound gives an error and is left alone.
    Result Sound::deleteSyncPoint(SyncPoint* point)
    {
        SyncPoint* found = m_SyncPoints.First();
        while (found != nullptr && found != point)
            found = m_SyncPoints.Next(found);
        if (found == nullptr)
            return ERR_INVALID_PARAM;
        m_SyncPoints.Remove(point);
        KitDelete(point, MEMORY_NORMAL, kSoundSource);
        return OK;
    }

    Result Sound::setUserData(void* userData)
    {
        // Just the pointer is kept; Free does not release what it points to.
        m_UserData = userData;
        return OK;
    }

    Result Sound::getUserData(void** userData) const
    {
        return ReportValue(userData, m_UserData);
    }
}
