/*
 * Checks and makes a tap, then runs its client's callbacks over blocks of audio. Process lends the
 * current block to the process callback through m_Block; the callback pulls the samples by calling
 * back into GetSourceAudio, which copies them from the block's planes. The first accepted block
 * sets m_Prepared, and the destructor uses that flag to decide whether unprepare is due before
 * finalize.
 */
#include "Platform/Video/MTAudioProcessingTap.h"

#include <algorithm>
#include <cstring>

int32_t MTAudioProcessingTapCreate(const MTAudioProcessingTapCallbacks* callbacks, uint32_t flags, std::shared_ptr<MTAudioProcessingTap>* tapOut)
{
    if (tapOut == nullptr)
        return kMTAudioProcessingTapError_InvalidArgument;
    *tapOut = nullptr;
    // Just the two position bits are judged: 0 and 3 are refused, 1 and 2 pass. Other bits don't
    // matter here, yet the tap keeps the flags as given.
    const uint32_t effects = flags & (kMTAudioProcessingTapCreationFlag_PreEffects | kMTAudioProcessingTapCreationFlag_PostEffects);
    if (callbacks == nullptr || callbacks->version != kMTAudioProcessingTapCallbacksVersion_0 || callbacks->process == nullptr
        || effects == 0 || effects == (kMTAudioProcessingTapCreationFlag_PreEffects | kMTAudioProcessingTapCreationFlag_PostEffects))
        return kMTAudioProcessingTapError_InvalidArgument;
    // The constructor is private and this function its friend, so std::make_shared could not build
    // the tap.
    std::shared_ptr<MTAudioProcessingTap> tap(new MTAudioProcessingTap(*callbacks, flags));
    // Init writes straight into m_Storage, and *tapOut is still null while it runs.
    if (callbacks->init != nullptr)
        callbacks->init(tap.get(), callbacks->clientInfo, &tap->m_Storage);
    *tapOut = std::move(tap);
    return 0;
}

void* MTAudioProcessingTapGetStorage(MTAudioProcessingTapRef tap)
{
    return tap != nullptr ? tap->GetStorage() : nullptr;
}

int32_t MTAudioProcessingTapGetSourceAudio(MTAudioProcessingTapRef tap, long numberFrames, AudioBufferList* bufferListInOut, uint32_t* flagsOut, CMTimeRange* timeRangeOut,
    long* numberFramesOut)
{
    if (flagsOut != nullptr)
        *flagsOut = 0;
    if (tap == nullptr)
        return kMTAudioProcessingTapError_InvalidArgument;
    return tap->GetSourceAudio(numberFrames, bufferListInOut, timeRangeOut, numberFramesOut);
}

MTAudioProcessingTap::~MTAudioProcessingTap()
{
    // m_Prepared is also set when the client has no prepare callback, so unprepare depends on a
    // block having been accepted, not on prepare having run.
    if (m_Prepared && m_Callbacks.unprepare != nullptr)
        m_Callbacks.unprepare(this);
    if (m_Callbacks.finalize != nullptr)
        m_Callbacks.finalize(this);
}

long MTAudioProcessingTap::Process(const MTAudioSourceBlock& block, long maxFrames)
{
    // A refused block returns 0 and reaches no callback. The channel limit keeps the loop below
    // inside the fixed mBuffers array.
    if (block.channels == 0 || block.channels > kAudioBufferListMaxBuffers || block.frames <= 0 || block.frames > maxFrames)
        return 0;
    if (!m_Prepared)
    {
        m_Prepared = true;
        if (m_Callbacks.prepare != nullptr)
        {
            AudioStreamBasicDescription format{};
            format.mSampleRate = block.sampleRate;
            format.mFormatID = kAudioFormatLinearPCM;
            format.mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
            // With one buffer a channel, packet and frame sizes count a single channel's float,
            // whatever the channel count.
            format.mBytesPerPacket = sizeof(float);
            format.mFramesPerPacket = 1;
            format.mBytesPerFrame = sizeof(float);
            format.mChannelsPerFrame = block.channels;
            format.mBitsPerChannel = 32;
            m_Callbacks.prepare(this, maxFrames, &format);
        }
    }
    // The block's own buffers, for a callback that processes in place.
    AudioBufferList buffers{};
    // Two channels of 512 frames take 1024 floats: the second channel starts at float 512 and each
    // buffer is 2048 bytes.
    m_Buffers.resize(size_t(block.channels) * size_t(block.frames));
    buffers.mNumberBuffers = block.channels;
    for (uint32_t c = 0; c < block.channels; ++c)
        buffers.mBuffers[c] = AudioBuffer{1, uint32_t(size_t(block.frames) * sizeof(float)), m_Buffers.data() + size_t(c) * size_t(block.frames)};
    long framesOut = 0;
    uint32_t flagsOut = 0;
    m_Block = &block;
    m_Callbacks.process(this, block.frames, 0, &buffers, &framesOut, &flagsOut);
    m_Block = nullptr;
    // For a block of 512 frames a reported 600 becomes 512; a callback that reports nothing gives
    // 0.
    return std::clamp(framesOut, 0L, block.frames);
}

int32_t MTAudioProcessingTap::GetSourceAudio(long numberFrames, AudioBufferList* bufferList, CMTimeRange* timeRange, long* numberFramesOut)
{
    if (numberFramesOut != nullptr)
        *numberFramesOut = 0;
    if (m_Block == nullptr)
        return kMTAudioProcessingTapError_NotInProcess;
    if (bufferList == nullptr || numberFrames < 0 || bufferList->mNumberBuffers != m_Block->channels)
        return kMTAudioProcessingTapError_InvalidArgument;
    // Asking for 1024 frames of a 512 frame block gives 512, and the buffer sizes are checked
    // against that smaller count.
    const long frames = std::min(numberFrames, m_Block->frames);
    for (uint32_t c = 0; c < m_Block->channels; ++c)
    {
        AudioBuffer& buffer = bufferList->mBuffers[c];
        if (buffer.mData == nullptr || buffer.mNumberChannels != 1 || size_t(buffer.mDataByteSize) < size_t(frames) * sizeof(float))
            return kMTAudioProcessingTapError_InvalidArgument;
        std::memcpy(buffer.mData, m_Block->planes[c], size_t(frames) * sizeof(float));
        buffer.mDataByteSize = uint32_t(frames * sizeof(float));
    }
    if (timeRange != nullptr)
    {
        // The sample rate serves as time scale, so the duration is exact in frames: 512 frames at
        // 48000 are 512/48000 s.
        const int32_t scale = int32_t(m_Block->sampleRate);
        *timeRange = CMTimeRange{CMTimeMakeWithSeconds(m_Block->time, scale), CMTime{frames, scale, kCMTimeFlags_Valid}};
    }
    if (numberFramesOut != nullptr)
        *numberFramesOut = frames;
    return 0;
}
