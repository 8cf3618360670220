#pragma once
// Serialized form of SphericalHarmonicsL2: 27 floats named "sh[ 0]" to
// "sh[26]" (the index right-aligned in two characters), in index order, no
// alignment and no version. The safe reader keeps coefficients the data
// lacks.
#include "Runtime/Core/Math/SphericalHarmonics.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

// "sh[ 0]" .. "sh[26]".
extern const char* const kSphericalHarmonicsFieldNames[SphericalHarmonicsL2::kTotalCount];

template<>
struct SerializeTraits<SphericalHarmonicsL2> : ValueTypeSerializeTraits<SphericalHarmonicsL2::kTotalCount * 4>
{
    static const char* GetTypeString(const SphericalHarmonicsL2*) { return "SphericalHarmonicsL2"; }
    template<class TransferFunction>
    static void Transfer(SphericalHarmonicsL2& data, TransferFunction& transfer)
    {
        for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
            transfer.Transfer(data.coefficients[i], kSphericalHarmonicsFieldNames[i]);
    }
};
