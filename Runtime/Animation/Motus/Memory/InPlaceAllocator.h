#pragma once
// Lays blocks out one after another inside a buffer its caller owns: a
// caller that sized a nested record (a header and its arrays) takes one
// block of that size, carves every piece from it, and later frees the one
// block. Frees nothing itself; the cursor never passes the buffer's end.
#include <cstddef>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
namespace memory
{
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size)
        : m_Cursor(static_cast<char*>(buffer)), m_Start(static_cast<char*>(buffer)), m_Size(size) {}

    // The cursor rounded up to the alignment; null, with the cursor left
    // where it was, when size bytes from there would pass the buffer's end.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    const char* GetCursor() const { return m_Cursor; }

private:
    char* m_Cursor;
    char* m_Start;
    size_t m_Size;
};
}
}
