#pragma once
// What a container says of one of its tracks, checked before use.
#include <cstdint>
#include <string>

enum MediaTrackType : int32_t
{
    kMediaTrackOther = 0,
    kMediaTrackVideo = 1,
    kMediaTrackAudio = 2
};

struct MediaTrackInfo
{
    int32_t trackID = 0;
    MediaTrackType type = kMediaTrackOther;
    // Ticks per second of the track's own times.
    int32_t timeScale = 0;
    // The track's range, in its own ticks.
    int64_t startTicks = 0;
    int64_t durationTicks = 0;
    // ISO 639-2 code; empty when the track names none.
    std::string language;
    // The first sample description: its four-character code (first
    // character in the high byte), and for video its depth.
    uint32_t codecTag = 0;
    int32_t depth = 0;
    // Video.
    int32_t width = 0;
    int32_t height = 0;
    double nominalFrameRate = 0.0;
    // Audio.
    int32_t channels = 0;
    int32_t sampleRate = 0;
};

// The four-character code with its first character in the high byte.
constexpr uint32_t MediaFourCC(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}
