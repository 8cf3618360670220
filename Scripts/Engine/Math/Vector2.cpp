/*
 * Implements the Vector2 operations that need Mathf or the shared component helpers, with
 * normalising built on the magnitude and the angle built on normalised copies.
 */
#include "Scripts/Engine/Math/Vector2.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    namespace
    {
        const char kVector2IndexMessage[] = "Vector2 index out of range: use 0 or 1";
    }

    float Vector2::get_Item(int32_t index) const { return ValueTypes::GetComponent(*this, index, kVector2IndexMessage); }
    void Vector2::set_Item(int32_t index, float value) { ValueTypes::SetComponent(*this, index, value, kVector2IndexMessage); }
    bool Vector2::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }
    int32_t Vector2::GetHashCode() const { return ValueTypes::HashOf(*this); }
    Ref<String> Vector2::ToString() const { return ValueTypes::Format(*this, "({0:F2}, {1:F2})"); }

    float Vector2::get_magnitude() const { return Mathf::Sqrt(x * x + y * y); }

    void Vector2::Normalize()
    {
        // The comparison is false for NaN as well as for tiny lengths, so both end in zero and no
        // division by zero takes place.
        const float length = get_magnitude();
        *this = length > ValueTypes::kNormalizationCutoff ? *this / length : get_zero();
    }

    Vector2 Vector2::get_normalized() const
    {
        Vector2 copy = *this;
        copy.Normalize();
        return copy;
    }

    Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
    {
        t = Mathf::Clamp01(t);
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }

    float Vector2::Angle(Vector2 from, Vector2 to)
    {
        // Rounding can push the dot product of two unit vectors slightly past 1, where Acos would
        // give NaN, hence the clamp. Perpendicular vectors give 0 and so 90 degrees.
        return Mathf::Acos(Mathf::Clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f)) * ValueTypes::kRadiansToDegrees;
    }
}
