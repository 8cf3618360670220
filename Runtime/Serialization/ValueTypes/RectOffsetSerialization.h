#pragma once
// Serialized form of the rect offset: "RectOffset" with m_Left, m_Right,
// m_Top, m_Bottom ("int").
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<RectOffset> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const RectOffset*) { return "RectOffset"; }
    template<class TransferFunction>
    static void Transfer(RectOffset& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.left, "m_Left");
        transfer.Transfer(data.right, "m_Right");
        transfer.Transfer(data.top, "m_Top");
        transfer.Transfer(data.bottom, "m_Bottom");
    }
};
