#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Rendering/Sprites/SpriteOutlineRemovalQueue.h"

// Random runs of requeues and leaves: after every step the queue's cheapest
// vertex is the one a scan of the queued vertices picks (least cost +
// accumulated cost, ties to the lower place). The costs are drawn from a
// few values so keys tie often, and include +0 and -0 (which tie), infinity
// and the costs that cannot go (negative, not a number).
TEST(SpriteOutlineRemovalQueue, TheCheapestIsTheOneAScanOfTheQueuedVerticesPicks)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float costs[] = { 0.0f, -0.0f, 0.5f, 0.5f, 1.0f, 2.0f, 3.25f, 1e30f, inf, -1.0f, std::nanf("") };
    const float accumulated[] = { 0.0f, -0.0f, 0.5f, 1.5f, 1e30f };
    const size_t counts[] = { 1, 2, 5, 17, 64, 300 };
    uint32_t seed = 3;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (size_t count : counts)
    {
        SCOPED_TRACE(testing::Message() << count << " vertices");
        SpriteOutlineRemovalQueue queue(count);
        std::vector<bool> queued(count, false);
        std::vector<float> keys(count, 0.0f);
        int32_t wrong = 0;
        for (size_t step = 0; step < count * 12; ++step)
        {
            const size_t place = next() % count;
            if (next() % 4 == 0)
            {
                queue.Leave(place);
                queued[place] = false;
            }
            else
            {
                SpriteOutlinePoint point = {};
                point.cost = costs[next() % (sizeof(costs) / sizeof(costs[0]))];
                point.accumulatedCost = accumulated[next() % (sizeof(accumulated) / sizeof(accumulated[0]))];
                queue.Requeue(point, place);
                queued[place] = point.cost >= 0.0f;
                keys[place] = point.cost + point.accumulatedCost;
            }
            size_t expected = SpriteOutlineRemovalQueue::kNone;
            for (size_t i = 0; i < count; ++i)
                if (queued[i] && (expected == SpriteOutlineRemovalQueue::kNone || keys[i] < keys[expected]))
                    expected = i;
            wrong += queue.Cheapest() != expected ? 1 : 0;
        }
        EXPECT_EQ(0, wrong);
    }
}
