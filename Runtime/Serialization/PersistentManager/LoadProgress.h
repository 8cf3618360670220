#pragma once
// Progress of a bulk load: the caller announces how many objects it expects
// (total) and may watch a progress value and be called for every object read.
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
    // 0); may be null.
    float* progress = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float current = 0.0f;
    dynamic_array<LoadProgressCallback> callbacks;

    // One object done (read or skipped).
    void Step()
    {
        current = current + 1.0f < total ? current + 1.0f : total;
        if (progress != nullptr)
            *progress = total == 0.0f ? 1.0f : current * scale / total;
    }
    void ObjectRead(Object& object) const
    {
        for (const LoadProgressCallback& callback : callbacks)
            callback.function(object, callback.userData);
    }
};
