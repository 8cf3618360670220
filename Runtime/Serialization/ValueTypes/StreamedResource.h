#pragma once
// The serialized reference to a byte range in a separate resource file
// (audio sample data): "StreamedResource" with m_Source ("string", aligned
// after), m_Offset and m_Size ("UInt64", 8 bytes each).
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

struct StreamedResource
{
    core::string m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    friend bool operator==(const StreamedResource& a, const StreamedResource& b)
    {
        return a.m_Source == b.m_Source && a.m_Offset == b.m_Offset && a.m_Size == b.m_Size;
    }

    static const char* GetTypeString() { return "StreamedResource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};

template<>
struct SerializeTraits<StreamedResource> : ValueTypeSerializeTraits<20>
{
    static const char* GetTypeString(const StreamedResource*) { return StreamedResource::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(StreamedResource& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
