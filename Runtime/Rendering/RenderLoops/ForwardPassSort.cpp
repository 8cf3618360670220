/*
 * Puts pass entries into draw order in place. SortForwardPasses picks one of two comparators and
 * hands it to RunForwardSort, which leaves an ordered list alone and otherwise gives
 * IntroSortPasses a depth budget to partition with. Both comparators return at the first key that
 * differs, so the order of their tests is the priority of the rules. They reach the record through
 * the entry's object index and the node through that record, so only the entries move.
 */
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"

#include <utility>
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum { kInsertionSortLimit = 31 };

int32_t ShaderID(const RenderObjectData& record)
{
    return record.shader != nullptr ? record.shader->GetInstanceID() : 0;
}

// Statically batched draws first, grouped by batch, mesh and sub-mesh.
int32_t CompareStaticBatching(const RenderObjectData& ra, const RenderNode& na, const RenderObjectData& rb, const RenderNode& nb)
{
    const bool aBatched = na.data.staticBatchSubMeshCount != 0;
    const bool bBatched = nb.data.staticBatchSubMeshCount != 0;
    if (aBatched != bBatched)
        return aBatched ? -1 : 1;
    if (!aBatched)
        return 0;
    if (int32_t c = CompareSortAscending(ra.batchKey, rb.batchKey))
        return c;
    if (int32_t c = CompareSortAscending(na.meshBatchValue, nb.meshBatchValue))
        return c;
    return CompareSortAscending(na.data.staticBatchFirstSubMesh, nb.data.staticBatchFirstSubMesh);
}

int32_t CompareFirstPass(const ForwardPassEntry& a, const ForwardPassEntry& b)
{
    const bool aFirst = (a.passWord & kPassWordFirstPass) != 0;
    const bool bFirst = (b.passWord & kPassWordFirstPass) != 0;
    return aFirst == bFirst ? 0 : (aFirst ? -1 : 1);
}

int32_t CompareOpaque(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b)
{
    const RenderObjectData& ra = order.objects[a.objectIndex];
    const RenderObjectData& rb = order.objects[b.objectIndex];
    const RenderNode& na = order.nodes[ra.nodeIndex];
    const RenderNode& nb = order.nodes[rb.nodeIndex];
    if (int32_t c = CompareSortAscending(ra.sortingKey, rb.sortingKey))
        return c;
    if (int32_t c = CompareSortAscending(ra.queue, rb.queue))
        return c;
    if (int32_t c = CompareFirstPass(a, b))
        return c;
    if (int32_t c = CompareStaticBatching(ra, na, rb, nb))
        return c;
    // Only the top 8 bits count here: 1.0f (0x3F800000) gives 0x3F and 4.0f (0x40800000) gives
    // 0x40, while 1.0f and 1.5f tie and leave the choice to the keys below. Among negative
    // distances the smaller magnitude comes first: -1.0f (0xBF) before -4.0f (0xC0).
    if (order.distanceSort)
        if (int32_t c = CompareSortAscending(CoarseSortDistance(ra.sortDistance), CoarseSortDistance(rb.sortDistance)))
            return c;
    if (int32_t c = CompareSortAscending(LightmapWordOf(na), LightmapWordOf(nb)))
        return c;
    if (int32_t c = CompareSortAscending(ShaderID(ra), ShaderID(rb)))
        return c;
    if (int32_t c = CompareSortAscending(ra.batchKey, rb.batchKey))
        return c;
    if (int32_t c = CompareSortAscending(a.GetPassIndex(), b.GetPassIndex()))
        return c;
    if (int32_t c = CompareSortAscending(rb.sortingData, ra.sortingData))
        return c;
    // The operands are swapped for a descending order: of -1.0f and -1.5f, which share a coarse
    // step, -1.0f draws first.
    if (int32_t c = CompareSortAscending(rb.sortDistance, ra.sortDistance))
        return c;
    if (int32_t c = CompareSortAscending(nb.canvasBatchIndex, na.canvasBatchIndex))
        return c;
    return CompareSortAscending(a.objectIndex, b.objectIndex);
}

int32_t CompareTransparent(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b)
{
    const RenderObjectData& ra = order.objects[a.objectIndex];
    const RenderObjectData& rb = order.objects[b.objectIndex];
    const RenderNode& na = order.nodes[ra.nodeIndex];
    const RenderNode& nb = order.nodes[rb.nodeIndex];
    if (int32_t c = CompareSortAscending(ra.sortingKey, rb.sortingKey))
        return c;
    if (int32_t c = CompareSortAscending(ra.queue, rb.queue))
        return c;
    if (int32_t c = CompareSortAscending(ra.sortDistance, rb.sortDistance))
        return c;
    // The bits from 12 up are the group index and outweigh the low 12 bits. Two entries without a
    // group skip the comparison, so their low bits decide nothing; otherwise the whole words are
    // compared.
    const bool noGroups = (ra.sortingGroupWord >> 12) == kSortingGroupIndexNone && (rb.sortingGroupWord >> 12) == kSortingGroupIndexNone;
    if (!noGroups)
        if (int32_t c = CompareSortAscending(ra.sortingGroupWord, rb.sortingGroupWord))
            return c;
    if (int32_t c = CompareSortAscending(na.canvasBatchIndex, nb.canvasBatchIndex))
        return c;
    // Draws of one node with different batch keys follow their material index, ahead of the
    // first-pass and batch key rules that could reorder them.
    if (ra.nodeIndex == rb.nodeIndex && ra.batchKey != rb.batchKey)
        if (int32_t c = CompareSortAscending(ra.materialIndex, rb.materialIndex))
            return c;
    if (int32_t c = CompareFirstPass(a, b))
        return c;
    if (int32_t c = CompareStaticBatching(ra, na, rb, nb))
        return c;
    if (int32_t c = CompareSortAscending(LightmapWordOf(na), LightmapWordOf(nb)))
        return c;
    if (int32_t c = CompareSortAscending(ShaderID(ra), ShaderID(rb)))
        return c;
    if (int32_t c = CompareSortAscending(ra.batchKey, rb.batchKey))
        return c;
    if (int32_t c = CompareSortAscending(a.GetPassIndex(), b.GetPassIndex()))
        return c;
    return CompareSortAscending(a.objectIndex, b.objectIndex);
}

template<class Less>
void InsertionSortPasses(ForwardPassEntry* first, ForwardPassEntry* last, const Less& less)
{
    // Entries that draw after the lifted value shift one slot right and it drops into the gap: in
    // 1 3 2 the 3 moves and the 2 lands between. Ties keep their order.
    for (ForwardPassEntry* i = first + 1; i < last; ++i)
    {
        const ForwardPassEntry value = *i;
        ForwardPassEntry* j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = *(j - 1);
        *j = value;
    }
}

// Restores a heap in which no child draws after its parent. Both subtrees of start must be heaps
// already; slots from count on are left alone.
template<class Less>
void SiftDownPasses(ForwardPassEntry* heap, size_t start, size_t count, const Less& less)
{
    size_t root = start;
    for (;;)
    {
        size_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && less(heap[child], heap[child + 1]))
            ++child;
        if (!less(heap[root], heap[child]))
            return;
        std::swap(heap[root], heap[child]);
        root = child;
    }
}

template<class Less>
void HeapSortPasses(ForwardPassEntry* first, ForwardPassEntry* last, const Less& less)
{
    const size_t count = static_cast<size_t>(last - first);
    // Entries from count / 2 on have no children, so building starts at the last parent: with 32
    // entries that is index 15, whose one child is 31.
    for (size_t i = count / 2; i > 0; --i)
        SiftDownPasses(first, i - 1, count, less);
    for (size_t end = count; end > 1; --end)
    {
        std::swap(first[0], first[end - 1]);
        SiftDownPasses(first, 0, end - 1, less);
    }
}

template<class Less>
void IntroSortPasses(ForwardPassEntry* first, ForwardPassEntry* last, int32_t depth, const Less& less)
{
    while (last - first > kInsertionSortLimit)
    {
        // Each partition on the way down costs one level, so poor pivots can't lead to quadratic
        // time or to recursion deeper than the budget.
        if (depth-- == 0)
        {
            HeapSortPasses(first, last, less);
            return;
        }
        // Median of three to the front, then a Hoare partition around it.
        ForwardPassEntry* middle = first + (last - first) / 2;
        ForwardPassEntry* back = last - 1;
        if (less(*middle, *first))
            std::swap(*middle, *first);
        if (less(*back, *middle))
        {
            std::swap(*back, *middle);
            if (less(*middle, *first))
                std::swap(*middle, *first);
        }
        // The median becomes the pivot at the front: 5 1 3 was ordered to 1 3 5 and now turns into
        // 3 1 5. The scans below have no bounds checks and rely on the entries now in the middle
        // and at the back to stop them.
        std::swap(*first, *middle);
        const ForwardPassEntry pivot = *first;
        ForwardPassEntry* left = first + 1;
        ForwardPassEntry* right = last;
        for (;;)
        {
            while (less(*left, pivot))
                ++left;
            --right;
            while (less(pivot, *right))
                --right;
            if (left >= right)
                break;
            std::swap(*left, *right);
            ++left;
        }
        // Entries before left draw no later than the pivot, so left - 1 is its final slot. Neither
        // remaining part includes it, so both get shorter.
        std::swap(*first, *(left - 1));
        IntroSortPasses(left, last, depth, less);
        last = left - 1;
    }
    InsertionSortPasses(first, last, less);
}

template<class Less>
void RunForwardSort(ForwardPassEntry* entries, size_t count, const Less& less)
{
    // Passes often arrive in order already (sprites built in their sorting
    // order): one scan finds that, where the partitions would compare every
    // entry some log n times to leave them as they were. The order ends in
    // the object index, so an ordered list is the only sorted result.
    size_t ordered = 1;
    while (ordered < count && !less(entries[ordered], entries[ordered - 1]))
        ++ordered;
    if (ordered == count)
        return;
    // Two levels for each halving: 200 halves seven times before reaching 1, which gives 14.
    int32_t depth = 0;
    for (size_t n = count; n > 1; n >>= 1)
        depth += 2;
    IntroSortPasses(entries, entries + count, depth, less);
}
}

bool ForwardOpaqueLess(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b)
{
    return CompareOpaque(order, a, b) < 0;
}

bool ForwardTransparentLess(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b)
{
    return CompareTransparent(order, a, b) < 0;
}

void SortForwardPasses(ForwardPassEntry* entries, size_t count, const ForwardPassOrder& order, bool opaque)
{
    // The scan for ordered lists starts at 1, so a count of 0 would slip past its end test.
    if (count < 2)
        return;
    // Each lambda has its own type, so each order gets its own instance of the sort, in which the
    // comparator can be inlined.
    if (opaque)
        RunForwardSort(entries, count, [&order](const ForwardPassEntry& a, const ForwardPassEntry& b) { return CompareOpaque(order, a, b) < 0; });
    else
        RunForwardSort(entries, count, [&order](const ForwardPassEntry& a, const ForwardPassEntry& b) { return CompareTransparent(order, a, b) < 0; });
}
