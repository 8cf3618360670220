#pragma once
// A video audio track: decoded audio a video player plays through an audio
// source. The player writes interleaved 32-bit float frames into the ring
// and a kit unit named "Video Audio" reads them on the mixer thread; the unit
// plays on a kit channel that belongs to the source.
//
// The ring is a single-reader, single-writer queue of bytes. Both counters
// run free; a byte with counter c lives at c & (capacity - 1). Each side
// reads both counters and advances only its own. Neither side splits a frame
// across the end of the buffer: the writer skips the bytes of a partial
// frame at the end and goes on at the start, and the reader skips the same
// bytes, so a frame size that does not divide the capacity (3, 5 or 6
// channels) stays aligned across the wrap.
#include <atomic>
#include <cstdint>
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundList.h"

namespace AudioKit { class DSP; }
class AudioSource;

class VideoAudioTrack
{
public:
    VideoAudioTrack() : node(this) {}
    ~VideoAudioTrack();
    VideoAudioTrack(const VideoAudioTrack&) = delete;
    VideoAudioTrack& operator=(const VideoAudioTrack&) = delete;

    SoundListNode<VideoAudioTrack> node;
    AudioKit::DSP* dsp = nullptr;
    SoundChannel channel;
    uint8_t* sampleData = nullptr;
    bool ownsData = false;
    uint32_t capacity = 0;
    std::atomic<uint32_t> readCounter{ 0 };
    std::atomic<uint32_t> writeCounter{ 0 };
    int32_t channels = 0;
    int32_t sampleRate = 0;
    // Set when the source lets the track go; the writer refuses samples.
    std::atomic<bool> closed{ false };
};

// The largest power of two below channels x sampleRate x 8 bytes (half a
// second of frames and more); 0 when either is not positive.
uint32_t VideoAudioRingCapacity(int32_t channels, int32_t sampleRate);
// Sets the record up with an empty ring of that capacity; false when the
// format gives no ring or the storage cannot be had.
bool CreateVideoAudioTrack(VideoAudioTrack& track, int32_t channels, int32_t sampleRate);
// The "Video Audio" unit and its paused kit channel, owned by the source;
// false (nothing made) when the kit refuses either.
bool StartVideoAudioChannel(VideoAudioTrack& track, AudioSource& source);
void StopVideoAudioChannel(VideoAudioTrack& track);
// Copies at most `floats` samples of whole frames out of the ring and
// returns how many it copied (mixer thread).
uint32_t ReadVideoAudioRing(VideoAudioTrack& track, float* out, uint32_t floats);
