/*
 * Implements the main-thread side of a channel, where most calls first check that it is live and
 * then validate their input before changing state. Values the mixer needs go into atomics, while
 * values that only come back to the caller or serve the main thread sit in plain fields. A stream
 * channel also passes its loop and seek changes to its stream. Ending is the one step here that
 * edits the mixer's graph, by posting a command, and it finishes by running the caller's callback.
 */
#include "Platform/AudioKit/Channel.h"
#include <algorithm>
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/ReportValue.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/Stream/Stream.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
    namespace
    {
        // Used in two ways: a mode holding both bits contradicts itself, and a mode holding
        // neither says nothing about looping.
        constexpr Mode kLoopBits = MODE_LOOP_OFF | MODE_LOOP_NORMAL;

        // One bad component condemns the whole vector, so callers can test it before storing any
        // part.
        bool IsInvalidVector(const Vector3& v)
        {
            return IsInvalidFloat(v.x) || IsInvalidFloat(v.y) || IsInvalidFloat(v.z);
        }
    }

// Every call on a channel that has ended answers ERR_INVALID_HANDLE.
#define AUDIOKIT_LIVE_CHANNEL()         \
    do                                  \
    {                                   \
        if (!IsLive())                  \
            return ERR_INVALID_HANDLE;  \
    } while (false)

    // Callers must have checked that the channel is live. The callback comes last, when the
    // channel is already off the live list and its unlink command is posted.
    void Channel::End()
    {
        // Cleared before anything else, so a stop() made from inside the end callback gets
        // ERR_INVALID_HANDLE instead of ending the channel a second time.
        m_Live = false;
        // The owner's pointer is cleared only if it still names this channel; another channel that
        // has taken over the stream keeps its claim.
        if (m_Stream != nullptr && m_Sound->StreamOwner().m_StreamChannel == this)
            m_Sound->StreamOwner().m_StreamChannel = nullptr;
        m_System->m_LiveChannels.Remove(this);
        CommandBatch batch;
        // The command is a member of the channel, so nothing is allocated for it here.
        batch.Add(m_UnlinkCommand, GraphCommand::kUnlinkVoice, this);
        m_System->GetMixer().Post(batch);
        if (m_Callback == nullptr)
            return;
        // The end callback may still read and clear the user data.
        m_Ending = true;
        m_Callback(this, CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
        // From here on the user data is closed to the caller too.
        m_Ending = false;
    }

    // Must run after each change to m_Is3D or m_RawPanLevel. The raw level survives a spell in 2D:
    // with 0.6 set, switching to 2D publishes 0, and switching back to 3D publishes 0.6 again.
    void Channel::ApplyPanLevel()
    {
        m_PanLevel.store(m_Is3D ? std::clamp(m_RawPanLevel, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
    }

    Result Channel::stop()
    {
        AUDIOKIT_LIVE_CHANNEL();
        End();
        return OK;
    }

    // The value passed is always true, even for a paused or virtual channel. A channel that has
    // ended shows it through ERR_INVALID_HANDLE, so callers must look at the result as well.
    Result Channel::isPlaying(bool* playing) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(playing, true);
    }

    // The flag is written by the mixer, so a change of volume or priority made just before this
    // call may not show in it yet.
    Result Channel::isVirtual(bool* isVirtual) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(isVirtual, m_Virtual.load(std::memory_order_relaxed));
    }

    Result Channel::getCurrentSound(Sound** sound) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(sound, m_Sound);
    }

    Result Channel::getIndex(int* index) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(index, m_Index);
    }

    // Null turns callbacks off: End() then returns without calling anything.
    Result Channel::setCallback(ChannelCallback callback)
    {
        AUDIOKIT_LIVE_CHANNEL();
        m_Callback = callback;
        return OK;
    }

    Result Channel::setUserData(void* userData)
    {
        // This and getUserData use their own test in place of the macro, because m_Live is already
        // false while the end callback runs.
        if (!IsLive() && !m_Ending)
            return ERR_INVALID_HANDLE;
        m_UserData = userData;
        return OK;
    }

    Result Channel::getUserData(void** userData) const
    {
        if (!IsLive() && !m_Ending)
            return ERR_INVALID_HANDLE;
        return ReportValue(userData, m_UserData);
    }

    Result Channel::setPaused(bool paused)
    {
        AUDIOKIT_LIVE_CHANNEL();
        m_Paused.store(paused, std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getPaused(bool* paused) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(paused, m_Paused.load(std::memory_order_relaxed));
    }

    // Out-of-range volumes are pulled in, not refused: 1.5 is stored as 1. The float check has to
    // come first, since std::clamp returns a NaN unchanged.
    Result Channel::setVolume(float volume)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(volume))
            return ERR_INVALID_FLOAT;
        m_Volume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getVolume(float* volume) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(volume, m_Volume.load(std::memory_order_relaxed));
    }

    // Zero and positive rates are taken for any source. A negative one needs a sound that is
    // neither a stream nor a compressed sample, so a channel playing a unit refuses it as well.
    Result Channel::setFrequency(float frequency)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(frequency))
            return ERR_INVALID_FLOAT;
        // Only a whole decoded sample can be read backwards.
        if (frequency < 0.0f && (m_Sound == nullptr || (m_Sound->m_Mode & (MODE_CREATESTREAM | MODE_CREATECOMPRESSEDSAMPLE)) != 0))
            return ERR_INVALID_PARAM;
        m_Frequency.store(frequency, std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getFrequency(float* frequency) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(frequency, m_Frequency.load(std::memory_order_relaxed));
    }

    Result Channel::setPan(float pan)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(pan))
            return ERR_INVALID_FLOAT;
        m_Pan.store(std::clamp(pan, -1.0f, 1.0f), std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getPan(float* pan) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(pan, m_Pan.load(std::memory_order_relaxed));
    }

    // Kept apart from the volume, so unmuting brings back the level last set, and getVolume
    // reports that level during the mute.
    Result Channel::setMute(bool mute)
    {
        AUDIOKIT_LIVE_CHANNEL();
        m_Mute.store(mute, std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getMute(bool* mute) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(mute, m_Mute.load(std::memory_order_relaxed));
    }

    // Unlike volume and pan, a value out of range is refused and not clamped: 256 is accepted, 257
    // leaves the old priority in place.
    Result Channel::setPriority(int priority)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (priority < 0 || priority > kMaxPriority)
            return ERR_INVALID_PARAM;
        m_Priority.store(priority, std::memory_order_relaxed);
        return OK;
    }

    Result Channel::getPriority(int* priority) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(priority, m_Priority.load(std::memory_order_relaxed));
    }

    // Bits that are absent leave their setting alone: MODE_3D by itself keeps the current looping,
    // and MODE_LOOP_NORMAL by itself keeps 2D or 3D. Contradictory pairs are refused before
    // anything changes. Other bits are ignored.
    Result Channel::setMode(Mode mode)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if ((mode & kLoopBits) == kLoopBits || (mode & (MODE_2D | MODE_3D)) == (MODE_2D | MODE_3D))
            return ERR_INVALID_PARAM;
        if ((mode & kLoopBits) != 0)
        {
            m_Loop.store((mode & MODE_LOOP_NORMAL) != 0, std::memory_order_relaxed);
            // A stream is told separately and is given the sound's loop points along with the
            // flag.
            if (m_Stream != nullptr)
                m_Stream->SetLoop((mode & MODE_LOOP_NORMAL) != 0, m_Sound->m_LoopStart, m_Sound->m_LoopEnd);
        }
        if ((mode & (MODE_2D | MODE_3D)) != 0)
        {
            m_Is3D = (mode & MODE_3D) != 0;
            ApplyPanLevel();
        }
        return OK;
    }

    // Rebuilt from the channel's state, so it holds one loop bit, one dimension bit and
    // MODE_SOFTWARE, not the exact value given to setMode.
    Result Channel::getMode(Mode* mode) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(mode, (m_Loop.load(std::memory_order_relaxed) ? MODE_LOOP_NORMAL : MODE_LOOP_OFF) | (m_Is3D ? MODE_3D : MODE_2D) | MODE_SOFTWARE);
    }

    // A channel playing a unit has no timeline and answers ERR_UNSUPPORTED, whatever the unit of
    // time. Byte units are refused for sounds.
    Result Channel::setPosition(unsigned int position, TimeUnit unit)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (m_Sound == nullptr)
            return ERR_UNSUPPORTED;
        unsigned int frame = 0;
        if (unit != TIMEUNIT_PCM && unit != TIMEUNIT_MS)
            return ERR_INVALID_PARAM;
        m_Sound->ToFrames(position, unit, frame);
        // The length itself is allowed: in a sound of 48000 frames, 48000 is accepted and 48001 is
        // not.
        if (frame > m_Sound->m_Format.lengthPCM)
            return ERR_INVALID_POSITION;
        // A stream seeks on the stream thread: ERR_NOTREADY until the last
        // seek's frames are in.
        if (m_Stream != nullptr)
            return m_Stream->RequestSeek(m_Sound->m_Parent != nullptr ? m_Sound->StreamOwner().m_StreamSubsound : 0, frame, true);
        // Replaces a seek still waiting here, so of two quick calls the later one wins. For a
        // channel without a stream, getPosition reports this value as long as it is held.
        m_Seek.store(int64_t(frame), std::memory_order_release);
        return OK;
    }

    // Unlike most getters, this one refuses a null pointer itself, since it writes through it
    // directly.
    Result Channel::getPosition(unsigned int* position, TimeUnit unit) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (position == nullptr || (unit != TIMEUNIT_PCM && unit != TIMEUNIT_MS))
            return ERR_INVALID_PARAM;
        const int64_t seek = m_Seek.load(std::memory_order_acquire);
        const double played = m_PlayPosition.load(std::memory_order_relaxed);
        // A stream translates the played position into a frame of its source. Otherwise a waiting
        // seek (zero or more) wins over the play position, so a caller that has just set frame 480
        // does not read the old position back; -1 means none is waiting.
        const unsigned int frame = m_Stream != nullptr ? m_Stream->SourceFrame(played) : seek >= 0 ? unsigned(seek) : unsigned(played);
        *position = m_Sound != nullptr ? m_Sound->FromFrames(frame, unit) : frame;
        return OK;
    }

    // DELAYTYPE_END_MS falls to the default case and is refused, as is any unknown type.
    Result Channel::setDelay(DelayType type, unsigned int hi, unsigned int lo)
    {
        AUDIOKIT_LIVE_CHANNEL();
        // The high word is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined. With hi 1 and lo 5 the tick is 4294967301.
        const uint64_t tick = uint64_t(hi) << 32 | lo;
        switch (type)
        {
            case DELAYTYPE_DSPCLOCK_START: m_StartTick.store(tick, std::memory_order_relaxed); break;
            case DELAYTYPE_DSPCLOCK_END: m_EndTick.store(tick, std::memory_order_relaxed); break;
            case DELAYTYPE_DSPCLOCK_PAUSE: m_PauseTick.store(tick, std::memory_order_relaxed); break;
            default: return ERR_INVALID_PARAM;
        }
        // Reached only for types 1 to 3, since the default case has returned; that keeps the index
        // inside the four rows.
        m_DelayWords[type][0] = hi;
        m_DelayWords[type][1] = lo;
        return OK;
    }

    Result Channel::getDelay(DelayType type, unsigned int* hi, unsigned int* lo) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        // The range is tested before the type indexes the array. Either output pointer may be
        // null.
        if (type < DELAYTYPE_DSPCLOCK_START || type > DELAYTYPE_DSPCLOCK_PAUSE)
            return ERR_INVALID_PARAM;
        if (hi != nullptr)
            *hi = m_DelayWords[type][0];
        if (lo != nullptr)
            *lo = m_DelayWords[type][1];
        return OK;
    }

    // Null means the master group, so a channel always has a group after this call. A group of
    // another system is refused.
    Result Channel::setChannelGroup(ChannelGroup* group)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (group != nullptr && group->m_System != m_System)
            return ERR_INVALID_PARAM;
        // Release order lets a thread that acquires the pointer also see what was written to the
        // group before this store.
        m_Group.store(group != nullptr ? group : m_System->m_MasterGroup, std::memory_order_release);
        return OK;
    }

    Result Channel::getChannelGroup(ChannelGroup** group) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(group, m_Group.load(std::memory_order_relaxed));
    }

    // Both vectors are checked before either is stored, so a bad velocity cannot leave a new
    // position behind. A null vector keeps the old value.
    Result Channel::set3DAttributes(const Vector3* position, const Vector3* velocity)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if ((position != nullptr && IsInvalidVector(*position)) || (velocity != nullptr && IsInvalidVector(*velocity)))
            return ERR_INVALID_FLOAT;
        if (position != nullptr)
            m_Position3D = *position;
        if (velocity != nullptr)
            m_Velocity3D = *velocity;
        return OK;
    }

    Result Channel::get3DAttributes(Vector3* position, Vector3* velocity) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (position != nullptr)
            *position = m_Position3D;
        if (velocity != nullptr)
            *velocity = m_Velocity3D;
        return OK;
    }

    // The vector is stored as given, without being normalised.
    Result Channel::set3DConeOrientation(const Vector3* orientation)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (orientation == nullptr)
            return ERR_INVALID_PARAM;
        if (IsInvalidVector(*orientation))
            return ERR_INVALID_FLOAT;
        m_Cone = *orientation;
        return OK;
    }

    Result Channel::get3DConeOrientation(Vector3* orientation) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(orientation, m_Cone);
    }

    // Clamped to 0..5, so 8 is stored as 5.
    Result Channel::set3DDopplerLevel(float level)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(level))
            return ERR_INVALID_FLOAT;
        m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
        return OK;
    }

    Result Channel::get3DDopplerLevel(float* level) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(level, m_DopplerLevel);
    }

    Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(minDistance) || IsInvalidFloat(maxDistance))
            return ERR_INVALID_FLOAT;
        // Equal distances are allowed, and so is a minimum of 0. A refused pair leaves both old
        // distances in place.
        if (minDistance < 0.0f || maxDistance < minDistance)
            return ERR_INVALID_PARAM;
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
        return OK;
    }

    Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (minDistance != nullptr)
            *minDistance = m_MinDistance;
        if (maxDistance != nullptr)
            *maxDistance = m_MaxDistance;
        return OK;
    }

    // On a 2D channel the level is remembered but the mixer goes on seeing 0 until setMode selects
    // 3D.
    Result Channel::set3DPanLevel(float level)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(level))
            return ERR_INVALID_FLOAT;
        m_RawPanLevel = std::clamp(level, 0.0f, 1.0f);
        ApplyPanLevel();
        return OK;
    }

    // Reports the level that was set, not what the mixer sees, so a 2D channel can answer 1 here.
    Result Channel::get3DPanLevel(float* level) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(level, m_RawPanLevel);
    }

    Result Channel::set3DSpread(float angle)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (IsInvalidFloat(angle))
            return ERR_INVALID_FLOAT;
        m_Spread.store(std::clamp(angle, 0.0f, 360.0f), std::memory_order_relaxed);
        return OK;
    }

    Result Channel::get3DSpread(float* angle) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(angle, m_Spread.load(std::memory_order_relaxed));
    }

    // The whole record is copied and none of its fields are checked, so the caller's copy need not
    // outlive the call.
    Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (properties == nullptr)
            return ERR_INVALID_PARAM;
        m_Reverb = *properties;
        return OK;
    }

    Result Channel::getReverbProperties(ReverbChannelProperties* properties) const
    {
        AUDIOKIT_LIVE_CHANNEL();
        return ReportValue(properties, m_Reverb);
    }
}
