// Start-up and shutdown of the physics library, the module's interface and
// the player-loop steps. Cases that stop the library or need a fresh frame
// state run in a child process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsLibraryServices.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Tests/Support/LogSink.h"

namespace
{
bool PhysicsStepsInstalled()
{
    const PlayerLoopFunction* steps = GetPlayerLoopCallbacks().steps;
    return steps[kPlayerLoopPhysicsFrameUpdateSlot] == &PlayerLoopPhysicsFrameUpdate
        && steps[kPlayerLoopPhysicsFixedUpdateSlot] == &PlayerLoopPhysicsFixedUpdate
        && steps[kPlayerLoopPhysicsUpdateSlot] == &PlayerLoopPhysicsUpdate;
}

TEST(PhysicsModule, InitialisePublishesTheModuleAndCleanupWithdrawsIt)
{
    ScopedPhysicsManager manager;
    manager->m_Gravity = Vector3f(0, -3, 1);
    PhysicsModuleInitialize();
    ASSERT_NE(nullptr, GetIPhysics());
    EXPECT_EQ(Vector3f(0, -3, 1), GetIPhysics()->GetGravity());
    GetIPhysics()->FreeModuleMemory(nullptr);
    PhysicsModuleCleanup();
    EXPECT_EQ(nullptr, GetIPhysics());
}

TEST(PhysicsLifecycle, StartUpLeavesTheWorldRunningWithItsStepsInstalled)
{
    EXPECT_TRUE(IsPhysicsInitialized());
    EXPECT_TRUE(PhysicsStepsInstalled());
    ASSERT_NE(nullptr, GetPhysicsScene());
    EXPECT_EQ(PhysicsLib::kSceneEnableContinuous | PhysicsLib::kScenePersistentContactManifold, GetPhysicsScene()->getFlags());
    EXPECT_NE(nullptr, GetPhysicsCooking());
    EXPECT_EQ(&GetPhysicsJobDispatcher(), GetPhysicsScene()->getTaskManager()->getCpuDispatcher());
}

// Shutdown gives back every block it took under "Physics"; a start-up that
// cannot make the foundation reports it and leaves nothing running.
TEST(PhysicsLifecycleDeathTest, ShutdownReturnsItsMemoryAndAFailedStartLeavesNothingRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The allocator behind "Physics" is shared with other labels
            // that other threads may use meanwhile: a cycle that leaks
            // fails every attempt, a neighbour's block only one.
            const BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
            CleanupPhysics();
            bool restarted = true;
            bool returned = false;
            for (int attempt = 0; attempt < 5 && !returned; ++attempt)
            {
                const uint64_t stopped = physics->GetUsedBytes();
                InitializePhysics();
                restarted = restarted && IsPhysicsInitialized() && PhysicsStepsInstalled() && physics->GetUsedBytes() > stopped;
                CleanupPhysics();
                returned = physics->GetUsedBytes() == stopped && !PhysicsStepsInstalled();
            }

            PhysicsAllocator allocator;
            ErrorStream errors;
            PhysicsLib::Foundation* other = PhysicsLib::CreateFoundation(allocator, errors);
            bool failedCleanly = false;
            {
                LogCapture capture(LogCapture::kAllowErrors);
                InitializePhysics();
                failedCleanly = capture.ExpectMessage("Couldn't load physics", kLogTypeError) && !IsPhysicsInitialized()
                    && GetPhysicsScene() == nullptr && GetPhysicsSDK() == nullptr && !PhysicsStepsInstalled();
            }
            {
                // Without the library the manager does nothing.
                ScopedPhysicsManager manager;
                manager->StepSimulation();
                manager->UpdateInterpolation();
                manager->RecreateSceneIfEmpty();
                failedCleanly = failedCleanly && !manager->IsInterpolationEnabled();
            }
            other->release();
            fprintf(stderr, "restarted %d returned %d failed cleanly %d\n", restarted, returned, failedCleanly);
            std::exit(restarted && returned && failedCleanly ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Before the first frame the world is not running and the steps idle; in a
// running frame the fixed step simulates and the frame step restores the
// simulated pose only when a fixed step is due.
TEST(PhysicsLoopStepsDeathTest, StepsIdleUntilTheWorldRunsAndTheFrameStepWaitsForADueStep)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            class Steps : public PhysicsWorldTest
            {
            public:
                void TestBody() override {}
                bool Run()
                {
                    SetUp();
                    PhysicsTestBody& body = AddBody("looped", Vector3f(0, 5, 0));
                    Interpolate(body, kRigidbodyInterpolate);
                    StartClock();
                    PlayerLoopPhysicsFixedUpdate();
                    PlayerLoopPhysicsFrameUpdate();
                    const bool idle = TransformOf(body).GetPosition() == Vector3f(0, 5, 0) && body.record.actor->getGlobalPose().p.y == 5.0f;

                    clock.Set(1.02);
                    time->Update();
                    PlayerLoop();
                    const bool stepped = body.record.actor->getGlobalPose().p.y < 5.0f;

                    TransformOf(body).SetPosition(Vector3f(9, 9, 9));
                    PlayerLoopPhysicsFrameUpdate();
                    const bool waited = !time->IsFixedStepDue() && TransformOf(body).GetPosition() == Vector3f(9, 9, 9);
                    clock.Set(1.05);
                    time->Update();
                    PlayerLoopPhysicsFrameUpdate();
                    const bool restored = TransformOf(body).GetPosition() == body.record.actor->getGlobalPose().p;
                    TearDown();
                    fprintf(stderr, "idle %d stepped %d waited %d restored %d\n", idle, stepped, waited, restored);
                    return idle && stepped && waited && restored;
                }
            };
            Steps steps;
            std::exit(steps.Run() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
}
