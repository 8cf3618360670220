// A tap on a player item's audio track: what it is told and given as the
// item plays on the virtual clock, across a seek and to the end.
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Host/HostClock.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/MTAudioProcessingTap.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// What a tap heard, in order: prepare's arguments, then one entry a block
// (its first frame of the track, its frames and the item time it was
// processed at), and whether it was finalized.
struct TapRecord
{
    std::mutex lock;
    long maxFrames = 0;
    AudioStreamBasicDescription format{};
    struct Block
    {
        int64_t first;
        long frames;
        double processedAt;
    };
    std::vector<Block> blocks;
    bool finalized = false;
    // The item's time the worker renders up to, told by the test.
    double itemTime = 0.0;
};

struct RecordingTap
{
    static void Init(MTAudioProcessingTapRef, void* clientInfo, void** storage) { *storage = clientInfo; }
    static void Finalize(MTAudioProcessingTapRef tap) { Record(tap).finalized = true; }
    static void Prepare(MTAudioProcessingTapRef tap, long maxFrames, const AudioStreamBasicDescription* format)
    {
        TapRecord& record = Record(tap);
        const std::lock_guard<std::mutex> held(record.lock);
        record.maxFrames = maxFrames;
        record.format = *format;
    }
    static void Process(MTAudioProcessingTapRef tap, long frames, uint32_t, AudioBufferList* buffers, long* framesOut, uint32_t* flagsOut)
    {
        CMTimeRange range{};
        ASSERT_EQ(0, MTAudioProcessingTapGetSourceAudio(tap, frames, buffers, flagsOut, &range, framesOut));
        TapRecord& record = Record(tap);
        const std::lock_guard<std::mutex> held(record.lock);
        record.blocks.push_back(TapRecord::Block{range.start.value, *framesOut, GetHostTime()});
    }
    static TapRecord& Record(MTAudioProcessingTapRef tap) { return *static_cast<TapRecord*>(MTAudioProcessingTapGetStorage(tap)); }
};

class PlayerItemAudioTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The audio rounds' last timer finds its item gone and ends.
        HostRunLoop::Main().RunUntil(GetHostTime() + 0.05);
        HostRunLoop::Main().Reset();
    }

    static bool RunUntil(const std::function<bool()>& done)
    {
        for (int pass = 0; pass < 200 && !done(); ++pass)
            HostRunLoop::Main().RunPass();
        return done();
    }

    TemporaryFolder folder;
};
} // namespace

TEST(MTAudioProcessingTapTest, CreationWantsProcessAndOneEffectPositionAndSourceAudioOnlyInsideProcess)
{
    TapRecord record;
    MTAudioProcessingTapCallbacks callbacks = {kMTAudioProcessingTapCallbacksVersion_0, &record, RecordingTap::Init, nullptr, nullptr, nullptr, RecordingTap::Process};
    std::shared_ptr<MTAudioProcessingTap> tap;
    const struct
    {
        uint32_t flags;
        bool withProcess;
        int32_t expected;
    } cases[] = {
        {kMTAudioProcessingTapCreationFlag_PostEffects, true, 0},
        {kMTAudioProcessingTapCreationFlag_PreEffects, true, 0},
        {0, true, kMTAudioProcessingTapError_InvalidArgument},
        {kMTAudioProcessingTapCreationFlag_PreEffects | kMTAudioProcessingTapCreationFlag_PostEffects, true, kMTAudioProcessingTapError_InvalidArgument},
        {kMTAudioProcessingTapCreationFlag_PostEffects, false, kMTAudioProcessingTapError_InvalidArgument},
    };
    for (const auto& c : cases)
    {
        callbacks.process = c.withProcess ? RecordingTap::Process : nullptr;
        EXPECT_EQ(c.expected, MTAudioProcessingTapCreate(&callbacks, c.flags, &tap)) << c.flags;
        EXPECT_EQ(c.expected == 0, tap != nullptr) << c.flags;
    }
    callbacks.process = RecordingTap::Process;
    ASSERT_EQ(0, MTAudioProcessingTapCreate(&callbacks, kMTAudioProcessingTapCreationFlag_PostEffects, &tap));
    EXPECT_EQ(&record, MTAudioProcessingTapGetStorage(tap.get())) << "what init stored";
    float plane[4] = {};
    AudioBufferList buffers{};
    buffers.mNumberBuffers = 1;
    buffers.mBuffers[0] = AudioBuffer{1, sizeof(plane), plane};
    long frames = -1;
    EXPECT_EQ(kMTAudioProcessingTapError_NotInProcess, MTAudioProcessingTapGetSourceAudio(tap.get(), 4, &buffers, nullptr, nullptr, &frames));
    EXPECT_EQ(0, frames);
}

TEST_F(PlayerItemAudioTest, BlocksComeInOrderAsTheClockPassesThemFinishBeforeASeekAndEndShort)
{
    std::string error;
    ASSERT_TRUE(WriteVideoFixture(VideoFixtureSpec(), folder / "clip.mp4", error)) << error;
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::FileURL(folder / "clip.mp4"), true);
    bool loaded = false;
    asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
    std::shared_ptr<AVPlayer> player = AVPlayer::PlayerWithPlayerItem(item);
    ASSERT_TRUE(RunUntil([&] { return item->GetStatus() == AVPlayerItemStatusReadyToPlay; }));

    TapRecord record;
    const MTAudioProcessingTapCallbacks callbacks = {
        kMTAudioProcessingTapCallbacksVersion_0, &record, RecordingTap::Init, RecordingTap::Finalize, RecordingTap::Prepare, nullptr, RecordingTap::Process};
    std::shared_ptr<MTAudioProcessingTap> tap;
    ASSERT_EQ(0, MTAudioProcessingTapCreate(&callbacks, kMTAudioProcessingTapCreationFlag_PostEffects, &tap));
    std::shared_ptr<AVAudioMix> mix = std::make_shared<AVAudioMix>();
    AVAudioMixInputParameters parameters;
    for (const AVPlayerItemTrack& track : item->GetTracks())
        if (track.assetTrack.info.type == kMediaTrackAudio)
            parameters.trackID = track.assetTrack.info.trackID;
    parameters.audioTapProcessor = tap;
    mix->inputParameters.push_back(std::move(parameters));
    item->SetAudioMix(mix);
    // The worker's rounds come a block apart from the mix on: out of step
    // with the item's blocks, so a block is due but not yet given when the
    // seek comes.
    HostRunLoop::Main().RunUntil(GetHostTime() + 0.01);

    const double start = GetHostTime();
    player->SetRate(1.0f);
    HostRunLoop::Main().RunUntil(start + 0.5);
    item->SeekToTime(CMTimeMakeWithSeconds(0.25, 48000), nullptr);
    HostRunLoop::Main().RunUntil(start + 1.5);

    const std::lock_guard<std::mutex> held(record.lock);
    EXPECT_EQ(1024, record.maxFrames);
    EXPECT_EQ(48000.0, record.format.mSampleRate);
    EXPECT_EQ(2u, record.format.mChannelsPerFrame);
    EXPECT_EQ(kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved, record.format.mFormatFlags);
    ASSERT_FALSE(record.blocks.empty());
    // From 0 in whole blocks, none before the clock passed its end; at the
    // seek the blocks up to 0.5 s come first, then the track goes on from
    // 0.25 s to its end, where a shorter block closes it.
    int64_t expected = 0;
    bool sought = false;
    for (size_t i = 0; i < record.blocks.size(); ++i)
    {
        const TapRecord::Block& block = record.blocks[i];
        if (!sought && block.first != expected)
        {
            EXPECT_EQ(12000, block.first) << "the first block after the seek: " << i;
            EXPECT_GE(expected, 24000 - 1024) << "the blocks up to where the seek left came first";
            EXPECT_LE(expected, 24000);
            sought = true;
            expected = 12000;
        }
        ASSERT_EQ(expected, block.first) << i;
        const double itemTime = (sought ? 0.25 + (block.processedAt - start - 0.5) : block.processedAt - start);
        if (i + 1 < record.blocks.size())
        {
            ASSERT_EQ(1024, block.frames) << i;
            EXPECT_LE(double(block.first + block.frames) / 48000.0, itemTime + 1e-6) << "block " << i << " before the clock passed it";
        }
        else
            EXPECT_LT(block.frames, 1024) << "the last block is the rest";
        expected += block.frames;
    }
    EXPECT_TRUE(sought);
    EXPECT_GE(expected, 48000) << "every frame of the one-second track to its end";
    EXPECT_FALSE(record.finalized);
    player->ReplaceCurrentItemWithPlayerItem(nullptr);
    item.reset();
    mix.reset();
    tap.reset();
    EXPECT_TRUE(record.finalized) << "the last reference finalizes";
}
