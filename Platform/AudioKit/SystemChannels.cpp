/*
 * Channels sit in one pool, built once, and move between a free list and a live list. A play takes
 * the front slot of the free list, rebuilds it, fills it in on the caller's thread and only then
 * posts a link command to the mixer. When the matching unlink command comes back through
 * ReclaimRetired, RecycleChannel puts the slot at the back of the free list. What changes while a
 * channel plays, such as volume, group or decoder, is held in atomics. update() makes the 3D pass,
 * delivers events, reclaims, and hands out missing decoders, in that order.
 */
#include <cmath>
#include <new>
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/ReportValue.h"
#include "Platform/AudioKit/System.h"

// The system's channels: the pool they are played from, playSound and
// playDSP, the callbacks update() runs and the 3D pass it makes.
namespace AudioKit
{
    namespace
    {
        const char* const kChannelsSource = "Channels";

        Vector3 Minus(const Vector3& a, const Vector3& b)
        {
            return Vector3{ a.x - b.x, a.y - b.y, a.z - b.z };
        }

        float Dot(const Vector3& a, const Vector3& b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z;
        }

        float Length(const Vector3& v)
        {
            return std::sqrt(Dot(v, v));
        }
    }

    // Builds the pool for init(), which has already set m_VirtualChannels and made the mixer. 100
    // voices give 200 slots.
    bool System::CreateChannelPool()
    {
        // Twice the voices: an ended channel's slot waits at the back of the
        // free list, so its handle stays invalid for many plays to come.
        m_ChannelPoolSize = 2 * m_VirtualChannels;
        // init() accepts zero channels: there is nothing to allocate, but the mixer's voices are
        // still set up. A play is then refused in StartChannel, where 0 live channels already
        // reach the limit of 0.
        if (m_ChannelPoolSize == 0)
            return m_Mixer->GetVoices().Init(0, m_SoftwareChannels, m_SampleRate);
        m_ChannelPool = static_cast<Channel*>(KitAllocate(size_t(m_ChannelPoolSize) * sizeof(Channel), MEMORY_NORMAL, kChannelsSource));
        if (m_ChannelPool == nullptr)
            return false;
        // KitAllocate gives raw memory, so each channel is built in place. From here on every slot
        // holds a constructed Channel, free or live, and StartChannel relies on that when it
        // destroys the one it finds.
        for (int i = 0; i < m_ChannelPoolSize; ++i)
            m_FreeChannels.PushBack(new (&m_ChannelPool[i]) Channel());
        return m_Mixer->GetVoices().Init(m_VirtualChannels, m_SoftwareChannels, m_SampleRate);
    }

    // Both lists refer to channels inside the pool, so they are emptied before the channels are
    // destroyed. In close() this runs after ReclaimRetired, which still puts channels on the free
    // list.
    void System::DestroyChannelPool()
    {
        while (Channel* channel = m_LiveChannels.First())
            m_LiveChannels.Remove(channel);
        while (Channel* channel = m_FreeChannels.First())
            m_FreeChannels.Remove(channel);
        for (int i = 0; i < m_ChannelPoolSize; ++i)
            m_ChannelPool[i].~Channel();
        KitFree(m_ChannelPool, MEMORY_NORMAL, kChannelsSource);
        m_ChannelPool = nullptr;
        m_ChannelPoolSize = 0;
    }

    // Reached from ReclaimRetired once the unlink command has been applied, so the mixer is done
    // with the channel. The exchange leaves null behind, so a decoder is given back once only.
    void System::RecycleChannel(Channel* channel)
    {
        m_AdpcmDecoders.Give(channel->m_Decoder.exchange(nullptr, std::memory_order_acq_rel));
        m_FreeChannels.PushBack(channel);
    }

    // The first half of every play; the caller fills in its source and finishes with LinkChannel.
    // *channel is cleared here and set only by LinkChannel, so a play that fails from this point
    // on leaves the caller with null.
    Result System::StartChannel(bool paused, Channel** channel, Channel*& started)
    {
        if (channel == nullptr)
            return ERR_INVALID_PARAM;
        *channel = nullptr;
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        // The limit is on live channels, not on free slots. With 32 voices the 33rd live channel
        // is refused although half of the 64 slots are still unused.
        if (m_LiveChannels.Count() >= m_VirtualChannels)
            return ERR_CHANNEL_ALLOC;
        // Brings back slots whose unlink was applied since the last update(), so that many short
        // plays between two updates do not use up the free list.
        ReclaimRetired();
        Channel* slot = m_FreeChannels.First();
        if (slot == nullptr)
            return ERR_CHANNEL_ALLOC;
        m_FreeChannels.Remove(slot);
        // The slot still holds its previous play. Rebuilding it returns every field to its
        // default, so callbacks, flags and counters of that play cannot leak into the new one. It
        // is off the free list by now, so no list refers to it meanwhile.
        slot->~Channel();
        started = new (slot) Channel();
        started->m_System = this;
        // The difference counts whole channels: a slot five places into the pool gets index 5, and
        // keeps that number through all its plays.
        started->m_Index = int(slot - m_ChannelPool);
        started->m_Live = true;
        // Of two channels, the one with the smaller age was started first.
        started->m_Age = ++m_PlayCount;
        // Relaxed stores are enough while a channel is being set up: the mixer is not told of it
        // until LinkChannel posts the command.
        started->m_Paused.store(paused, std::memory_order_relaxed);
        started->m_Group.store(m_MasterGroup, std::memory_order_relaxed);
        m_LiveChannels.PushBack(started);
        return OK;
    }

    // The last step of a play: whatever the mixer reads has to be set before the post.
    Result System::LinkChannel(Channel* started, Channel** channel)
    {
        started->ApplyPanLevel();
        CommandBatch batch;
        // The command is a member of the channel, so the slot must not be rebuilt while the mixer
        // still holds it. That is why slots return only through ReclaimRetired.
        batch.Add(started->m_LinkCommand, GraphCommand::kLinkVoice, started);
        m_Mixer->Post(batch);
        *channel = started;
        return OK;
    }

    // All checks, and the stream's readiness, come before a slot is taken, so a play that answers
    // ERR_NOTREADY uses no channel.
    Result System::playSound(int channelid, Sound* sound, bool paused, Channel** channel)
    {
        if (sound == nullptr || channelid != CHANNEL_FREE)
            return ERR_INVALID_PARAM;
        if (!sound->IsReady())
            return ERR_NOTREADY;
        // A container plays through its sub-sounds.
        if (sound->m_NumSubSounds > 0 || (sound->m_Data == nullptr && sound->m_Encoded == nullptr && sound->GetStream() == nullptr))
            return ERR_INVALID_PARAM;
        int64_t start = 0;
        // PrepareStream ends the channel that was playing this stream, which also makes room under
        // the voice limit before StartChannel counts.
        Result result = sound->GetStream() != nullptr ? PrepareStream(*sound, start) : OK;
        Channel* started = nullptr;
        if (result == OK)
            result = StartChannel(paused, channel, started);
        if (result != OK)
            return result;
        started->m_Sound = sound;
        if (Stream* stream = sound->GetStream())
        {
            // Sub-sounds share their owner's stream, so the owner records who plays it. The next
            // PrepareStream uses this to end that channel, and m_StreamPlayed to ask for a refill.
            Sound& owner = sound->StreamOwner();
            owner.m_StreamChannel = started;
            owner.m_StreamPlayed = true;
            started->m_Stream = stream;
            started->m_Seek.store(start, std::memory_order_relaxed);
        }
        // Pointers are taken here, not samples: the sound's memory must outlive the channel, so
        // ReleaseSound stops the channels before it frees the sound.
        started->m_Frames = sound->m_Data;
        started->m_Encoded = sound->m_Encoded;
        // Take() can come back empty. The channel starts all the same, and AssignDecoders tries
        // again at each update().
        if (sound->m_Encoded != nullptr)
            started->m_Decoder.store(m_AdpcmDecoders.Take(), std::memory_order_release);
        started->m_LengthFrames = sound->m_Format.lengthPCM;
        started->m_SourceChannels = sound->m_Format.channels;
        started->m_LoopStart = sound->m_LoopStart;
        started->m_LoopEnd = sound->m_LoopEnd;
        started->m_Loop.store((sound->m_Mode & MODE_LOOP_NORMAL) != 0, std::memory_order_relaxed);
        started->m_Frequency.store(sound->m_DefaultFrequency, std::memory_order_relaxed);
        started->m_Volume.store(sound->m_DefaultVolume, std::memory_order_relaxed);
        started->m_Pan.store(sound->m_DefaultPan, std::memory_order_relaxed);
        started->m_Priority.store(sound->m_DefaultPriority, std::memory_order_relaxed);
        started->m_Is3D = (sound->m_Mode & MODE_3D) != 0;
        return LinkChannel(started, channel);
    }

    // Decides whether a stream can play now, and from which frame. A stream that has played once
    // needs several calls: the first requests a refill and returns ERR_NOTREADY, later ones return
    // the same while the seek runs, and the one that finds it finished returns OK. The caller has
    // to repeat playSound until then.
    Result System::PrepareStream(Sound& sound, int64_t& start)
    {
        Sound& owner = sound.StreamOwner();
        Stream& stream = *owner.m_Stream;
        // One channel plays a stream: a new play takes it over.
        if (owner.m_StreamChannel != nullptr)
            owner.m_StreamChannel->End();
        if (stream.IsSeeking())
        {
            uint64_t refilled = 0;
            if (!stream.TakeSeekWhenIdle(refilled))
                return ERR_NOTREADY;
            // Playback starts where the refill began, which playSound stores as the channel's seek
            // position.
            start = int64_t(refilled);
            return OK;
        }
        // A stream that played (or another sub-sound) starts again from the
        // start of the sub-sound, once the thread has refilled its ring.
        int index = 0;
        // A sound without sub-sounds keeps index 0; the third sub-sound of a container gets 2.
        for (int i = 0; i < owner.m_NumSubSounds; ++i)
            if (owner.m_SubSounds[i] == &sound)
                index = i;
        // Frames decoded for other loop settings are decoded again.
        const bool loop = (sound.m_Mode & MODE_LOOP_NORMAL) != 0;
        if (owner.m_StreamPlayed || index != owner.m_StreamSubsound || !stream.LoopsAs(loop, sound.m_LoopStart, sound.m_LoopEnd))
        {
            // The loop settings go in before the seek, so that the refill is decoded with them.
            // Recording the index and clearing m_StreamPlayed keeps the next call from requesting
            // the same refill again.
            stream.SetLoop(loop, sound.m_LoopStart, sound.m_LoopEnd);
            owner.m_StreamSubsound = index;
            owner.m_StreamPlayed = false;
            stream.RequestSeek(index, 0, false);
            return ERR_NOTREADY;
        }
        if (!stream.IsFirstBufferReady())
            return ERR_NOTREADY;
        start = 0;
        return OK;
    }

    // Refuses units of another system and the fader of a channel group.
    Result System::playDSP(int channelid, DSP* dsp, bool paused, Channel** channel)
    {
        if (dsp == nullptr || channelid != CHANNEL_FREE || dsp->m_System != this || (dsp->m_ChainGroup != nullptr && dsp->m_ChainGroup->m_Fader == dsp))
            return ERR_INVALID_PARAM;
        Channel* started = nullptr;
        const Result result = StartChannel(paused, channel, started);
        if (result != OK)
            return result;
        started->m_SourceUnit = dsp;
        started->m_SourceChannels = dsp->m_Channels;
        // A unit brings no default frequency as a sound does, so the channel starts at the
        // system's own rate.
        started->m_Frequency.store(float(m_SampleRate), std::memory_order_relaxed);
        return LinkChannel(started, channel);
    }

    Result System::getChannelsPlaying(int* channels) const
    {
        // Paused channels count too, since StartChannel makes them live whatever its paused
        // argument is.
        return ReportValue(channels, m_LiveChannels.Count());
    }

    // Ends what plays a sound or a unit, so that the caller can free it; either argument may be
    // null. Given a container, it also ends the channels of its sub-sounds, found through
    // m_Parent.
    void System::StopChannelsOf(const Sound* sound, const DSP* unit)
    {
        bool stopped = false;
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr;)
        {
            Channel* next = m_LiveChannels.Next(channel);
            const bool plays = (sound != nullptr && channel->m_Sound != nullptr && (channel->m_Sound == sound || channel->m_Sound->m_Parent == sound)) || (unit != nullptr && channel->m_SourceUnit == unit);
            if (plays)
            {
                channel->End();
                stopped = true;
            }
            channel = next;
        }
        // The block in progress may still read what the channels played.
        if (stopped)
            m_Mixer->WaitForBlockInProgress();
    }

    // The release store lets a thread that loads the pointer with acquire also see what was
    // written to the group before.
    void System::MoveChannels(const ChannelGroup* from, ChannelGroup* to)
    {
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
            if (channel->m_Group.load(std::memory_order_relaxed) == from)
                channel->m_Group.store(to, std::memory_order_release);
    }

    int System::CountChannels(const ChannelGroup* group) const
    {
        int count = 0;
        for (const Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
            count += channel->m_Group.load(std::memory_order_relaxed) == group ? 1 : 0;
        return count;
    }

    // Walks the same list with the same test as CountChannels, so indices from 0 up to that count
    // less one are valid, in order of play.
    Channel* System::ChannelInGroup(const ChannelGroup* group, int index) const
    {
        // The index goes down only on a match, as && skips the right side otherwise. For index 1
        // the first match lowers it to 0 and the second is returned.
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
            if (channel->m_Group.load(std::memory_order_relaxed) == group && index-- == 0)
                return channel;
        return nullptr;
    }

    void System::DeliverChannelEvents()
    {
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr;)
        {
            // A callback may end this channel or others: the next one is
            // taken first, and an ended one is no longer on the list.
            Channel* next = m_LiveChannels.Next(channel);
            // Read once: with 3 changes seen and 5 counted, the callback runs twice, and a change
            // that arrives meanwhile waits for the next update(). The seen count also advances
            // without a callback, so one set later is not told of old changes.
            const int changes = channel->m_VirtualChanges.load(std::memory_order_acquire);
            while (channel->IsLive() && channel->m_VirtualChangesSeen != changes)
            {
                ++channel->m_VirtualChangesSeen;
                if (channel->m_Callback != nullptr)
                    channel->m_Callback(channel, CHANNEL_CALLBACKTYPE_VIRTUALVOICE, nullptr, nullptr);
            }
            // A channel flagged as ended stays live, and counts against the voice limit, until
            // this pass or another End() takes it off.
            if (channel->IsLive() && channel->m_Ended.load(std::memory_order_acquire))
                channel->End();
            channel = next;
        }
    }

    // Serves channels that started while no decoder was free, longest playing first. update()
    // calls it after ReclaimRetired, so decoders just given back can be used at once.
    void System::AssignDecoders()
    {
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
            if (channel->m_Encoded != nullptr && channel->m_Decoder.load(std::memory_order_relaxed) == nullptr)
            {
                AdpcmDecoder* decoder = m_AdpcmDecoders.Take();
                // If this channel gets none, those after it would not either.
                if (decoder == nullptr)
                    return;
                channel->m_Decoder.store(decoder, std::memory_order_release);
            }
    }

    // Positions and listener settings reach the mixer's atomics here, so a change is heard only
    // after the next update().
    void System::Update3D()
    {
        // The listener's right: up × forward in the kit's left-handed space.
        const Vector3& f = m_ListenerForward;
        const Vector3& u = m_ListenerUp;
        // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0). Parallel vectors give zero
        // length, and the pan below then stays at 0.
        Vector3 right{ u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x };
        const float rightLength = Length(right);
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
        {
            if (!channel->m_Is3D)
                continue;
            const Vector3 toSource = Minus(channel->m_Position3D, m_ListenerPosition);
            const float distance = Length(toSource);
            const float attenuation = m_Rolloff != nullptr ? m_Rolloff(channel, distance) : 1.0f;
            // Without a callback the attenuation is 1 at every distance. A callback's negative
            // result becomes 0; there is no upper limit.
            channel->m_Attenuation.store(IsInvalidFloat(attenuation) ? 1.0f : std::fmax(0.0f, attenuation), std::memory_order_relaxed);
            // The cosine of the angle between source and right, from -1 to 1. A source at (3, 0,
            // 4) from the listener is 5 away, and with right (1, 0, 0) its pan is 3 / 5 = 0.6. The
            // distance test avoids dividing by zero when both are in one place.
            const float pan = distance > 0.0f && rightLength > 0.0f ? Dot(toSource, right) / (distance * rightLength) : 0.0f;
            channel->m_Pan3D.store(pan, std::memory_order_relaxed);
        }
    }

    // A null argument leaves that attribute as it was. Forward and up need not have unit length,
    // as Update3D divides by the length of their product. It does not read the velocity.
    Result System::set3DListenerAttributes(int listener, const Vector3* position, const Vector3* velocity, const Vector3* forward, const Vector3* up)
    {
        if (listener != 0)
            return ERR_INVALID_PARAM;
        if (position != nullptr)
            m_ListenerPosition = *position;
        if (velocity != nullptr)
            m_ListenerVelocity = *velocity;
        if (forward != nullptr)
            m_ListenerForward = *forward;
        if (up != nullptr)
            m_ListenerUp = *up;
        return OK;
    }

    Result System::get3DListenerAttributes(int listener, Vector3* position, Vector3* velocity, Vector3* forward, Vector3* up) const
    {
        if (listener != 0)
            return ERR_INVALID_PARAM;
        if (position != nullptr)
            *position = m_ListenerPosition;
        if (velocity != nullptr)
            *velocity = m_ListenerVelocity;
        if (forward != nullptr)
            *forward = m_ListenerForward;
        if (up != nullptr)
            *up = m_ListenerUp;
        return OK;
    }

    // The callback runs inside update(), once for each live 3D channel; null returns to an
    // attenuation of 1.
    Result System::set3DRolloffCallback(Channel3DRolloffCallback callback)
    {
        m_Rolloff = callback;
        return OK;
    }
}
