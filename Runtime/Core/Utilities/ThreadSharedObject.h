#pragma once
// ThreadSharedObject: base of reference-counted objects shared between
// threads. A new object holds one reference; the release that drops the
// count to zero destroys it.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"

class ThreadSharedObject
{
public:
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }

    // For objects made with plain new: the last release runs the virtual
    // deleting destructor.
    void Release()
    {
        if (DropReference())
            delete this;
    }

    // For objects allocated under a label: the last release runs the virtual
    // destructor and frees the object's memory under that label.
    void Release(MemoryLabel label)
    {
        if (!DropReference())
            return;
        void* memory = dynamic_cast<void*>(this); // start of the whole object
        this->~ThreadSharedObject();
        FreeWithLabel(memory, label);
    }

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

protected:
    ThreadSharedObject() : m_RefCount(1) {}
    virtual ~ThreadSharedObject() {}

private:
    // True for the release that brought the count to zero.
    bool DropReference() { return m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1; }

    std::atomic<int32_t> m_RefCount;
};
