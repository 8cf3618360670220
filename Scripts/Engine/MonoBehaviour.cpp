#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoEngine
{
    bool MonoBehaviour::get_useGUILayout()
    {
        static ICall<bool(Ref<MonoBehaviour>)> s_Call{ "TarvoEngine.MonoBehaviour::get_useGUILayout()" };
        return s_Call(RefTo(this));
    }

    void MonoBehaviour::set_useGUILayout(bool value)
    {
        static ICall<void(Ref<MonoBehaviour>, bool)> s_Call{ "TarvoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)" };
        s_Call(RefTo(this), value);
    }

    void MonoBehaviour::print(const Ref<ScriptObject>& message) { Debug::Log(message); }
}
