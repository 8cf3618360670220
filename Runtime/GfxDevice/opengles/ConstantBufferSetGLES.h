#pragma once
// The uniform buffers of the bound programs: a CPU shadow per buffer,
// uploaded when it changed, into a fresh pool buffer whenever the GPU may
// still read the current one. Records are keyed by id and size together.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

class DataBufferGLES;

class ConstantBufferSetGLES
{
public:
    ConstantBufferSetGLES() = default;
    ~ConstantBufferSetGLES() { Clear(); }
    ConstantBufferSetGLES(const ConstantBufferSetGLES&) = delete;
    ConstantBufferSetGLES& operator=(const ConstantBufferSetGLES&) = delete;

    // Copies the data (or zeros, for a new record) into the record's shadow
    // and marks it dirty; returns the record's index.
    int32_t Update(uint32_t id, uint32_t size, const void* data);
    // The record's index, or -1; a slot ≥ 0 becomes its binding.
    int32_t SetBinding(uint32_t id, int32_t slot, uint32_t size);
    void ResetBindings();
    // Marks the record dirty only when the bytes differ. A range outside the
    // record is refused with an error.
    void UpdateRange(int32_t index, size_t offset, const void* data, size_t length);
    // Uploads dirty records and binds every record that has a slot. Both
    // are inline fronts: every draw calls them, and the bound programs often
    // have no uniform buffer at all.
    void Apply()
    {
        if (!m_Records.empty())
            ApplyRecords();
    }
    void MarkUsed()
    {
        if (!m_Records.empty())
            MarkRecordsUsed();
    }
    void Clear();

    size_t GetCount() const { return m_Records.size(); }
    DataBufferGLES* GetBuffer(int32_t index) const { return m_Records[index].buffer; }
    bool IsDirty(int32_t index) const { return m_Records[index].dirty; }
    const uint8_t* GetShadow(int32_t index) const { return m_Records[index].shadow; }

private:
    struct Record
    {
        uint8_t* shadow;
        uint32_t size;
        DataBufferGLES* buffer;
        int16_t slot;
        bool dirty;
    };
    int32_t Find(uint32_t key) const;
    void ApplyRecords();
    void MarkRecordsUsed();

    std::vector<Record, stl_allocator<Record, kMemGfxDevice>> m_Records;
    std::vector<uint32_t, stl_allocator<uint32_t, kMemGfxDevice>> m_Keys;
};
