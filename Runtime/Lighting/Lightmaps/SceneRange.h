#pragma once
// Which slice of an array belongs to which loaded scene: the lightmap ranges
// of the lightmap settings and the system ranges of the GI scene mapping.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct SceneRange
{
    // Kept zero.
    uint8_t reserved[16] = {};
    int32_t sceneHandle = 0;
    int32_t firstIndex = 0;
    int32_t count = 0;
};

typedef dynamic_array<SceneRange> SceneRangeList;

inline SceneRange MakeSceneRange(int32_t sceneHandle, int32_t firstIndex, int32_t count)
{
    SceneRange range;
    range.sceneHandle = sceneHandle;
    range.firstIndex = firstIndex;
    range.count = count;
    return range;
}

// The first range of the scene; -1 for none.
int32_t FindSceneRangeIndex(const SceneRangeList& ranges, int32_t sceneHandle);

// Removes count elements from first on (both within the array).
template<class T>
void EraseElements(dynamic_array<T>& array, size_t first, size_t count)
{
    if (count == 0)
        return;
    memmove(array.data() + first, array.data() + first + count, (array.size() - first - count) * sizeof(T));
    array.resize_uninitialized(array.size() - count);
}

// Appends the elements of other behind those of array.
template<class T>
void AppendElements(dynamic_array<T>& array, const dynamic_array<T>& other)
{
    const size_t old = array.size();
    array.resize_uninitialized(old + other.size());
    if (array.size() == old + other.size() && !other.empty())
        memcpy(array.data() + old, other.data(), other.size() * sizeof(T));
}

// A packed index shift: low 32 bits the first old index that moves, high 32
// bits the signed shift. No shift is {-1, 0}.
inline uint64_t PackIndexShift(uint32_t first, int32_t shift)
{
    return uint64_t(first) | (uint64_t(uint32_t(shift)) << 32);
}
inline uint32_t IndexShiftFirst(uint64_t packed)
{
    return uint32_t(packed);
}
inline int32_t IndexShiftAmount(uint64_t packed)
{
    return int32_t(uint32_t(packed >> 32));
}
const uint64_t kNoIndexShift = 0xFFFFFFFFull;
