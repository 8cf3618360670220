#pragma once
// Progress of a bulk load: the caller announces how many objects it expects
// (total) and may watch a progress value and be called for every object read.
#include <atomic>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;

struct LoadProgressCallback
{
    void (*function)(Object& object, void* userData);
    void* userData;
};

struct LoadProgress
{
    // Receives current × scale ÷ total after every object (1 when total is
    // 0); may be null. Another thread may watch it.
    std::atomic<float>* progress = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float current = 0.0f;
    dynamic_array<LoadProgressCallback> callbacks;
    // A load operation's reads: each read holds the manager's integration
    // lock, so the main thread integrates between reads, never during one.
    bool holdIntegrationLock = false;

    // One object done (read or skipped).
    void Step()
    {
        current = current + 1.0f < total ? current + 1.0f : total;
        if (progress != nullptr)
            progress->store(total == 0.0f ? 1.0f : current * scale / total, std::memory_order_relaxed);
    }
    void ObjectRead(Object& object) const
    {
        for (const LoadProgressCallback& callback : callbacks)
            callback.function(object, callback.userData);
    }
};
