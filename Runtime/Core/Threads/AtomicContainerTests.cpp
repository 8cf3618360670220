/*
 * Exercises the 16-byte compare-and-swap and the lock-free stack, queue and list, first with
 * single-threaded cases that fix order and tags, then with threads competing for the same
 * container. The concurrent tests check their results after RunOnThreads, using visit counts or
 * sets of node addresses to show that no node was lost or handed out twice. Stack and list tests
 * hold their nodes themselves, while queue nodes are allocated singly because the queue keeps one
 * of them.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicList.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"

namespace
{
const int kThreadCount = 8;
// Must divide evenly by the thread count and by half of it: 512 nodes per thread, 1024 per
// producer. The queue's consumers run until this many entries have arrived, so an uneven split
// would leave them looping for ever.
const int kNodeCount = 4096;

// Leaves the next of the last node alone; PushAll sets it when it joins the chain to the stack.
void LinkChain(std::vector<AtomicNode>& nodes)
{
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
}

TEST(Atomic128, FailedCompareExchangeReportsTheValueFound)
{
    AtomicTaggedPointer word;
    int target = 0;
    AtomicStore128(&word, &target, 7);
    // The pointer matches and only the tag is out of date, so a swap here would mean that the tag
    // is ignored.
    TaggedPointer expected = MakeTaggedPointer(&target, 6);
    EXPECT_FALSE(AtomicCompareExchange128(&word, expected, MakeTaggedPointer(nullptr, 8)));
    EXPECT_EQ(&target, expected.pointer);
    EXPECT_EQ(7u, expected.tag);
    // The failed call put the value found into expected, so the retry needs no separate load.
    EXPECT_TRUE(AtomicCompareExchange128(&word, expected, MakeTaggedPointer(nullptr, 8)));
    const TaggedPointer old = AtomicExchange128(&word, MakeTaggedPointer(&target, 9));
    EXPECT_EQ(nullptr, old.pointer);
    EXPECT_EQ(8u, old.tag);
    AtomicClear128(&word);
    EXPECT_EQ(nullptr, AtomicLoad128(&word).pointer);
    EXPECT_EQ(0u, AtomicLoadAcquire128(&word).tag);
}

// Gives each test a new stack. The nodes belong to the test bodies and are gone when this
// destructor runs, and the bodies empty the stack before they end.
class AtomicStackTest : public testing::Test
{
protected:
    AtomicStack* stack = CreateAtomicStack();
    ~AtomicStackTest() override { DestroyAtomicStack(stack); }
};

TEST_F(AtomicStackTest, PopsInReverseOrderAndBumpsTheTagOnEveryChange)
{
    AtomicNode a, b;
    EXPECT_EQ(nullptr, stack->Pop());
    EXPECT_EQ(0u, stack->GetTag());
    stack->Push(&a);
    stack->Push(&b);
    EXPECT_EQ(2u, stack->GetTag());
    EXPECT_EQ(&b, stack->Pop());
    EXPECT_EQ(&a, stack->Pop());
    EXPECT_EQ(nullptr, stack->Pop());
    // Two pushes and two successful pops make 4. The two pops that found nothing left the tag
    // alone.
    EXPECT_EQ(4u, stack->GetTag());
    EXPECT_TRUE(stack->IsEmpty());
}

TEST_F(AtomicStackTest, PushAllAndPopAllMoveWholeChains)
{
    std::vector<AtomicNode> chain(3);
    AtomicNode below;
    stack->Push(&below);
    LinkChain(chain);
    // Takes only the two ends of a linked chain and puts it on top in its own order, so chain[0]
    // comes off first and chain[2] leads on to below.
    stack->PushAll(&chain[0], &chain[2]);
    EXPECT_EQ(&chain[0], stack->Pop());
    // The nodes come back still linked, in pop order and ending in null, so one call hands over
    // the rest of the stack.
    AtomicNode* all = stack->PopAll();
    ASSERT_EQ(&chain[1], all);
    EXPECT_EQ(&chain[2], all->next);
    EXPECT_EQ(&below, chain[2].next);
    EXPECT_EQ(nullptr, below.next);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(nullptr, stack->PopAll());
}

// Threads pop and push the same nodes as fast as they can; a pop fooled by a
// node taken and put back in between would lose or duplicate nodes.
TEST_F(AtomicStackTest, ConcurrentPopAndPushKeepsEveryNode)
{
    // Only 32 nodes for 8 threads, so the same addresses return to the top again and again.
    std::vector<AtomicNode> nodes(kThreadCount * 4);
    for (AtomicNode& node : nodes)
        stack->Push(&node);
    RunOnThreads(kThreadCount, [&](int) {
        for (int i = 0; i < 20000; ++i)
        {
            AtomicNode* node = stack->Pop();
            if (node != nullptr)
                stack->Push(node);
        }
    });
    std::set<AtomicNode*> found;
    // A node handed out twice fails the insertion; a lost one shows in the final size.
    while (AtomicNode* node = stack->Pop())
        EXPECT_TRUE(found.insert(node).second);
    EXPECT_EQ(nodes.size(), found.size());
}

TEST_F(AtomicStackTest, ConcurrentMovesPassEveryNodeExactlyOnce)
{
    std::vector<AtomicNode> nodes(kNodeCount);
    std::vector<std::atomic<int> > visits(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i)
    {
        // The index travels in the node's data, so whichever thread pops the node knows which
        // counter to raise.
        nodes[i].data[0] = reinterpret_cast<void*>(intptr_t(i));
        stack->Push(&nodes[i]);
    }
    AtomicStack* done = CreateAtomicStack();
    RunOnThreads(kThreadCount, [&](int) {
        // Nothing is pushed back onto this stack, so a null means it is drained and the thread can
        // stop.
        while (AtomicNode* node = stack->Pop())
        {
            ++visits[reinterpret_cast<intptr_t>(node->data[0])];
            done->Push(node);
        }
    });
    for (int i = 0; i < kNodeCount; ++i)
        ASSERT_EQ(1, visits[i].load()) << i;
    int moved = 0;
    while (done->Pop() != nullptr)
        ++moved;
    EXPECT_EQ(kNodeCount, moved);
    DestroyAtomicStack(done);
}

// Queue nodes end up freed by the queue (its last dummy), so they are
// allocated the way the queue allocates its own.
AtomicNode* NewQueueNode(intptr_t value)
{
    AtomicNode* node = NewWithLabel<AtomicNode>(kMemThread);
    // Three consecutive values let a test see that each data slot is carried over, not just the
    // first.
    node->data[0] = reinterpret_cast<void*>(value);
    node->data[1] = reinterpret_cast<void*>(value + 1);
    node->data[2] = reinterpret_cast<void*>(value + 2);
    return node;
}

intptr_t ValueOf(const AtomicNode* node)
{
    return reinterpret_cast<intptr_t>(node->data[0]);
}

class AtomicQueueTest : public testing::Test
{
protected:
    AtomicQueue* queue = CreateAtomicQueue();
    ~AtomicQueueTest() override { DestroyAtomicQueue(queue); }
};

TEST_F(AtomicQueueTest, DequeueHandsBackANodeCarryingTheOldestData)
{
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_TRUE(queue->IsEmptyForSoleConsumer());
    EXPECT_EQ(nullptr, queue->Dequeue());
    AtomicNode* enqueued = NewQueueNode(10);
    queue->Enqueue(enqueued);
    EXPECT_FALSE(queue->IsEmpty());
    EXPECT_FALSE(queue->IsEmptyForSoleConsumer());
    AtomicNode* dequeued = queue->Dequeue();
    ASSERT_NE(nullptr, dequeued);
    // The enqueued node stays behind as the queue's dummy.
    EXPECT_NE(enqueued, dequeued);
    EXPECT_EQ(10, ValueOf(dequeued));
    EXPECT_EQ(reinterpret_cast<void*>(11), dequeued->data[1]);
    EXPECT_EQ(reinterpret_cast<void*>(12), dequeued->data[2]);
    EXPECT_TRUE(queue->IsEmpty());
    // Read from the head the dequeue moved, not the first dummy.
    EXPECT_TRUE(queue->IsEmptyForSoleConsumer());
    EXPECT_EQ(nullptr, queue->Dequeue());
    // The test owns the node that Dequeue returned. The enqueued one now belongs to the queue and
    // must not be deleted here.
    DeleteWithLabel(dequeued, kMemThread);
}

TEST_F(AtomicQueueTest, KeepsFirstInFirstOutAcrossEnqueueAll)
{
    AtomicNode* first = NewQueueNode(1);
    AtomicNode* chain[] = { NewQueueNode(2), NewQueueNode(3), NewQueueNode(4) };
    chain[0]->next = chain[1];
    chain[1]->next = chain[2];
    queue->Enqueue(first);
    // Only the ends are passed, so the links between them have to be set beforehand.
    queue->EnqueueAll(chain[0], chain[2]);
    for (intptr_t expected = 1; expected <= 4; ++expected)
    {
        EXPECT_FALSE(queue->IsEmptyForSoleConsumer());
        AtomicNode* node = queue->Dequeue();
        ASSERT_NE(nullptr, node);
        // Compares the data, not the address, because a dequeued node is not the one that was
        // enqueued with that value.
        EXPECT_EQ(expected, ValueOf(node));
        DeleteWithLabel(node, kMemThread);
    }
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_TRUE(queue->IsEmptyForSoleConsumer());
}

TEST_F(AtomicQueueTest, ManyProducersAndConsumersPassEveryEntryExactlyOnce)
{
    // The first half of the threads produce and the rest consume. Values are index * perProducer +
    // i, so thread 1 covers 1024 to 2047 and no value occurs twice.
    const int producers = kThreadCount / 2;
    const int perProducer = kNodeCount / producers;
    std::vector<std::atomic<int> > seen(kNodeCount);
    std::atomic<int> dequeued{ 0 };
    std::vector<std::vector<AtomicNode*> > returned(kThreadCount);
    RunOnThreads(kThreadCount, [&](int index) {
        if (index < producers)
        {
            for (int i = 0; i < perProducer; ++i)
                queue->Enqueue(NewQueueNode(index * perProducer + i));
            return;
        }
        // An empty queue does not mean the end, as producers may still be adding; the shared count
        // of dequeued entries decides instead.
        while (dequeued.load() < kNodeCount)
        {
            if (AtomicNode* node = queue->Dequeue())
            {
                ++seen[ValueOf(node)];
                ++dequeued;
                // Nodes are kept until the threads are done: an address freed here could be
                // allocated again and look like a duplicate below. Each consumer appends only to
                // its own vector, so no lock is needed.
                returned[index].push_back(node);
            }
        }
    });
    for (int i = 0; i < kNodeCount; ++i)
        ASSERT_EQ(1, seen[i].load()) << i;
    EXPECT_TRUE(queue->IsEmpty());
    std::set<AtomicNode*> distinct;
    for (const std::vector<AtomicNode*>& nodes : returned)
    {
        for (AtomicNode* node : nodes)
        {
            EXPECT_TRUE(distinct.insert(node).second);
            DeleteWithLabel(node, kMemThread);
        }
    }
    EXPECT_EQ(size_t(kNodeCount), distinct.size());
}

TEST(AtomicList, AddNeedsTheExpectedTagAndKeepsIt)
{
    AtomicList list;
    AtomicNode a, b, c;
    list.Init(&a, 7);
    b.next = &c;
    // An outdated tag must leave everything as it was, including the link from b to c.
    EXPECT_FALSE(list.Add(&b, &b, 6));
    EXPECT_EQ(&a, list.LoadFirst());
    EXPECT_EQ(7u, list.LoadTag());
    EXPECT_EQ(&c, b.next);

    // On success the last node is linked to the old first one. The tag stays at 7, unlike the
    // stack's, which changes with a push.
    EXPECT_TRUE(list.Add(&b, &b, 7));
    EXPECT_EQ(&b, list.LoadFirst());
    EXPECT_EQ(&a, b.next);
    EXPECT_EQ(7u, list.LoadTag());
}

TEST(AtomicList, TakeIfTagAndClear)
{
    struct TakeCase
    {
        bool sameFirst;
        uint64_t tag;
        bool taken;
    };
    // Taking needs both the expected first node and the expected tag. Success empties the list and
    // raises the tag from 3 to 4; a mismatch in either changes nothing.
    const TakeCase cases[] = {
        { true, 3, true },
        { true, 2, false },
        { false, 3, false },
    };
    for (const TakeCase& c : cases)
    {
        AtomicList list;
        AtomicNode a, other;
        list.Init(&a, 3);
        AtomicNode* first = c.sameFirst ? &a : &other;
        EXPECT_EQ(c.taken ? &a : nullptr, list.TakeIfTag(first, c.tag));
        EXPECT_EQ(c.taken ? nullptr : &a, list.LoadFirst());
        EXPECT_EQ(c.taken ? 4u : 3u, list.LoadTag());
    }

    AtomicList list;
    AtomicNode a;
    list.Init(&a, 3);
    // Clear has no condition: it returns the old first node and sets the tag to the value given,
    // here from 3 straight to 10.
    EXPECT_EQ(&a, list.Clear(10));
    EXPECT_EQ(nullptr, list.LoadFirst());
    EXPECT_EQ(10u, list.LoadTag());
}

TEST(AtomicList, ConcurrentAddsUnderOneTagKeepEveryNode)
{
    AtomicList list;
    list.Init(nullptr, 5);
    std::vector<AtomicNode> nodes(kNodeCount);
    const int perThread = kNodeCount / kThreadCount;
    RunOnThreads(kThreadCount, [&](int index) {
        for (int i = 0; i < perThread; ++i)
        {
            AtomicNode* node = &nodes[index * perThread + i];
            // Adding does not change the tag, so an Add that loses a race to another thread must
            // still succeed in the end; only a different tag may refuse it.
            EXPECT_TRUE(list.Add(node, node, 5));
        }
    });
    EXPECT_EQ(5u, list.LoadTag());
    AtomicNode* first = list.LoadFirst();
    // The chain stays linked after it is taken, so it can be walked from the first node.
    ASSERT_EQ(first, list.TakeIfTag(first, 5));
    std::set<AtomicNode*> found;
    for (AtomicNode* node = first; node != nullptr; node = node->next)
        EXPECT_TRUE(found.insert(node).second);
    EXPECT_EQ(size_t(kNodeCount), found.size());
    // Taking the chain moved the tag on from 5, so a late Add under the old tag is refused.
    EXPECT_FALSE(list.Add(&nodes[0], &nodes[0], 5));
}
}
