#include "Platform/ScriptRuntime/Corlib/Collections/DefaultEquality.h"

namespace DefaultEquality
{
    int32_t CompareStrings(const Ref<String>& a, const Ref<String>& b)
    {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
        const int32_t lengthA = a->GetLength();
        const int32_t lengthB = b->GetLength();
        const int32_t common = lengthA < lengthB ? lengthA : lengthB;
        const uint16_t* unitsA = a->GetChars();
        const uint16_t* unitsB = b->GetChars();
        for (int32_t i = 0; i < common; ++i)
            if (unitsA[i] != unitsB[i])
                return unitsA[i] < unitsB[i] ? -1 : 1;
        return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    }
}
