/*
 * Reads a movie's tracks and packets with libavformat, whose reads and seeks come back through two
 * callbacks to the MediaByteSource at m_Position. Open loads the library calls, builds the I/O and
 * format contexts, restricts what may be opened and fills m_Tracks; ReadPacket and SeekToKeyFrame
 * then work on m_Format. A non-null m_Format is what marks the container as open, and Close
 * releases everything that hangs on it.
 */
#include "Platform/Video/MediaContainer.h"

#include <cstring>
#include "Platform/Video/MediaByteSource.h"
#include "Platform/Video/MediaLibrary.h"

namespace
{
    constexpr int kIOBufferSize = 65536;
    constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";

    // The container may ask for other files (external data references):
    // none is ever opened.
    int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        // An error here stops the library from opening the reference by its default means.
        return AVERROR(EPERM);
    }

    MediaTrackType TypeOf(AVMediaType type)
    {
        switch (type)
        {
            case AVMEDIA_TYPE_VIDEO: return kMediaTrackVideo;
            case AVMEDIA_TYPE_AUDIO: return kMediaTrackAudio;
            default: return kMediaTrackOther;
        }
    }

    // The container stores the code first character lowest.
    uint32_t HighFirst(uint32_t tag)
    {
        // 'mp4v' arrives as 0x7634706D, with 'm' in the low byte, and is rebuilt from the low byte
        // up.
        return MediaFourCC(char(tag & 0xff), char((tag >> 8) & 0xff), char((tag >> 16) & 0xff), char(tag >> 24));
    }
}

std::string MediaErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Media().av_strerror(code, text, sizeof(text));
    return text;
}

MediaContainer::~MediaContainer()
{
    Close();
}

void MediaContainer::Close()
{
    // This return also keeps a container that never opened from touching the library calls, which
    // may not be loaded.
    if (m_Format == nullptr)
        return;
    // Closing frees the format context and nulls m_Format, so the I/O context has to be fetched
    // first. Being custom I/O, it is left for us to free.
    AVIOContext* io = m_Format->pb;
    Media().avformat_close_input(&m_Format);
    if (io != nullptr)
    {
        // The buffer is freed through the context, since the library may have replaced the one
        // Open allocated.
        Media().av_freep(&io->buffer);
        Media().avio_context_free(&io);
    }
    m_Tracks.clear();
}

int MediaContainer::ReadCallback(void* opaque, uint8_t* buffer, int size)
{
    MediaContainer& self = *static_cast<MediaContainer*>(opaque);
    const int64_t read = self.m_Source->ReadAt(self.m_Position, buffer, size);
    if (read < 0)
        return AVERROR(EIO);
    // The library wants the end told by its own code, not by a count of 0.
    if (read == 0)
        return AVERROR_EOF;
    // A short read is fine: the position moves by what was really delivered.
    self.m_Position += read;
    return int(read);
}

int64_t MediaContainer::SeekCallback(void* opaque, int64_t offset, int whence)
{
    MediaContainer& self = *static_cast<MediaContainer*>(opaque);
    const int64_t size = self.m_Source->GetSize();
    // A question for the length, not a move: m_Position stays as it is.
    if ((whence & AVSEEK_SIZE) != 0)
        return size >= 0 ? size : AVERROR(ENOSYS);
    int64_t target;
    switch (whence & ~AVSEEK_FORCE)
    {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = self.m_Position + offset; break;
        case SEEK_END:
            if (size < 0)
                return AVERROR(ENOSYS);
            // The offset is usually negative: size 1000 with offset -100 gives 900.
            target = size + offset;
            break;
        default: return AVERROR(EINVAL);
    }
    if (target < 0)
        return AVERROR(EINVAL);
    self.m_Position = target;
    return target;
}

bool MediaContainer::Open(MediaByteSource& source, std::string& error)
{
    // A second Open starts afresh, with the old tracks dropped.
    Close();
    if (!LoadMediaCalls(error))
        return false;
    m_Source = &source;
    m_Position = 0;
    uint8_t* buffer = static_cast<uint8_t*>(Media().av_malloc(kIOBufferSize));
    // The callbacks get this object's address, which holds because the container can't be copied
    // or moved. The 0 makes the context read-only, hence no write callback.
    AVIOContext* io = buffer != nullptr ? Media().avio_alloc_context(buffer, kIOBufferSize, 0, this, &ReadCallback, nullptr, &SeekCallback) : nullptr;
    AVFormatContext* format = io != nullptr ? Media().avformat_alloc_context() : nullptr;
    if (format == nullptr)
    {
        if (io != nullptr)
            Media().avio_context_free(&io);
        // Freeing the I/O context does not free its buffer, and av_free accepts null, so this
        // covers a failure at each of the three allocations.
        Media().av_free(buffer);
        error = "out of memory";
        return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The format context frees these strings itself, so they must come from the library's
    // allocator.
    format->format_whitelist = Media().av_strdup(kFormats);
    format->protocol_whitelist = Media().av_strdup("none");
    format->io_open = &RefuseOpen;
    AVDictionary* options = nullptr;
    // Tells the MOV reader not to follow external data references; RefuseOpen stands behind it.
    Media().av_dict_set(&options, "enable_drefs", "0", 0);
    const int opened = Media().avformat_open_input(&format, nullptr, nullptr, &options);
    Media().av_dict_free(&options);
    if (opened < 0)
    {
        // The failed open freed the format context but not our I/O.
        Media().av_freep(&io->buffer);
        Media().avio_context_free(&io);
        error = "unreadable container: " + MediaErrorText(opened);
        return false;
    }
    // From here on Close can release everything, so the later failures just call it.
    m_Format = format;
    const int found = Media().avformat_find_stream_info(m_Format, nullptr);
    if (found < 0)
    {
        error = "unreadable tracks: " + MediaErrorText(found);
        Close();
        return false;
    }
    if (!ReadTracks(error))
    {
        Close();
        return false;
    }
    return true;
}

bool MediaContainer::ReadTracks(std::string& error)
{
    // Each stream gets an entry, also those of other types, so an index into m_Tracks is the
    // stream index that GetStream and packets use. The trackID is a separate number.
    for (unsigned i = 0; i < m_Format->nb_streams; ++i)
    {
        const AVStream* stream = m_Format->streams[i];
        const AVCodecParameters* codec = stream->codecpar;
        MediaTrackInfo track;
        track.trackID = stream->id;
        track.type = TypeOf(codec->codec_type);
        // A time base of 1/30000 gives 30000. One that is not a whole number of ticks a second
        // gives 0, so check for 0 before dividing by it.
        track.timeScale = stream->time_base.num == 1 && stream->time_base.den > 0 ? stream->time_base.den : 0;
        track.startTicks = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        track.durationTicks = stream->duration != AV_NOPTS_VALUE && stream->duration > 0 ? stream->duration : 0;
        if (const AVDictionaryEntry* language = Media().av_dict_get(stream->metadata, "language", nullptr, 0))
            track.language = strcmp(language->value, "und") == 0 ? "" : language->value;
        track.codecTag = HighFirst(codec->codec_tag);
        if (track.type == kMediaTrackVideo)
        {
            // One video track outside the limits fails the whole Open.
            if (codec->width <= 0 || codec->height <= 0 || codec->width > kMediaMaxFrameSide || codec->height > kMediaMaxFrameSide)
            {
                error = "video track " + std::to_string(track.trackID) + " has a frame of " + std::to_string(codec->width) + " x "
                    + std::to_string(codec->height) + " (1 to " + std::to_string(kMediaMaxFrameSide) + " a side)";
                return false;
            }
            track.width = codec->width;
            track.height = codec->height;
            track.depth = codec->bits_per_coded_sample;
            // The average rate comes first, the library's guessed base rate second; 30000/1001
            // becomes about 29.97, and 0 means neither is usable.
            const AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            track.nominalFrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
        }
        else if (track.type == kMediaTrackAudio)
        {
            track.channels = codec->ch_layout.nb_channels;
            track.sampleRate = codec->sample_rate;
        }
        m_Tracks.push_back(track);
    }
    return true;
}

double MediaContainer::GetDurationSeconds() const
{
    if (m_Format == nullptr || m_Format->duration == AV_NOPTS_VALUE || m_Format->duration <= 0)
        return 0.0;
    // The library counts this in microseconds: 2500000 is 2.5 seconds.
    return double(m_Format->duration) / AV_TIME_BASE;
}

bool MediaContainer::ReadPacket(AVPacket* packet, std::string& error)
{
    if (m_Format == nullptr)
        return false;
    const int read = Media().av_read_frame(m_Format, packet);
    if (read == AVERROR_EOF)
        return false;
    if (read < 0)
    {
        error = "unreadable packet: " + MediaErrorText(read);
        return false;
    }
    if (packet->stream_index < 0 || unsigned(packet->stream_index) >= m_Format->nb_streams)
    {
        // The packet was already filled, so its data is released before reporting the failure.
        Media().av_packet_unref(packet);
        error = "a packet of no track";
        return false;
    }
    return true;
}

bool MediaContainer::SeekToKeyFrame(int32_t track, double seconds)
{
    AVStream* stream = GetStream(track);
    if (stream == nullptr || stream->time_base.num <= 0 || stream->time_base.den <= 0)
        return false;
    // Seconds to the track's own ticks: 0.5 s at a time base of 1/15360 is tick 7680. Fractions of
    // a tick are cut off.
    const int64_t ticks = int64_t(seconds * stream->time_base.den / stream->time_base.num);
    return Media().av_seek_frame(m_Format, track, ticks, AVSEEK_FLAG_BACKWARD) >= 0;
}

AVStream* MediaContainer::GetStream(int32_t track) const
{
    if (m_Format == nullptr || track < 0 || unsigned(track) >= m_Format->nb_streams)
        return nullptr;
    // The stream belongs to m_Format, so the pointer ends with the next Open or the destructor.
    return m_Format->streams[track];
}
