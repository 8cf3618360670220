/*
 * Tests the container and the decoder on short clips generated from a VideoFixtureSpec and read
 * from memory. The container tests open a clip and compare its track descriptions, or expect a
 * refusal with a reason. The decoder tests go through OpenedClip, which ties bytes, source,
 * container and decoder together, and compare decoded pixels, times and tones with what the
 * fixture is known to draw and play.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MediaDecoder.h"
#include "Tests/Support/MemoryByteSource.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
std::string Fixture(const VideoFixtureSpec& spec)
{
    std::string error;
    const std::string bytes = MakeVideoFixture(spec, error);
    // A fatal assertion can't be used in a function that returns a value, so a failed fixture is
    // recorded here and the test goes on with empty bytes.
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

const MediaTrackInfo* FirstOfType(const MediaContainer& container, MediaTrackType type)
{
    for (const MediaTrackInfo& track : container.GetTracks())
    {
        if (track.type == type)
            return &track;
    }
    return nullptr;
}

int32_t IndexOfType(const MediaContainer& container, MediaTrackType type)
{
    const MediaTrackInfo* track = FirstOfType(container, type);
    // The track's place in the vector, which is the stream index the decoder is given; -1 when the
    // clip has no such track.
    return track == nullptr ? -1 : int32_t(track - container.GetTracks().data());
}

// A fixture clip opened from memory, with its decoder, its video track
// enabled.
struct OpenedClip
{
    explicit OpenedClip(const VideoFixtureSpec& spec) : bytes(Fixture(spec)), source(bytes.data(), bytes.size()), decoder(container) {}

    // False, with the reason in error, when the clip does not open.
    bool Open()
    {
        // The order matters: the track list is empty until the container is open.
        return container.Open(source, error) && decoder.EnableVideo(IndexOfType(container, kMediaTrackVideo), error);
    }

    // The order of these members matters. The source takes a pointer into bytes and the decoder a
    // reference to the container, so each is built after what it relies on and destroyed before
    // it.
    std::string bytes;
    MemoryByteSource source;
    MediaContainer container;
    MediaDecoder decoder;
    std::string error;
};

// Rising zero crossings per second of a channel's samples.
double ToneFrequency(const std::vector<float>& samples, int32_t rate)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    // Crossings at samples 48, 96 and 144 bound two periods over 96 samples: 2 * 48000 / 96 = 1000
    // Hz. Fewer than two crossings bound no period, and the division would be by 0.
    return crossings < 2 ? 0.0 : double(crossings - 1) * rate / double(last - first);
}
} // namespace

TEST(MediaContainer, TheTracksOfAClipAreDescribedFromItsContainer)
{
    VideoFixtureSpec mp4;
    VideoFixtureSpec prores;
    prores.container = "mov";
    prores.videoCodec = "prores_ks";
    prores.audioChannels = 0;
    VideoFixtureSpec surround;
    surround.audioChannels = 6;
    const struct
    {
        // A reference is enough, as the specs above outlive the table.
        const VideoFixtureSpec& spec;
        uint32_t videoTag;
        int32_t depth;
        // 0 stands for a clip that must have no audio track at all.
        int32_t channels;
    } cases[] = {
        {mp4, MediaFourCC('m', 'p', '4', 'v'), 24, 2},
        {prores, MediaFourCC('a', 'p', '4', 'h'), 32, 0},
        {surround, MediaFourCC('m', 'p', '4', 'v'), 24, 6},
    };
    for (const auto& c : cases)
    {
        const std::string bytes = Fixture(c.spec);
        MemoryByteSource source(bytes.data(), bytes.size());
        MediaContainer container;
        std::string error;
        // Fatal, because the checks below look into tracks that exist only after a successful
        // open.
        ASSERT_TRUE(container.Open(source, error)) << c.spec.videoCodec << ": " << error;
        const MediaTrackInfo* video = FirstOfType(container, kMediaTrackVideo);
        ASSERT_NE(nullptr, video);
        EXPECT_EQ(64, video->width);
        EXPECT_EQ(48, video->height);
        EXPECT_EQ(c.videoTag, video->codecTag) << std::hex << video->codecTag;
        EXPECT_EQ(c.depth, video->depth) << c.spec.videoCodec;
        EXPECT_DOUBLE_EQ(30.0, video->nominalFrameRate);
        // The time scale is 0 for an unusable time base, so this guards the division below, which
        // expects a clip one second long.
        ASSERT_GT(video->timeScale, 0);
        EXPECT_NEAR(1.0, double(video->durationTicks) / video->timeScale, 1e-6);
        const MediaTrackInfo* audio = FirstOfType(container, kMediaTrackAudio);
        if (c.channels == 0)
        {
            EXPECT_EQ(nullptr, audio);
            continue;
        }
        ASSERT_NE(nullptr, audio);
        EXPECT_EQ(c.channels, audio->channels);
        EXPECT_EQ(48000, audio->sampleRate);
        EXPECT_EQ("eng", audio->language);
        EXPECT_EQ(MediaFourCC('m', 'p', '4', 'a'), audio->codecTag);
    }
}

TEST(MediaContainer, WhatIsNoReadableMovieOfTheFamilyIsRefused)
{
    // A well-formed movie, but of a format missing from the container's whitelist, so it must be
    // refused for its kind and not for damage.
    VideoFixtureSpec matroska;
    matroska.container = "matroska";
    const std::string whole = Fixture(VideoFixtureSpec());
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"noise", std::string(4096, '\x5a')},
        {"the first 200 bytes", whole.substr(0, 200)},
        {"another container kind", Fixture(matroska)},
    };
    for (const auto& c : cases)
    {
        MemoryByteSource source(c.bytes.data(), c.bytes.size());
        MediaContainer container;
        std::string error;
        // Besides failing, each case must give a reason and leave the container closed.
        EXPECT_FALSE(container.Open(source, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(container.IsOpen()) << c.name;
    }
}

TEST(MediaDecoder, FramesComeOutInTheirDrawnColoursAndTheToneAtItsPitch)
{
    OpenedClip clip{VideoFixtureSpec()};
    ASSERT_TRUE(clip.Open()) << clip.error;
    MediaDecoder& decoder = clip.decoder;
    std::string& error = clip.error;
    const int32_t audioTrack = IndexOfType(clip.container, kMediaTrackAudio);
    ASSERT_TRUE(decoder.EnableAudio(audioTrack, error)) << error;
    // A track of the wrong type must be refused, without spoiling the audio track enabled just
    // before.
    EXPECT_FALSE(decoder.EnableAudio(IndexOfType(clip.container, kMediaTrackVideo), error));

    std::vector<MediaVideoFrame> frames;
    std::vector<float> left, right;
    MediaVideoFrame frame;
    MediaAudioBlock block;
    // The bound ends the loop even if the decoder never reports the end; the clip needs far fewer
    // than 1000 results.
    for (int guard = 0; guard < 1000; ++guard)
    {
        const MediaDecoder::Result result = decoder.Next(frame, block, error);
        ASSERT_NE(MediaDecoder::kFailed, result) << error;
        if (result == MediaDecoder::kEnd)
            break;
        if (result == MediaDecoder::kVideoFrame)
            frames.push_back(frame);
        else
        {
            ASSERT_EQ(audioTrack, block.track);
            ASSERT_EQ(2, block.channels);
            // The block is planar: the first block.frames floats are the left channel, the rest
            // the right.
            left.insert(left.end(), block.planar.begin(), block.planar.begin() + block.frames);
            right.insert(right.end(), block.planar.begin() + block.frames, block.planar.end());
        }
    }
    // One second at 30 frames a second. Fatal, since frame 29 is indexed below.
    ASSERT_EQ(30u, frames.size());
    // The first, a middle and the last frame; frame 15 is due at 0.5 s.
    for (int32_t i : { 0, 15, 29 })
    {
        EXPECT_NEAR(i / 30.0, frames[size_t(i)].time, 1e-6) << i;
        const VideoFixtureColour drawn = VideoFixtureFrameColour(i);
        // The middle pixel, B, G, R, A.
        const uint8_t* pixel = &(*frames[size_t(i)].bgra)[(size_t(24) * 64 + 32) * 4];
        // The codec is lossy, so the colours may be off by up to 6 steps, while alpha must be
        // exactly opaque.
        EXPECT_NEAR(drawn.b, pixel[0], 6) << i;
        EXPECT_NEAR(drawn.g, pixel[1], 6) << i;
        EXPECT_NEAR(drawn.r, pixel[2], 6) << i;
        EXPECT_EQ(255, pixel[3]) << i;
    }
    // A second of audio (the encoder's padding aside), each channel at its pitch.
    EXPECT_NEAR(48000.0, double(left.size()), 2048.0);
    // The two channels carry different tones, so swapped or mixed channels would show here. The
    // tolerance is 1 % of each pitch.
    EXPECT_NEAR(1000.0, ToneFrequency(left, 48000), 10.0);
    EXPECT_NEAR(2000.0, ToneFrequency(right, 48000), 20.0);
}

TEST(MediaDecoder, ProResKeepsItsAlpha)
{
    VideoFixtureSpec spec;
    spec.container = "mov";
    spec.videoCodec = "prores_ks";
    // Without an audio track, each call to Next below must give a video frame.
    spec.audioChannels = 0;
    OpenedClip clip{spec};
    ASSERT_TRUE(clip.Open()) << clip.error;
    MediaVideoFrame frame;
    MediaAudioBlock block;
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_EQ(MediaDecoder::kVideoFrame, clip.decoder.Next(frame, block, clip.error)) << clip.error;
        const VideoFixtureColour drawn = VideoFixtureFrameColour(i);
        // These are bytes 2 and 3 of the first pixel, red and alpha in B, G, R, A order. Alpha
        // gets the tighter tolerance.
        EXPECT_NEAR(drawn.r, (*frame.bgra)[2], 4) << i;
        EXPECT_NEAR(drawn.a, (*frame.bgra)[3], 2) << i;
    }
}

TEST(MediaDecoder, ASeekGoesBackToTheKeyFrameBeforeTheTime)
{
    OpenedClip clip{VideoFixtureSpec()};
    ASSERT_TRUE(clip.Open()) << clip.error;
    // At 30 frames a second 0.5 s is frame 15, which is not a key frame, so the seek has to land
    // earlier.
    ASSERT_TRUE(clip.decoder.Seek(0.5));
    MediaVideoFrame frame;
    MediaAudioBlock block;
    // OpenedClip enables just the video track, so the first result after the seek is expected to
    // be a picture and not audio.
    ASSERT_EQ(MediaDecoder::kVideoFrame, clip.decoder.Next(frame, block, clip.error)) << clip.error;
    // Key frames every 10 frames: the one before frame 15 is frame 10.
    EXPECT_NEAR(10 / 30.0, frame.time, 1e-6);
}
