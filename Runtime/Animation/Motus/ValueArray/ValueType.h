#pragma once
// The value types a ValueConstant's m_Type holds. Bools and triggers share
// the bool array and its index space; types 2 and 5 exist in no array, and
// every operation skips an entry whose type it does not handle.
#include <cstdint>

namespace motus
{
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    // The placeholder of an entry not yet given a type.
    kNoneType = 10
};
}
