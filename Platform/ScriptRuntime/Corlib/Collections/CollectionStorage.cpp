#include "Platform/ScriptRuntime/Corlib/Collections/HashStorage.h"

namespace CollectionStorage
{
    int32_t GrowCapacity(int32_t current, int64_t needed)
    {
        // The largest length an array of any element size may have here.
        constexpr int64_t kMaxLength = 0x7FFFFFC7;
        if (needed > kMaxLength)
            RaiseOutOfMemoryException();
        int64_t capacity = current < 4 ? 4 : int64_t(current) * 2;
        if (capacity > kMaxLength)
            capacity = kMaxLength;
        return static_cast<int32_t>(capacity < needed ? needed : capacity);
    }
}

namespace CollectionStorage
{
    int32_t BucketCount(int32_t capacity)
    {
        int32_t count = 1;
        while (count < capacity && count < (1 << 30))
            count *= 2;
        return count;
    }

    void RaiseBrokenChain()
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8("Operations that change non-concurrent collections must have exclusive access.")));
    }
}
