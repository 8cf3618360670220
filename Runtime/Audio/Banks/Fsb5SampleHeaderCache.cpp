/*
 * Keeps one shared sample-header block per key, so that several users of the same key need only
 * one of them to produce it. Acquire either adds a user to a listed entry or lists a new one, and
 * its `first` result picks the caller's path: the first user must call Finish, the others call
 * Wait. Each successful or failed user then calls Release once. The list and the counts change
 * under the global mutex; only the `loading` flag is polled outside it.
 */
#include "Runtime/Audio/Banks/Fsb5SampleHeaderCache.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Runtime/Audio/Banks/Fsb5Bank.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace Fsb5SampleHeaderCache
{
    struct Entry
    {
        uint8_t key[kKeyBytes];
        uint8_t* block;
        // Users besides the first.
        int references;
        // Atomic so that Wait can poll it without the mutex, which Finish needs to end the wait.
        std::atomic<bool> loading;
        bool failed;
    };

    namespace
    {
        dynamic_array<Entry*>& GetEntries()
        {
            static dynamic_array<Entry*> entries(kMemAudio);
            return entries;
        }

        void Unlink(Entry* entry)
        {
            dynamic_array<Entry*>& entries = GetEntries();
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i] == entry)
                {
                    entries[i] = entries.back();
                    entries.pop_back();
                    return;
                }
        }
    }

    Entry* Acquire(const uint8_t* key, bool& first)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        for (Entry* entry : GetEntries())
            if (std::memcmp(entry->key, key, kKeyBytes) == 0)
            {
                ++entry->references;
                first = false;
                return entry;
            }
        Entry* entry = NewWithLabel<Entry>(kMemAudio);
        std::memcpy(entry->key, key, kKeyBytes);
        entry->block = nullptr;
        // Zero stands for the first user alone. Three Acquire calls leave 2 here.
        entry->references = 0;
        entry->loading.store(true);
        entry->failed = false;
        GetEntries().push_back(entry);
        first = true;
        return entry;
    }

    void Finish(Entry* entry, uint8_t* block)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        // The result is stored before `loading` is cleared, so a waiter that sees the flag drop
        // finds block and `failed` settled.
        entry->block = block;
        if (block == nullptr)
        {
            entry->failed = true;
            // Out of the list, the entry can't be found by a later Acquire, which starts a new
            // one; present waiters still hold this one until they release it.
            Unlink(entry);
        }
        entry->loading.store(false);
    }

    const uint8_t* Wait(Entry* entry)
    {
        while (entry->loading.load())
            std::this_thread::sleep_for(std::chrono::microseconds(5));
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        return entry->failed ? nullptr : entry->block;
    }

    void Release(Entry* entry)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        if (entry->references > 0)
        {
            --entry->references;
            return;
        }
        // Finish already unlinked a failed entry.
        if (!entry->failed)
            Unlink(entry);
        AudioKit::KitFree(entry->block, AudioKit::MEMORY_NORMAL, Fsb5::kSource);
        DeleteWithLabel(entry, kMemAudio);
    }

    int GetEntryCount()
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        return int(GetEntries().size());
    }
}
