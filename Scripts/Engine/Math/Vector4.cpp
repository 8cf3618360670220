/*
 * Implements the script Vector4's object members by passing *this to the ValueTypes helpers that
 * Vector3 also uses, so both follow the same rules for indexing, equality and hashing, and
 * computes the length here.
 */
#include "Scripts/Engine/Math/Vector4.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    namespace
    {
        const char kVector4IndexMessage[] = "Vector4 index out of range: use 0, 1, 2 or 3";
    }

    float Vector4::get_Item(int32_t index) const { return ValueTypes::GetComponent(*this, index, kVector4IndexMessage); }
    void Vector4::set_Item(int32_t index, float value) { ValueTypes::SetComponent(*this, index, value, kVector4IndexMessage); }
    bool Vector4::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }
    int32_t Vector4::GetHashCode() const { return ValueTypes::HashOf(*this); }
    Ref<String> Vector4::ToString() const { return ValueTypes::Format(*this, ValueTypes::kFourComponentFormat); }

    // The squares are summed in float, so very large components can overflow to infinity.
    float Vector4::get_magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z + w * w); }
}
