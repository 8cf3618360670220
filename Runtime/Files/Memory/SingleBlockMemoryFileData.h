#pragma once
// A store in one contiguous buffer, which may be the caller's memory used
// without a copy. Borrowed memory (not taken over) is never grown, freed or
// reallocated: writes are cut at its end, and only SetSize beyond it moves
// the bytes into owned memory.
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/Memory/MemoryFileData.h"

class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With data and a non-zero size the store uses that memory; with
    // takeOwnership it frees it under label when destroyed (the memory must
    // then come from MallocWithLabel under label), else the memory stays the
    // caller's and must outlive the store. Without data but with a size it
    // reserves that many bytes (size 0). Null when the store can't be made.
    static SingleBlockMemoryFileData* Create(MemoryLabel label, void* data = nullptr, uint64_t size = 0, bool takeOwnership = false);

    SingleBlockMemoryFileData(MemoryLabel label, void* data, uint64_t size, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    bool LockBuffer(uint8_t** buffer) override;
    void UnlockBuffer(uint8_t* buffer) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    void SetSize(uint64_t size) override;
    uint64_t Size() override;
    MemoryFileData* Clone() override;

private:
    // Moves the bytes into an owned buffer of at least capacity bytes.
    bool Reserve(uint64_t capacity);
    // Sets the size; bytes between the old and the new size read as zeros.
    void Resize(uint64_t size);

    uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Capacity;
    bool m_Borrowed;
    Mutex m_Mutex;
};
