/*
 * One template names BenchObject's four serialized fields for both writing and reading.
 */
#include "bench/Support/BenchmarkSerializedObject.h"

template<class TransferFunction>
void BenchObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Samples, "m_Samples");
    // Refers to the previous object in the chain; the first leaves it unset.
    transfer.Transfer(m_Next, "m_Next");
}
IMPLEMENT_OBJECT_SERIALIZE(BenchObject)
