#pragma once
// The writer side of a video audio track's ring (the reader is the track's
// kit unit on the mixer thread): interleaved 32-bit float frames, whole
// frames only. A partial frame at the end of the buffer is skipped on both
// sides, so a frame size that does not divide the capacity stays aligned.
#include <cstdint>

class VideoAudioTrack;

namespace VideoAudioRingBuffer
{
    // Stores what fits of n samples of that many channels and returns how
    // many it stored.
    uint32_t Write(VideoAudioTrack& track, const float* samples, uint32_t n, uint32_t channels);
}
