// The priority queue's order and bucket pool, and the search path chain.
#include <gtest/gtest.h>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/Pathfinding/PriorityQueue.h"
#include "Scripts/Game/Pathfinding/SearchPath.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    using namespace TarvoGame;
    using GameTests::Text;
    typedef PriorityQueue<float, Ref<String>> TextQueue;

    std::string PopText(const Ref<TextQueue>& queue) { return queue->Pop()->ToUTF8().c_str(); }

    TEST(PriorityQueueTest, PopsTheOldestValueOfTheSmallestKeyAndPoolsEmptiedBuckets)
    {
        ScriptFrameScope frame;
        Ref<TextQueue> queue = New<TextQueue>();
        queue->Push(2.0f, Text("a"));
        queue->Push(1.0f, Text("b"));
        queue->Push(2.0f, Text("c"));
        queue->Push(1.0f, Text("d"));
        const int32_t pooled = TextQueue::CountPooledBuckets();
        EXPECT_EQ("b", PopText(queue));
        EXPECT_EQ("d", PopText(queue));
        EXPECT_EQ(pooled + 1, TextQueue::CountPooledBuckets()) << "key 1's bucket went back when its last value left";
        EXPECT_EQ("a", PopText(queue));
        EXPECT_FALSE(queue->IsEmpty());
        EXPECT_EQ("c", PopText(queue));
        EXPECT_TRUE(queue->IsEmpty());
        EXPECT_EQ(pooled + 2, TextQueue::CountPooledBuckets());

        // Keys compare exactly: the nearest float above 1 is a key of its own,
        // and a many-key heap still pops in key order.
        const float keys[] = { 5, 3, 1.0000001f, 9, 1, 7, 3, 0.5f };
        const char* values[] = { "5", "3a", "1+", "9", "1", "7", "3b", "0.5" };
        for (int i = 0; i < 8; ++i)
            queue->Push(keys[i], Text(values[i]));
        std::vector<std::string> order;
        while (!queue->IsEmpty())
            order.push_back(PopText(queue));
        EXPECT_EQ((std::vector<std::string>{ "0.5", "1", "1+", "3a", "3b", "5", "7", "9" }), order);
    }

    // Keys come and go while the heap grows past its first size: every pop
    // must still give the oldest value of the smallest key, which fails if a
    // key's bucket is lost or mixed up with another as the heap moves keys,
    // as emptied keys leave and new ones come, or as the heap grows
    // (checked against a plain ordered map of queues).
    TEST(PriorityQueueTest, PopsInOrderWhileKeysComeAndGoAndTheHeapGrows)
    {
        ScriptFrameScope frame;
        Ref<TextQueue> queue = New<TextQueue>();
        std::map<float, std::deque<std::string>> expected;
        uint32_t seed = 7;
        const auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 16; };
        for (int round = 0; round < 3; ++round)
        {
            for (int i = 0; i < 300; ++i)
            {
                const float key = float(next() % 97) * 0.5f;
                const std::string value = std::to_string(round) + ":" + std::to_string(i);
                queue->Push(key, Text(value.c_str()));
                expected[key].push_back(value);
                if (next() % 3 == 0)
                {
                    auto smallest = expected.begin();
                    ASSERT_EQ(smallest->second.front(), PopText(queue)) << "round " << round << ", push " << i;
                    smallest->second.pop_front();
                    if (smallest->second.empty())
                        expected.erase(smallest);
                }
            }
            // Half drained before the next round refills it.
            for (size_t left = expected.size() / 2; expected.size() > left;)
            {
                auto smallest = expected.begin();
                ASSERT_EQ(smallest->second.front(), PopText(queue)) << "draining round " << round;
                smallest->second.pop_front();
                if (smallest->second.empty())
                    expected.erase(smallest);
            }
        }
        // A cleared queue takes as many new keys as its heap holds, then
        // pops them all in order.
        queue->Clear();
        EXPECT_TRUE(queue->IsEmpty());
        for (int i = 0; i < 128; ++i)
            queue->Push(float(127 - i), Text(std::to_string(127 - i).c_str()));
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(std::to_string(i), PopText(queue)) << "after the clear";
        EXPECT_TRUE(queue->IsEmpty());
    }

    // Float keys map through their own table, any other key type through
    // the general dictionary: the same pushes, pops and clears on both (the
    // general queue's keys four times the float ones, exact in both types)
    // must give the same values in the same order. The keys tie often (FIFO
    // within a key), come back after their key emptied, and outgrow the
    // first table many times over; the clear lands with keys live.
    TEST(PriorityQueueTest, TheFloatKeyTableAgreesWithTheGeneralMap)
    {
        ScriptFrameScope frame;
        typedef PriorityQueue<int32_t, Ref<String>> GeneralQueue;
        Ref<TextQueue> fast = New<TextQueue>();
        Ref<GeneralQueue> general = New<GeneralQueue>();
        // More buckets pooled than the run ever holds keys at once, so it
        // takes every bucket from the pools: once both queues are empty,
        // each pool must hold again what it held before.
        for (int32_t k = 0; k < 1600; ++k)
        {
            fast->Push(float(k), Text("warm"));
            general->Push(k, Text("warm"));
        }
        fast->Clear();
        general->Clear();
        const int32_t fastPooled = TextQueue::CountPooledBuckets(), generalPooled = GeneralQueue::CountPooledBuckets();
        uint32_t seed = 99;
        const auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 16; };
        int pops = 0;
        for (int round = 0; round < 2; ++round)
        {
            for (int i = 0; i < 2000; ++i)
            {
                // Few distinct keys early (ties), many later (growth).
                const int32_t quarters = int32_t(next() % (i < 500 ? 7 : 1500)) + round * 2;
                const float key = float(quarters) * 0.25f;
                const std::string value = std::to_string(round) + ":" + std::to_string(i);
                fast->Push(key, Text(value.c_str()));
                general->Push(quarters, Text(value.c_str()));
                if (next() % 5 < 2)
                {
                    ASSERT_EQ(general->Pop()->ToUTF8().c_str(), PopText(fast)) << "round " << round << ", push " << i;
                    ++pops;
                }
            }
            if (round == 0)
            {
                fast->Clear();
                general->Clear();
            }
        }
        while (!general->IsEmpty())
        {
            ASSERT_FALSE(fast->IsEmpty());
            ASSERT_EQ(general->Pop()->ToUTF8().c_str(), PopText(fast));
        }
        EXPECT_TRUE(fast->IsEmpty());
        EXPECT_GT(pops, 1000);
        EXPECT_EQ(fastPooled, TextQueue::CountPooledBuckets());
        EXPECT_EQ(generalPooled, GeneralQueue::CountPooledBuckets());

        // +0 and -0 compare equal, so they are one key: one bucket, FIFO.
        const int32_t pooled = TextQueue::CountPooledBuckets();
        fast->Push(0.0f, Text("plus"));
        fast->Push(-0.0f, Text("minus"));
        EXPECT_EQ(pooled - 1, TextQueue::CountPooledBuckets());
        EXPECT_EQ("plus", PopText(fast));
        EXPECT_EQ("minus", PopText(fast));
        EXPECT_EQ(pooled, TextQueue::CountPooledBuckets());

        // NaN equals nothing, itself included: each push of it is a key,
        // and a bucket, of its own.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        fast->Push(nan, Text("first"));
        fast->Push(nan, Text("second"));
        EXPECT_EQ(pooled - 2, TextQueue::CountPooledBuckets());
        EXPECT_EQ("first", PopText(fast));
        EXPECT_EQ("second", PopText(fast));
        EXPECT_TRUE(fast->IsEmpty());
        EXPECT_EQ(pooled, TextQueue::CountPooledBuckets());
    }

    TEST(PriorityQueueTest, ClearPoolsEveryBucketAndNewKeysReuseThem)
    {
        ScriptFrameScope frame;
        Ref<TextQueue> queue = New<TextQueue>();
        for (float key : { 1.0f, 2.0f, 3.0f })
            queue->Push(key, Text("x"));
        queue->Push(2.0f, Text("y"));
        const int32_t pooled = TextQueue::CountPooledBuckets();
        queue->Clear();
        EXPECT_TRUE(queue->IsEmpty());
        EXPECT_EQ(pooled + 3, TextQueue::CountPooledBuckets());
        for (float key : { 4.0f, 5.0f, 6.0f })
            queue->Push(key, Text("z"));
        EXPECT_EQ(pooled, TextQueue::CountPooledBuckets()) << "three new keys took three pooled buckets and made none";
        EXPECT_EQ("z", PopText(queue));
    }

    TEST(PriorityQueueTest, PopOnAnEmptyQueueRaisesAndChangesNothing)
    {
        ScriptFrameScope frame;
        Ref<TextQueue> queue = New<TextQueue>();
        const int32_t pooled = TextQueue::CountPooledBuckets();
        bool raised = false;
        try
        {
            queue->Pop();
        }
        catch (InvalidOperationException*)
        {
            HandledScriptException handled;
            raised = true;
        }
        EXPECT_TRUE(raised);
        EXPECT_TRUE(queue->IsEmpty());
        EXPECT_EQ(pooled, TextQueue::CountPooledBuckets());
        queue->Push(1.0f, Text("after"));
        EXPECT_EQ("after", PopText(queue));
    }

    TEST(SearchPathTest, EnumeratesTheLastStepFirstAndAddsUpItsCost)
    {
        ScriptFrameScope frame;
        Ref<SearchPath<int32_t>> start = New<SearchPath<int32_t>>(1);
        Ref<SearchPath<int32_t>> path = start->AddStep(2, 1.5)->AddStep(3, 2.25);
        EXPECT_DOUBLE_EQ(3.75, path->get_TotalCost());
        EXPECT_DOUBLE_EQ(0.0, start->get_TotalCost()) << "adding a step leaves the receiver as it was";
        EXPECT_TRUE(start->get_PreviousSteps() == nullptr);

        Ref<IEnumerator> steps = path->GetEnumerator();
        std::vector<int32_t> seen;
        while (steps->MoveNext())
            seen.push_back(Unbox<int32_t>(steps->get_Current()));
        EXPECT_EQ((std::vector<int32_t>{ 3, 2, 1 }), seen);
        bool raised = false;
        try
        {
            steps->Reset();
        }
        catch (NotSupportedException*)
        {
            HandledScriptException handled;
            raised = true;
        }
        EXPECT_TRUE(raised);
    }
}
