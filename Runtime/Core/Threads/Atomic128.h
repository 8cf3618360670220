#pragma once
// 128-bit tagged pointers for the lock-free containers. The tag changes with
// every structural change, so a compare-and-swap cannot succeed against a node
// that was removed and put back between the read and the swap.
//
// GCC sends 16-byte std::atomic operations to libatomic, which is not lock-free
// here; the legacy builtin on unsigned __int128 compiles to an inline
// cmpxchg16b (the library builds with -mcx16). Each such builtin is a full
// barrier, which covers every acquire and release use. A load is a
// compare-and-swap of a value with itself.
#include <bit>
#include <cstdint>

struct alignas(16) TaggedPointer
{
    void* pointer;
    uint64_t tag;
};

// The shared storage of a tagged pointer, only ever read and written as one
// 16-byte unit through the functions below.
struct alignas(16) AtomicTaggedPointer
{
    unsigned __int128 bits = 0;
};

static_assert(sizeof(TaggedPointer) == 16 && alignof(TaggedPointer) == 16, "tagged pointer must be one 16-byte unit");
static_assert(sizeof(AtomicTaggedPointer) == 16 && alignof(AtomicTaggedPointer) == 16, "cmpxchg16b needs 16-byte alignment");

inline TaggedPointer MakeTaggedPointer(void* pointer, uint64_t tag)
{
    TaggedPointer value;
    value.pointer = pointer;
    value.tag = tag;
    return value;
}

// Stores desired when target holds expected; otherwise expected receives the
// value found. True when it swapped.
inline bool AtomicCompareExchange128(AtomicTaggedPointer* target, TaggedPointer& expected, TaggedPointer desired)
{
    const unsigned __int128 expectedBits = std::bit_cast<unsigned __int128>(expected);
    const unsigned __int128 found = __sync_val_compare_and_swap(&target->bits, expectedBits, std::bit_cast<unsigned __int128>(desired));
    if (found == expectedBits)
        return true;
    expected = std::bit_cast<TaggedPointer>(found);
    return false;
}

inline TaggedPointer AtomicLoad128(AtomicTaggedPointer* target)
{
    return std::bit_cast<TaggedPointer>(__sync_val_compare_and_swap(&target->bits, (unsigned __int128)0, (unsigned __int128)0));
}

// The compare-and-swap is a full barrier: the plain load already acquires.
inline TaggedPointer AtomicLoadAcquire128(AtomicTaggedPointer* target)
{
    return AtomicLoad128(target);
}

inline TaggedPointer AtomicExchange128(AtomicTaggedPointer* target, TaggedPointer value)
{
    TaggedPointer old = AtomicLoad128(target);
    while (!AtomicCompareExchange128(target, old, value))
    {
    }
    return old;
}

inline void AtomicStore128(AtomicTaggedPointer* target, void* pointer, uint64_t tag)
{
    AtomicExchange128(target, MakeTaggedPointer(pointer, tag));
}

inline void AtomicClear128(AtomicTaggedPointer* target)
{
    AtomicStore128(target, nullptr, 0);
}
