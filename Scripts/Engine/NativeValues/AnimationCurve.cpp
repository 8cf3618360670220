#include "Scripts/Engine/NativeValues/AnimationCurve.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    void AnimationCurve::Init(const Ref<Array<Keyframe>>& keys)
    {
        static ICall<void(Ref<AnimationCurve>, Ref<Array<Keyframe>>)> s_Call{ "TarvoEngine.AnimationCurve::Init(TarvoEngine.Keyframe[])" };
        s_Call(RefTo(this), keys);
    }

    void AnimationCurve::Cleanup()
    {
        static ICall<void(Ref<AnimationCurve>)> s_Call{ "TarvoEngine.AnimationCurve::Cleanup()" };
        s_Call(RefTo(this));
    }
}
