// Arbitrary bytes as a movie: the container opens or is refused with a
// reason, and what opens decodes its first video track and every audio
// track for at most 30 video frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MediaDecoder.h"
#include "Tests/Support/MemoryByteSource.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    MemoryByteSource source(data, size);
    MediaContainer container;
    std::string error;
    if (!container.Open(source, error))
        return 0;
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
    return 0;
}
