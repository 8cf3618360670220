#pragma once
// MemoryFileData: the reference-counted byte store behind memory files. A new
// store holds one reference; its creator hands it to files and nodes (each
// takes a reference of its own) and releases its own. The store is allocated
// under its own label and freed under it by the last Release.
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

class MemoryFileData : public ThreadSharedObject
{
public:
    MemoryLabel GetLabel() const { return m_Label; }

    // Hides the plain-new form of the base: stores always live under a label.
    void Release() { ThreadSharedObject::Release(m_Label); }

    // Locks the store and gives one contiguous view of all its bytes (null
    // for an empty store); the view lasts until UnlockBuffer.
    virtual bool LockBuffer(uint8_t** buffer) = 0;
    virtual void UnlockBuffer(uint8_t* buffer) = 0;
    // Reads up to size bytes at position (position <= Size()); the count.
    virtual uint64_t Read(uint64_t position, uint64_t size, void* destination) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* source) = 0;
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t Size() = 0;
    // A new store (one reference) holding a copy of the bytes, or null.
    virtual MemoryFileData* Clone() = 0;

protected:
    explicit MemoryFileData(MemoryLabel label) : m_Label(label) {}

private:
    MemoryLabel m_Label;
};
