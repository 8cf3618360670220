// The recorder's buffer: a ring overwriting its oldest frames, the frame a
// seek selects, and recording without room.
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/AvatarPlayback.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/Memory/StateMachineMemory.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Tests/Support/LogSink.h"

namespace AvatarPlaybackTests
{
// One avatar memory serves as the source of every recorded frame. The marks stay apart only
// because the recorder clones the memory on each call.
class AvatarPlaybackTest : public testing::Test
{
protected:
    void SetUp() override { m_Avatar = motus::CreateAvatarMemory(m_Allocator); }
    void TearDown() override { motus::DestroyAvatarMemory(m_Avatar, m_Allocator); }

    // Records the frame marked n (the avatar's root x).
    void Record(AvatarPlayback& recorder, float deltaTime, float n, motus::ControllerMemory* controller = nullptr)
    {
        // This overwrites the mark of the previous call in the shared source, so a frame that
        // merely kept the pointer would show the newest mark.
        m_Avatar->m_AvatarX.t[0] = n;
        recorder.RecordFrame(deltaTime, m_Avatar, controller);
    }
    // The mark of the frame a seek selects, -1 for none.
    float MarkAt(AvatarPlayback& recorder, float time, float* frameTime = nullptr)
    {
        // Seek leaves its output pointers alone when the recorder is empty, so they must start as
        // null for the -1 result to mean that nothing was found.
        motus::AvatarMemory* avatar = nullptr;
        motus::ControllerMemory* controller = nullptr;
        const float selected = recorder.Seek(time, avatar, controller);
        if (frameTime != nullptr)
            *frameTime = selected;
        return avatar != nullptr ? avatar->m_AvatarX.t[0] : -1.0f;
    }

    motus::memory::MotusAllocator m_Allocator{ kMemAnimation };
    motus::AvatarMemory* m_Avatar = nullptr;
};

TEST_F(AvatarPlaybackTest, ARingOfThreeKeepsTheLastThreeOfFiveFramesAndASeekSelectsByTime)
{
    AvatarPlayback recorder(kMemAnimation);
    recorder.SetFrameCapacity(3);
    // The times come out as 0, 0.5, 1, 1.5 and 2. Frames 1 to 3 fill slots 0 to 2, frame 4
    // replaces slot 0 and frame 5 replaces slot 1, which leaves the oldest kept frame, 3, in slot
    // 2.
    for (int32_t n = 1; n <= 5; ++n)
        Record(recorder, n == 1 ? 7.0f : 0.5f, float(n));
    EXPECT_EQ(2, recorder.GetStart());
    EXPECT_EQ(1, recorder.GetStop());
    EXPECT_EQ(1, recorder.GetCursor());
    EXPECT_EQ(2.0f, recorder.GetStopTime()) << "the first frame at 0 whatever its delta";

    struct Case
    {
        float seek;
        float mark;
        float time;
    };
    // The walk visits slots 2, 0 and 1 with times 1, 1.5 and 2. A seek to 1.7 passes 1 and 1.5,
    // stops at 2 and so returns mark 4.
    const Case cases[] = {
        { -1.0f, 3.0f, 1.0f }, // before the first: the start frame
        { 1.7f, 4.0f, 1.5f },  // the last not later
        { 9.0f, 5.0f, 2.0f },  // past the last: the stop frame
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seek);
        float time = 0.0f;
        EXPECT_EQ(c.mark, MarkAt(recorder, c.seek, &time));
        EXPECT_EQ(c.time, time);
        // The seek also moved the cursor, so the current frame's time has to agree with the
        // returned one.
        EXPECT_EQ(c.time, recorder.GetCurrentFrameTime());
    }
}

TEST_F(AvatarPlaybackTest, EqualTimesSelectTheLaterAndASeekResetsTheRestoredStateMachines)
{
    AvatarPlayback recorder(kMemAnimation);
    motus::memory::ChainedAllocator chain(4096, kMemAnimation);
    motus::ControllerMemory* controller = motus::CreateControllerMemory(*ControllerConstantTests::MakeFullConstant(chain), m_Allocator);
    ASSERT_NE(nullptr, controller);
    ASSERT_GT(controller->m_StateMachineCount, 0u);
    recorder.SetFrameCapacity(0);
    // The three frames get times 0, 0 and 1, so a seek to 0.5 has two equal candidates and must
    // take mark 2.
    Record(recorder, 0.0f, 1.0f, controller);
    Record(recorder, 0.0f, 2.0f, controller);
    Record(recorder, 1.0f, 3.0f);
    EXPECT_EQ(2.0f, MarkAt(recorder, 0.5f));

    motus::AvatarMemory* avatar = nullptr;
    motus::ControllerMemory* restored = nullptr;
    // Time 0 again selects the second frame, which has a controller copy; the third was recorded
    // without one.
    recorder.Seek(0.0f, avatar, restored);
    ASSERT_NE(nullptr, restored);
    EXPECT_NE(controller, restored) << "a copy";
    for (uint32_t i = 0; i < restored->m_StateMachineCount; ++i)
        EXPECT_TRUE(restored->m_StateMachineMemory.Get()[i]->m_ResetPlayableGraph) << i;
    // The reset flag is set on the recorder's copy at the seek, so the source memory keeps its own
    // value.
    EXPECT_FALSE(controller->m_StateMachineMemory.Get()[0]->m_ResetPlayableGraph);
    motus::DestroyControllerMemory(controller, m_Allocator);
}

TEST_F(AvatarPlaybackTest, WithoutRoomOrFramesNothingIsStoredOrFound)
{
    AvatarPlayback recorder(kMemAnimation);
    // A new recorder has capacity -1 and no start index, so the seek returns before it looks at a
    // frame.
    EXPECT_EQ(-1.0f, MarkAt(recorder, 1.0f));
    EXPECT_EQ(-1.0f, recorder.GetCurrentFrameTime());
    EXPECT_EQ(-1.0f, recorder.GetStopTime());
    // Starting from 5 shows that the 0 really comes from the seek.
    float time = 5.0f;
    MarkAt(recorder, 1.0f, &time);
    EXPECT_EQ(0.0f, time);

    LogCapture log;
    // The capacity test comes before any cloning, so the refused call leaves all indices at -1.
    Record(recorder, 0.1f, 1.0f);
    EXPECT_TRUE(log.ExpectMessage("Could not record Animator. Frame allocation has failed.", kLogTypeWarning));
    EXPECT_EQ(-1, recorder.GetStop());
}
}
