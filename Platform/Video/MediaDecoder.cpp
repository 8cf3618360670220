/*
 * Turns a container's packets into BGRA pictures and planar float audio, one result per call. Each
 * enabled track becomes a stream with its own codec, while a single AVFrame, AVPacket and scaler
 * are shared by them all. Next first empties the codecs waiting in the pending queue, then reads a
 * packet, feeds it to its track's codec and queues that codec; Receive passes each decoded frame
 * to the video or audio conversion. When the container runs out, the codecs are drained, and kEnd
 * is repeated until Seek resets the state.
 */
#include "Platform/Video/MediaDecoder.h"

#include <algorithm>

#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MediaLibrary.h"

MediaDecoder::~MediaDecoder()
{
    // Nothing is made before a stream of an open container is asked for,
    // so a decoder that never had one may not have the libraries at all.
    if (m_Frame == nullptr && m_Packet == nullptr)
        return;
    // A Stream is a plain record without a destructor, so its codec and resampler are freed here.
    // Video streams arrive with a null resampler, which swr_free accepts.
    for (Stream& stream : m_Streams)
    {
        Media().avcodec_free_context(&stream.codec);
        Media().swr_free(&stream.resampler);
    }
    Media().sws_freeContext(m_Scaler);
    Media().av_frame_free(&m_Frame);
    Media().av_packet_free(&m_Packet);
}

MediaDecoder::Stream* MediaDecoder::StreamOfTrack(int32_t track)
{
    for (Stream& stream : m_Streams)
    {
        if (stream.track == track)
            return &stream;
    }
    return nullptr;
}

// A track joins m_Streams only after every step has worked; a failure once the codec is allocated
// frees it first, so the list holds opened codecs only. The shared frame and packet stay for a
// later attempt.
bool MediaDecoder::OpenStream(int32_t track, bool video, std::string& error)
{
    const AVStream* source = m_Container.GetStream(track);
    const AVMediaType wanted = video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    if (source == nullptr || source->codecpar->codec_type != wanted)
    {
        error = "track " + std::to_string(track) + " is no " + (video ? "video" : "audio") + " track";
        return false;
    }
    // Enabling a track twice keeps the first decoder. A second entry would be fed the same packets
    // and give each frame twice.
    if (StreamOfTrack(track) != nullptr)
        return true;
    if (m_Frame == nullptr)
        m_Frame = Media().av_frame_alloc();
    if (m_Packet == nullptr)
        m_Packet = Media().av_packet_alloc();
    const AVCodec* decoder = Media().avcodec_find_decoder(source->codecpar->codec_id);
    if (decoder == nullptr)
    {
        error = std::string("no decoder for ") + Media().avcodec_get_name(source->codecpar->codec_id);
        return false;
    }
    Stream stream;
    stream.track = track;
    stream.video = video;
    stream.codec = Media().avcodec_alloc_context3(decoder);
    if (m_Frame == nullptr || m_Packet == nullptr || stream.codec == nullptr)
    {
        Media().avcodec_free_context(&stream.codec);
        error = "out of memory";
        return false;
    }
    int status = Media().avcodec_parameters_to_context(stream.codec, source->codecpar);
    // Packet times count in the stream's own ticks, and the codec is told their length before it
    // opens.
    stream.codec->pkt_timebase = source->time_base;
    if (status >= 0)
        status = Media().avcodec_open2(stream.codec, decoder, nullptr);
    if (status < 0)
    {
        Media().avcodec_free_context(&stream.codec);
        error = "decoder refused: " + MediaErrorText(status);
        return false;
    }
    // The vector's copy takes over the codec pointer; from here on the destructor frees it.
    m_Streams.push_back(stream);
    return true;
}

bool MediaDecoder::EnableVideo(int32_t track, std::string& error)
{
    return OpenStream(track, true, error);
}

bool MediaDecoder::EnableAudio(int32_t track, std::string& error)
{
    return OpenStream(track, false, error);
}

// 45000 ticks at a time base of 1/90000 give 0.5 s. A frame without a timestamp gets 0.0, which
// the caller can't tell from a frame at the very start.
double MediaDecoder::SecondsOf(const Stream& stream, int64_t ticks) const
{
    const AVStream* source = m_Container.GetStream(stream.track);
    if (ticks == AV_NOPTS_VALUE || source == nullptr)
        return 0.0;
    return double(ticks) * av_q2d(source->time_base);
}

MediaDecoder::Result MediaDecoder::Next(MediaVideoFrame& frame, MediaAudioBlock& block, std::string& error)
{
    for (;;)
    {
        // One packet may decode to several frames, so the front stream stays queued until Receive
        // answers kEnd. A failed conversion also leaves it there, and the following call goes on
        // with that stream's next frame. No packet is read until the queue is empty.
        while (!m_Pending.empty())
        {
            const Result received = Receive(m_Streams[m_Pending.front()], frame, block, error);
            if (received != kEnd)
                return received;
            m_Pending.pop_front();
        }
        if (m_Draining || m_Streams.empty())
            return kEnd;
        std::string readError;
        if (!m_Container.ReadPacket(m_Packet, readError))
        {
            if (!readError.empty())
            {
                error = readError;
                return kFailed;
            }
            // The end: whatever the decoders still hold comes out.
            m_Draining = true;
            for (size_t i = 0; i < m_Streams.size(); ++i)
            {
                // A null packet starts draining: the codec gives out the frames it kept back, then
                // reports its end.
                Media().avcodec_send_packet(m_Streams[i].codec, nullptr);
                m_Pending.push_back(i);
            }
            continue;
        }
        // Packets of tracks that were not enabled match no stream and are simply released below.
        for (size_t i = 0; i < m_Streams.size(); ++i)
        {
            if (m_Streams[i].track != m_Packet->stream_index)
                continue;
            const int sent = Media().avcodec_send_packet(m_Streams[i].codec, m_Packet);
            // A damaged packet is skipped, as a player skips it; the next
            // key frame recovers.
            if (sent >= 0 || sent == AVERROR(EAGAIN))
                m_Pending.push_back(i);
        }
        Media().av_packet_unref(m_Packet);
    }
}

MediaDecoder::Result MediaDecoder::Receive(Stream& stream, MediaVideoFrame& frame, MediaAudioBlock& block, std::string& error)
{
    const int received = Media().avcodec_receive_frame(stream.codec, m_Frame);
    // Nothing ready, the end, or a frame that did not decode: this stream's
    // turn is over.
    if (received < 0)
        return kEnd;
    const Result converted = stream.video ? ConvertVideo(stream, frame, error) : ConvertAudio(stream, block, error);
    // Both conversions copy what they need, so the shared frame is released whether they worked or
    // failed.
    Media().av_frame_unref(m_Frame);
    return converted;
}

MediaDecoder::Result MediaDecoder::ConvertVideo(const Stream& stream, MediaVideoFrame& frame, std::string& error)
{
    const int width = m_Frame->width;
    const int height = m_Frame->height;
    // The sides come from the file, so they are bounded before a buffer is sized by them.
    if (width <= 0 || height <= 0 || width > kMediaMaxFrameSide || height > kMediaMaxFrameSide)
    {
        error = "a frame of " + std::to_string(width) + " x " + std::to_string(height);
        return kFailed;
    }
    // The context is reused while size and pixel format stay the same and replaced when they
    // change. Both sides have equal dimensions, so only the pixel format is converted.
    m_Scaler = Media().sws_getCachedContext(m_Scaler, width, height, AVPixelFormat(m_Frame->format), width, height, AV_PIX_FMT_BGRA,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m_Scaler == nullptr)
    {
        error = std::string("no conversion from ") + Media().av_get_pix_fmt_name(AVPixelFormat(m_Frame->format));
        return kFailed;
    }
    frame.width = width;
    frame.height = height;
    frame.time = SecondsOf(stream, m_Frame->best_effort_timestamp);
    std::shared_ptr<std::vector<uint8_t>> buffer = TakeFrameBuffer();
    // A 1920 x 1080 frame takes 8294400 bytes, in rows of 7680 without padding.
    buffer->resize(size_t(width) * size_t(height) * 4);
    uint8_t* planes[1] = { buffer->data() };
    const int strides[1] = { width * 4 };
    Media().sws_scale(m_Scaler, m_Frame->data, m_Frame->linesize, 0, height, planes, strides);
    frame.bgra = std::move(buffer);
    return kVideoFrame;
}

std::shared_ptr<std::vector<uint8_t>> MediaDecoder::TakeFrameBuffer()
{
    // Enough for the frames a player holds (shown and next) and a few its
    // outputs' owners keep.
    constexpr size_t kKeptBuffers = 8;
    for (const std::shared_ptr<std::vector<uint8_t>>& buffer : m_FrameBuffers)
    {
        // A count of 1 means the list is the only holder. The returned copy raises it to 2, which
        // keeps the buffer from being handed out again while a frame uses it.
        if (buffer.use_count() == 1)
            return buffer;
    }
    std::shared_ptr<std::vector<uint8_t>> buffer = std::make_shared<std::vector<uint8_t>>();
    // With eight listed buffers all in use, a ninth goes out unlisted and is freed with its last
    // holder.
    if (m_FrameBuffers.size() < kKeptBuffers)
        m_FrameBuffers.push_back(buffer);
    return buffer;
}

MediaDecoder::Result MediaDecoder::ConvertAudio(Stream& stream, MediaAudioBlock& block, std::string& error)
{
    const int channels = m_Frame->ch_layout.nb_channels;
    const int rate = m_Frame->sample_rate;
    if (channels <= 0 || rate <= 0 || m_Frame->nb_samples < 0)
    {
        error = "an audio frame of " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return kFailed;
    }
    // A stream may change its layout, format or rate on the way: the
    // conversion is made for what each frame is.
    const int format = m_Frame->format;
    if (stream.resampler != nullptr && (channels != stream.resampledChannels || rate != stream.resampledRate || format != stream.resampledFormat))
        Media().swr_free(&stream.resampler);
    // swr_free nulls the pointer, so a changed format arrives here just as the first frame does.
    if (stream.resampler == nullptr)
    {
        stream.resampledChannels = channels;
        stream.resampledRate = rate;
        stream.resampledFormat = format;
        // Layout and rate are equal on both sides; only the sample format changes, so room for as
        // many frames as came in is enough.
        if (Media().swr_alloc_set_opts2(&stream.resampler, &m_Frame->ch_layout, AV_SAMPLE_FMT_FLTP, rate, &m_Frame->ch_layout,
                AVSampleFormat(m_Frame->format), rate, 0, nullptr) < 0
            || Media().swr_init(stream.resampler) < 0)
        {
            // Left null, so that the next frame builds a new context instead of using one that
            // failed to start.
            Media().swr_free(&stream.resampler);
            const char* name = Media().av_get_sample_fmt_name(AVSampleFormat(format));
            error = std::string("no conversion from ") + (name != nullptr ? name : "an unknown sample format");
            return kFailed;
        }
    }
    const int frames = m_Frame->nb_samples;
    block.track = stream.track;
    block.time = SecondsOf(stream, m_Frame->best_effort_timestamp);
    block.channels = channels;
    block.planar.resize(size_t(channels) * size_t(frames));
    // An empty frame still counts as a block, with frames at 0; callers must expect that, as
    // PlayerItemAudio::Pull does.
    if (frames == 0 || m_Frame->extended_data == nullptr)
    {
        block.frames = 0;
        return kAudioBlock;
    }
    std::vector<uint8_t*> planes(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c)
        planes[size_t(c)] = reinterpret_cast<uint8_t*>(block.planar.data() + size_t(c) * size_t(frames));
    const int converted = Media().swr_convert(stream.resampler, planes.data(), frames, const_cast<const uint8_t**>(m_Frame->extended_data), frames);
    if (converted < 0)
    {
        error = "audio conversion failed: " + MediaErrorText(converted);
        return kFailed;
    }
    block.frames = converted;
    // With 2 channels, 1024 frames expected and 1000 converted, channel 1 moves from float 1024 to
    // 1000 and 2000 floats remain. Channels move in rising order, so none lands on one still to be
    // moved.
    if (converted < frames)
    {
        // The planes hold frames samples apart; close them up.
        for (int c = 1; c < channels; ++c)
            std::copy_n(block.planar.data() + size_t(c) * size_t(frames), converted, block.planar.data() + size_t(c) * size_t(converted));
        block.planar.resize(size_t(channels) * size_t(converted));
    }
    return kAudioBlock;
}

bool MediaDecoder::Seek(double seconds)
{
    // The first enabled track is the one the seek goes by, so the order of enabling matters.
    const int32_t track = m_Streams.empty() ? 0 : m_Streams.front().track;
    if (!m_Container.SeekToKeyFrame(track, seconds))
        return false;
    // Only after the container has moved: a failed seek leaves codecs and queue as they were.
    // Flushing drops frames of the old position and lets a drained codec take packets again; with
    // m_Draining still set, Next would answer kEnd at once.
    for (Stream& stream : m_Streams)
        Media().avcodec_flush_buffers(stream.codec);
    m_Pending.clear();
    m_Draining = false;
    return true;
}
