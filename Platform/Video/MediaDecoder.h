#pragma once
// The decoders of one open container: its first video track to BGRA frames
// and any of its audio tracks to planar 32-bit float at the track's own rate
// and channel count. Decoding runs ahead in file order; Next gives what each
// packet decoded to, in the order it came out.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class MediaContainer;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

struct MediaVideoFrame
{
    double time = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    // Rows of width × 4 bytes, B, G, R, A; shared by every copy of the
    // frame, never written once handed out.
    std::shared_ptr<const std::vector<uint8_t>> bgra;
};

struct MediaAudioBlock
{
    int32_t track = 0;
    double time = 0.0;
    int32_t channels = 0;
    int32_t frames = 0;
    // Channel c's samples at c × frames.
    std::vector<float> planar;
};

class MediaDecoder
{
public:
    enum Result
    {
        kVideoFrame,
        kAudioBlock,
        kEnd,
        kFailed
    };

    explicit MediaDecoder(MediaContainer& container) : m_Container(container) {}
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Opens the decoder of a track (-1 leaves video off); false with the
    // reason in error.
    bool EnableVideo(int32_t track, std::string& error);
    bool EnableAudio(int32_t track, std::string& error);

    // The next decoded frame or block; error set on kFailed.
    Result Next(MediaVideoFrame& frame, MediaAudioBlock& block, std::string& error);
    // Back to the key frame at or before seconds; the frames and blocks
    // before seconds still come out (an exact seek drops them).
    bool Seek(double seconds);

private:
    struct Stream
    {
        int32_t track = -1;
        bool video = false;
        AVCodecContext* codec = nullptr;
        // Audio: to planar float, made for the layout, rate and format of
        // the frames it converts.
        SwrContext* resampler = nullptr;
        int resampledChannels = 0;
        int resampledRate = 0;
        int resampledFormat = -1;
    };

    bool OpenStream(int32_t track, bool video, std::string& error);
    Stream* StreamOfTrack(int32_t track);
    // Takes one frame out of a stream's decoder into frame or block; kEnd
    // when it has none ready.
    Result Receive(Stream& stream, MediaVideoFrame& frame, MediaAudioBlock& block, std::string& error);
    Result ConvertVideo(const Stream& stream, MediaVideoFrame& frame, std::string& error);
    Result ConvertAudio(Stream& stream, MediaAudioBlock& block, std::string& error);
    double SecondsOf(const Stream& stream, int64_t ticks) const;
    std::shared_ptr<std::vector<uint8_t>> TakeFrameBuffer();

    MediaContainer& m_Container;
    std::vector<Stream> m_Streams;
    // Streams fed since they last ran dry, drained in turn.
    std::deque<size_t> m_Pending;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    SwsContext* m_Scaler = nullptr;
    bool m_Draining = false;
    // Frame buffers the decoder alone holds are written again rather than
    // made anew: a fresh buffer of a large frame costs its page faults.
    std::vector<std::shared_ptr<std::vector<uint8_t>>> m_FrameBuffers;
};
