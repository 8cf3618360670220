#pragma once
// Serialized form of the curves: "AnimationCurve" version 2 with
//   m_Curve         "vector" of "Keyframe" (version 2: time, value, inSlope,
//                   outSlope, each "float", "Vector3f" or "Quaternionf")
//   m_PreInfinity, m_PostInfinity, m_RotationOrder ("int")
// each field marked kMetaInternalField. Reading replaces the keys as stored
// and drops both evaluation caches. The float curve is instantiated for the
// engine's kinds in AnimationCurveSerialization.cpp.
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<class T>
struct SerializeTraits<KeyframeTpl<T> > : ValueTypeSerializeTraits<uint32_t(sizeof(KeyframeTpl<T>))>
{
    static const char* GetTypeString(const KeyframeTpl<T>*) { return "Keyframe"; }
    // A keyframe holds its floats in stream order with nothing between them.
    static constexpr bool kStreamsAsBlock = sizeof(KeyframeTpl<T>) == sizeof(float) + 3 * sizeof(T) && sizeof(T) % sizeof(float) == 0;
    template<class TransferFunction>
    static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

// The count and three modes are the fewest bytes of a stored curve.
template<class T>
struct SerializeTraits<AnimationCurveTpl<T> > : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const AnimationCurveTpl<T>*) { return "AnimationCurve"; }
    template<class TransferFunction>
    static void Transfer(AnimationCurveTpl<T>& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.m_Curve, "m_Curve", kMetaInternalField);
        transfer.Transfer(data.m_PreInfinity, "m_PreInfinity", kMetaInternalField);
        transfer.Transfer(data.m_PostInfinity, "m_PostInfinity", kMetaInternalField);
        transfer.Transfer(data.m_RotationOrder, "m_RotationOrder", kMetaInternalField);
        if constexpr (TransferFunction::kIsReading)
            data.InvalidateCache();
    }
};
