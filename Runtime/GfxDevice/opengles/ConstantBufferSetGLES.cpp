/*
 * Splits uniform updates into two stages: Update and UpdateRange touch only the CPU shadow and the
 * dirty flag, and ApplyRecords later uploads and binds. m_Records and m_Keys grow together, so an
 * index handed out by Update or SetBinding stays valid until Clear. SetBinding finds only what
 * Update has already created. ApplyRecords may swap a record's buffer, so uses are marked after
 * it, not before.
 */
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
// Puts the id in the low half and the size in the high half: id 5 with size 256 gives 0x01000005.
// Keys stay distinct only while both values fit 16 bits.
uint32_t MakeKey(uint32_t id, uint32_t size)
{
    return id | (size << 16);
}
}

int32_t ConstantBufferSetGLES::Find(uint32_t key) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i] == key)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ConstantBufferSetGLES::Update(uint32_t id, uint32_t size, const void* data)
{
    const uint32_t key = MakeKey(id, size);
    const int32_t existing = Find(key);
    if (existing >= 0)
    {
        Record& record = m_Records[existing];
        if (data != nullptr)
            memcpy(record.shadow, data, size);
        // Null data keeps the shadow's old bytes but still forces an upload.
        record.dirty = true;
        return existing;
    }
    Record record;
    record.shadow = static_cast<uint8_t*>(MallocWithLabel(size != 0 ? size : 1, 16, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__));
    if (data != nullptr)
        memcpy(record.shadow, data, size);
    else
        memset(record.shadow, 0, size);
    record.size = size;
    record.buffer = DataBufferPoolGLES::Get().Acquire(size, kDataBufferConstant, false);
    record.slot = -1;
    record.dirty = true;
    m_Records.push_back(record);
    m_Keys.push_back(key);
    return static_cast<int32_t>(m_Records.size() - 1);
}

int32_t ConstantBufferSetGLES::SetBinding(uint32_t id, int32_t slot, uint32_t size)
{
    const int32_t index = Find(MakeKey(id, size));
    // A negative slot leaves the earlier binding in place.
    if (index >= 0 && slot >= 0)
        m_Records[index].slot = static_cast<int16_t>(slot);
    return index;
}

void ConstantBufferSetGLES::ResetBindings()
{
    for (Record& record : m_Records)
        record.slot = -1;
}

void ConstantBufferSetGLES::UpdateRange(int32_t index, size_t offset, const void* data, size_t length)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size())
        return;
    Record& record = m_Records[index];
    // Offsets come from program data: a range past the shadow is refused.
    if (offset > record.size || length > record.size - offset)
    {
        // Reached, for example, with size 64, offset 60 and length 8, since 8 > 64 - 60.
        // Subtracting after the offset check keeps the test from wrapping, as offset + length
        // could.
        ErrorString(Format("Constant buffer update of %zu bytes at offset %zu is outside its %u-byte buffer", length, offset, record.size).c_str());
        return;
    }
    uint8_t* target = record.shadow + offset;
    bool same;
    if (length == 4)
    {
        uint32_t before, after;
        memcpy(&before, target, 4);
        memcpy(&after, data, 4);
        same = before == after;
    }
    else
        same = memcmp(target, data, length) == 0;
    // Equal bytes leave the flag alone, so an upload still pending from an earlier change is not
    // cancelled.
    if (same)
        return;
    memcpy(target, data, length);
    record.dirty = true;
}

void ConstantBufferSetGLES::ApplyRecords()
{
    for (Record& record : m_Records)
    {
        if (record.dirty)
        {
            // Overwriting a buffer the GPU may still read could change earlier draws. The
            // replacement needs none of the old contents, because the whole shadow is uploaded
            // next.
            if (record.buffer->IsInFlight())
            {
                record.buffer->Release();
                record.buffer = DataBufferPoolGLES::Get().Acquire(record.size, kDataBufferConstant, false);
            }
            // The record's size: a reused pool buffer may be larger.
            record.buffer->Upload(0, record.size, record.shadow);
            record.dirty = false;
        }
        // Clean records are bound too; those without a slot are uploaded but not bound.
        if (record.slot >= 0)
            GetCurrentGLFunctionTable()->BindUniformBuffer(record.slot, record.buffer->GetName());
    }
}

void ConstantBufferSetGLES::MarkRecordsUsed()
{
    for (Record& record : m_Records)
        if (record.buffer != nullptr && record.slot >= 0)
            record.buffer->MarkUsed();
}

void ConstantBufferSetGLES::Clear()
{
    for (Record& record : m_Records)
    {
        FreeWithLabel(record.shadow, kMemGfxDevice);
        if (record.buffer != nullptr)
            record.buffer->Release();
    }
    m_Records.clear();
    m_Keys.clear();
}
