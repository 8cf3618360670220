// The stored form of the packed vectors, every kind named "PackedBitVector":
// the float form m_NumItems, m_Range, m_Start, m_Data, m_BitSize; the
// integer form m_NumItems, m_Data, m_BitSize; the quaternion form
// m_NumItems, m_Data. The byte array and m_BitSize are each followed by
// padding to 4. What is read is checked only when it is unpacked.
#include "Runtime/Graphics/Mesh/Compression/PackedBitVector.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

template<class TransferFunction>
void PackedBitVectorFloat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedBitVectorInt::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedBitVectorQuat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(PackedBitVectorFloat)
INSTANTIATE_TEMPLATE_TRANSFER(PackedBitVectorInt)
INSTANTIATE_TEMPLATE_TRANSFER(PackedBitVectorQuat)
