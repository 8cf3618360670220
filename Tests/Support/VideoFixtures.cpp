/*
 * Encodes small test movies with FFmpeg, entirely in memory, from frames of one flat colour and
 * sine tones. FixtureWriter sets up the tracks, writes the header, encodes all video and then all
 * audio, and finishes with the trailer; the muxer's output lands in MemoryOutput. An empty string
 * stands for failure throughout, with the reason in error. VideoFixtureFrameColour depends on the
 * frame number alone, so a test can work out what a decoded frame should show.
 */
#include "Tests/Support/VideoFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
// The FFmpeg headers declare C functions without a linkage block of their own; without this one
// the linker would look for C++ names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace
{
    // The muxer writes into memory, and seeks back to finish the index.
    struct MemoryOutput
    {
        std::string bytes;
        int64_t position = 0;

        static int Write(void* opaque, uint8_t* data, int size)
        {
            MemoryOutput& out = *static_cast<MemoryOutput*>(opaque);
            // Grows only when the write passes the end; after a seek back, bytes are overwritten
            // in place and the size stays.
            if (size_t(out.position) + size_t(size) > out.bytes.size())
                out.bytes.resize(size_t(out.position) + size_t(size));
            memcpy(&out.bytes[size_t(out.position)], data, size_t(size));
            out.position += size;
            return size;
        }
        static int64_t Seek(void* opaque, int64_t offset, int whence)
        {
            MemoryOutput& out = *static_cast<MemoryOutput*>(opaque);
            // AVSEEK_SIZE is a question, not a move: it gets the total size and leaves the
            // position alone.
            if ((whence & AVSEEK_SIZE) != 0)
                return int64_t(out.bytes.size());
            // AVSEEK_FORCE is only a hint, so it is masked off before comparing. With 100 bytes
            // held, SEEK_END and offset -8 lead to 92.
            const int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR ? out.position : (whence & ~AVSEEK_FORCE) == SEEK_END ? int64_t(out.bytes.size()) : 0;
            out.position = base + offset;
            return out.position;
        }
    };

    // The stream belongs to the format context and goes with it; the codec context is freed by
    // FixtureWriter.
    struct Track
    {
        AVStream* stream = nullptr;
        AVCodecContext* codec = nullptr;
    };

    // Good for one Write call. It keeps a reference to the spec, which must outlive it, and frees
    // everything in its destructor, so Write can return early at any step.
    class FixtureWriter
    {
    public:
        explicit FixtureWriter(const VideoFixtureSpec& spec) : m_Spec(spec) {}
        ~FixtureWriter()
        {
            avcodec_free_context(&m_Video.codec);
            avcodec_free_context(&m_Audio.codec);
            if (m_Format != nullptr)
            {
                if (m_Format->pb != nullptr)
                {
                    // avio_context_free leaves the buffer alone, so it is freed first, and through
                    // pb because FFmpeg may have replaced the one passed in. Both are reached
                    // through the format context, which therefore goes last.
                    av_freep(&m_Format->pb->buffer);
                    avio_context_free(&m_Format->pb);
                }
                avformat_free_context(m_Format);
            }
            sws_freeContext(m_Scaler);
        }

        std::string Write(std::string& error)
        {
            if (avformat_alloc_output_context2(&m_Format, nullptr, m_Spec.container, nullptr) < 0 || (m_Spec.videoCodec != nullptr && !AddVideo())
                || (m_Spec.audioChannels > 0 && !AddAudio()))
                return Fail("could not set up the tracks", error);
            // The buffer must come from av_malloc, since FFmpeg may free or reallocate it.
            uint8_t* buffer = static_cast<uint8_t*>(av_malloc(65536));
            m_Format->pb = avio_alloc_context(buffer, 65536, 1, &m_Out, nullptr, &MemoryOutput::Write, &MemoryOutput::Seek);
            // The header needs the finished tracks and may change their time bases, so encoding
            // comes after it.
            if (avformat_write_header(m_Format, nullptr) < 0)
                return Fail("could not write the header", error);
            if ((m_Video.codec != nullptr && !EncodeVideo()) || (m_Audio.codec != nullptr && !EncodeAudio()))
                return Fail("could not encode", error);
            if (av_write_trailer(m_Format) < 0)
                return Fail("could not write the index", error);
            // Pushes what is still in the 65536-byte buffer into m_Out; without it the copy could
            // lack its end.
            avio_flush(m_Format->pb);
            return m_Out.bytes;
        }

    private:
        bool ProRes() const { return m_Spec.videoCodec != nullptr && strcmp(m_Spec.videoCodec, "prores_ks") == 0; }

        std::string Fail(const char* what, std::string& error)
        {
            error = what;
            return std::string();
        }

        bool Open(Track& track, const AVCodec* codec)
        {
            // Containers that keep codec set-up data in their header need this flag, and the
            // encoder only heeds it when set before avcodec_open2. The parameters are copied after
            // opening, when that data exists.
            if (m_Format->oformat->flags & AVFMT_GLOBALHEADER)
                track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            track.stream = avformat_new_stream(m_Format, nullptr);
            return track.stream != nullptr && avcodec_open2(track.codec, codec, nullptr) >= 0
                && avcodec_parameters_from_context(track.stream->codecpar, track.codec) >= 0;
        }

        bool AddVideo()
        {
            const AVCodec* codec = avcodec_find_encoder_by_name(m_Spec.videoCodec);
            m_Video.codec = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
            if (m_Video.codec == nullptr)
                return false;
            AVCodecContext& c = *m_Video.codec;
            c.width = m_Spec.width;
            c.height = m_Spec.height;
            // One tick is one frame, so the frame number serves as the timestamp.
            c.time_base = AVRational{1, m_Spec.framesPerSecond};
            c.framerate = AVRational{m_Spec.framesPerSecond, 1};
            c.gop_size = 10;
            if (ProRes())
            {
                // This format carries an alpha plane; the one in the other branch has none, so
                // there the colour's alpha is lost.
                c.pix_fmt = AV_PIX_FMT_YUVA444P10LE;
                av_opt_set(c.priv_data, "profile", "4444", 0);
                av_opt_set_int(c.priv_data, "alpha_bits", 16, 0);
            }
            else
            {
                c.pix_fmt = AV_PIX_FMT_YUV420P;
                // Near-lossless, so the drawn colours come back close.
                c.flags |= AV_CODEC_FLAG_QSCALE;
                c.global_quality = FF_QP2LAMBDA * 2;
            }
            if (!Open(m_Video, codec))
                return false;
            m_Video.stream->time_base = c.time_base;
            if (ProRes())
            {
                // Set after Open, because copying the encoder's parameters there would overwrite
                // both values.
                m_Video.stream->codecpar->codec_tag = MKTAG('a', 'p', '4', 'h');
                m_Video.stream->codecpar->bits_per_coded_sample = 32;
            }
            return true;
        }

        bool AddAudio()
        {
            const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
            m_Audio.codec = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
            if (m_Audio.codec == nullptr)
                return false;
            AVCodecContext& c = *m_Audio.codec;
            c.sample_fmt = AV_SAMPLE_FMT_FLTP;
            c.sample_rate = m_Spec.sampleRate;
            av_channel_layout_default(&c.ch_layout, m_Spec.audioChannels);
            // 64000 bits per second for each channel, so stereo gets 128000.
            c.bit_rate = 64000 * m_Spec.audioChannels;
            // One tick is one sample, so timestamps count samples.
            c.time_base = AVRational{1, m_Spec.sampleRate};
            if (!Open(m_Audio, codec))
                return false;
            av_dict_set(&m_Audio.stream->metadata, "language", m_Spec.language, 0);
            return true;
        }

        // Hands over one frame and writes each packet that is ready; there may be none yet, as
        // encoders can hold frames back. A null frame tells the encoder to give up what it still
        // holds, so each track must end with one.
        bool Send(Track& track, AVFrame* frame)
        {
            if (avcodec_send_frame(track.codec, frame) < 0)
                return false;
            AVPacket* packet = av_packet_alloc();
            bool fine = packet != nullptr;
            while (fine && avcodec_receive_packet(track.codec, packet) >= 0)
            {
                // A frame lasts one tick of the video's time base, the last one too.
                if (track.codec->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0)
                    packet->duration = 1;
                // From the encoder's ticks to the stream's: at 25 frames per second and a stream
                // base of 1/12800, frame 3 becomes 1536.
                av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
                packet->stream_index = track.stream->index;
                // Takes over the packet's data and leaves it blank for the next round. It also
                // orders packets by time across tracks, which matters as the audio is only encoded
                // after all the video.
                fine = av_interleaved_write_frame(m_Format, packet) >= 0;
            }
            av_packet_free(&packet);
            return fine;
        }

        bool EncodeVideo()
        {
            AVCodecContext& c = *m_Video.codec;
            // Only converts RGBA to the encoder's pixel format; the size stays the same.
            m_Scaler = sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, c.pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
            AVFrame* frame = av_frame_alloc();
            bool fine = m_Scaler != nullptr && frame != nullptr;
            if (fine)
            {
                frame->format = c.pix_fmt;
                frame->width = c.width;
                frame->height = c.height;
                fine = av_frame_get_buffer(frame, 0) >= 0;
            }
            std::vector<uint8_t> rgba(size_t(c.width) * size_t(c.height) * 4);
            for (int32_t i = 0; fine && i < m_Spec.frames; ++i)
            {
                const VideoFixtureColour colour = VideoFixtureFrameColour(i);
                for (size_t p = 0; p < rgba.size(); p += 4)
                {
                    rgba[p] = colour.r;
                    rgba[p + 1] = colour.g;
                    rgba[p + 2] = colour.b;
                    rgba[p + 3] = colour.a;
                }
                // The encoder may still refer to the last frame's buffer; this gives the frame a
                // fresh one in that case, so the earlier picture isn't overwritten.
                fine = av_frame_make_writable(frame) >= 0;
                const uint8_t* planes[1] = { rgba.data() };
                const int strides[1] = { c.width * 4 };
                sws_scale(m_Scaler, planes, strides, 0, c.height, frame->data, frame->linesize);
                frame->pts = i;
                fine = fine && Send(m_Video, frame);
            }
            av_frame_free(&frame);
            return fine && Send(m_Video, nullptr);
        }

        bool EncodeAudio()
        {
            AVCodecContext& c = *m_Audio.codec;
            AVFrame* frame = av_frame_alloc();
            bool fine = frame != nullptr;
            // As many samples as the video lasts, rounded down: 48000 Hz and 10 frames at 25 per
            // second give 19200.
            const int64_t total = int64_t(m_Spec.sampleRate) * m_Spec.frames / m_Spec.framesPerSecond;
            for (int64_t start = 0; fine && start < total; start += c.frame_size)
            {
                // Set anew each round, because av_frame_unref below resets the frame's fields
                // along with its buffer.
                frame->format = c.sample_fmt;
                frame->sample_rate = c.sample_rate;
                av_channel_layout_copy(&frame->ch_layout, &c.ch_layout);
                // Only the last frame may be short: 19200 samples in frames of 1024 make 18 full
                // ones and one of 768.
                frame->nb_samples = int(std::min<int64_t>(c.frame_size, total - start));
                fine = av_frame_get_buffer(frame, 0) >= 0;
                for (int ch = 0; fine && ch < c.ch_layout.nb_channels; ++ch)
                {
                    // The samples are planar, one block per channel. Channel ch plays ch + 1 times
                    // the tone, so 440 Hz gives 440 and 880, which tells the channels apart; start
                    // + k keeps the wave unbroken across frames.
                    float* samples = reinterpret_cast<float*>(frame->data[ch]);
                    for (int k = 0; k < frame->nb_samples; ++k)
                        samples[k] = 0.5f * float(std::sin(2.0 * M_PI * m_Spec.toneHz * (ch + 1) * double(start + k) / m_Spec.sampleRate));
                }
                frame->pts = start;
                fine = fine && Send(m_Audio, frame);
                av_frame_unref(frame);
            }
            av_frame_free(&frame);
            return fine && Send(m_Audio, nullptr);
        }

        const VideoFixtureSpec& m_Spec;
        AVFormatContext* m_Format = nullptr;
        MemoryOutput m_Out;
        Track m_Video;
        Track m_Audio;
        SwsContext* m_Scaler = nullptr;
    };
}

// Frame 0 gives 32, 32, 32 with alpha 255; frame 3 gives 32 + 201 % 192 = 41 for red, then 143,
// 119 and alpha 240. For frame numbers from 0, colours stay within 32 to 223 and alpha within 128
// to 255.
VideoFixtureColour VideoFixtureFrameColour(int32_t frame)
{
    // Far apart from frame to frame, away from the ends of the range.
    return VideoFixtureColour{uint8_t(32 + (frame * 67) % 192), uint8_t(32 + (frame * 101) % 192), uint8_t(32 + (frame * 29) % 192), uint8_t(255 - (frame * 5) % 128)};
}

std::string MakeVideoFixture(const VideoFixtureSpec& spec, std::string& error)
{
    // This level holds for the whole process and isn't set back afterwards.
    av_log_set_level(AV_LOG_QUIET);
    FixtureWriter writer(spec);
    return writer.Write(error);
}

bool WriteVideoFixture(const VideoFixtureSpec& spec, const std::string& path, std::string& error)
{
    // Encoded before the file is opened, so a failed encode leaves a file already at that path
    // untouched.
    const std::string bytes = MakeVideoFixture(spec, error);
    if (bytes.empty())
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands before written so that the file is closed even after a short write. Its result
    // counts too, because buffered bytes may only reach the disk here.
    written = file != nullptr && fclose(file) == 0 && written;
    if (!written)
        error = "could not write " + path;
    return written;
}
