/*
 * Checks the declaration cache through its public calls, with a counting subclass standing in for
 * a device. One test races threads on a single new layout, one follows keys through lookup, merge
 * and clear, and one checks that proxies die without taking the real declaration along. Merging
 * and clearing happen on the test's own thread while no lookup runs, as the cache requires.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

namespace
{
// Counts what it makes and frees; creation is slow enough that racing
// threads overlap inside it.
class CountingCache : public VertexDeclarationCache
{
public:
    ~CountingCache() override { Clear(); }
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override
    {
        ++created;
        std::this_thread::yield();
        return new VertexDeclarationGLES(layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        ++destroyed;
        delete declaration;
    }

    // Atomic because creation runs on whichever racing thread gets there first; destruction runs
    // only on the test's thread, through Clear, so a plain int does.
    std::atomic<int> created{ 0 };
    int destroyed = 0;
};

VertexChannelLayout MakeLayout(uint8_t lastByte)
{
    VertexChannelLayout layout = {};
    layout.channels[0] = { 0, 0, 0, 3 };
    // Keys are compared with memcmp, so the channels not set here must be zero for two calls with
    // one value to give the same key.
    layout.channels[kVertexChannelCount - 1].dimension = lastByte;
    return layout;
}
}

TEST(VertexDeclarationCache, EightThreadsAskingForOneNewLayoutGetOneDeclaration)
{
    CountingCache cache;
    const VertexChannelLayout layout = MakeLayout(2);
    std::vector<VertexDeclaration*> answers(8, nullptr);
    // Holds the threads at the gate until all are started; otherwise the first could finish its
    // lookup before the last exists.
    std::atomic<bool> go{ false };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            // Each thread writes its own slot of a vector sized beforehand, so the answers need no
            // lock. The index is captured by value because the loop goes on changing it.
            answers[i] = cache.GetVertexDeclaration(layout);
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cache.created.load(), 1);
    for (VertexDeclaration* answer : answers)
        EXPECT_EQ(answer, answers[0]);
    EXPECT_NE(answers[0], nullptr);
}

TEST(VertexDeclarationCache, KeysMergeAndClear)
{
    CountingCache cache;
    VertexDeclaration* first = cache.GetVertexDeclaration(MakeLayout(1));
    VertexDeclaration* other = cache.GetVertexDeclaration(MakeLayout(2));
    EXPECT_NE(first, other) << "layouts differing in the last byte are two keys";
    EXPECT_EQ(cache.GetVertexDeclaration(MakeLayout(1)), first);
    EXPECT_EQ(cache.created.load(), 2);

    cache.MergePending();
    EXPECT_EQ(cache.GetVertexDeclaration(MakeLayout(1)), first);
    EXPECT_EQ(cache.GetVertexDeclaration(MakeLayout(2)), other);
    EXPECT_EQ(cache.created.load(), 2) << "a merged layout is found in the main map";

    cache.Clear();
    EXPECT_EQ(cache.destroyed, 2);
    cache.GetVertexDeclaration(MakeLayout(1));
    EXPECT_EQ(cache.created.load(), 3) << "after Clear a known layout is made again";
}

TEST(VertexDeclarationCache, ProxiesKeepTheirLayoutAndLeaveTheRealDeclaration)
{
    VertexDeclarationCacheGLES real;
    const VertexChannelLayout layout = MakeLayout(7);
    VertexDeclaration* realDeclaration = real.GetVertexDeclaration(layout);
    EXPECT_EQ(memcmp(&static_cast<VertexDeclarationGLES*>(realDeclaration)->layout, &layout, sizeof(layout)), 0);
    {
        ThreadedVertexDeclarationCache threaded;
        auto* proxy = static_cast<ThreadedVertexDeclaration*>(threaded.GetVertexDeclaration(layout));
        EXPECT_EQ(proxy->realDeclaration, nullptr);
        EXPECT_EQ(memcmp(&proxy->layout, &layout, sizeof(layout)), 0);
        // Sets by hand what ResolveNewThreadedVertexDeclaration would set, so the test needs no
        // GfxDevice.
        proxy->realDeclaration = real.GetVertexDeclaration(proxy->layout);
        // The proxy is gone after this, so the checks below look only at the real declaration.
        threaded.Clear();
    }
    // The real cache still hands out the same live declaration.
    EXPECT_EQ(real.GetVertexDeclaration(layout), realDeclaration);
    EXPECT_EQ(memcmp(&static_cast<VertexDeclarationGLES*>(realDeclaration)->layout, &layout, sizeof(layout)), 0);
}
