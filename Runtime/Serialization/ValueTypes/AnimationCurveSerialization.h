#pragma once
// Serialized form of the float curve: "AnimationCurve" version 2 with
//   m_Curve         "vector" of "Keyframe" (version 2: time, value, inSlope,
//                   outSlope, "float")
//   m_PreInfinity, m_PostInfinity, m_RotationOrder ("int")
// each field marked kMetaInternalField. Reading replaces the keys as stored
// and drops both evaluation caches. Instantiated for the engine's kinds in
// AnimationCurveSerialization.cpp.
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Keyframe> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const Keyframe*) { return "Keyframe"; }
    template<class TransferFunction>
    static void Transfer(Keyframe& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

// The count and three modes are the fewest bytes of a stored curve.
template<>
struct SerializeTraits<AnimationCurve> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const AnimationCurve*) { return "AnimationCurve"; }
    template<class TransferFunction>
    static void Transfer(AnimationCurve& data, TransferFunction& transfer);
};
