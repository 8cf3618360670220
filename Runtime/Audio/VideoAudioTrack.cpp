/*
 * Carries decoded audio from a byte ring to the mixer. CreateVideoAudioTrack sets up the ring, and
 * StartVideoAudioChannel then plays a unit whose read callback drains it through
 * ReadVideoAudioRing. The unit holds a bare pointer to the track and the destructor frees only the
 * ring, so StopVideoAudioChannel has to run before a started track is destroyed.
 */
#include "Runtime/Audio/VideoAudioTrack.h"

#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/DSPDescription.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    const char* const kVideoTrackSource = "Runtime/Audio/AudioSource";

    // Copies whole frames of the contiguous part at the read position and
    // returns the bytes consumed (the copy plus a skipped partial frame).
    uint32_t ReadContiguous(VideoAudioTrack& track, uint8_t* out, uint32_t want, uint32_t frame, uint32_t& copied)
    {
        const uint32_t read = track.readCounter.load(std::memory_order_relaxed);
        // The acquire load keeps the copy below from running ahead of it, so the bytes this
        // counter covers are there to read. The reader's own counter needs no such order.
        const uint32_t written = track.writeCounter.load(std::memory_order_acquire);
        const uint32_t pos = read & (track.capacity - 1);
        // The unsigned difference stays right when the counters wrap: 0x10 written less 0xFFFFFFF0
        // read gives 32 bytes.
        const uint32_t part = std::min({ track.capacity - pos, written - read, want });
        // With six channels a frame is 24 bytes. If 40 bytes remain before the end, 24 are copied
        // and 40 are returned, so the caller can step over the other 16.
        copied = part - part % frame;
        std::memcpy(out, track.sampleData + pos, copied);
        return part;
    }

    AudioKit::Result VideoAudioReadCallback(AudioKit::DSPState* state, float*, float* out, unsigned int length, int, int outChannels)
    {
        void* data = nullptr;
        AudioKit::DSP* dsp = state->instance;
        AUDIO_KIT_LOGGED(kVideoTrackSource, dsp->getUserData((void**)&data));
        VideoAudioTrack* track = static_cast<VideoAudioTrack*>(data);
        const uint32_t wanted = length * uint32_t(outChannels);
        const uint32_t delivered = track != nullptr ? ReadVideoAudioRing(*track, out, wanted) : 0;
        // Whatever the ring could not deliver becomes silence, and the unit plays on through a
        // shortage.
        std::fill(out + delivered, out + wanted, 0.0f);
        return AudioKit::OK;
    }
}

VideoAudioTrack::~VideoAudioTrack()
{
    if (ownsData && sampleData != nullptr)
        FreeWithLabel(sampleData, kMemAudio);
}

uint32_t VideoAudioRingCapacity(int32_t channels, int32_t sampleRate)
{
    if (channels <= 0 || sampleRate <= 0)
        return 0;
    // Stereo at 48000 gives 767999 and a ring of 524288 bytes. Taking off 1 keeps the ring below
    // the product even when that is a power of two: 65536 gives 32768.
    const uint64_t bytes = uint64_t(channels) * uint64_t(sampleRate) * 8u - 1u;
    if (bytes == 0 || bytes > 0xFFFFFFFFu)
        return 0;
    uint32_t capacity = 1;
    while (capacity <= bytes / 2)
        capacity <<= 1;
    return capacity;
}

bool CreateVideoAudioTrack(VideoAudioTrack& track, int32_t channels, int32_t sampleRate)
{
    track.dsp = nullptr;
    track.channel = SoundChannel();
    // Relaxed stores are enough because no unit reads the ring yet, so this has to come before
    // StartVideoAudioChannel.
    track.readCounter.store(0, std::memory_order_relaxed);
    track.writeCounter.store(0, std::memory_order_relaxed);
    track.capacity = VideoAudioRingCapacity(channels, sampleRate);
    track.channels = channels;
    track.sampleRate = sampleRate;
    track.closed.store(false, std::memory_order_relaxed);
    if (track.capacity == 0)
        return false;
    track.sampleData = static_cast<uint8_t*>(MallocWithLabel(track.capacity, 16, kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
    track.ownsData = track.sampleData != nullptr;
    return track.ownsData;
}

uint32_t ReadVideoAudioRing(VideoAudioTrack& track, float* out, uint32_t floats)
{
    const uint32_t frame = uint32_t(track.channels) * 4u;
    // Rounds the request down to whole frames: 1024 floats for six channels are 4096 bytes, of
    // which 4080 are asked for. The channel count is the divisor and must be positive.
    const uint32_t want = (floats * 4u) - (floats * 4u) % frame;
    if (want == 0 || track.capacity == 0)
        return 0;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    uint32_t copy1 = 0;
    const uint32_t part = ReadContiguous(track, bytes, want, frame, copy1);
    if (copy1 == want)
    {
        // The counter moves only after the copy, with release order, so the writer cannot reuse
        // bytes that are still being read.
        track.readCounter.fetch_add(want, std::memory_order_release);
        return want / 4u;
    }
    // Steps over the skipped partial frame too, which puts the second read at the start of the
    // buffer when the first one ended at its end.
    track.readCounter.fetch_add(part, std::memory_order_release);
    uint32_t copy2 = 0;
    const uint32_t part2 = ReadContiguous(track, bytes + copy1, want - copy1, frame, copy2);
    track.readCounter.fetch_add(copy2 == 0 ? part2 : copy2, std::memory_order_release);
    // Skipped bytes are not counted, so the caller knows exactly how much of its output is filled.
    return (copy1 + copy2) / 4u;
}

bool StartVideoAudioChannel(VideoAudioTrack& track, AudioSource& source)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return false;
    AudioKit::DSPDescription dspDesc;
    // Clearing the description leaves the callbacks not set below null and ends the copied name
    // with a zero.
    std::memset(&dspDesc, 0, sizeof(dspDesc));
    std::strncpy(dspDesc.name, "Video Audio", sizeof(dspDesc.name) - 1);
    dspDesc.channels = track.channels;
    dspDesc.read = &VideoAudioReadCallback;
    dspDesc.userData = &track;
    AudioKit::DSP* customdsp = nullptr;
    AUDIO_KIT_LOGGED(kVideoTrackSource, system->createDSP(&dspDesc, &customdsp));
    if (customdsp == nullptr)
        return false;
    AudioKit::Channel* customchannel = nullptr;
    // The channel starts paused, so that its mode and the track's own sample rate are set before
    // anything is heard.
    AUDIO_KIT_LOGGED(kVideoTrackSource, system->playDSP(AudioKit::CHANNEL_FREE, customdsp, true, &customchannel));
    if (customchannel == nullptr)
    {
        // Without a channel nothing would play the unit or release it later, as track.dsp is not
        // set yet.
        customdsp->release();
        return false;
    }
    const AudioKit::Mode mode = AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_3D | AudioKit::MODE_SOFTWARE;
    const float sampleRate = float(track.sampleRate);
    AUDIO_KIT_LOGGED(kVideoTrackSource, customchannel->setMode(mode));
    AUDIO_KIT_LOGGED(kVideoTrackSource, customchannel->setFrequency(sampleRate));
    track.dsp = customdsp;
    // The channel instance gets an empty sound handle, since its audio comes from the unit. Kit
    // channel and source are filled in before UpdatePauseState works out whether it may run.
    track.channel = SoundChannel::Create(SoundHandle(), true);
    SoundChannelInstance* instance = track.channel.GetInstance();
    instance->SetKitChannel(customchannel);
    instance->m_Source = &source;
    instance->m_Paused = false;
    instance->UpdatePauseState();
    return true;
}

void StopVideoAudioChannel(VideoAudioTrack& track)
{
    // The channel stops before its unit is released, so the unit is not taken away while playing.
    // Both members are cleared, which makes a second call do nothing.
    if (SoundChannelInstance* channel = track.channel.GetInstance())
    {
        // Its end callback frees the instance.
        channel->Stop();
        track.channel = SoundChannel();
    }
    if (track.dsp != nullptr)
    {
        AudioKit::DSP* dsp = track.dsp;
        AUDIO_KIT_LOGGED(kVideoTrackSource, dsp->release());
        track.dsp = nullptr;
    }
}
