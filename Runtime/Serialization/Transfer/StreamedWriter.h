#pragma once
// StreamedWriter: writes an object's fields one after the other in native
// (little-endian) byte order, with no padding but where a serialize function
// calls Align. Field names and meta flags are ignored.
#include <cstdint>
#include "Runtime/Serialization/CacheReaders/CachedWriter.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

class StreamedWriter : public TransferBase
{
public:
    static constexpr bool kIsWriting = true;

    explicit StreamedWriter(uint32_t flags, MemoryLabel label = kMemDefault) : TransferBase(flags, label) {}

    // Bound by the caller (CachedWriter::InitWrite) before the pass.
    CachedWriter& GetCachedWriter() { return m_Cache; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithTypeName(T& data, const char*, const char*, uint32_t = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferBasicData(T& data) { Write(data); }

    template<class T>
    void Write(const T& value) { m_Cache.Write(&value, sizeof(T)); }

    void Align() { m_Cache.Align4(); }

    // 32-bit count, then the elements; scalars as one block.
    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t = 0)
    {
        typedef ContainerAccess<Container> Access;
        typedef typename Access::value_type Element;
        const int32_t count = static_cast<int32_t>(Access::Size(container));
        Write(count);
        Element* elements = Access::Data(container);
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            if (count != 0)
                m_Cache.Write(elements, uint64_t(count) * sizeof(Element));
        }
        else
            for (int32_t i = 0; i < count; ++i)
                SerializeTraits<Element>::Transfer(elements[i], *this);
    }

    void TransferTypelessSize(uint32_t& byteCount, const char*, uint32_t = 0) { Write(byteCount); }
    // The bytes, then Align.
    void TransferTypelessBytes(uint32_t byteCount, const void* buffer);
    // With kTransferReadWriteFromSerializedFile the pair of the file being
    // written, else the instance ID and a zero m_PathID.
    void TransferPPtr(int32_t& instanceID);

private:
    CachedWriter m_Cache;
};
