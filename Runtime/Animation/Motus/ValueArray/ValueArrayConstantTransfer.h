#pragma once
// The stored form of a value layout, for every kind but the blob writer:
// "ValueArrayConstant" holds "m_ValueArray", a "vector" of "ValueConstant"
// {m_ID, m_Type, m_Index}; new entries read with type none until their
// fields arrive.
#include "Runtime/Animation/Motus/Memory/BlobFieldTransfer.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<motus::ValueConstant> : ValueTypeSerializeTraits<12>
{
    static const char* GetTypeString(const motus::ValueConstant*) { return "ValueConstant"; }
    template<class TransferFunction>
    static void Transfer(motus::ValueConstant& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ID, "m_ID");
        transfer.Transfer(data.m_Type, "m_Type");
        transfer.Transfer(data.m_Index, "m_Index");
    }
};

template<>
struct SerializeTraits<motus::ValueArrayConstant> : ValueTypeSerializeTraits<4>
{
    static const char* GetTypeString(const motus::ValueArrayConstant*) { return "ValueArrayConstant"; }
    template<class TransferFunction>
    static void Transfer(motus::ValueArrayConstant& data, TransferFunction& transfer)
    {
        motus::TransferBlobVector(data.m_Count, data.m_ValueArray, "m_ValueArray", transfer);
    }
};
