#include "Scripts/Engine/NativeValues/AnimationCurve.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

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

    float AnimationCurve::Evaluate(float time)
    {
        static ICall<float(Ref<AnimationCurve>, float)> s_Call{ "TarvoEngine.AnimationCurve::Evaluate(System.Single)" };
        return s_Call(this, time);
    }
}
