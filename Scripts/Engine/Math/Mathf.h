#pragma once
// "TarvoEngine.Mathf": the script layer's single-precision math. Every
// rounding rule and constant here is one game code relies on frame after
// frame, so each formula keeps its operation order. The transcendental
// functions widen to double and round back; only the power-of-two tests are
// internal calls.
#include <cmath>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // The float limits Mathf.Epsilon is chosen from, set by their own static
    // constructor.
    class MathfConstants : public ScriptObject
    {
        TARVO_CLASS_NAMED(MathfConstants, ScriptObject, "MathfConstants", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();

        static inline float FloatMinNormal = 0;
        static inline float FloatMinDenormal = 0;
        static inline bool IsFlushToZeroEnabled = false;
    };

    class Mathf : public ScriptObject
    {
        TARVO_CLASS_NAMED(Mathf, ScriptObject, "Mathf", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();
        // The smallest normal float while denormals flush to zero.
        static float GetEpsilon();

        static float Sin(float f);
        static float Cos(float f);
        static float Asin(float f);
        static float Acos(float f);
        static float Atan2(float y, float x);
        static float Pow(float f, float p);
        static float Log(float f);
        static float Log(float f, float p);
        static float Sqrt(float f) { return std::sqrt(f); }

        // The sign bit cleared.
        static float Abs(float f) { return std::fabs(f); }
        static int32_t Abs(int32_t value);
        // A NaN operand gives b.
        static float Min(float a, float b) { return a < b ? a : b; }
        static float Max(float a, float b) { return a > b ? a : b; }
        static int32_t Min(int32_t a, int32_t b) { return a >= b ? b : a; }
        static int32_t Max(int32_t a, int32_t b) { return a <= b ? b : a; }

        static float Ceil(float f);
        static float Floor(float f);
        static float Round(float f);
        // Beyond the int range the nearest limit; NaN gives 0.
        static int32_t CeilToInt(float f);
        static int32_t FloorToInt(float f);
        static int32_t RoundToInt(float f);
        // NaN counts as positive.
        static float Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

        // min is tested first, so with min > max the result is min or max.
        static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
        static int32_t Clamp(int32_t value, int32_t min, int32_t max) { return value < min ? min : (value > max ? max : value); }
        // NaN stays NaN.
        static float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
        static float Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }
        static float InverseLerp(float a, float b, float value);
        static float Repeat(float t, float length);
        static float PingPong(float t, float length);
        static float DeltaAngle(float current, float target);
        static float LerpAngle(float a, float b, float t);
        static float MoveTowards(float current, float target, float maxDelta);
        static bool Approximately(float a, float b);

        // Critically damped smoothing towards target; never passes it.
        static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime);
        static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime);
        // The short forms step by this frame's Time.deltaTime; SmoothDamp's
        // speed is unbounded.
        static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
        static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed);

        // 0 counts as a power of two.
        static bool IsPowerOfTwo(int32_t value);
        // Works on the unsigned bits: 0 and negative values give 0, except
        // int.MinValue, which gives itself, as does any value above 2^30.
        static int32_t NextPowerOfTwo(int32_t value);

        static inline float Epsilon = 0;
    };
}
