// Pulling the 300 frames of a 1280 x 720 movie through a player item's video
// output (decoded by the media stand-in, converted to BGRA, handed out as
// pixel buffers), beside a plain libavformat/libavcodec decode and
// sws_scale loop over the same file in the same run. And a 1280 x 720
// frame made a texture through the texture cache (a new pixel buffer, the
// previous texture released and the cache flushed), as the movie player's
// to-texture path does each frame, beside a raw glTexImage2D of the same
// BGRA bytes into a new texture on the same headless context.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
// The libav headers declare plain C functions without a C++ guard of their own. Without this block
// the names would be mangled and the link would fail.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Platform/Video/AVURLAsset.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// The length of the generated movie, the number of frames the video output is asked for, and the
// count the plain loop must reach.
constexpr int kVideoFrames = 300;
std::string gMoviePath;

bool MakeMovie()
{
    VideoFixtureSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.frames = kVideoFrames;
    spec.audioChannels = 0;
    std::string error;
    const std::string bytes = MakeVideoFixture(spec, error);
    // mkstemp replaces the X's in place, so this has to be a writable array. Afterwards it holds
    // the real path.
    char pattern[] = "/tmp/TarvoVideoBenchXXXXXX";
    const int descriptor = mkstemp(pattern);
    if (bytes.empty() || descriptor < 0)
        return false;
    // A short write counts as a failure, so no benchmark runs on a truncated movie.
    const bool written = write(descriptor, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(descriptor);
    gMoviePath = pattern;
    return written;
}

// The asset, item and player of the movie, ready to hand out frames.
std::shared_ptr<AVPlayerItemVideoOutput> ReadyOutput(std::shared_ptr<AVPlayer>& player)
{
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::FileURL(gMoviePath), true);
    bool loaded = false;
    asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [&] { loaded = true; });
    // The completion sets a local flag by reference. The run loop is pumped here until that
    // happens, so the flag outlives its use.
    while (!loaded)
        HostRunLoop::Main().RunPass();
    std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
    // The player goes back through the reference parameter, so the caller can hold it while
    // pulling frames from the returned output.
    player = AVPlayer::PlayerWithPlayerItem(item);
    while (item->GetStatus() == AVPlayerItemStatusUnknown)
        HostRunLoop::Main().RunPass();
    std::shared_ptr<AVPlayerItemVideoOutput> output = AVPlayerItemVideoOutput::WithPixelBufferAttributes(VideoPixelBufferAttributes());
    item->AddOutput(output);
    return output;
}

void VideoOutputFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Each iteration plays the movie from the start, so it needs a fresh player. Loading it is
        // kept out of the measured time.
        state.PauseTiming();
        std::shared_ptr<AVPlayer> player;
        std::shared_ptr<AVPlayerItemVideoOutput> output = ReadyOutput(player);
        state.ResumeTiming();
        for (int i = 0; i < kVideoFrames; ++i)
        {
            // Asks for the middle of each 1/30-second slot, so rounding to a tick of 1/600 second
            // cannot land in a neighbouring one. Frame 0 is asked for at about tick 10, frame 1 at
            // about tick 30, and each slot is 20 ticks long.
            std::shared_ptr<CVPixelBuffer> buffer = output->CopyPixelBufferForItemTime(CMTimeMakeWithSeconds((i + 0.5) / 30.0, 600), nullptr);
            if (buffer == nullptr)
            {
                state.SkipWithError("a frame was missing");
                return;
            }
            benchmark::DoNotOptimize(buffer->GetBaseAddress());
        }
    }
}

void PlainDecodeAndScale(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        AVFormatContext* format = nullptr;
        // The stream information is read only if the file opened, since the second call needs a
        // valid format context.
        if (avformat_open_input(&format, gMoviePath.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0)
        {
            state.SkipWithError("could not open the movie");
            return;
        }
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        avcodec_open2(codec, decoder, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* scaler = nullptr;
        // One BGRA image, 1280 x 720 x 4 = 3,686,400 bytes, reused for every frame so that the
        // timed loop does not allocate it.
        std::vector<uint8_t> bgra(size_t(codec->width) * size_t(codec->height) * 4);
        int frames = 0;
        state.ResumeTiming();
        // A packet may yield no frame or several, because decoders can hold frames back. This
        // takes all that are ready and stops at the first negative result, which means more input
        // is needed, the stream has ended or decoding failed.
        const auto drain = [&] {
            while (avcodec_receive_frame(codec, frame) >= 0)
            {
                // Creates the scaler on the first frame and returns the same one while size and
                // format stay the same.
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                uint8_t* planes[1] = { bgra.data() };
                const int strides[1] = { frame->width * 4 };
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                benchmark::DoNotOptimize(bgra.data());
                ++frames;
            }
        };
        while (av_read_frame(format, packet) >= 0)
        {
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            // av_read_frame hands over a reference with each packet, so it is released here for
            // skipped streams too.
            av_packet_unref(packet);
            drain();
        }
        // A null packet tells the decoder that the input has ended, and the second drain collects
        // the frames it still held. Without it the count could fall short of 300.
        avcodec_send_packet(codec, nullptr);
        drain();
        state.PauseTiming();
        // Confirms that this loop did the same amount of work as the video output before the two
        // times are compared.
        if (frames != kVideoFrames)
            state.SkipWithError("the plain loop decoded another count of frames");
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        state.ResumeTiming();
    }
}

constexpr int32_t kTextureWidth = 1280;
constexpr int32_t kTextureHeight = 720;
// Null until the program body makes the context, which happens before any benchmark runs.
HostGLContext* gContext = nullptr;

std::shared_ptr<const std::vector<uint8_t>> FrameRows()
{
    // Made on the first call and shared afterwards, so filling the 3,686,400 bytes is not repeated
    // for each frame.
    static const std::shared_ptr<const std::vector<uint8_t>> rows = std::make_shared<const std::vector<uint8_t>>(size_t(kTextureWidth) * kTextureHeight * 4, uint8_t(0x7F));
    return rows;
}

void CacheTextureFrames(benchmark::State& state)
{
    std::shared_ptr<CVOpenGLESTextureCache> cache;
    if (CVOpenGLESTextureCacheCreate(gContext, cache) != kCVReturnSuccess)
    {
        state.SkipWithError("no texture cache");
        return;
    }
    std::shared_ptr<CVOpenGLESTexture> texture;
    for (auto _ : state)
    {
        const std::shared_ptr<CVPixelBuffer> buffer = std::make_shared<CVPixelBuffer>(kTextureWidth, kTextureHeight, FrameRows());
        // The old texture is let go before the flush, so the cache no longer sees it held from
        // here. On the first pass there is nothing to release.
        texture.reset();
        CVOpenGLESTextureCacheFlush(cache, 0);
        if (CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, GL_TEXTURE_2D, GL_RGBA, kTextureWidth, kTextureHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0, texture)
            != kCVReturnSuccess)
        {
            state.SkipWithError("no texture");
            return;
        }
        benchmark::DoNotOptimize(texture->GetName());
    }
    // The loop releases only the previous frame's texture, so the last one is released here.
    texture.reset();
    CVOpenGLESTextureCacheFlush(cache, 0);
    // Waits for queued GL work, so that it does not run into the next benchmark's time.
    glFinish();
}

void RawTexImageFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // The BGRA extension for OpenGL ES wants the internal format to equal the external one,
        // hence GL_BGRA_EXT twice.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kTextureWidth, kTextureHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, FrameRows()->data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // Deleted within the pass, so textures do not pile up over the iterations.
        glDeleteTextures(1, &name);
        benchmark::DoNotOptimize(name);
    }
    glFinish();
}
}

TARVO_BENCHMARK_PROGRAM(VideoBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!MakeMovie())
    {
        fprintf(stderr, "could not make the 1280 x 720 movie\n");
        return 1;
    }
    benchmark::RegisterBenchmark("VideoOutputFrames", VideoOutputFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainDecodeAndScale", PlainDecodeAndScale)->UseRealTime()->Unit(benchmark::kMillisecond);
    gContext = HostGLContext::Create(3);
    // GL calls act on the thread's current context, so the raw upload benchmark relies on this as
    // well as the texture cache.
    if (gContext == nullptr || !gContext->MakeCurrent())
    {
        fprintf(stderr, "no GL context\n");
        return 1;
    }
    benchmark::RegisterBenchmark("CacheTextureFrames", CacheTextureFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RawTexImageFrames", RawTexImageFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio;
    // UseRealTime adds "/real_time" to a benchmark's name, so the lookup needs the suffix. The
    // ratio is read only when the lookup succeeds.
    if (reporter.Ratio("VideoOutputFrames/real_time", "PlainDecodeAndScale/real_time", ratio))
        printf("\nRatio of the video output to the plain loop: %.2f\n", ratio);
    if (reporter.Ratio("CacheTextureFrames/real_time", "RawTexImageFrames/real_time", ratio))
        printf("Ratio of a texture-cache frame to a raw upload: %.2f\n", ratio);
    benchmark::Shutdown();
    // The context goes only after the run, since the texture benchmarks use it to the end.
    HostGLContext::Destroy(gContext);
    unlink(gMoviePath.c_str());
    return 0;
}
