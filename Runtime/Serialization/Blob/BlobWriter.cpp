/*
 * Appends elements to a growing byte buffer and links them by distances, with a stack of the
 * elements still being written. ReserveElement pushes an element at the buffer's end, WriteBytes
 * fills the innermost one, and PopElement goes back to the element around it at the position it
 * had reached. TransferOffsetPtr stores the distance to a place not yet reserved, so the target
 * must be reserved next, before anything else grows the buffer. Elements are kept as offsets into
 * the buffer, not addresses, so they stay right when growth moves its storage.
 */
#include "Runtime/Serialization/Blob/BlobWriter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"

namespace
{
    // The alignment must be a power of two, since the mask clears the low bits: 20 aligned to 8
    // becomes 27 and then 24.
    uint64_t AlignUp(uint64_t value, uint64_t alignment)
    {
        return (value + alignment - 1) & ~(alignment - 1);
    }

    bool TargetHasWideOffsets(int32_t targetPlatform)
    {
        return targetPlatform == kBlobTargetRunningSystem || targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25;
    }
}

BlobWriter::BlobWriter(dynamic_array<uint8_t>& blob, uint32_t flags, int32_t targetPlatform)
    : TransferBase(flags, kMemSerialization)
    , m_Blob(&blob)
    , m_TargetPlatform(targetPlatform)
    , m_AllocateNext(true)
    , m_WideOffsets(TargetHasWideOffsets(targetPlatform))
    , m_SwapOffsets((flags & kTransferSwapEndianess) != 0)
    , m_NextAlignment(kRootAlignment)
    , m_Elements(kMemSerialization)
{
}

uint64_t BlobWriter::GetWritePosition() const
{
    if (m_Elements.empty())
        return 0;
    const BlobElement& element = m_Elements[m_Elements.size() - 1];
    return element.elementOffset + element.position;
}

void BlobWriter::ReserveElement(uint64_t elementSize, const void* source, uint64_t alignment)
{
    const uint64_t offset = AlignUp(m_Blob->size(), alignment);
    m_Blob->resize_initialized(offset + elementSize, 0);
    // Without the room the element takes no bytes: its fields are refused.
    if (m_Blob->size() != offset + elementSize)
    {
        ErrorString("BlobWriter: could not grow the blob for an element.");
        elementSize = 0;
    }
    m_Elements.push_back(BlobElement{ offset, 0, source, elementSize });
    // The element's own fields must land inside it, so a new element waits for the next present
    // offset field.
    m_AllocateNext = false;
}

void BlobWriter::PopElement()
{
    m_Elements.pop_back();
}

void BlobWriter::AlignPosition(uint64_t alignment)
{
    if (m_Elements.empty())
        return;
    BlobElement& element = m_Elements[m_Elements.size() - 1];
    element.position = AlignUp(element.elementOffset + element.position, alignment) - element.elementOffset;
}

void BlobWriter::WriteBytes(const void* bytes, uint64_t size, uint64_t alignment)
{
    AlignPosition(alignment);
    if (m_Elements.empty())
    {
        ErrorString("BlobWriter: a field was written outside any element.");
        return;
    }
    BlobElement& element = m_Elements[m_Elements.size() - 1];
    // Alignment can push the position past elementSize, so that is tested first; otherwise the
    // subtraction would wrap and let the write through.
    if (element.position > element.elementSize || size > element.elementSize - element.position)
    {
        ErrorString("BlobWriter: a field was written past the end of its element; the element's size does not match its fields.");
        return;
    }
    memcpy(m_Blob->data() + element.elementOffset + element.position, bytes, size);
    element.position += size;
}

void BlobWriter::TransferOffsetPtr(bool present, uint64_t alignment)
{
    m_AllocateNext = present;
    m_NextAlignment = alignment;
    const uint64_t offsetSize = m_WideOffsets ? 8 : 4;
    // The field is aligned before the distance is measured, because the distance counts from the
    // field's first byte. In a 16-byte root with a 4-byte value ahead of the field, a narrow field
    // sits at 4 and stores 12, a wide one sits at 8 and stores 8.
    AlignPosition(offsetSize);
    const uint64_t target = AlignUp(m_Blob->size(), alignment);
    // Two's complement distance; a narrow offset keeps its low 32 bits.
    uint64_t offset = present ? target - GetWritePosition() : 0;
    if (m_WideOffsets)
    {
        if (m_SwapOffsets)
            SwapEndianBytes(offset);
        WriteBytes(&offset, offsetSize, offsetSize);
    }
    else
    {
        uint32_t narrow = uint32_t(offset);
        if (m_SwapOffsets)
            SwapEndianBytes(narrow);
        WriteBytes(&narrow, offsetSize, offsetSize);
    }
}

BlobBlock CopyBlobOut(const dynamic_array<uint8_t>& blob, MemoryLabel label)
{
    if (blob.empty())
        return BlobBlock{ nullptr, 0 };
    void* block = MallocWithLabel(blob.size(), BlobWriter::kRootAlignment, label, kAllocateOptionNone, __FILE__, __LINE__);
    if (block == nullptr)
        return BlobBlock{ nullptr, 0 };
    memcpy(block, blob.data(), blob.size());
    return BlobBlock{ block, blob.size() };
}
