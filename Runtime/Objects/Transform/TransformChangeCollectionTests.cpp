// Collecting one change system's nodes over the queue in parallel jobs. The
// hierarchies are flat trees built directly, queued on a dispatch of the
// test's own, so the marks and the queue order are exact.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
// What the callbacks saw; batch callbacks come from several jobs at once.
struct CollectionLog
{
    struct Batch
    {
        uint32_t jobIndex;
        std::vector<TransformAccess> nodes;
    };

    std::mutex mutex;
    std::vector<Batch> batches;
    // Queue indices of every hierarchy of interest, read inside each batch call.
    std::vector<TransformHierarchy*> watched;
    std::vector<std::vector<int32_t>> queueIndicesSeen;
    int completions = 0;
    size_t batchesBeforeCompletion = 0;

    static void OnBatch(void* userData, uint32_t jobIndex, const TransformAccess* nodes, uint32_t count)
    {
        CollectionLog& log = *static_cast<CollectionLog*>(userData);
        std::lock_guard<std::mutex> lock(log.mutex);
        log.batches.push_back(Batch{ jobIndex, std::vector<TransformAccess>(nodes, nodes + count) });
        std::vector<int32_t> indices;
        for (TransformHierarchy* h : log.watched)
            indices.push_back(h->m_QueueIndex);
        log.queueIndicesSeen.push_back(indices);
    }

    static void OnDone(void* userData)
    {
        CollectionLog& log = *static_cast<CollectionLog*>(userData);
        ++log.completions;
        log.batchesBeforeCompletion = log.batches.size();
    }

    std::vector<uint32_t> BatchSizes() const
    {
        std::vector<uint32_t> sizes;
        for (const Batch& batch : batches)
            sizes.push_back(static_cast<uint32_t>(batch.nodes.size()));
        return sizes;
    }
};

// A queue with a given worker count. A group the waiting thread started
// itself leaves its link in the group FIFO until some thread dequeues it;
// shutting down drops such links with their groups, so they are taken out
// first.
struct TestJobQueue
{
    explicit TestJobQueue(int32_t workers) : queue(workers, 0x10000, -1, "Collection Test Jobs", "Collection Test") {}
    ~TestJobQueue()
    {
        while (queue.ExecuteOneJob())
        {
        }
    }

    JobQueue queue;
};

class TransformChangeCollectionTest : public ::testing::Test
{
protected:
    TransformChangeCollectionTest()
        : systemA(dispatch.RegisterSystem(kChangeKindPosition)), systemB(dispatch.RegisterSystem(kChangeKindRotation))
    {
    }

    ~TransformChangeCollectionTest() override
    {
        for (TransformHierarchy* h : hierarchies)
        {
            dispatch.DequeueHierarchy(*h);
            TransformHierarchy::Destroy(h);
        }
    }

    // A root with count - 1 children whose pre-order chain visits the
    // children from the last slot down, so chain order is not slot order.
    TransformHierarchy& MakeFlat(uint32_t count)
    {
        TransformHierarchy* h = TransformHierarchy::Create(count);
        hierarchies.push_back(h);
        TransformHierarchy::TakeLeadingSlots(*h, count);
        for (uint32_t node = 0; node < count; ++node)
        {
            h->m_ParentIndex[node] = node == 0 ? -1 : 0;
            h->m_SubtreeSize[node] = node == 0 ? count : 1;
            h->m_ChangedSystems[node] = 0;
            h->m_InterestedSystems[node] = ~0u;
            h->m_Transforms[node] = nullptr;
        }
        std::vector<int32_t> chain = ChainOrder(count);
        for (size_t i = 0; i < chain.size(); ++i)
        {
            h->m_PrevIndex[chain[i]] = i == 0 ? -1 : chain[i - 1];
            h->m_NextIndex[chain[i]] = i + 1 == chain.size() ? -1 : chain[i + 1];
        }
        return *h;
    }

    static std::vector<int32_t> ChainOrder(uint32_t count)
    {
        std::vector<int32_t> chain{ 0 };
        for (int32_t node = static_cast<int32_t>(count) - 1; node > 0; --node)
            chain.push_back(node);
        return chain;
    }

    void Mark(TransformHierarchy& h, int32_t node, int32_t system)
    {
        h.m_ChangedSystems[node] |= 1u << system;
        h.m_PendingSystems |= 1u << system;
        dispatch.QueueHierarchy(h);
    }

    std::vector<TransformHierarchy*> Queue() const
    {
        std::vector<TransformHierarchy*> queue;
        for (size_t i = 0; i < dispatch.GetQueueSize(); ++i)
            queue.push_back(dispatch.GetQueuedHierarchy(i));
        return queue;
    }

    void Collect(int32_t system, CollectionLog& log, JobQueue* queue = nullptr)
    {
        dispatch.GetAndClearChangedTransforms(system, &CollectionLog::OnBatch, &log, &CollectionLog::OnDone, queue);
    }

    TransformChangeDispatch dispatch;
    const int32_t systemA;
    const int32_t systemB;
    std::vector<TransformHierarchy*> hierarchies;
};

bool Has(const TransformHierarchy& h, int32_t node, int32_t system)
{
    return (h.m_ChangedSystems[node] & (1u << system)) != 0;
}

TEST_F(TransformChangeCollectionTest, OneHierarchyGoesOutInBatchesOf32FromOneJobInChainOrder)
{
    struct Case
    {
        uint32_t marked;
        std::vector<uint32_t> batchSizes;
    };
    const Case cases[] = {
        { 70, { 32, 32, 6 } },
        { 64, { 32, 32 } },
        { 1, { 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.marked);
        // Every other chain position is marked for A; all nodes also carry
        // the hasChanged bit, which must survive.
        TransformHierarchy& h = MakeFlat(2 * c.marked + 1);
        const std::vector<int32_t> chain = ChainOrder(2 * c.marked + 1);
        std::vector<int32_t> expected;
        for (size_t i = 0; i < chain.size(); ++i)
        {
            h.m_ChangedSystems[chain[i]] |= 1u << dispatch.GetHasChangedSystem();
            if (i % 2 == 1)
            {
                Mark(h, chain[i], systemA);
                expected.push_back(chain[i]);
            }
        }
        ASSERT_EQ(0, h.m_QueueIndex);

        CollectionLog log;
        Collect(systemA, log);

        EXPECT_EQ(c.batchSizes, log.BatchSizes());
        std::vector<int32_t> reported;
        for (const CollectionLog::Batch& batch : log.batches)
        {
            EXPECT_EQ(0u, batch.jobIndex);
            for (const TransformAccess& access : batch.nodes)
            {
                EXPECT_EQ(&h, access.hierarchy);
                reported.push_back(access.index);
            }
        }
        EXPECT_EQ(expected, reported);
        for (int32_t node : chain)
        {
            EXPECT_FALSE(Has(h, node, systemA)) << node;
            EXPECT_TRUE(Has(h, node, dispatch.GetHasChangedSystem())) << node;
        }
        EXPECT_EQ(1, log.completions);
        EXPECT_EQ(log.batches.size(), log.batchesBeforeCompletion);
        EXPECT_EQ(0u, h.m_PendingSystems);
        EXPECT_EQ(-1, h.m_QueueIndex);
        EXPECT_EQ(0u, dispatch.GetQueueSize());
    }
}

TEST_F(TransformChangeCollectionTest, AHierarchyHoldingAnotherSystemsBitStaysQueuedRenumbered)
{
    // One job (a queue without workers runs everything on the waiting
    // thread): every kept hierarchy is marked while the batch call runs.
    TestJobQueue oneJob(0);
    TransformHierarchy& onlyA = MakeFlat(2);
    TransformHierarchy& aAndB = MakeFlat(2);
    TransformHierarchy& onlyB = MakeFlat(2);
    TransformHierarchy& alsoAAndB = MakeFlat(2);
    Mark(onlyA, 1, systemA);
    Mark(aAndB, 1, systemA);
    Mark(aAndB, 0, systemB);
    Mark(onlyB, 1, systemB);
    Mark(alsoAAndB, 0, systemA);
    Mark(alsoAAndB, 1, systemB);
    ASSERT_EQ((std::vector<TransformHierarchy*>{ &onlyA, &aAndB, &onlyB, &alsoAAndB }), Queue());

    CollectionLog log;
    log.watched = { &onlyA, &aAndB, &onlyB, &alsoAAndB };
    Collect(systemA, log, &oneJob.queue);

    ASSERT_EQ(1u, log.batches.size());
    EXPECT_EQ((std::vector<int32_t>{ -1, TransformChangeDispatch::kQueueIndexKept, TransformChangeDispatch::kQueueIndexKept, TransformChangeDispatch::kQueueIndexKept }), log.queueIndicesSeen[0]);
    EXPECT_EQ((std::vector<TransformHierarchy*>{ &aAndB, &onlyB, &alsoAAndB }), Queue());
    EXPECT_EQ(-1, onlyA.m_QueueIndex);
    EXPECT_EQ(0, aAndB.m_QueueIndex);
    EXPECT_EQ(1, onlyB.m_QueueIndex);
    EXPECT_EQ(2, alsoAAndB.m_QueueIndex);
    EXPECT_EQ(1u << systemB, aAndB.m_PendingSystems);
    // B's marks are untouched; a queued hierarchy without A is not walked.
    EXPECT_TRUE(Has(aAndB, 0, systemB));
    EXPECT_TRUE(Has(onlyB, 1, systemB));
    EXPECT_TRUE(Has(alsoAAndB, 1, systemB));

    // Collecting B then empties the queue.
    CollectionLog second;
    Collect(systemB, second, &oneJob.queue);
    EXPECT_EQ(std::vector<uint32_t>{ 3 }, second.BatchSizes());
    EXPECT_EQ(0u, dispatch.GetQueueSize());
    for (TransformHierarchy* h : { &aAndB, &onlyB, &alsoAAndB })
    {
        EXPECT_EQ(-1, h->m_QueueIndex);
        EXPECT_EQ(0u, h->m_PendingSystems);
    }
}

// The systems worth a collection: those the queued hierarchies were queued
// with, never the hasChanged bit. A system outside the answer collects
// nothing and leaves the queue as it was. Bits taken away behind the
// dispatch's back stay in the answer until a collection, which then answers
// with exactly what it kept.
TEST_F(TransformChangeCollectionTest, SystemsWithQueuedChangesAreTheOnesACollectionFinds)
{
    TestJobQueue oneJob(0);
    const uint32_t hasChanged = 1u << dispatch.GetHasChangedSystem();
    const int32_t systemC = dispatch.RegisterSystem(kChangeKindScale);
    TransformHierarchy& first = MakeFlat(2);
    TransformHierarchy& second = MakeFlat(2);
    EXPECT_EQ(0u, dispatch.GetSystemsWithQueuedChanges());
    Mark(first, 1, systemA);
    Mark(second, 0, systemC);
    first.m_ChangedSystems[0] |= hasChanged;
    first.m_PendingSystems |= hasChanged;
    EXPECT_EQ((1u << systemA) | (1u << systemC), dispatch.GetSystemsWithQueuedChanges());

    CollectionLog none;
    Collect(systemB, none, &oneJob.queue);
    EXPECT_TRUE(none.batches.empty());
    EXPECT_EQ((std::vector<TransformHierarchy*>{ &first, &second }), Queue());
    EXPECT_EQ(0, first.m_QueueIndex);
    EXPECT_EQ(1, second.m_QueueIndex);

    // A queued hierarchy whose pending bits were taken away leaves at the
    // next collection of any system, B's included.
    second.m_PendingSystems = hasChanged;
    EXPECT_EQ((1u << systemA) | (1u << systemC), dispatch.GetSystemsWithQueuedChanges());
    CollectionLog dropping;
    Collect(systemB, dropping, &oneJob.queue);
    EXPECT_TRUE(dropping.batches.empty());
    EXPECT_EQ(std::vector<TransformHierarchy*>{ &first }, Queue());
    EXPECT_EQ(1u << systemA, dispatch.GetSystemsWithQueuedChanges());

    // Bits a queued hierarchy gains later join the answer: through a
    // queueing call, or through a note where no queueing call follows.
    Mark(first, 0, systemB);
    EXPECT_EQ((1u << systemA) | (1u << systemB), dispatch.GetSystemsWithQueuedChanges());
    first.m_ChangedSystems[1] |= 1u << systemC;
    first.m_PendingSystems |= 1u << systemC;
    dispatch.NoteQueuedPending(first);
    EXPECT_EQ((1u << systemA) | (1u << systemB) | (1u << systemC), dispatch.GetSystemsWithQueuedChanges());
    for (int32_t system : { systemA, systemB, systemC })
    {
        CollectionLog log;
        Collect(system, log, &oneJob.queue);
        EXPECT_EQ(std::vector<uint32_t>{ 1 }, log.BatchSizes());
    }
    EXPECT_EQ(0u, dispatch.GetQueueSize());
    EXPECT_EQ(0u, dispatch.GetSystemsWithQueuedChanges());
}

// A lone root is collected without the chain walk; it must come out as the
// root of a larger hierarchy does: reported and cleared when marked, left
// alone when its bit went stale, its other bits and the queue kept alike.
// 40 pairs also carry the lone roots across a full batch.
TEST_F(TransformChangeCollectionTest, ALoneRootIsCollectedAsTheRootOfALargerHierarchy)
{
    TestJobQueue oneJob(0);
    struct Pair
    {
        TransformHierarchy* lone;
        TransformHierarchy* larger;
        bool marked;
        bool keep;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 40; ++i)
    {
        Pair pair{ &MakeFlat(1), &MakeFlat(3), i % 4 != 3, i % 2 == 0 };
        for (TransformHierarchy* h : { pair.lone, pair.larger })
        {
            Mark(*h, 0, systemA);
            if (!pair.marked)
                h->m_ChangedSystems[0] &= ~(1u << systemA);
            if (pair.keep)
                Mark(*h, 0, systemB);
        }
        pairs.push_back(pair);
    }

    CollectionLog log;
    Collect(systemA, log, &oneJob.queue);
    std::set<TransformHierarchy*> reported;
    for (const CollectionLog::Batch& batch : log.batches)
    {
        for (const TransformAccess& access : batch.nodes)
        {
            EXPECT_EQ(0, access.index);
            reported.insert(access.hierarchy);
        }
    }
    EXPECT_EQ(std::vector<uint32_t>({ 32, 28 }), log.BatchSizes());
    for (const Pair& pair : pairs)
    {
        for (TransformHierarchy* h : { pair.lone, pair.larger })
        {
            EXPECT_EQ(pair.marked, reported.count(h) == 1);
            EXPECT_FALSE(Has(*h, 0, systemA));
            EXPECT_EQ(pair.keep, Has(*h, 0, systemB));
            EXPECT_EQ(pair.keep ? 1u << systemB : 0u, h->m_PendingSystems);
            EXPECT_EQ(pair.keep, h->m_QueueIndex >= 0);
        }
    }
}

// Over 1 worker the queue of 8 splits into 4 ranges of 2 (slots 0-1, 2-3,
// 4-5, 6-7); the others use 3 workers: 50 hierarchies in 8 ranges of 7, the
// last with 1.
TEST_F(TransformChangeCollectionTest, ManyHierarchiesOverSeveralJobsReportEachNodeOnceAndCompactTheKept)
{
    struct Case
    {
        const char* name;
        int32_t workers;
        int hierarchyCount;
        bool (*keep)(int index);
        // The exact queue after the call, by creation index; empty: not checked.
        std::vector<int> expectedQueue;
    };
    const Case cases[] = {
        { "holes filled from the last range first", 1, 8, [](int i) { return i == 1 || i >= 5; }, { 1, 7, 6, 5 } },
        { "none kept", 3, 50, [](int) { return false; }, {} },
        { "all kept", 3, 50, [](int) { return true; }, {} },
        { "every third kept", 3, 50, [](int i) { return i % 3 == 0; }, {} },
        { "only the last ranges kept", 3, 50, [](int i) { return i >= 40; }, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestJobQueue jobs(c.workers);
        for (TransformHierarchy* h : hierarchies)
        {
            dispatch.DequeueHierarchy(*h);
            TransformHierarchy::Destroy(h);
        }
        hierarchies.clear();

        // Hierarchy i has 1 + i % 40 nodes; A marks every node whose slot
        // shares a residue with i, so each has at least one; kept ones also
        // hold a B mark on their root.
        std::set<std::pair<TransformHierarchy*, int32_t>> expected;
        std::map<TransformHierarchy*, int> creationIndex;
        for (int i = 0; i < c.hierarchyCount; ++i)
        {
            TransformHierarchy& h = MakeFlat(1 + i % 40);
            creationIndex[&h] = i;
            for (int32_t node = 0; node < static_cast<int32_t>(1 + i % 40); ++node)
            {
                if (node % 3 == i % 3 || node == 0)
                {
                    Mark(h, node, systemA);
                    expected.insert({ &h, node });
                }
            }
            if (c.keep(i))
                Mark(h, 0, systemB);
        }
        const std::vector<TransformHierarchy*> before = Queue();
        ASSERT_EQ(static_cast<size_t>(c.hierarchyCount), before.size());
        const size_t perRange = c.workers == 1 ? 2 : 7;

        CollectionLog log;
        Collect(systemA, log, &jobs.queue);

        std::set<std::pair<TransformHierarchy*, int32_t>> reported;
        std::set<uint32_t> jobIndices;
        for (const CollectionLog::Batch& batch : log.batches)
        {
            EXPECT_LE(batch.nodes.size(), 32u);
            jobIndices.insert(batch.jobIndex);
            for (const TransformAccess& access : batch.nodes)
            {
                EXPECT_TRUE(reported.insert({ access.hierarchy, access.index }).second) << "reported twice";
                // Each job reports only the hierarchies of its own range.
                EXPECT_EQ(batch.jobIndex, creationIndex[access.hierarchy] / perRange);
            }
        }
        EXPECT_EQ(expected, reported);
        EXPECT_EQ(static_cast<size_t>((c.hierarchyCount + perRange - 1) / perRange), jobIndices.size());
        EXPECT_EQ(1, log.completions);

        const std::vector<TransformHierarchy*> after = Queue();
        std::set<TransformHierarchy*> keptExpected;
        for (TransformHierarchy* h : hierarchies)
        {
            for (int32_t node = 0; node < static_cast<int32_t>(h->m_SubtreeSize[0]); ++node)
                EXPECT_FALSE(Has(*h, node, systemA));
            if (c.keep(creationIndex[h]))
            {
                keptExpected.insert(h);
                EXPECT_EQ(1u << systemB, h->m_PendingSystems);
                EXPECT_TRUE(Has(*h, 0, systemB));
            }
            else
            {
                EXPECT_EQ(-1, h->m_QueueIndex);
                EXPECT_EQ(0u, h->m_PendingSystems);
            }
        }
        EXPECT_EQ(keptExpected, std::set<TransformHierarchy*>(after.begin(), after.end()));
        ASSERT_EQ(keptExpected.size(), after.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(static_cast<int32_t>(i), after[i]->m_QueueIndex);
        if (!c.expectedQueue.empty())
        {
            std::vector<int> order;
            for (TransformHierarchy* h : after)
                order.push_back(creationIndex[h]);
            EXPECT_EQ(c.expectedQueue, order);
        }
    }
}

TEST_F(TransformChangeCollectionTest, AnEmptyQueueOrAFailedSystemIndexOnlyCallsTheCompletion)
{
    CollectionLog empty;
    Collect(systemA, empty);
    EXPECT_TRUE(empty.batches.empty());
    EXPECT_EQ(1, empty.completions);
    // Without a completion there is nothing to call at all.
    dispatch.GetAndClearChangedTransforms(systemA, &CollectionLog::OnBatch, &empty, nullptr);
    EXPECT_TRUE(empty.batches.empty());

    // A caller that kept -1 from a failed registration changes nothing.
    TransformHierarchy& h = MakeFlat(3);
    Mark(h, 2, systemA);
    for (int32_t invalid : { -1, TransformChangeDispatch::kMaxSystems })
    {
        CollectionLog log;
        Collect(invalid, log);
        EXPECT_TRUE(log.batches.empty());
        EXPECT_EQ(1, log.completions);
        EXPECT_EQ(0, h.m_QueueIndex);
        EXPECT_TRUE(Has(h, 2, systemA));
    }
}
}
