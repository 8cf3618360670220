/*
 * Tests the instance-ID map by itself and under threads. The first two tests fill a local map by
 * hand with objects whose given IDs Produce kept out of the process-wide map. The last two produce
 * with ID 0, so the objects take runtime IDs and enter the process-wide map from several threads
 * at once. Each test destroys the objects it made after its checks.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <vector>
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"

namespace
{
    // Objects with the given positive IDs that are in no map (as the loading
    // thread makes them).
    std::vector<Object*> ProduceUnmapped(int32_t firstID, int count)
    {
        std::vector<Object*> objects;
        // IDs advance by 2: a first ID of 2 and a count of 1000 give 2, 4, up to 2000.
        for (int i = 0; i < count; ++i)
            objects.push_back(Object::Produce(TestObject::GetStaticTypeRecord(), firstID + 2 * i, kMemBaseObject, kCreateObjectFromNonMainThread));
        return objects;
    }

    void DestroyAll(const std::vector<Object*>& objects)
    {
        for (Object* object : objects)
            DestroySingleObject(object);
    }

    TEST(InstanceIDMap, KeepsTheFirstObjectOfAnIDAndRefusesReservedIDs)
    {
        InstanceIDMap map;
        EXPECT_EQ(131072u, map.bucket_count());
        std::vector<Object*> objects = ProduceUnmapped(10, 1);
        // Two objects can carry ID 10 here because neither is mapped on production.
        std::vector<Object*> sameID = ProduceUnmapped(10, 1);
        // -2 is the map's deleted key, so storing it would make a live entry look erased.
        std::vector<Object*> reserved = ProduceUnmapped(-2, 1);

        EXPECT_TRUE(map.Insert(objects[0]));
        EXPECT_FALSE(map.Insert(sameID[0]));
        EXPECT_EQ(objects[0], map.Find(10));
        EXPECT_FALSE(map.Insert(reserved[0]));
        EXPECT_EQ(nullptr, map.Find(-2));
        EXPECT_TRUE(map.Erase(10));
        EXPECT_FALSE(map.Erase(10));
        EXPECT_EQ(nullptr, map.Find(10));

        DestroyAll(objects);
        DestroyAll(sameID);
        DestroyAll(reserved);
    }

    TEST(InstanceIDMap, ShrinksOnTheInsertionAfterMostEntriesWereErased)
    {
        InstanceIDMap map;
        const std::vector<Object*> objects = ProduceUnmapped(2, 1000);
        for (Object* object : objects)
            ASSERT_TRUE(map.Insert(object));
        for (size_t i = 10; i < objects.size(); ++i)
            map.Erase(objects[i]->GetInstanceID());
        // Erasing 990 entries leaves the bucket array at its size; the shrinking waits for an
        // insertion.
        EXPECT_EQ(131072u, map.bucket_count());

        std::vector<Object*> extra = ProduceUnmapped(5000, 1);
        map.Insert(extra[0]);
        // Ten survivors and the new object make 11 entries, which now sit in 32 buckets.
        EXPECT_EQ(32u, map.bucket_count());
        // The rebuild has to carry the survivors over: IDs 2 to 20 are still found, 22 to 2000 are
        // not.
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(i < 10 ? objects[i] : nullptr, map.Find(objects[i]->GetInstanceID())) << i;
        EXPECT_EQ(extra[0], map.Find(5000));

        DestroyAll(objects);
        DestroyAll(extra);
    }

    // Every allocation gets an ID of its own: the value the atomic add
    // returned, not the counter read back afterwards.
    TEST(InstanceIDMap, ConcurrentProductionGivesEveryObjectItsOwnMappedID)
    {
        const int kThreads = 4;
        const int kPerThread = 2000;
        // Sized before the threads start, so each thread appends to its own inner vector and needs
        // no lock.
        std::vector<std::vector<Object*>> produced(kThreads);
        RunOnThreads(kThreads, [&](int thread) {
            for (int i = 0; i < kPerThread; ++i)
                produced[thread].push_back(Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        });

        std::vector<int32_t> ids;
        for (const std::vector<Object*>& objects : produced)
        {
            for (Object* object : objects)
            {
                ASSERT_NE(nullptr, object);
                ids.push_back(object->GetInstanceID());
                // GetInstanceIDMap expects its caller to hold the lock; it is released again at
                // the end of each pass.
                InstanceIDMapLock lock;
                EXPECT_EQ(object, GetInstanceIDMap()->Find(object->GetInstanceID()));
            }
        }
        std::sort(ids.begin(), ids.end());
        // Sorting brings equal IDs together, so finding no equal neighbours proves all 8000
        // distinct.
        EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
        for (const std::vector<Object*>& objects : produced)
            DestroyAll(objects);
    }

    // Another thread inserts and erases (and so rebuilds the bucket array)
    // while the main thread searches by type.
    TEST(InstanceIDMap, TypeSearchesRunSafelyBesideInsertionsOnOtherThreads)
    {
        std::atomic<bool> done(false);
        Thread worker;
        // The lambda captures nothing and receives the flag through the data pointer instead.
        worker.Run([](void* data) -> void* {
            for (int round = 0; round < 20; ++round)
            {
                std::vector<Object*> objects;
                for (int i = 0; i < 300; ++i)
                    objects.push_back(Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
                DestroyAll(objects);
            }
            static_cast<std::atomic<bool>*>(data)->store(true);
            return nullptr;
        }, &done);

        int searches = 0;
        // The second condition forces at least one search even if the worker finishes first.
        while (!done.load() || searches == 0)
        {
            dynamic_array<int32_t> ids;
            Object::FindInstanceIDsOfType(TestObject::GetStaticTypeRecord(), ids, true);
            // Runtime IDs start at -12 and step down by 2, so an odd or positive value would mean
            // a damaged read.
            for (int32_t id : ids)
                ASSERT_TRUE(id < 0 && id % 2 == 0) << id;
            ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
            ++searches;
        }
        worker.WaitForExit(false);
    }
}
