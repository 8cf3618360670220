#pragma once
// A reference to a byte range of a resource file, serialized as
// "StreamingInfo": offset, size ("unsigned int", 4 bytes each), then path
// ("string": length, characters, padding to 4).
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    core::string path;

    static const char* GetTypeString() { return "StreamingInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
    }
};

template<>
struct SerializeTraits<StreamingInfo> : ValueTypeSerializeTraits<12>
{
    static const char* GetTypeString(const StreamingInfo*) { return StreamingInfo::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(StreamingInfo& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
