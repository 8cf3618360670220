/*
 * Generates the float curve's Transfer code for the kinds the macro covers, then for the JSON
 * writer and reader, which are named separately.
 */
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"

#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

INSTANTIATE_SERIALIZE_TRAITS_TRANSFER(AnimationCurve)
template void SerializeTraits<AnimationCurve>::Transfer<JsonTreeWriter>(AnimationCurve&, JsonTreeWriter&);
template void SerializeTraits<AnimationCurve>::Transfer<JsonTreeReader>(AnimationCurve&, JsonTreeReader&);
