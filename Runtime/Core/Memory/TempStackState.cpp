#include "Runtime/Core/Memory/TempStackState.h"

void TempStackState::Init(char* memory, size_t size)
{
    block = memory;
    blockSize = memory != nullptr ? size : 0;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t(15);
    const uintptr_t stop = (reinterpret_cast<uintptr_t>(block) + blockSize) & ~uintptr_t(15);
    freeStart = reinterpret_cast<char*>(start);
    // A block of 16 bytes or less holds nothing.
    end = blockSize > 16 && stop > start ? reinterpret_cast<char*>(stop) : freeStart;
}

void TempStackState::PopFreedBelowTop()
{
    for (; freedBelowTop != 0 && top != nullptr && IsFreed(top); --freedBelowTop)
    {
        const TempStackHeader* header = HeaderOf(top);
        freeStart = top - header->gap;
        top = header->previous;
    }
}

void TempStackState::Resize(char* data, size_t size)
{
    TempStackHeader* header = HeaderOf(data);
    const size_t oldSize = SizeOf(data);
    header->sizeAndFreed = static_cast<uint32_t>(size) | (header->sizeAndFreed & TempStackHeader::kFreedBit);
    const uint64_t usageWord = Count(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), 0);
    if (size > oldSize)
        RaisePeak(usageWord);
    char* const after = FreeAfter(data, size);
    if (data == top)
    {
        // The data may now end in the block's last, unaligned bytes.
        freeStart = after < end ? after : end;
        return;
    }
    // The block above gives back the space from where it began when it was
    // pushed; once it pops, that must be right after the new size.
    for (char* above = top; above != nullptr; above = HeaderOf(above)->previous)
    {
        if (HeaderOf(above)->previous == data)
        {
            HeaderOf(above)->gap = static_cast<uint32_t>(above - after);
            return;
        }
    }
}
