/*
 * Holds the colour's blending and its object methods, the latter passed on to the shared value
 * type helpers.
 */
#include "Scripts/Engine/Math/Color.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    Color Color::Lerp(Color from, Color to, float t)
    {
        // Keeps the result between the two colours: t = 1.5 acts as 1 and gives the end colour.
        t = Mathf::Clamp01(t);
        // Alpha is blended like the other channels.
        return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
    }

    bool Color::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }
    int32_t Color::GetHashCode() const { return ValueTypes::HashOf(*this); }
    Ref<String> Color::ToString() const { return ValueTypes::Format(*this, "(r {0:F3}, g {1:F3}, b {2:F3}, a {3:F3})"); }
}
