#pragma once
// A 32-bit mask as a plain layout. Serialized as "BitField" version 2 with
// m_Bits ("unsigned int", an internal bit-mask field); version 1 stored only 16 meaningful bits, and a
// stored 0x20 there stood for "everything", so it reads with the upper 16
// bits set as well.
#include <cstdint>
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

struct BitField
{
    uint32_t m_Bits = 0;

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kMetaBitMask | kMetaInternalField);
        if (transfer.IsOldVersion(1) && (m_Bits & 0x20) != 0)
            m_Bits |= 0xFFFF0000u;
    }
};

template<>
struct SerializeTraits<BitField> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const BitField*) { return BitField::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(BitField& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
