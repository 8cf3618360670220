/*
 * Pulls the audio of one player track and hands it to the engine, driven by the media framework's
 * callbacks. Init makes a context around the PlayerPriv passed as client data, prepare sizes its
 * buffer, process interleaves and submits each block, and finalize frees the context. The context
 * sits in the tap's own storage, where code outside the callbacks can reach it too. It holds
 * PlayerPriv as a plain pointer, which must stay valid while blocks are processed.
 */
#include "Classes/Services/Video/MediaLoaderAudioTap.h"

#include "Classes/Services/Video/AVFoundationVideoPlayback.h"
#include "Classes/Services/Video/PlayerPriv.h"
#include "Platform/Video/MTAudioProcessingTap.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    void TapInit(MTAudioProcessingTapRef, void* clientInfo, void** tapStorageOut)
    {
        *tapStorageOut = NewWithLabel<AudioTapContext>(kMemVideo, static_cast<PlayerPriv*>(clientInfo));
    }

    void TapFinalize(MTAudioProcessingTapRef tap)
    {
        AudioTapContext* context = GetAudioTapContext(tap);
        DeleteWithLabel(context, kMemVideo);
    }

    void TapPrepare(MTAudioProcessingTapRef tap, long maxFrames, const AudioStreamBasicDescription* format)
    {
        AudioTapContext* context = GetAudioTapContext(tap);
        // Sizing the buffer here spares the audio thread an allocation per block: 4096 frames of 2
        // channels need 8192 floats.
        if (context != nullptr && maxFrames > 0 && format != nullptr)
            context->buffer.resize_initialized(size_t(maxFrames) * format->mChannelsPerFrame, 0.0f, true);
    }

    // The player's audio thread: the block goes to the engine, and the
    // player keeps silence for it.
    void TapProcess(MTAudioProcessingTapRef tap, long numberFrames, uint32_t, AudioBufferList* buffers, long* numberFramesOut, uint32_t* flagsOut)
    {
        AudioTapContext* context = GetAudioTapContext(tap);
        long frames = 0;
        if (MTAudioProcessingTapGetSourceAudio(tap, numberFrames, buffers, flagsOut, nullptr, &frames) != 0 || context == nullptr)
        {
            *numberFramesOut = 0;
            return;
        }
        // Each buffer is read as the plane of one channel, so the number of buffers is the channel
        // count.
        const size_t count = buffers->mNumberBuffers;
        if (context->buffer.size() < size_t(frames) * count)
            return;
        float* interleaved = context->buffer.data();
        for (size_t c = 0; c < count; ++c)
        {
            const float* plane = static_cast<const float*>(buffers->mBuffers[c].mData);
            // With 2 channels, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
            for (long k = 0; k < frames; ++k)
                interleaved[size_t(k) * count + c] = plane[k];
            buffers->mBuffers[c].mDataByteSize = 0;
        }
        *numberFramesOut = 0;
        // Tested only after the block has been emptied, so a stopped tap still keeps the player
        // silent.
        if (!context->stopped.load(std::memory_order_acquire) && context->priv != nullptr && context->priv->playback != nullptr)
            context->priv->playback->SubmitAudioSamples(context->track, interleaved, uint32_t(frames));
    }
}

std::shared_ptr<MTAudioProcessingTap> CreateMediaLoaderAudioTap(PlayerPriv* priv)
{
    // The null entry is the unprepare callback: the buffer stays until the next prepare resizes it
    // or finalize frees the context.
    const MTAudioProcessingTapCallbacks callbacks = { kMTAudioProcessingTapCallbacksVersion_0, priv, TapInit, TapFinalize, TapPrepare, nullptr, TapProcess };
    std::shared_ptr<MTAudioProcessingTap> tap;
    if (MTAudioProcessingTapCreate(&callbacks, kMTAudioProcessingTapCreationFlag_PostEffects, &tap) != 0)
        return nullptr;
    return tap;
}

AudioTapContext* GetAudioTapContext(MTAudioProcessingTap* tap)
{
    return static_cast<AudioTapContext*>(MTAudioProcessingTapGetStorage(tap));
}
