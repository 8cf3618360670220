/*
 * Hands the four words of a GUID to the transfer one by one, each under its own name; the order of
 * the calls is the order of the words in the stream.
 */
#pragma once
// Serialized form of GUID: "GUID" with data[0] .. data[3] ("unsigned int").
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<::GUID> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const ::GUID*) { return "GUID"; }
    template<class TransferFunction>
    static void Transfer(::GUID& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.data[0], "data[0]");
        transfer.Transfer(data.data[1], "data[1]");
        transfer.Transfer(data.data[2], "data[2]");
        transfer.Transfer(data.data[3], "data[3]");
    }
};
