#pragma once
// A store in fixed-size blocks: it grows without moving bytes already
// written, and blocks never written cost nothing and read as zeros.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/Memory/MemoryFileData.h"

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    static const uint64_t kDefaultBlockSize = 8192;

    // A new store under label (one reference), or null.
    static MultiBlocksMemoryFileData* Create(MemoryLabel label, uint64_t blockSize = kDefaultBlockSize);

    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    bool LockBuffer(uint8_t** buffer) override;
    void UnlockBuffer(uint8_t* buffer) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    void SetSize(uint64_t size) override;
    uint64_t Size() override;
    MemoryFileData* Clone() override;

private:
    uint8_t* AllocateBlock();
    void FreeBlocksFrom(size_t index);
    uint64_t ReadLocked(uint64_t position, uint64_t size, uint8_t* destination) const;

    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks; // null: a block never written
    uint64_t m_Size;
    Mutex m_Mutex;
};
