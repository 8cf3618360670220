#pragma once
// The one record the audio manager shares with every effect unit: the DSP
// clock (frames mixed so far, advanced by the master unit on the mixer
// thread), flags, the output rate and the DSP buffer length. Readers on
// other threads treat the clock as a counter that only grows.
#include <atomic>
#include <cstdint>

enum AudioHostFlags : uint32_t
{
    kAudioHostUpdated = 1u << 0, // the audio update has run at least once
    kAudioHostPaused = 1u << 1,
};

struct AudioHostInfo
{
    std::atomic<uint64_t> dspClock{ 0 };
    std::atomic<uint32_t> flags{ 0 };
    std::atomic<uint32_t> sampleRate{ 0 };
    std::atomic<uint32_t> dspBufferLength{ 0 };
};

AudioHostInfo& GetAudioHostInfo();
