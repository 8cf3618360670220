/*
 * Implements the single-precision math that scripts call, mostly as small pure functions. The
 * angle helpers stack: Repeat wraps a value, DeltaAngle turns the wrapped difference into a signed
 * shortest turn, and LerpAngle and SmoothDampAngle add that turn to the starting angle. The short
 * smoothing forms fetch the frame's delta time and pass it to the full forms. Smoothing keeps its
 * state in the caller's velocity reference, so the same variable must be passed back on each step.
 * Approximately reads its epsilon through GetEpsilon, which makes sure the static constructors
 * have run.
 */
#include "Scripts/Engine/Math/Mathf.h"

#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoEngine
{
    void MathfConstants::StaticCtor()
    {
        FloatMinNormal = 1.17549435e-38f;
        FloatMinDenormal = 1.40129846e-45f;
        IsFlushToZeroEnabled = true;
    }

    void Mathf::StaticCtor()
    {
        // The limits are still 0 before their own static constructor runs, so it has to come
        // first. An Epsilon of 0 would make Approximately(0, 0) false, because its comparison is
        // strict.
        EnsureClassInitialized<MathfConstants>();
        Epsilon = MathfConstants::IsFlushToZeroEnabled ? MathfConstants::FloatMinNormal : MathfConstants::FloatMinDenormal;
    }

    float Mathf::GetEpsilon()
    {
        EnsureClassInitialized<Mathf>();
        return Epsilon;
    }

    float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
    float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
    float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
    float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
    float Mathf::Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
    float Mathf::Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
    float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
    float Mathf::Log(float f, float p) { return static_cast<float>(ScriptMath::Log(f, p)); }

    // The most negative int has no positive twin and comes back unchanged.
    int32_t Mathf::Abs(int32_t value) { return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value; }

    float Mathf::Ceil(float f) { return std::ceil(f); }
    float Mathf::Floor(float f) { return std::floor(f); }
    // Halves go to the even neighbour; -0.5 gives -0.
    float Mathf::Round(float f) { return static_cast<float>(ScriptMath::Round(f)); }
    int32_t Mathf::CeilToInt(float f) { return ScriptArithmetic::FloatToInteger<int32_t>(std::ceil(f)); }
    int32_t Mathf::FloorToInt(float f) { return ScriptArithmetic::FloatToInteger<int32_t>(std::floor(f)); }
    int32_t Mathf::RoundToInt(float f) { return ScriptArithmetic::FloatToInteger<int32_t>(ScriptMath::Round(f)); }

    // Equal ends would divide by zero, so they give 0. Reversed ends work: for (10, 0, 7.5) the
    // quotient is -2.5 / -10 = 0.25.
    float Mathf::InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
    // Floor, unlike truncation, wraps negative values upwards: for (-1, 360) the floor is -1 and
    // the result -1 + 360 = 359. A zero length gives NaN.
    float Mathf::Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    // A triangle wave of period 2 * length: for (3, 2), Repeat(3, 4) is 3, its distance from 2 is
    // 1, and the result is 2 - 1 = 1.
    float Mathf::PingPong(float t, float length) { return length - std::fabs(Repeat(t, length * 2.0f) - length); }

    float Mathf::DeltaAngle(float current, float target)
    {
        // From 10 to 350 this is 340, which becomes -20 below. Exactly half a turn stays +180 in
        // either direction.
        const float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

    float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    float Mathf::MoveTowards(float current, float target, float maxDelta)
    {
        // Returning target itself lands on it exactly, with no rounding left over. A negative
        // maxDelta fails this test and moves away from the target.
        if (std::fabs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }

    bool Mathf::Approximately(float a, float b)
    {
        // The tolerance is relative for large values, about 1 at a million, and eight epsilons
        // near zero, where a relative one would vanish.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), GetEpsilon() * 8.0f);
    }

    float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
    {
        // Keeps the division for omega away from zero and negative times.
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        // Approximates e^-x by a cubic in the denominator: x = 1 gives 1 / 2.715 = 0.368, and x =
        // 0 gives exactly 1.
        const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        // The real target is saved here because target is moved closer below when the speed limit
        // applies.
        const float goal = target;
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        // Needs the velocity from before this step, so it must be computed before currentVelocity
        // is overwritten.
        const float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        float output = target + (change + temp) * exp;
        // Never past the goal: there the motion stops (0 / 0 for a zero step).
        if ((goal - current > 0.0f) == (output > goal))
        {
            // Reached when a rising motion ends above the goal, or when one that is falling or
            // already there does not end above it.
            output = goal;
            currentVelocity = (output - goal) / deltaTime;
        }
        return output;
    }

    float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
    {
        // The target is restated as the nearest equivalent angle, so 350 to 10 aims at 370. The
        // result is not wrapped back below 360.
        return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed, deltaTime);
    }

    float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
    {
        return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), Time::get_deltaTime());
    }

    float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed)
    {
        return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, Time::get_deltaTime());
    }

    bool Mathf::IsPowerOfTwo(int32_t value)
    {
        static ICall<bool(int32_t)> s_Call{ "TarvoEngine.Mathf::IsPowerOfTwo(System.Int32)" };
        return s_Call(value);
    }

    int32_t Mathf::NextPowerOfTwo(int32_t value)
    {
        static ICall<int32_t(int32_t)> s_Call{ "TarvoEngine.Mathf::NextPowerOfTwo(System.Int32)" };
        return s_Call(value);
    }
}
