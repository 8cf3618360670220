#include "Runtime/Scripting/Bindings/RandomBindings.h"

#include <cmath>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Random.h"

namespace
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kOneThird = 0.33333334f;

    float Range(float min, float max) { return GetGlobalRandom().RangeFloat(min, max); }

    int32_t RandomRangeInt(int32_t min, int32_t max) { return GetGlobalRandom().RangeInt(min, max); }

    float GetValue() { return GetGlobalRandom().GetFloat(); }

    // z from the first draw as the ranged float (-1, 1), that is (1 - t) - t,
    // and the angle from the second. Scripts have always seen this z; the
    // engine's own sphere sampler computes 1 - 2t, which differs by one ulp
    // for some draws.
    Vector3f DrawPointOnUnitSphere(Rand& random)
    {
        const float z = random.RangeFloat(-1.0f, 1.0f);
        const float angle = random.RangeFloat(0.0f, kTwoPi);
        const float s = std::sqrt(1.0f - z * z);
        return Vector3f(s * std::cos(angle), s * std::sin(angle), z);
    }

    void GetOnUnitSphere(Vector3f* result) { *result = DrawPointOnUnitSphere(GetGlobalRandom()); }

    // The point on the sphere, then the radius from a third draw.
    void GetInsideUnitSphere(Vector3f* result)
    {
        Rand& random = GetGlobalRandom();
        const Vector3f onSphere = DrawPointOnUnitSphere(random);
        const float radius = std::pow(random.GetFloat(), kOneThird);
        *result = Vector3f(onSphere.x * radius, onSphere.y * radius, onSphere.z * radius);
    }

    void GetRandomUnitCircle(Vector2f* result) { *result = RandomPointInsideUnitCircle(GetGlobalRandom()); }
}

void RegisterRandomBindings()
{
    RegisterInternalCall("TarvoEngine.Random::Range(System.Single,System.Single)", &Range);
    RegisterInternalCall("TarvoEngine.Random::RandomRangeInt(System.Int32,System.Int32)", &RandomRangeInt);
    RegisterInternalCall("TarvoEngine.Random::get_value()", &GetValue);
    RegisterInternalCall("TarvoEngine.Random::INTERNAL_get_insideUnitSphere(TarvoEngine.Vector3&)", &GetInsideUnitSphere);
    RegisterInternalCall("TarvoEngine.Random::INTERNAL_get_onUnitSphere(TarvoEngine.Vector3&)", &GetOnUnitSphere);
    RegisterInternalCall("TarvoEngine.Random::GetRandomUnitCircle(TarvoEngine.Vector2&)", &GetRandomUnitCircle);
}
