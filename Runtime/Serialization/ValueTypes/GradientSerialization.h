#pragma once
// Serialized form of the colour gradient: "Gradient" version 2 with
//   key0 .. key7                       "ColorRGBA" (four floats)
//   ctime0 .. ctime7, atime0 .. atime7 "UInt16"
//   m_Mode                             "int"
//   m_NumColorKeys, m_NumAlphaKeys     "UInt8", aligned after the last
// each field marked kMetaInternalField. The gradient keeps its counts before
// the mode; the stream has the mode first. Instantiated for the engine's
// kinds in GradientSerialization.cpp.
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Gradient> : ValueTypeSerializeTraits<8 * 16 + 16 * 2 + 4 + 2 + 2>
{
    static const char* GetTypeString(const Gradient*) { return "Gradient"; }
    template<class TransferFunction>
    static void Transfer(Gradient& data, TransferFunction& transfer);
};
