/*
 * Checks two lifetime rules of the snapshot: the cull results hand out one and the same object,
 * and its destruction blocks on a pending light-list job. The second test holds a real job open
 * with a gate of atomic flags while another thread releases the last reference.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
struct TarvoLightListJobGate
{
    std::atomic<bool> started{false};
    std::atomic<bool> mayFinish{false};
    std::atomic<bool> finished{false};
};

// Waits (at most 10 s) for the gate so that the fence stays pending.
void TarvoGatedLightListJob(void* userData)
{
    TarvoLightListJobGate& gate = *static_cast<TarvoLightListJobGate*>(userData);
    gate.started = true;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gate.mayFinish && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    gate.finished = true;
}

// Gives up after 10 s and returns the flag's last value, so a job that never starts fails the test
// and does not hang it.
bool WaitForTarvoFlag(const std::atomic<bool>& flag)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    return flag;
}
}

TEST(SharedRendererScene, AskedTwiceTheResultsGiveTheSameSnapshotFilledOnce)
{
    CullResults results;
    SharedRendererScene* first = results.GetSharedRendererScene();
    ASSERT_NE(first, nullptr);
    // The 7 is a mark: a snapshot built anew by the second call would not carry it.
    first->nodeQueue.SetAppendedCountInternal(7);
    EXPECT_EQ(results.GetSharedRendererScene(), first);
    EXPECT_EQ(first->nodeQueue.GetAppendedCount(), 7);
    // Asking again adds no reference; a caller that keeps the snapshot longer must retain it.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_TRUE(first->lightListFence.IsEmpty());
}

TEST(SharedRendererScene, TheLastReleaseWaitsForTheLightListJob)
{
    if (GetWorkerThreadCount() == 0)
        GTEST_SKIP() << "needs a worker thread to hold the job";
    TarvoLightListJobGate gate;
    void* memory = MallocWithLabel(sizeof(SharedRendererScene), 16, kMemTempJobAlloc);
    SharedRendererScene* scene = new (memory) SharedRendererScene(kMemTempJobAlloc);
    ScheduleJob(scene->lightListFence, &TarvoGatedLightListJob, &gate);
    ASSERT_TRUE(WaitForTarvoFlag(gate.started));

    std::atomic<bool> finishedWhenReleased{false};
    std::atomic<bool> released{false};
    // Needs its own thread, since the release blocks until this one opens the gate.
    std::thread releaser([&] {
        scene->Release(kMemTempJobAlloc);
        finishedWhenReleased = gate.finished.load();
        released = true;
    });
    // Give the release time to reach the wait; a release that does not wait
    // returns before the job may finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(released);
    gate.mayFinish = true;
    releaser.join();
    EXPECT_TRUE(finishedWhenReleased);
}
