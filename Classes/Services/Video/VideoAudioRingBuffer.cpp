#include "Classes/Services/Video/VideoAudioRingBuffer.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Audio/VideoAudioTrack.h"

namespace
{
    // Copies whole frames into the contiguous free part at the write
    // position; returns the bytes the write position moves by: the copy,
    // and a partial frame's gap only where the part ends at the buffer's end
    // (the reader skips exactly that gap; a gap elsewhere would shift every
    // later frame).
    uint32_t WriteContiguous(VideoAudioTrack& track, const uint8_t* bytes, uint32_t total, uint32_t frame, uint32_t& copied)
    {
        const uint32_t write = track.writeCounter.load(std::memory_order_relaxed);
        const uint32_t read = track.readCounter.load(std::memory_order_acquire);
        const uint32_t index = write & (track.capacity - 1);
        const uint32_t free = track.capacity - (write - read);
        const uint32_t span = std::min({ track.capacity - index, free, total });
        copied = span - span % frame;
        std::memcpy(track.sampleData + index, bytes, copied);
        const bool reachesEnd = span == track.capacity - index;
        return reachesEnd ? span : copied;
    }
}

uint32_t VideoAudioRingBuffer::Write(VideoAudioTrack& track, const float* samples, uint32_t n, uint32_t channels)
{
    const uint32_t total = n * 4u;
    const uint32_t frame = channels * 4u;
    if (total == 0 || frame == 0 || track.capacity == 0)
        return 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples);
    uint32_t copy1 = 0;
    const uint32_t advance1 = WriteContiguous(track, bytes, total, frame, copy1);
    track.writeCounter.fetch_add(copy1 == total ? total : advance1, std::memory_order_release);
    if (copy1 == total)
        return n;
    uint32_t copy2 = 0;
    const uint32_t advance2 = WriteContiguous(track, bytes + copy1, total - copy1, frame, copy2);
    track.writeCounter.fetch_add(copy2 == 0 ? advance2 : copy2, std::memory_order_release);
    return (copy1 + copy2) / 4u;
}
