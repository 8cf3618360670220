#pragma once
// The two script float arrays the kit callbacks that call scripts reuse
// (the clip sample reader's and the script filter's), each kept alive by a
// strong handle and used under its own recursive mutex.
#include <cstdint>
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

namespace AudioKit { class System; }

class ScriptBufferCache
{
public:
    enum Which
    {
        kSampleReader,
        kFilter,
        kBufferCount
    };
    static constexpr int32_t kSampleReaderLength = 4096;

    ScriptBufferCache() = default;
    ~ScriptBufferCache();
    ScriptBufferCache(const ScriptBufferCache&) = delete;
    ScriptBufferCache& operator=(const ScriptBufferCache&) = delete;

    // Replaces both arrays under both locks: the sample reader's of 4096
    // floats, the filter's of the kit's DSP buffer length x the larger of its
    // output and maximum input channel counts.
    void Refill(const AudioKit::System& system);
    // An array of `length` floats: the cached one when its length is that,
    // else a new one (the cache keeps its own) holding the first
    // min(length, cached length) cached values. Null without script arrays.
    ScriptingObjectPtr Get(Which which, int32_t length);
    Mutex& GetMutex(Which which) { return m_Buffers[which].mutex; }

private:
    struct Buffer
    {
        ScriptingObjectHandle array;
        Mutex mutex;
    };
    Buffer m_Buffers[kBufferCount];
};
