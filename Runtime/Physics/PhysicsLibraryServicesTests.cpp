// The engine's services to the physics library: error reports, memory, the
// dispatcher and the completion of a step with and without workers.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsLibraryServices.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
TEST(PhysicsErrorStream, CodesDecideWhatIsLoggedAndHow)
{
    // Each row pairs a code with the log types it must produce, in order; an empty list means that
    // the report is dropped.
    const struct
    {
        uint32_t code;
        std::vector<LogType> types;
    } cases[] = {
        { PhysicsLib::kErrorDebugWarning, {} },
        { PhysicsLib::kErrorPerformanceWarning, {} },
        { PhysicsLib::kErrorDebugInfo, { kLogTypeLog, kLogTypeError } },
        { PhysicsLib::kErrorInvalidParameter, { kLogTypeError } },
        { PhysicsLib::kErrorInternal, { kLogTypeError } },
    };
    ErrorStream stream;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        LogCapture capture(LogCapture::kAllowErrors);
        // The captured messages hold only the text, so the file and line have to be looked for in
        // the console output.
        ConsoleCapture console;
        stream.reportError(c.code, "bad box", "ShapeGeometry.cpp", 42);
        const std::vector<CapturedLogMessage> messages = capture.GetMessages();
        // This has to stop the test on a mismatch, because the loop below uses the message index
        // on c.types.
        ASSERT_EQ(c.types.size(), messages.size());
        for (size_t i = 0; i < messages.size(); ++i)
        {
            EXPECT_EQ("[Physics.PhysX] bad box", messages[i].message);
            EXPECT_EQ(c.types[i], messages[i].type);
        }
        // The error line carries the library's file and line.
        if (!c.types.empty())
        {
            EXPECT_NE(std::string::npos, console.Text().find("Filename: ShapeGeometry.cpp Line: 42")) << console.Text();
        }
    }
}

TEST(PhysicsErrorStream, ALongMessageIsCutToTheBuffer)
{
    ErrorStream stream;
    LogCapture capture(LogCapture::kAllowErrors);
    ConsoleCapture quiet;
    stream.reportError(PhysicsLib::kErrorInvalidOperation, std::string(20000, 'x').c_str(), "", 0);
    ASSERT_EQ(1u, capture.GetMessages().size());
    const std::string text = capture.GetMessages()[0].message;
    // The buffer of 10240 bytes keeps one for the terminator. The prefix takes 16 of the remaining
    // 10239, so 10223 of the 20000 letters survive.
    EXPECT_EQ(10239u, text.size());
    EXPECT_EQ(0u, text.find("[Physics.PhysX] xxx"));
}

TEST(PhysicsAllocator, BlocksAreAlignedAndCountedUnderPhysics)
{
    PhysicsAllocator allocator;
    BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
    const uint64_t before = physics->GetUsedBytes();
    // None of the sizes is a multiple of 16, so the alignment can't come from the sizes
    // themselves. Together they ask for 1043 bytes.
    void* blocks[3] = { allocator.allocate(3, "", "", 0), allocator.allocate(40, "", "", 0), allocator.allocate(1000, "", "", 0) };
    for (void* block : blocks)
    {
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
        EXPECT_EQ(physics, GetMemoryManager().FindOwningAllocator(block));
    }
    // A lower bound only, since an allocator may count padding or bookkeeping on top of the
    // requested bytes.
    EXPECT_GE(physics->GetUsedBytes(), before + 1043);
    for (void* block : blocks)
        allocator.deallocate(block);
    EXPECT_EQ(before, physics->GetUsedBytes());
}

// A step completes with the main thread as the only worker, and with no
// queue at all (each task runs when it is submitted).
TEST_F(PhysicsWorldTest, AStepCompletesWithoutWorkersAndWithoutAQueue)
{
    // With zero worker threads, queued tasks run only when the waiting thread executes them.
    JobQueue noWorkers(0, 64 * 1024, -1, "Physics test jobs", "Physics test worker");
    PhysicsJobDispatcher& dispatcher = GetPhysicsJobDispatcher();
    PhysicsTestBody& body = AddBody("falling", Vector3f(0, 10, 0));
    StartClock();
    // The cast gives both list elements the same type, which the loop's braced list needs.
    for (JobQueue* queue : { &noWorkers, static_cast<JobQueue*>(nullptr) })
    {
        dispatcher.SetJobQueue(queue);
        // Both cases give 1 by different routes: no workers plus the waiting thread, and the fixed
        // answer without a queue.
        EXPECT_EQ(1u, dispatcher.getWorkerCount());
        const float height = TransformOf(body).GetPosition().y;
        manager->StepSimulation();
        EXPECT_TRUE(GetPhysicsCompletionTask().IsDone());
        // A lower transform shows that the step really simulated and wrote its result back, which
        // the done flag alone would not prove.
        EXPECT_LT(TransformOf(body).GetPosition().y, height);
    }
    // The last pass left the dispatcher without a queue, so later steps in this process would run
    // their tasks inline. The checks in the loop don't stop the test on failure, so this line is
    // still reached after one fails.
    dispatcher.SetJobQueue(GetJobQueue());
    EXPECT_EQ(uint32_t(GetJobQueue()->GetWorkerCount() + 1), dispatcher.getWorkerCount());
    noWorkers.Shutdown(JobQueue::kStopWhenIdle);
}
}
