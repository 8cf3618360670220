/*
 * Binds the script curve to its native one: construction goes through Init, finalization through
 * Cleanup, and evaluation is a direct internal call. The two ramp factories build their keys in
 * script memory and then use the ordinary constructor.
 */
#include "Scripts/Engine/NativeValues/AnimationCurve.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"

namespace TarvoEngine
{
    void AnimationCurve::Init(const Ref<Array<Keyframe>>& keys)
    {
        static ICall<void(Ref<AnimationCurve>, Ref<Array<Keyframe>>)> s_Call{ "TarvoEngine.AnimationCurve::Init(TarvoEngine.Keyframe[])" };
        s_Call(this, keys);
    }

    void AnimationCurve::Cleanup()
    {
        static ICall<void(Ref<AnimationCurve>)> s_Call{ "TarvoEngine.AnimationCurve::Cleanup()" };
        s_Call(this);
    }

    void AnimationCurve::Finalize()
    {
        try
        {
            Cleanup();
        }
        catch (...)
        {
            ScriptObject::Finalize();
            throw;
        }
        // Outside the try block, so an exception raised by the base finalizer itself does not run
        // it a second time.
        ScriptObject::Finalize();
    }

    namespace
    {
        // The slope applies only between the two keys; the first key's incoming and the second's
        // outgoing slope stay 0.
        Ref<AnimationCurve> TwoKeyCurve(float timeStart, float valueStart, float timeEnd, float valueEnd, float slope)
        {
            Ref<Array<Keyframe>> keys = Array<Keyframe>::New(2);
            (*keys)[0].Ctor(timeStart, valueStart, 0.0f, slope);
            (*keys)[1].Ctor(timeEnd, valueEnd, slope, 0.0f);
            return New<AnimationCurve>(keys);
        }
    }

    Ref<AnimationCurve> AnimationCurve::CreateLinearRamp(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        // Rise over run: from (0, 0) to (2, 1) the slope is 1 / 2 = 0.5.
        return TwoKeyCurve(timeStart, valueStart, timeEnd, valueEnd, (valueEnd - valueStart) / (timeEnd - timeStart));
    }

    Ref<AnimationCurve> AnimationCurve::CreateEaseRamp(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        return TwoKeyCurve(timeStart, valueStart, timeEnd, valueEnd, 0.0f);
    }

    float AnimationCurve::Evaluate(float time)
    {
        static ICall<float(Ref<AnimationCurve>, float)> s_Call{ "TarvoEngine.AnimationCurve::Evaluate(System.Single)" };
        return s_Call(this, time);
    }
}
