/*
 * Allocation rounds a request up to a list size, finds a non-empty list through two bitmaps and
 * splits off what is left over; freeing joins a block with its free physical neighbours before
 * listing it. A block's free bit, the next block's previous-free bit and back link, and its list
 * membership must change together. So a block leaves its list before its size changes and enters
 * one only when the size is settled. Create has to run first, since the Control it builds holds
 * the lists and bitmaps.
 */
#include "Runtime/Core/Memory/Tlsf.h"
#include <algorithm>
#include <cstring>

namespace Tlsf
{
    enum : size_t
    {
        kSecondLevelCount = 1u << kSecondLevelLog2,
        kFirstLevelShift = kSecondLevelLog2 + 3,  // log2 of the granule
        kFirstLevelMax = 32,
        kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 1,
        kSmallBlockSize = size_t(1) << kFirstLevelShift
    };

    // Size word flags: this block is free; the physically previous one is.
    enum : size_t { kFreeBit = 1, kPrevFreeBit = 2, kFlagBits = kFreeBit | kPrevFreeBit };

    // The previous-physical link lies in the last word of the previous block
    // and is valid only while that block is free; the free-list links lie in
    // the data of a free block. A used block costs only its size word.
    struct Block
    {
        Block* prevPhysical;
        size_t size;
        Block* nextFree;
        Block* prevFree;
    };

    // A second-level bit is set exactly while its list has a block, and a first-level bit exactly
    // while its class has a second-level bit set. FindSuitable relies on both.
    struct Control
    {
        Block nullBlock;  // end of every free list
        uint32_t firstLevelBitmap;
        uint32_t secondLevelBitmap[kFirstLevelCount];
        Block* blocks[kFirstLevelCount][kSecondLevelCount];
    };
    // 32 bytes for nullBlock, 4 + 25 * 4 for the bitmaps and 25 * 32 * 8 for the list heads make
    // 6536.
    static_assert(sizeof(Control) == kControlSize, "control layout");
    // The data of a free block must hold its two list links and, in the last word, the next
    // block's back link: 3 * 8 = 24 bytes.
    static_assert(sizeof(Block) - sizeof(Block*) == kMinBlockSize, "minimum block");

    const size_t kDataOffset = offsetof(Block, size) + sizeof(size_t);

    static int HighestBit(size_t value) { return 63 - __builtin_clzll(value); }
    static int LowestBit(uint32_t value) { return __builtin_ctz(value); }

    static size_t SizeOf(const Block* block) { return block->size & ~size_t(kFlagBits); }
    static void SetSize(Block* block, size_t size) { block->size = size | (block->size & kFlagBits); }
    static bool IsFree(const Block* block) { return (block->size & kFreeBit) != 0; }
    static bool IsPrevFree(const Block* block) { return (block->size & kPrevFreeBit) != 0; }
    static void SetFlag(Block* block, size_t flag, bool on) { block->size = on ? (block->size | flag) : (block->size & ~flag); }

    static Block* FromPointer(const void* pointer) { return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(pointer)) - kDataOffset); }
    static char* ToPointer(Block* block) { return reinterpret_cast<char*>(block) + kDataOffset; }
    static Block* At(void* pointer, ptrdiff_t offset) { return reinterpret_cast<Block*>(static_cast<char*>(pointer) + offset); }

    // A Block starts one word before its size word, inside the data of its predecessor. With data
    // at 0x1000 and size 24, the next Block is at 0x1010, its size word at 0x1018 and its data at
    // 0x1020.
    static Block* NextPhysical(Block* block) { return At(ToPointer(block), SizeOf(block) - kBlockHeaderOverhead); }

    static Block* LinkNext(Block* block)
    {
        Block* next = NextPhysical(block);
        next->prevPhysical = block;
        return next;
    }

    static void MarkFree(Block* block)
    {
        SetFlag(LinkNext(block), kPrevFreeBit, true);
        SetFlag(block, kFreeBit, true);
    }

    // The back link in the next block goes stale here, as that word is now user data; the cleared
    // bit keeps MergePrevious from reading it.
    static void MarkUsed(Block* block)
    {
        SetFlag(NextPhysical(block), kPrevFreeBit, false);
        SetFlag(block, kFreeBit, false);
    }

    static uintptr_t AlignUp(uintptr_t value, size_t alignment) { return (value + alignment - 1) & ~uintptr_t(alignment - 1); }

    // Request size as a block size: granule-aligned, at least the minimum;
    // 0 when it cannot be served.
    static size_t AdjustRequest(size_t size, size_t alignment)
    {
        if (size == 0 || size >= kMaxBlockSize)
            return 0;
        // A request of 13 becomes 16, then the minimum of 24. Rounding can itself reach 2^32,
        // hence the second limit check.
        size_t aligned = AlignUp(size, alignment);
        return aligned < kMaxBlockSize ? std::max<size_t>(aligned, kMinBlockSize) : 0;
    }

    static void MappingInsert(size_t size, int* firstLevel, int* secondLevel)
    {
        if (size < kSmallBlockSize)
        {
            *firstLevel = 0;
            *secondLevel = static_cast<int>(size / (kSmallBlockSize / kSecondLevelCount));
            return;
        }
        // For 1000 the highest bit is 9, and 1000 >> 4 is 62; the XOR drops the leading bit,
        // giving list 30 of class 9 - 7 = 2. That list spans 992 to 1007.
        int high = HighestBit(size);
        *secondLevel = static_cast<int>((size >> (high - kSecondLevelLog2)) ^ kSecondLevelCount);
        *firstLevel = high - (kFirstLevelShift - 1);
    }

    bool RoundUpToListSize(size_t size, size_t* rounded)
    {
        if (size < kSecondLevelCount)
        {
            *rounded = size;
            return true;
        }
        // The list of 1000 may also hold a block of 992, which is too small. With `round` at 15
        // the search starts from 1008, the lower end of its list, so any block there fits.
        size_t round = (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
        if (__builtin_add_overflow(size, round, rounded))
            return false;
        *rounded &= ~round;
        return true;
    }

    static Block* FindSuitable(Control* control, int* firstLevel, int* secondLevel)
    {
        int fl = *firstLevel;
        uint32_t secondMap = control->secondLevelBitmap[fl] & (~0u << *secondLevel);
        if (secondMap == 0)
        {
            uint32_t firstMap = fl + 1 < 32 ? control->firstLevelBitmap & (~0u << (fl + 1)) : 0;
            if (firstMap == 0)
                return nullptr;
            fl = LowestBit(firstMap);
            secondMap = control->secondLevelBitmap[fl];
        }
        *firstLevel = fl;
        *secondLevel = LowestBit(secondMap);
        return control->blocks[fl][*secondLevel];
    }

    static void RemoveFree(Control* control, Block* block, int fl, int sl)
    {
        Block* prev = block->prevFree;
        Block* next = block->nextFree;
        // Either neighbour may be nullBlock; its links can be overwritten freely, which spares
        // tests for the list ends.
        next->prevFree = prev;
        prev->nextFree = next;
        if (control->blocks[fl][sl] != block)
            return;
        control->blocks[fl][sl] = next;
        if (next == &control->nullBlock)
        {
            control->secondLevelBitmap[fl] &= ~(1u << sl);
            if (control->secondLevelBitmap[fl] == 0)
                control->firstLevelBitmap &= ~(1u << fl);
        }
    }

    static void InsertFree(Control* control, Block* block, int fl, int sl)
    {
        Block* current = control->blocks[fl][sl];
        block->nextFree = current;
        block->prevFree = &control->nullBlock;
        current->prevFree = block;
        control->blocks[fl][sl] = block;
        control->firstLevelBitmap |= 1u << fl;
        control->secondLevelBitmap[fl] |= 1u << sl;
    }

    static void Remove(Control* control, Block* block)
    {
        int fl, sl;
        // The size selects the list, so it must still be the size the block was inserted with.
        MappingInsert(SizeOf(block), &fl, &sl);
        RemoveFree(control, block, fl, sl);
    }

    static void Insert(Control* control, Block* block)
    {
        int fl, sl;
        MappingInsert(SizeOf(block), &fl, &sl);
        InsertFree(control, block, fl, sl);
    }

    // The rest needs an 8-byte size word and 24 bytes of data, 32 in all: a block of 64 can be cut
    // to 32 but not to 40.
    static bool CanSplit(const Block* block, size_t size) { return SizeOf(block) >= sizeof(Block) + size; }

    // Cuts `block` to `size` and returns the rest as a free block.
    static Block* Split(Block* block, size_t size)
    {
        Block* rest = At(ToPointer(block), size - kBlockHeaderOverhead);
        const size_t restSize = SizeOf(block) - (size + kBlockHeaderOverhead);
        // SetSize keeps the low bits found in `rest`, which are leftover data here. MarkFree
        // settles the free bit, and each caller must set or clear the previous-free bit.
        SetSize(rest, restSize);
        SetSize(block, size);
        MarkFree(rest);
        return rest;
    }

    static Block* Absorb(Block* previous, Block* block)
    {
        previous->size += SizeOf(block) + kBlockHeaderOverhead;
        LinkNext(previous);
        return previous;
    }

    static Block* MergePrevious(Control* control, Block* block)
    {
        if (!IsPrevFree(block))
            return block;
        Block* previous = block->prevPhysical;
        Remove(control, previous);
        return Absorb(previous, block);
    }

    static Block* MergeNext(Control* control, Block* block)
    {
        Block* next = NextPhysical(block);
        if (!IsFree(next))
            return block;
        Remove(control, next);
        return Absorb(block, next);
    }

    static void TrimFree(Control* control, Block* block, size_t size)
    {
        if (!CanSplit(block, size))
            return;
        Block* rest = Split(block, size);
        // `block` is still free at this point, so the rest gets a back link; MarkUsed later clears
        // the bit that makes it valid.
        LinkNext(block);
        SetFlag(rest, kPrevFreeBit, true);
        Insert(control, rest);
    }

    static void TrimUsed(Control* control, Block* block, size_t size)
    {
        if (!CanSplit(block, size))
            return;
        Block* rest = Split(block, size);
        // No LinkNext(block) here, unlike in TrimFree: the back link would land in the last word
        // of the used block and destroy the caller's data.
        SetFlag(rest, kPrevFreeBit, false);
        Insert(control, MergeNext(control, rest));
    }

    // Gives the first `size` bytes of a free block back as their own free block.
    static Block* TrimFreeLeading(Control* control, Block* block, size_t size)
    {
        if (!CanSplit(block, size))
            return block;
        // The size word of the rest comes out of the leading bytes: a gap of 40 leaves a free
        // block of 32, and the data of the rest starts exactly 40 bytes further on.
        Block* rest = Split(block, size - kBlockHeaderOverhead);
        SetFlag(rest, kPrevFreeBit, true);
        LinkNext(block);
        Insert(control, block);
        return rest;
    }

    static Block* LocateFree(Control* control, size_t size)
    {
        if (size == 0)
            return nullptr;
        size_t rounded;
        if (!RoundUpToListSize(size, &rounded))
            return nullptr;
        int fl, sl;
        MappingInsert(rounded, &fl, &sl);
        // A size just below 2^32 can round up to 2^32, which maps to class 25, past the tables.
        if (fl >= static_cast<int>(kFirstLevelCount))
            return nullptr;
        Block* block = FindSuitable(control, &fl, &sl);
        if (block == nullptr || block == &control->nullBlock)
            return nullptr;
        RemoveFree(control, block, fl, sl);
        return block;
    }

    static void* PrepareUsed(Control* control, Block* block, size_t size)
    {
        if (block == nullptr)
            return nullptr;
        TrimFree(control, block, size);
        MarkUsed(block);
        return ToPointer(block);
    }

    Control* Create(void* memory, size_t bytes)
    {
        if (bytes < kMinPoolBytes || (reinterpret_cast<uintptr_t>(memory) % kAlignSize) != 0)
            return nullptr;
        // The overhead is two size words, that of the first block and that of the sentinel. The
        // smallest pool, 6576 bytes, leaves one block of 24.
        const size_t poolBytes = (bytes - kControlSize - kPoolOverhead) & ~(kAlignSize - 1);
        if (poolBytes >= kMaxBlockSize)
            return nullptr;
        Control* control = static_cast<Control*>(memory);
        control->nullBlock.nextFree = &control->nullBlock;
        control->nullBlock.prevFree = &control->nullBlock;
        control->firstLevelBitmap = 0;
        for (size_t fl = 0; fl < kFirstLevelCount; ++fl)
        {
            control->secondLevelBitmap[fl] = 0;
            for (size_t sl = 0; sl < kSecondLevelCount; ++sl)
                control->blocks[fl][sl] = &control->nullBlock;
        }
        // The first block's previous-physical word overlaps the control's
        // last word; it is never read, since nothing precedes the block.
        char* pool = static_cast<char*>(memory) + kControlSize;
        // That word is blocks[24][31], so it must not be written through this block either.
        Block* block = At(pool, -static_cast<ptrdiff_t>(kBlockHeaderOverhead));
        block->size = poolBytes | kFreeBit;
        Insert(control, block);
        // Zero-sized used sentinel at the end of the pool.
        Block* sentinel = LinkNext(block);
        // With its free bit clear, MergeNext stops here and never runs past the pool.
        sentinel->size = kPrevFreeBit;
        return control;
    }

    void* AllocateAligned(Control* control, size_t alignment, size_t size)
    {
        if (alignment >= kMaxBlockSize)
            return nullptr;
        const size_t adjusted = AdjustRequest(size, kAlignSize);
        // Room to move the data to an aligned address, leaving a gap large
        // enough to be a free block of its own.
        const size_t minimumGap = sizeof(Block);
        const size_t withGap = AdjustRequest(adjusted + alignment + minimumGap, alignment);
        const size_t searchSize = (adjusted != 0 && alignment > kAlignSize) ? withGap : adjusted;
        Block* block = LocateFree(control, searchSize);
        if (block != nullptr)
        {
            char* pointer = ToPointer(block);
            uintptr_t aligned = AlignUp(reinterpret_cast<uintptr_t>(pointer), alignment);
            size_t gap = aligned - reinterpret_cast<uintptr_t>(pointer);
            if (gap != 0 && gap < minimumGap)
            {
                // A gap under 32 bytes cannot become a block, so the address moves further. With
                // alignment 32 and data at 0x1008, the first try 0x1020 gives a gap of 24; adding
                // max(8, 32) gives 0x1040 and a gap of 56.
                aligned = AlignUp(aligned + std::max(minimumGap - gap, alignment), alignment);
                gap = aligned - reinterpret_cast<uintptr_t>(pointer);
            }
            if (gap != 0)
                block = TrimFreeLeading(control, block, gap);
        }
        return PrepareUsed(control, block, adjusted);
    }

    void Free(Control* control, void* pointer)
    {
        if (pointer == nullptr)
            return;
        Block* block = FromPointer(pointer);
        // Sets the next block's previous-free bit before any merge; Absorb then only has to renew
        // the back link.
        MarkFree(block);
        block = MergePrevious(control, block);
        block = MergeNext(control, block);
        Insert(control, block);
    }

    void* ReallocateAligned(Control* control, void* pointer, size_t alignment, size_t size)
    {
        if (pointer != nullptr && size == 0)
        {
            Free(control, pointer);
            return nullptr;
        }
        if (pointer == nullptr)
            return AllocateAligned(control, alignment, size);
        Block* block = FromPointer(pointer);
        Block* next = NextPhysical(block);
        const size_t current = SizeOf(block);
        const size_t combined = current + SizeOf(next) + kBlockHeaderOverhead;
        const size_t adjusted = AdjustRequest(size, kAlignSize);
        if (adjusted == 0)
            return nullptr;
        const bool isAligned = (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
        if (!isAligned || (adjusted > current && (!IsFree(next) || adjusted > combined)))
        {
            void* moved = AllocateAligned(control, alignment, size);
            if (moved != nullptr)
            {
                // Must precede Free, which writes list links and a back link into the old data.
                memcpy(moved, pointer, std::min(current, size));
                Free(control, pointer);
            }
            return moved;
        }
        if (adjusted > current)
        {
            // Growing from 32 to 48 with 56 free bytes behind gives 32 + 56 + 8 = 96, which
            // TrimUsed cuts to 48, leaving a free block of 40. MarkUsed is needed for the block
            // after these, whose previous-free bit is still set.
            MergeNext(control, block);
            MarkUsed(block);
        }
        TrimUsed(control, block, adjusted);
        return pointer;
    }

    // Can exceed the request: at least 24 even for 1 byte, and more when the surplus was too small
    // to split off.
    size_t BlockSize(const void* pointer)
    {
        return SizeOf(FromPointer(pointer));
    }
}
