/*
 * Passes a gradient's creation and release on to the engine's internal calls, each bound by name
 * in a function-local static.
 */
#include "Scripts/Engine/NativeValues/Gradient.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    void Gradient::Init()
    {
        static ICall<void(Ref<Gradient>)> s_Call{ "TarvoEngine.Gradient::Init()" };
        s_Call(this);
    }

    void Gradient::Cleanup()
    {
        static ICall<void(Ref<Gradient>)> s_Call{ "TarvoEngine.Gradient::Cleanup()" };
        s_Call(this);
    }
}
