/*
 * Lends script float arrays to kit callbacks so that a call of the usual length needs no
 * allocation. Refill sizes the arrays from the kit's settings, and Get hands out the cached one or
 * a fresh copy. A caller should hold GetMutex for as long as it uses a cached array, because
 * Refill lets go of it under that same lock.
 */
#include "Runtime/Audio/ScriptBufferCache.h"
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/System.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"

namespace
{
    ScriptingObjectPtr NewFloatArray(int32_t length)
    {
        const ScriptClass* single = GetCorlibScriptClasses().single;
        return single != nullptr ? Scripting::NewArray(single, sizeof(float), length) : nullptr;
    }
}

ScriptBufferCache::~ScriptBufferCache()
{
    for (Buffer& buffer : m_Buffers)
    {
        // Waits for a callback that still holds the mutex while using the array.
        ScopedMutexLock lock(buffer.mutex);
        buffer.array.Release();
    }
}

void ScriptBufferCache::Refill(const AudioKit::System& system)
{
    ScopedMutexLock sampleLock(m_Buffers[kSampleReader].mutex);
    ScopedMutexLock filterLock(m_Buffers[kFilter].mutex);
    unsigned int bufferLength = 0;
    int outputs = 0;
    int maxInputs = 0;
    system.getDSPBufferSize(&bufferLength, nullptr);
    system.getSoftwareFormat(nullptr, nullptr, &outputs, &maxInputs, nullptr, nullptr);
    // With 1024 frames, 2 outputs and at most 6 inputs, the filter array gets 1024 x 6 = 6144
    // floats.
    const int32_t lengths[kBufferCount] = { kSampleReaderLength, int32_t(bufferLength) * std::max(outputs, maxInputs) };
    for (int i = 0; i < kBufferCount; ++i)
    {
        m_Buffers[i].array.Release();
        m_Buffers[i].array.AcquireStrong(NewFloatArray(lengths[i]));
    }
}

ScriptingObjectPtr ScriptBufferCache::Get(Which which, int32_t length)
{
    Buffer& buffer = m_Buffers[which];
    ScopedMutexLock lock(buffer.mutex);
    const ScriptingObjectPtr cached = buffer.array.GetTarget();
    const int32_t cachedLength = Scripting::GetArrayLength(cached);
    if (cached != nullptr && cachedLength == length)
        return cached;
    // The new array is not stored, so a caller that keeps asking for another length allocates on
    // each call.
    const ScriptingObjectPtr made = NewFloatArray(length);
    const int32_t kept = std::min(length, cachedLength);
    if (made != nullptr && kept > 0)
        std::memcpy(Scripting::GetArrayElementPtr(made, 0, sizeof(float)), Scripting::GetArrayElementPtr(cached, 0, sizeof(float)), size_t(kept) * sizeof(float));
    return made;
}
