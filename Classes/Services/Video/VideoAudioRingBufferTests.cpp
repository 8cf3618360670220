/*
 * Exercises the writer of the audio ring together with its reader, on a ring of 4096 bytes. Each
 * ring test places both counters at a chosen position, writes a ramp of samples and checks where
 * they land, how far the write counter moves or what the reader gets back. The last test goes
 * through the playback object instead and checks its answers and its overflow warning.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Classes/Services/Video/AVFoundationVideoPlayback.h"
#include "Classes/Services/Video/VideoAudioRingBuffer.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A track whose ring holds 4096 bytes, both counters at `at`.
    void MakeRing(VideoAudioTrack& track, int32_t channels, uint32_t at)
    {
        // channels x rate x 8 just below 8192 bytes gives 4096.
        ASSERT_TRUE(CreateVideoAudioTrack(track, channels, 8000 / (8 * channels)));
        // The byte positions in the tests are worked out for this capacity.
        ASSERT_EQ(4096u, track.capacity);
        // Equal counters mean an empty ring, wherever in the buffer they point.
        track.readCounter.store(at);
        track.writeCounter.store(at);
    }

    std::vector<float> Ramp(size_t count)
    {
        std::vector<float> samples(count);
        // Starts at 1, so a zero left in an output buffer can never pass for a sample.
        for (size_t i = 0; i < count; ++i)
            samples[i] = float(i + 1);
        return samples;
    }

    TEST(VideoAudioRing, AMonoWriteAcrossTheEndStoresItsTailAtTheStart)
    {
        VideoAudioTrack track;
        MakeRing(track, 1, 4000);
        const std::vector<float> samples = Ramp(100);
        EXPECT_EQ(100u, VideoAudioRingBuffer::Write(track, samples.data(), 100, 1));
        const float* ring = reinterpret_cast<const float*>(track.sampleData);
        // Byte 4000 is float 1000, and the 96 bytes left before the end take 24 samples.
        EXPECT_EQ(1.0f, ring[1000]) << "24 samples at the end";
        EXPECT_EQ(24.0f, ring[1023]);
        EXPECT_EQ(25.0f, ring[0]) << "76 at the start";
        EXPECT_EQ(100.0f, ring[75]);
        // The counter runs on past the capacity, 4000 + 400; only its low bits, here 304, give the
        // place in the buffer.
        EXPECT_EQ(4400u, track.writeCounter.load());
    }

    TEST(VideoAudioRing, FramesThatDoNotDivideTheCapacityStayAlignedAcrossTheEnd)
    {
        struct Case
        {
            int32_t channels;
            uint32_t bytesBeforeEnd;
            uint32_t skipped;
        };
        // 6 channels, 32 bytes before the end: one frame there, 8 bytes
        // skipped. 3 channels, 8 bytes before the end: no frame, all 8.
        const Case cases[] = { { 6, 32, 8 }, { 3, 8, 8 }, { 2, 40, 0 } };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.channels);
            VideoAudioTrack track;
            MakeRing(track, c.channels, 4096 - c.bytesBeforeEnd);
            // Four frames, so in the first two cases at least three are left to go to the start of
            // the buffer.
            const uint32_t n = 4u * uint32_t(c.channels);
            const std::vector<float> samples = Ramp(n);
            EXPECT_EQ(n, VideoAudioRingBuffer::Write(track, samples.data(), n, uint32_t(c.channels)));
            // For 6 channels this is 4064 + 96 + 8 = 4168: the skipped bytes move the counter but
            // are not in the returned sample count.
            EXPECT_EQ(4096 - c.bytesBeforeEnd + n * 4 + c.skipped, track.writeCounter.load());
            // The reader skips what the writer skipped: every frame back.
            std::vector<float> out(n, 0.0f);
            EXPECT_EQ(n, ReadVideoAudioRing(track, out.data(), n));
            EXPECT_EQ(samples, out);
            // Equal counters show that the reader passed over the gap too, and did not just stop
            // after the last frame.
            EXPECT_EQ(track.writeCounter.load(), track.readCounter.load());
        }
    }

    TEST(VideoAudioRing, AFullRingStoresWholeFramesOnlyAndTheReaderStaysAligned)
    {
        VideoAudioTrack track;
        MakeRing(track, 3, 0);
        // 4096 bytes hold 341 frames of 12 bytes and 4 bytes more.
        const std::vector<float> samples = Ramp(3 * 400);
        // The first copy stores 4092 bytes and moves the counter by 4096, gap included. The second
        // finds no free byte and stores nothing.
        EXPECT_EQ(3u * 341u, VideoAudioRingBuffer::Write(track, samples.data(), 3 * 400, 3));
        std::vector<float> out(3 * 2);
        EXPECT_EQ(6u, ReadVideoAudioRing(track, out.data(), 6));
        // Two frames' room now: the next write goes on where the first
        // stopped and reads back in order.
        const std::vector<float> more = Ramp(3 * 2);
        // Reading two frames freed 24 bytes, exactly what this write needs. It lands at index 0,
        // because the 4 spare bytes at the end were already skipped.
        EXPECT_EQ(6u, VideoAudioRingBuffer::Write(track, more.data(), 6, 3));
        std::vector<float> rest(3 * 343);
        // Asks for two frames more than are stored: 339 old ones and 2 new ones make 341.
        EXPECT_EQ(3u * 341u, ReadVideoAudioRing(track, rest.data(), 3 * 343));
        // The new frames follow the 339 old ones. The last old frame was number 340 in the first
        // write and is 338 here, as two were read before.
        EXPECT_EQ(more[0], rest[3 * 339]);
        EXPECT_EQ(samples[3 * 340 + 2], rest[3 * 338 + 2]);
    }

    TEST(VideoAudioRing, SubmissionsReachOnlyAnOpenProviderAndAFullRingWarns)
    {
        VideoAudioTrack track;
        MakeRing(track, 1, 0);
        AVFoundationVideoPlayback playback;
        // Track 0 has a ring behind it and track 1 has none, while index 2 lies past the list.
        playback.GetAudioTracks().push_back(VideoAudioTrackOutput{ 0, &track, 1, true });
        playback.GetAudioTracks().push_back(VideoAudioTrackOutput{});
        const std::vector<float> samples = Ramp(1100);
        {
            LogCapture log;
            // Submitting zero samples counts as success and logs nothing.
            EXPECT_TRUE(playback.SubmitAudioSamples(0, samples.data(), 0));
            EXPECT_TRUE(log.GetMessages().empty());
            EXPECT_FALSE(playback.SubmitAudioSamples(1, samples.data(), 10)) << "no provider";
            EXPECT_FALSE(playback.SubmitAudioSamples(2, samples.data(), 10)) << "no such track";
        }
        {
            LogCapture log;
            // The ring holds 4096 / 4 = 1024 mono samples, so 1100 - 1024 = 76 are dropped. The
            // call still returns true, since an overflow only warns.
            EXPECT_TRUE(playback.SubmitAudioSamples(0, samples.data(), 1100));
            EXPECT_TRUE(log.ExpectMessage("VideoPlayback audio buffer overflow.  76 sample frames discarded.", kLogTypeWarning));
        }
        LogCapture log;
        track.closed.store(true);
        // The ring is still full here, so the silence shows that the closed flag is heeded before
        // any overflow is reported.
        EXPECT_FALSE(playback.SubmitAudioSamples(0, samples.data(), 10));
        EXPECT_TRUE(log.GetMessages().empty()) << "a closed provider stays silent";
    }
}
