#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
    using namespace ScriptRuntime;

    constexpr int kWorkerCount = 3;
    constexpr int kNodesPerThread = 20000;

    // What one thread allocated: nodes numbered by thread, kept by a handle.
    struct Allocation
    {
        int thread = 0;
        ScriptHandle handle = kNoScriptHandle;
        size_t slotBytes = 0;
    };

    void AllocateNumberedNodes(Allocation& allocation)
    {
        Ref<Array<Ref<Node>>> nodes = Array<Ref<Node>>::New(kNodesPerThread);
        allocation.slotBytes = ScriptHeap::GetSlotSize(nodes.GetObject());
        for (int i = 0; i < kNodesPerThread; ++i)
        {
            nodes->Set(i, New<Node>(allocation.thread * kNodesPerThread + i));
            allocation.slotBytes += ScriptHeap::GetSlotSize(nodes->Get(i).GetObject());
        }
        allocation.handle = NewStrongHandle(nodes.GetObject());
    }

    // Threads take slots from runs of their own, beside each other and the
    // main thread: no slot is handed out twice, the heap finds every object,
    // the byte count is exact while the threads run and after they exit, and
    // a collection frees what they made.
    TEST_F(ScriptRuntimeTest, ThreadRuns_WorkersAllocateBesideTheMainThread)
    {
        const size_t before = GetBytesInUse();
        Allocation allocations[kWorkerCount + 1];
        Thread workers[kWorkerCount];
        for (int t = 0; t < kWorkerCount; ++t)
        {
            allocations[t].thread = t;
            workers[t].Run([](void* data) -> void* {
                AttachCurrentThread();
                {
                    ScriptAccessScope scope;
                    AllocateNumberedNodes(*static_cast<Allocation*>(data));
                }
                DetachCurrentThread();
                return nullptr;
            }, &allocations[t]);
        }
        allocations[kWorkerCount].thread = kWorkerCount;
        AllocateNumberedNodes(allocations[kWorkerCount]);
        for (Thread& worker : workers)
            worker.WaitForExit(false);

        size_t expectedBytes = before;
        for (const Allocation& allocation : allocations)
        {
            Ref<Array<Ref<Node>>> nodes = Ref<Array<Ref<Node>>>::FromObject(GetHandleTarget(allocation.handle));
            int wrong = 0, unfound = 0;
            for (int i = 0; i < kNodesPerThread; ++i)
            {
                Node* node = static_cast<Node*>(nodes->Get(i).GetObject());
                wrong += node->m_Value != allocation.thread * kNodesPerThread + i;
                unfound += ScriptHeap::FindObject(reinterpret_cast<const char*>(node) + 20) != node;
            }
            EXPECT_EQ(0, wrong) << "thread " << allocation.thread;
            EXPECT_EQ(0, unfound) << "thread " << allocation.thread;
            expectedBytes += allocation.slotBytes;
        }
        EXPECT_EQ(expectedBytes, GetBytesInUse());
        EXPECT_GE(ScriptHeap::GetBytesAllocatedSinceSweep(), expectedBytes - before);

        for (const Allocation& allocation : allocations)
            FreeHandle(allocation.handle);
        FullGarbageCollectExact();
        FullGarbageCollectExact(); // quarantined slots (debug and stress) free a sweep later
        EXPECT_EQ(before, GetBytesInUse());
    }
}
