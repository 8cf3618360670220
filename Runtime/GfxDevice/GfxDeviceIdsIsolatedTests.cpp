// Texture and compute-buffer ids come from process-wide counters: their first
// values show only in a process where nothing took one before.
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
TEST(GfxDeviceIds, CountersStartAtTheirFirstIdsAndStayDistinct)
{
    TestGfxDevice device;
    // These two ids are taken before the threads start, which is why the threaded range below
    // begins at 13.
    EXPECT_EQ(11u, device.CreateTextureID());
    EXPECT_EQ(12u, device.CreateTextureID());
    EXPECT_EQ(1u, device.CreateComputeBufferID());

    const int kThreads = 8;
    const int kPerThread = 1000;
    std::vector<std::vector<TextureID>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // Each thread appends to its own vector, so the id counter is what the threads contend
        // for.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[t].push_back(device.CreateTextureID());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<TextureID> all;
    for (const std::vector<TextureID>& some : ids)
        all.insert(all.end(), some.begin(), some.end());
    std::sort(all.begin(), all.end());
    // In sorted order a duplicate would sit next to its twin. With 8000 distinct ids, a first of
    // 13 and a last of 8012 also prove that none was skipped.
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    EXPECT_EQ(13u, all.front());
    EXPECT_EQ(12u + kThreads * kPerThread, all.back());
}
}
