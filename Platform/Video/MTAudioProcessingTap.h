#pragma once
// Audio processing taps: a client's callbacks a player item runs on one of
// its audio tracks. Init runs when the tap is made (its storage is what it
// sets), prepare before the first block with the most frames a block will
// have and the processing format (32-bit float, one buffer a channel),
// process for every block, unprepare and finalize when the last reference
// goes. Process fetches the track's audio with
// MTAudioProcessingTapGetSourceAudio; what it leaves in the buffers (and
// the frames it reports) is what the item would play.
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Video/CMTime.h"

class MTAudioProcessingTap;
typedef MTAudioProcessingTap* MTAudioProcessingTapRef;

struct AudioBuffer
{
    uint32_t mNumberChannels;
    uint32_t mDataByteSize;
    void* mData;
};

// The most channels a track's audio comes in.
constexpr uint32_t kAudioBufferListMaxBuffers = 8;

struct AudioBufferList
{
    uint32_t mNumberBuffers;
    AudioBuffer mBuffers[kAudioBufferListMaxBuffers];
};

constexpr uint32_t kAudioFormatLinearPCM = 0x6C70636D; // 'lpcm'
constexpr uint32_t kAudioFormatFlagIsFloat = 1u << 0;
constexpr uint32_t kAudioFormatFlagIsNonInterleaved = 1u << 5;

struct AudioStreamBasicDescription
{
    double mSampleRate;
    uint32_t mFormatID;
    uint32_t mFormatFlags;
    uint32_t mBytesPerPacket;
    uint32_t mFramesPerPacket;
    uint32_t mBytesPerFrame;
    uint32_t mChannelsPerFrame;
    uint32_t mBitsPerChannel;
    uint32_t mReserved;
};

struct CMTimeRange
{
    CMTime start;
    CMTime duration;
};

typedef void (*MTAudioProcessingTapInitCallback)(MTAudioProcessingTapRef tap, void* clientInfo, void** tapStorageOut);
typedef void (*MTAudioProcessingTapFinalizeCallback)(MTAudioProcessingTapRef tap);
typedef void (*MTAudioProcessingTapPrepareCallback)(MTAudioProcessingTapRef tap, long maxFrames, const AudioStreamBasicDescription* processingFormat);
typedef void (*MTAudioProcessingTapUnprepareCallback)(MTAudioProcessingTapRef tap);
typedef void (*MTAudioProcessingTapProcessCallback)(MTAudioProcessingTapRef tap, long numberFrames, uint32_t flags, AudioBufferList* bufferListInOut, long* numberFramesOut,
    uint32_t* flagsOut);

struct MTAudioProcessingTapCallbacks
{
    int version;
    void* clientInfo;
    MTAudioProcessingTapInitCallback init;
    MTAudioProcessingTapFinalizeCallback finalize;
    MTAudioProcessingTapPrepareCallback prepare;
    MTAudioProcessingTapUnprepareCallback unprepare;
    MTAudioProcessingTapProcessCallback process;
};

constexpr int kMTAudioProcessingTapCallbacksVersion_0 = 0;
constexpr uint32_t kMTAudioProcessingTapCreationFlag_PreEffects = 1u << 0;
constexpr uint32_t kMTAudioProcessingTapCreationFlag_PostEffects = 1u << 1;

// 0, or an error: callbacks without process or of another version, or
// flags naming neither or both effect positions.
constexpr int32_t kMTAudioProcessingTapError_InvalidArgument = -12780;
// GetSourceAudio outside the tap's own process callback.
constexpr int32_t kMTAudioProcessingTapError_NotInProcess = -12781;

int32_t MTAudioProcessingTapCreate(const MTAudioProcessingTapCallbacks* callbacks, uint32_t flags, std::shared_ptr<MTAudioProcessingTap>* tapOut);
void* MTAudioProcessingTapGetStorage(MTAudioProcessingTapRef tap);
// The track's audio for the block being processed, into the caller's
// buffers (one a channel, at least numberFrames floats each); the frames
// given and their time range come back.
int32_t MTAudioProcessingTapGetSourceAudio(MTAudioProcessingTapRef tap, long numberFrames, AudioBufferList* bufferListInOut, uint32_t* flagsOut, CMTimeRange* timeRangeOut,
    long* numberFramesOut);

// A block of a track's audio: `channels` planes of `frames` floats, the
// first at `time` seconds of the item.
struct MTAudioSourceBlock
{
    const float* const* planes;
    uint32_t channels;
    long frames;
    double time;
    double sampleRate;
};

class MTAudioProcessingTap
{
public:
    ~MTAudioProcessingTap();
    MTAudioProcessingTap(const MTAudioProcessingTap&) = delete;
    MTAudioProcessingTap& operator=(const MTAudioProcessingTap&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    void* GetStorage() const { return m_Storage; }

    // For the player item's audio worker: prepares once, then runs the
    // process callback over the block; what the callback left (its frames
    // out) comes back.
    long Process(const MTAudioSourceBlock& block, long maxFrames);
    int32_t GetSourceAudio(long numberFrames, AudioBufferList* bufferList, CMTimeRange* timeRange, long* numberFramesOut);

private:
    friend int32_t MTAudioProcessingTapCreate(const MTAudioProcessingTapCallbacks*, uint32_t, std::shared_ptr<MTAudioProcessingTap>*);
    MTAudioProcessingTap(const MTAudioProcessingTapCallbacks& callbacks, uint32_t flags) : m_Callbacks(callbacks), m_Flags(flags) {}

    MTAudioProcessingTapCallbacks m_Callbacks;
    uint32_t m_Flags;
    void* m_Storage = nullptr;
    bool m_Prepared = false;
    // The block being processed, only inside the process callback, and the
    // buffers handed to the callback.
    const MTAudioSourceBlock* m_Block = nullptr;
    std::vector<float> m_Buffers;
};
