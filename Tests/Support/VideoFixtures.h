#pragma once
// Movies made at test time with the decoding library's own encoders, from
// frames and tones drawn here, so every test knows what it should decode:
// frame i is filled with VideoFixtureColour(i), and audio channel c plays a
// sine of toneHz × (c + 1) at half scale.
#include <cstdint>
#include <string>

struct VideoFixtureSpec
{
    // "mp4" or "mov".
    const char* container = "mp4";
    // "mpeg4", or "prores_ks" for ProRes 4444 with alpha ('ap4h', depth 32);
    // null for no video track.
    const char* videoCodec = "mpeg4";
    int32_t width = 64;
    int32_t height = 48;
    int32_t frames = 30;
    int32_t framesPerSecond = 30;
    // 0: no audio track.
    int32_t audioChannels = 2;
    int32_t sampleRate = 48000;
    double toneHz = 1000.0;
    // ISO 639-2 code of the audio track.
    const char* language = "eng";
};

struct VideoFixtureColour
{
    uint8_t r, g, b, a;
};

// The flat colour of frame i.
VideoFixtureColour VideoFixtureFrameColour(int32_t frame);

// The movie's bytes; empty (with the reason in error) when it could not be made.
std::string MakeVideoFixture(const VideoFixtureSpec& spec, std::string& error);
// The movie written to the file at path; false (with the reason in error)
// when it could not be made or written.
bool WriteVideoFixture(const VideoFixtureSpec& spec, const std::string& path, std::string& error);
