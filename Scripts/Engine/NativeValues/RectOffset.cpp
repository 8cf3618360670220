#include "Scripts/Engine/NativeValues/RectOffset.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    void RectOffset::Init()
    {
        static ICall<void(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::Init()" };
        s_Call(this);
    }

    void RectOffset::Cleanup()
    {
        static ICall<void(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::Cleanup()" };
        s_Call(this);
    }
}
