// Arbitrary bytes as a movie served through the "tarvovideo" scheme by a
// resource-loader delegate: the asset's keys load or fail with a reason,
// and a movie whose tracks load is played through a player item's video
// output for at most 30 frames, then for half a second of the clock with a
// tap on every audio track. The container and decoders are also run
// straight over the bytes, with every audio track enabled.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Host/HostClock.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MTAudioProcessingTap.h"
#include "Platform/Video/MediaDecoder.h"
#include "Platform/Video/VideoQueues.h"
#include "Tests/Support/MemoryByteSource.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
    class FuzzDelegate : public AVAssetResourceLoaderDelegate
    {
    public:
        FuzzDelegate(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

        bool ShouldWaitForLoadingOfRequestedResource(AVAssetResourceLoader&, AVAssetResourceLoadingRequest& request) override
        {
            if (AVAssetResourceLoadingContentInformationRequest* information = request.GetContentInformationRequest())
            {
                information->contentLength = int64_t(m_Size);
                information->byteRangeAccessSupported = true;
            }
            if (AVAssetResourceLoadingDataRequest* data = request.GetDataRequest())
            {
                const int64_t offset = std::min<int64_t>(data->GetRequestedOffset(), int64_t(m_Size));
                const int64_t length = std::min<int64_t>(data->GetRequestedLength(), int64_t(m_Size) - offset);
                data->RespondWithData(std::make_shared<VideoData>(m_Data + offset, size_t(length), nullptr));
            }
            request.FinishLoading();
            return true;
        }
        void DidCancelLoadingRequest(AVAssetResourceLoader&, AVAssetResourceLoadingRequest&) override {}

    private:
        const uint8_t* m_Data;
        size_t m_Size;
    };

    void FetchSourceAudio(MTAudioProcessingTapRef tap, long frames, uint32_t, AudioBufferList* buffers, long* framesOut, uint32_t* flagsOut)
    {
        MTAudioProcessingTapGetSourceAudio(tap, frames, buffers, flagsOut, nullptr, framesOut);
    }

    void TapEveryAudioTrack(AVPlayerItem& item)
    {
        const MTAudioProcessingTapCallbacks callbacks = {kMTAudioProcessingTapCallbacksVersion_0, nullptr, nullptr, nullptr, nullptr, nullptr, FetchSourceAudio};
        std::shared_ptr<AVAudioMix> mix = std::make_shared<AVAudioMix>();
        for (const AVPlayerItemTrack& track : item.GetTracks())
        {
            AVAudioMixInputParameters parameters;
            parameters.trackID = track.assetTrack.info.trackID;
            if (track.assetTrack.info.type == kMediaTrackAudio && MTAudioProcessingTapCreate(&callbacks, kMTAudioProcessingTapCreationFlag_PostEffects, &parameters.audioTapProcessor) == 0)
                mix->inputParameters.push_back(std::move(parameters));
        }
        item.SetAudioMix(mix);
    }

    void RunUntil(const std::function<bool()>& done)
    {
        for (int pass = 0; pass < 1000 && !done(); ++pass)
            HostRunLoop::Main().RunPass();
    }

    void PlayThroughTheScheme(const uint8_t* data, size_t size)
    {
        FuzzDelegate delegate(data, size);
        std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::WithString("tarvovideo:///fuzz.mp4"), true);
        asset->GetResourceLoader().SetDelegate(&delegate, &GetVideoGlobalQueue(kVideoQueueHigh));
        bool loaded = false;
        asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [&] { loaded = true; });
        RunUntil([&] { return loaded; });
        if (asset->StatusOfValueForKey("tracks") == AVKeyValueStatusLoaded)
        {
            std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
            std::shared_ptr<AVPlayer> player = AVPlayer::PlayerWithPlayerItem(item);
            RunUntil([&] { return item->GetStatus() != AVPlayerItemStatusUnknown; });
            std::shared_ptr<AVPlayerItemVideoOutput> output = AVPlayerItemVideoOutput::WithPixelBufferAttributes(VideoPixelBufferAttributes());
            item->AddOutput(output);
            for (int frame = 0; frame < 30 && item->GetStatus() == AVPlayerItemStatusReadyToPlay; ++frame)
                output->CopyPixelBufferForItemTime(CMTimeMakeWithSeconds(frame / 30.0, 600), nullptr);
            TapEveryAudioTrack(*item);
            // The item's own clock, so no end-of-item timer of the player
            // (the movie may claim any length) outlives the input.
            item->SetRate(1.0f);
            HostRunLoop::Main().RunUntil(GetHostTime() + 0.5);
        }
        asset->GetResourceLoader().SetDelegate(nullptr, nullptr);
        // The audio rounds' last timer finds its item gone and ends; a movie
        // claiming a very low sample rate sets that timer far ahead, so the
        // passes run (the clock jumps to each) until nothing is left rather
        // than for a fixed time: forgetting the timer would leak its block.
        for (int pass = 0; pass < 1000 && HostRunLoop::Main().RunPass(); ++pass)
        {
        }
        HostRunLoop::Main().Reset();
    }

    void DecodeEveryTrack(const uint8_t* data, size_t size)
    {
        MemoryByteSource source(data, size);
        MediaContainer container;
        std::string error;
        if (!container.Open(source, error))
            return;
        MediaDecoder decoder(container);
        bool video = false;
        for (size_t i = 0; i < container.GetTracks().size(); ++i)
        {
            const MediaTrackInfo& track = container.GetTracks()[i];
            if (track.type == kMediaTrackVideo && !video)
                video = decoder.EnableVideo(int32_t(i), error);
            else if (track.type == kMediaTrackAudio)
                decoder.EnableAudio(int32_t(i), error);
        }
        MediaVideoFrame frame;
        MediaAudioBlock block;
        int frames = 0;
        // Audio blocks count too, so a movie of endless silence still ends.
        for (int steps = 0; frames < 30 && steps < 2000; ++steps)
        {
            const MediaDecoder::Result result = decoder.Next(frame, block, error);
            if (result == MediaDecoder::kEnd || result == MediaDecoder::kFailed)
                break;
            if (result == MediaDecoder::kVideoFrame)
                ++frames;
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    PlayThroughTheScheme(data, size);
    DecodeEveryTrack(data, size);
    return 0;
}
