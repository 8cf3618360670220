#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"

#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

template<class TransferFunction>
void SerializeTraits<AnimationCurve>::Transfer(AnimationCurve& data, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.m_Curve, "m_Curve", kMetaInternalField);
    transfer.Transfer(data.m_PreInfinity, "m_PreInfinity", kMetaInternalField);
    transfer.Transfer(data.m_PostInfinity, "m_PostInfinity", kMetaInternalField);
    transfer.Transfer(data.m_RotationOrder, "m_RotationOrder", kMetaInternalField);
    if constexpr (TransferFunction::kIsReading)
        data.InvalidateCache();
}

INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(AnimationCurve)
template void SerializeTraits<AnimationCurve>::Transfer<JsonTreeWriter>(AnimationCurve&, JsonTreeWriter&);
template void SerializeTraits<AnimationCurve>::Transfer<JsonTreeReader>(AnimationCurve&, JsonTreeReader&);
