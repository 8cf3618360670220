#pragma once
// A movie container read through a MediaByteSource: the MOV and MP4 family of
// formats only (mov, mp4, m4a, 3gp, 3g2, mj2), no protocols and no external
// data references, so nothing but the source is ever read. Gives the tracks
// and their compressed packets in file order. One thread at a time.
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Video/MediaTrackInfo.h"

class MediaByteSource;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

// A frame side above this fails the movie.
constexpr int32_t kMediaMaxFrameSide = 8192;

class MediaContainer
{
public:
    MediaContainer() = default;
    ~MediaContainer();
    MediaContainer(const MediaContainer&) = delete;
    MediaContainer& operator=(const MediaContainer&) = delete;

    // Reads the header; false with the reason in error. The source must
    // outlive the container.
    bool Open(MediaByteSource& source, std::string& error);
    bool IsOpen() const { return m_Format != nullptr; }
    const std::vector<MediaTrackInfo>& GetTracks() const { return m_Tracks; }
    // The movie's duration in seconds, 0 when unknown.
    double GetDurationSeconds() const;

    // The next packet into packet (which the caller owns); false at the end
    // or on a failure, error set only for a failure.
    bool ReadPacket(AVPacket* packet, std::string& error);
    // Moves to the last key frame at or before the time on the track.
    bool SeekToKeyFrame(int32_t track, double seconds);
    AVStream* GetStream(int32_t track) const;

private:
    static int ReadCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
    bool ReadTracks(std::string& error);
    void Close();

    MediaByteSource* m_Source = nullptr;
    int64_t m_Position = 0;
    AVFormatContext* m_Format = nullptr;
    std::vector<MediaTrackInfo> m_Tracks;
};

// The library's text for an error code.
std::string MediaErrorText(int code);
