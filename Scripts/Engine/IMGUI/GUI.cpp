#include "Scripts/Engine/IMGUI/GUI.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoEngine
{
    void GUI::Label(Rect position, const Ref<String>& text)
    {
        static ICall<void(Rect*, Ref<String>)> s_Call{ "TarvoEngine.GUI::Label(TarvoEngine.Rect&,System.String)" };
        s_Call(&position, text);
    }
}

void RegisterGUIScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<GUI>("TarvoEngine", "GUI").Method<&GUI::Label>("Label");
}
