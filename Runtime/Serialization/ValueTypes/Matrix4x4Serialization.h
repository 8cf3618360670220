#pragma once
// Serialized form of Matrix4x4f: "Matrix4x4f" with e00, e01, .. e33
// ("float"), row after row; eRC is row R, column C. The matrix itself keeps
// its values column after column.
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Matrix4x4f> : ValueTypeSerializeTraits<64>
{
    static const char* GetTypeString(const Matrix4x4f*) { return "Matrix4x4f"; }
    template<class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = { "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
            "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33" };
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
};
