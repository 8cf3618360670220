/*
 * Draws random numbers and points for scripts through internal calls and registers the class with
 * the script runtime. Scalars come back as return values, while points are written into a local
 * native vector and converted.
 */
#include "Scripts/Engine/Random/Random.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    float Random::Range(float min, float max)
    {
        static ICall<float(float, float)> s_Call{ "TarvoEngine.Random::Range(System.Single,System.Single)" };
        return s_Call(min, max);
    }

    // The integer overload binds to RandomRangeInt, not to a call named Range. By the tests,
    // Range(0, 10) with a draw of 19 gives 0 + 19 % 10 = 9.
    int32_t Random::Range(int32_t min, int32_t max)
    {
        static ICall<int32_t(int32_t, int32_t)> s_Call{ "TarvoEngine.Random::RandomRangeInt(System.Int32,System.Int32)" };
        return s_Call(min, max);
    }

    float Random::get_value()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Random::get_value()" };
        return s_Call();
    }

    // Uses three draws in order: z, the angle, then the radius as a cube root.
    Vector3 Random::get_insideUnitSphere()
    {
        static ICall<void(Vector3f*)> s_Call{ "TarvoEngine.Random::INTERNAL_get_insideUnitSphere(TarvoEngine.Vector3&)" };
        Vector3f point;
        s_Call(&point);
        return FromNative(point);
    }

    Vector3 Random::get_onUnitSphere()
    {
        static ICall<void(Vector3f*)> s_Call{ "TarvoEngine.Random::INTERNAL_get_onUnitSphere(TarvoEngine.Vector3&)" };
        Vector3f point;
        s_Call(&point);
        return FromNative(point);
    }

    // The point can lie anywhere in the disc, not just on its rim: the radius is sqrt(1 - t) of
    // the second draw.
    Vector2 Random::get_unitCirclePoint()
    {
        static ICall<void(Vector2f*)> s_Call{ "TarvoEngine.Random::GetRandomUnitCircle(TarvoEngine.Vector2&)" };
        Vector2f point;
        s_Call(&point);
        return FromNative(point);
    }
}

void RegisterRandomScriptClasses(ScriptRegistration& r)
{
    using TarvoEngine::Random;
    // The casts pick one overload each; both are registered as "Range" and differ only in
    // parameter types.
    r.Class<Random>("TarvoEngine", "Random")
        .Sealed()
        .Method<static_cast<float (*)(float, float)>(&Random::Range)>("Range")
        .Method<static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)>("Range")
        .Method<&Random::get_value>("get_value")
        .Method<&Random::get_insideUnitSphere>("get_insideUnitSphere")
        .Method<&Random::get_onUnitSphere>("get_onUnitSphere")
        .Method<&Random::get_unitCirclePoint>("get_unitCirclePoint");
}
