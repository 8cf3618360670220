#pragma once
// The code the two streamed readers share: StreamedReader reads what
// StreamedWriter wrote; SwappedStreamedReader reads the same layout written
// in the other byte order and reverses every multi-byte scalar. Field names
// and meta flags are ignored. Every count passes CheckSerializedCount before
// anything is allocated: a corrupt count leaves the container empty and the
// cursor out of bounds, so the rest of the pass reads zeros.
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/Transfer/TransferCountCheck.h"

// The out-of-line steps, shared by both byte orders.
namespace StreamedReading
{
    // The instance ID the stored pair at words stands for: with
    // fromSerializedFile the pair is translated, else it is m_FileID.
    inline int32_t InstanceIDOfPair(const uint8_t* words, bool swap, bool fromSerializedFile)
    {
        int32_t fileID;
        int64_t pathID;
        memcpy(&fileID, words, sizeof(fileID));
        memcpy(&pathID, words + sizeof(fileID), sizeof(pathID));
        if (swap)
        {
            SwapEndianBytes(fileID);
            SwapEndianBytes(pathID);
        }
        return fromSerializedFile ? TranslateFileIDAndPathIDToInstanceID(fileID, pathID) : fileID;
    }
    // Bytes of a stored reference: m_FileID, then m_PathID.
    constexpr uint64_t kPPtrByteSize = 12;
    // Reads m_FileID and m_PathID and returns the instance ID they stand
    // for: the slow path of a pair not wholly in the cursor's block.
    int32_t ReadPPtr(CachedReader& cursor, bool swap, bool fromSerializedFile);
    // With a null buffer the bytes are skipped; then Align.
    void ReadTypelessBytes(CachedReader& cursor, uint32_t byteCount, void* buffer);
}

template<class Derived, bool kSwap>
class BasicStreamedReader : public TransferBase
{
public:
    static constexpr bool kIsReading = true;

    BasicStreamedReader(uint32_t flags, MemoryLabel label) : TransferBase(flags, label) {}

    // Bound by the caller (CachedReader::InitRead) before the pass and ended
    // by it (CachedReader::End) after.
    CachedReader& GetCachedReader() { return m_Cache; }
    bool ConvertEndianess() const { return kSwap; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = 0) { SerializeTraits<T>::Transfer(data, Self()); }
    template<class T>
    void TransferWithTypeName(T& data, const char*, const char*, uint32_t = 0) { SerializeTraits<T>::Transfer(data, Self()); }
    template<class T>
    void TransferBasicData(T& data) { Read(data); }

    template<class T>
    void Read(T& value)
    {
        m_Cache.Read(&value, sizeof(T));
        if constexpr (kSwap)
            SwapEndianBytes(value);
    }
    // A stored flag byte other than 0 or 1 is true, never an invalid bool.
    void Read(bool& value)
    {
        uint8_t stored = 0;
        m_Cache.Read(&stored, 1);
        value = stored != 0;
    }
    // A block of bytes as they are stored.
    void ReadDirect(void* buffer, uint64_t byteCount) { m_Cache.ReadBlock(buffer, byteCount); }

    void Align() { m_Cache.Align4(); }

    // 32-bit count, then the elements; scalars as one block (each swapped
    // afterwards by the swapped reader), and records that stream as a block
    // as one block by the native-order reader.
    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t = 0)
    {
        typedef ContainerAccess<Container> Access;
        typedef typename Access::value_type Element;
        int32_t storedCount = 0;
        Read(storedCount);
        const uint32_t count = static_cast<uint32_t>(storedCount);
        if (!CheckSerializedCount(m_Cache, count, SerializeTraits<Element>::kMinimumByteSize))
        {
            Access::Clear(container);
            return;
        }
        Access::ResizeForRead(container, count, m_MemoryLabel);
        if (Access::Size(container) != count)
            return;
        Element* elements = Access::Data(container);
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            if (count != 0)
                ReadDirect(elements, uint64_t(count) * sizeof(Element));
            if constexpr (kSwap && sizeof(Element) > 1)
                for (uint32_t i = 0; i < count; ++i)
                    SwapEndianBytes(elements[i]);
        }
        else if constexpr (StreamsAsBlock<Element>::value && !kSwap)
        {
            if (count != 0)
                ReadDirect(elements, uint64_t(count) * sizeof(Element));
        }
        else
        {
            for (uint32_t i = 0; i < count; ++i)
                SerializeTraits<Element>::Transfer(elements[i], Self());
        }
    }

    // A count that cannot fit in the rest of the data reads as 0.
    void TransferTypelessSize(uint32_t& byteCount, const char*, uint32_t = 0)
    {
        Read(byteCount);
        if (!CheckSerializedCount(m_Cache, byteCount, 1))
            byteCount = 0;
    }
    // Nothing for a count of 0; otherwise the bytes (skipped with a null
    // buffer), then Align.
    void TransferTypelessBytes(uint32_t byteCount, void* buffer)
    {
        if (byteCount != 0)
            StreamedReading::ReadTypelessBytes(m_Cache, byteCount, buffer);
    }
    // With kTransferReadWriteFromSerializedFile the pair is translated (a
    // m_PathID of 0 gives 0); else the first word is the instance ID and the
    // m_PathID is dropped.
    void TransferPPtr(int32_t& instanceID)
    {
        // Inline for a pair inside the cursor's block, as most are: its
        // words straight from the block. Otherwise the reading call, which
        // crosses the block edge or stops at the range's end.
        const bool remap = NeedsInstanceIDRemapping();
        if (const uint8_t* pair = m_Cache.TakeInBlock(StreamedReading::kPPtrByteSize))
            instanceID = StreamedReading::InstanceIDOfPair(pair, kSwap, remap);
        else
            instanceID = StreamedReading::ReadPPtr(m_Cache, kSwap, remap);
    }

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }

    CachedReader m_Cache;
};
