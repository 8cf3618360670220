#pragma once
// The order in which simplification tries an outline's vertices.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"

// The removable vertices ordered by cost + accumulated cost, ties by place
// along the path (the first cheapest vertex comes first, as a scan from the
// start finds it). A binary heap that knows where each vertex sits in it:
// leaving takes the vertex out at once, so the heap never holds more than
// one entry a vertex nor sifts through stale ones.
class SpriteOutlineRemovalQueue
{
public:
    explicit SpriteOutlineRemovalQueue(size_t count)
    {
        m_Slots.assign(count, -1);
        // One slot past the most entries there can be, so the last entry's
        // right child always reads a vacant slot.
        m_Heap.assign(count + 1, kVacant);
    }
    void Leave(size_t place)
    {
        const int32_t slot = m_Slots[place];
        if (slot < 0)
            return;
        m_Slots[place] = -1;
        const uint64_t last = m_Heap[--m_Size];
        m_Heap[m_Size] = kVacant;
        if (size_t(slot) < m_Size)
            Sift(size_t(slot), last);
    }
    // Files the vertex under its new cost (or takes it out when it cannot
    // go): a vertex already queued moves from its slot, one sift instead of
    // leaving and entering again. Only a cost of at least 0 is a candidate;
    // one that is not a number (from coordinates overflowing) is not.
    void Requeue(const SpriteOutlinePoint& point, size_t place)
    {
        if (!(point.cost >= 0.0f))
        {
            Leave(place);
            return;
        }
        const uint64_t entry = Order(point.cost + point.accumulatedCost, place);
        const int32_t slot = m_Slots[place];
        if (slot >= 0)
        {
            Sift(size_t(slot), entry);
            return;
        }
        Sift(m_Size++, entry);
    }
    // The cheapest vertex's place, or kNone when none can go.
    size_t Cheapest() const { return m_Size == 0 ? kNone : PlaceOf(m_Heap[0]); }

    static constexpr size_t kNone = ~size_t(0);

private:
    // An entry is its key's bits over its place, so one integer compare
    // orders by key and then place. The keys are sums of costs of at least
    // 0, so they are numbers from +0 to infinity, whose bits run in the
    // same order as their values; adding +0 turns a -0 into the +0 it ties
    // with.
    static uint64_t Order(float key, size_t place)
    {
        const float positive = key + 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &positive, 4);
        return uint64_t(bits) << 32 | uint64_t(uint32_t(place));
    }
    static size_t PlaceOf(uint64_t entry) { return size_t(uint32_t(entry)); }
    // Above every entry (the greatest key's bits, infinity's, are lower):
    // the slots past the last entry hold it, so picking the lesser child
    // needs no test of whether the right one exists.
    static constexpr uint64_t kVacant = ~uint64_t(0);

    // Puts the entry at slot i (which it may leave upwards or downwards).
    void Sift(size_t i, const uint64_t entry)
    {
        uint64_t* heap = m_Heap.data();
        const size_t size = m_Size;
        while (i > 0 && entry < heap[(i - 1) / 2])
        {
            Place(i, heap[(i - 1) / 2]);
            i = (i - 1) / 2;
        }
        for (;;)
        {
            const size_t left = 2 * i + 1;
            if (left >= size)
                break;
            const size_t child = left + (heap[left + 1] < heap[left] ? 1 : 0);
            if (!(heap[child] < entry))
                break;
            Place(i, heap[child]);
            i = child;
        }
        Place(i, entry);
    }
    void Place(size_t i, uint64_t entry)
    {
        m_Heap[i] = entry;
        m_Slots[PlaceOf(entry)] = int32_t(i);
    }

    std::vector<uint64_t, stl_allocator<uint64_t, kMemSprites> > m_Heap;
    size_t m_Size = 0;
    std::vector<int32_t, stl_allocator<int32_t, kMemSprites> > m_Slots;
};
