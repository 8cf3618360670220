/*
 * Forwards both shader lookups to the native side, each through a call object built once on first
 * use; names pass through unchecked and nothing is cached here.
 */
#include "Scripts/Engine/Shader.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    Ref<Shader> Shader::Find(const Ref<String>& name)
    {
        static ICall<Ref<Shader>(Ref<String>)> s_Call{"TarvoEngine.Shader::Find(System.String)"};
        return s_Call(name);
    }

    int32_t Shader::PropertyToID(const Ref<String>& name)
    {
        static ICall<int32_t(Ref<String>)> s_Call{"TarvoEngine.Shader::PropertyToID(System.String)"};
        return s_Call(name);
    }
}
