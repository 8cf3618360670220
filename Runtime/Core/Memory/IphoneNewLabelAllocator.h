#pragma once
// "IOS new_delete": the allocator behind the NewDelete label, so behind the
// process's global operator new. A thin layer over the C heap without
// statistics. It keeps an exact record of the pointers it handed out, since
// the owner search asks it about pointers the C heap never returned; the
// record is lock-free, so operator new and delete take no mutex.
#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();

    void* Allocate(size_t size, size_t alignment) override;
    // With an alignment above 8 a new block is taken; a pointer this
    // allocator does not own is then left alone.
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    // The C heap's usable size of an owned block, 0 for any other pointer.
    size_t GetPtrSize(const void* pointer) const override;

private:
    AllocationPageTable m_Owned;
};
