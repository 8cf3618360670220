#pragma once
// Two-level segregated fit allocator over one memory pool: constant-time
// allocation and free with immediate coalescing. The control structure sits
// at the start of the pool's memory. Not thread-safe; the owner locks.
//
// Parameters: 8-byte granule, 32 second-level lists per first-level class,
// blocks below 256 bytes in 8-byte classes, 25 first-level classes (block
// sizes below 2^32), 8 bytes of header per block, 24-byte minimum block.
#include <cstddef>
#include <cstdint>

namespace Tlsf
{
    struct Control;

    enum : size_t
    {
        kAlignSize = 8,
        kSecondLevelLog2 = 5,
        kBlockHeaderOverhead = 8,
        kMinBlockSize = 24,
        kMaxBlockSize = size_t(1) << 32,
        kControlSize = 6536,
        kPoolOverhead = 2 * kBlockHeaderOverhead,
        kMinPoolBytes = kControlSize + kPoolOverhead + kMinBlockSize
    };

    // Places the control at `memory` and makes the rest one free block.
    // Null when `bytes` is below kMinPoolBytes or the pool would reach 2^32.
    Control* Create(void* memory, size_t bytes);

    // A block of at least `size` bytes whose data is aligned to `alignment`
    // (a power of two), or null.
    void* AllocateAligned(Control* control, size_t alignment, size_t size);
    void Free(Control* control, void* pointer);
    // Grows or shrinks in place when the block is aligned to `alignment` and
    // the block, or it and the free block after it, hold `size`; else moves
    // the data to a new aligned block. Null (the old block kept) when no
    // block can be had; size 0 frees and returns null.
    void* ReallocateAligned(Control* control, void* pointer, size_t alignment, size_t size);
    // Usable bytes of a live block.
    size_t BlockSize(const void* pointer);

    // `size` rounded up to the granularity of its second-level list (sizes
    // of 32 bytes and more); false when that overflows.
    bool RoundUpToListSize(size_t size, size_t* rounded);
}
