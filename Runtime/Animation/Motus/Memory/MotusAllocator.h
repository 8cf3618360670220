#pragma once
// The labelled allocator: blocks of the engine's memory manager under one
// memory label. Owners hold it by value (an animator's three carry its own
// label); a stack instance with "TempJobAlloc" serves blocks that live for
// one job. Thread safety is the memory manager's for that label.
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace motus
{
namespace memory
{
class MotusAllocator final : public Allocator
{
public:
    explicit MotusAllocator(MemoryLabel label) : m_Label(label) {}

    // A failed request is reported by the memory manager and returns null.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
}
}
