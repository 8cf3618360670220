/*
 * Counts destructor runs through an outside counter to show that an object dies on its last
 * release and not before. Both forms of Release are covered, for plain and labelled allocation. A
 * second test races the releases across threads.
 */
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct OtherBase
{
    virtual ~OtherBase() {}
    int padding = 0;
};

// The shared base is not the first base, so its address is not the block's.
struct Shared : OtherBase, ThreadSharedObject
{
    explicit Shared(std::atomic<int>* destroyed) : m_Destroyed(destroyed) {}
    ~Shared() override { m_Destroyed->fetch_add(1); }
    // Points outside the object, so the count can still be read after destruction.
    std::atomic<int>* m_Destroyed;
};

TEST(ThreadSharedObject, LastReleaseDestroys)
{
    std::atomic<int> destroyed(0);
    Shared* plain = new Shared(&destroyed);
    EXPECT_EQ(plain->GetRefCount(), 1);
    plain->Retain();
    plain->Release();
    EXPECT_EQ(plain->GetRefCount(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    plain->Release();
    EXPECT_EQ(destroyed.load(), 1);

    Shared* labelled = NewWithLabel<Shared>(kMemTempAlloc, &destroyed);
    labelled->Retain();
    labelled->Release(kMemTempAlloc);
    EXPECT_EQ(destroyed.load(), 1);
    labelled->Release(kMemTempAlloc);
    EXPECT_EQ(destroyed.load(), 2);
}

TEST(ThreadSharedObject, ConcurrentReleasesDestroyOnce)
{
    const int kThreads = 8;
    std::atomic<int> destroyed(0);
    Shared* object = NewWithLabel<Shared>(kMemDefault, &destroyed);
    // Starts at 1 because the new object already holds one reference: 7 retains make 8, one for
    // each thread to release.
    for (int i = 1; i < kThreads; ++i)
        object->Retain();
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([object] { object->Release(kMemDefault); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(destroyed.load(), 1);
}
}
