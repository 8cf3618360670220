#pragma once
// BlobWriter: the serialization kind that builds one flat, relocatable block
// from a graph of objects joined by OffsetPtr. Plain fields are written where
// the running system lays them out (each scalar and nested structure at its
// natural alignment in its element, each element sizeof its type); every
// present OffsetPtr reserves room for its target at the end of the blob and
// stores the distance from the field to it. Targets are appended, never
// moved, so each stored offset is final when written. For a target with
// 4-byte offsets the offset fields shrink in place (aligned to 4) and the
// rest keeps the running system's layout.
//
// A blob holds no containers and no object references: both point outside
// the block, so those members of the transfer interface are deleted and a
// serialize function using them does not build for this kind. Serialize
// functions are instantiated for it only where a user writes blobs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Build target of the running system.
const int32_t kBlobTargetRunningSystem = -2;

// One element being written: where it starts in the blob, the write position
// within it, the object it comes from and the room reserved for it.
struct BlobElement
{
    uint64_t elementOffset;
    uint64_t position;
    const void* source;
    uint64_t elementSize;
};

// An offset field aligns itself to the target's offset size, not to the
// running system's pointer.
template<class T>
struct IsOffsetPtr { static constexpr bool value = false; };
template<class T>
struct IsOffsetPtr<OffsetPtr<T> > { static constexpr bool value = true; };

class BlobWriter : public TransferBase
{
public:
    static constexpr bool kIsWriting = true;
    // Roots and the block copied out are aligned to this.
    static constexpr uint64_t kRootAlignment = 16;

    // blob is the caller's, normally empty. Offsets are 8 bytes for the
    // running system and the 64-bit targets 19, 24 and 25, else 4 bytes;
    // kTransferSwapEndianess stores them byte-reversed.
    BlobWriter(dynamic_array<uint8_t>& blob, uint32_t flags, int32_t targetPlatform);

    // A value reserves its own element when it is the root or the target of
    // an offset pointer just written; otherwise it is written in place.
    template<class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        const bool reserves = m_AllocateNext;
        if (reserves)
            ReserveElement(sizeof(T), &data, m_NextAlignment);
        else if constexpr (!IsOffsetPtr<T>::value)
            AlignPosition(alignof(T));
        SerializeTraits<T>::Transfer(data, *this);
        if (reserves)
            PopElement();
    }
    template<class T>
    void TransferWithTypeName(T& data, const char* name, const char*, uint32_t metaFlags = 0) { Transfer(data, name, metaFlags); }
    template<class T>
    void TransferBasicData(T& data) { WriteBytes(&data, sizeof(T), alignof(T)); }

    // Appends room for an element of elementSize bytes at the blob's end,
    // aligned (a power of two), zero-filled, and makes it the innermost.
    void ReserveElement(uint64_t elementSize, const void* source, uint64_t alignment);
    // Writes one offset field at the current position: the distance to where
    // a target of this alignment will start, or 0 when there is none.
    void TransferOffsetPtr(bool present, uint64_t alignment);
    // Ends the innermost element.
    void PopElement();

    // Fields sit at their natural alignment already.
    void Align() {}

    template<class Container>
    void TransferSTLStyleArray(Container&, uint32_t = 0) = delete;
    void TransferTypelessSize(uint32_t&, const char*, uint32_t = 0) = delete;
    void TransferTypelessBytes(uint32_t, const void*) = delete;
    void TransferPPtr(int32_t&) = delete;

    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    bool HasWideOffsets() const { return m_WideOffsets; }
    bool SwapsOffsets() const { return m_SwapOffsets; }
    uint64_t GetWritePosition() const;

private:
    // Aligns the innermost element's position so the absolute write position
    // is a multiple of alignment.
    void AlignPosition(uint64_t alignment);
    // Writes at the aligned position and advances past the bytes; a write
    // beyond the element's reserved room is refused and logged, since it
    // would overwrite the targets placed after it.
    void WriteBytes(const void* bytes, uint64_t size, uint64_t alignment);

    dynamic_array<uint8_t>* m_Blob;
    int32_t m_TargetPlatform;
    bool m_AllocateNext;
    bool m_WideOffsets;
    bool m_SwapOffsets;
    // Where the next reserved value goes: the root's alignment, then the one
    // the last offset field placed its target with, so the two always agree.
    uint64_t m_NextAlignment;
    dynamic_array<BlobElement> m_Elements;
};

// A finished blob: one block of exactly size bytes, aligned to 16, owned by
// the caller (free it with FreeWithLabel and the label it was built with).
struct BlobBlock
{
    void* data;
    size_t size;
};

// Copies the blob's bytes into a new block under label; null and 0 when the
// blob is empty or the allocation fails.
BlobBlock CopyBlobOut(const dynamic_array<uint8_t>& blob, MemoryLabel label);

// Writes root and everything it reaches into one block under label.
template<class T>
BlobBlock WriteBlob(T& root, uint32_t flags, int32_t targetPlatform, MemoryLabel label)
{
    dynamic_array<uint8_t> blob(kMemSerialization);
    BlobWriter writer(blob, flags, targetPlatform);
    writer.Transfer(root, "Base");
    return CopyBlobOut(blob, label);
}
