#include "Scripts/Engine/IMGUI/GUI.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"

namespace TarvoEngine
{
    void GUI::Label(Rect position, const Ref<String>& text)
    {
        static ICall<void(Rect*, Ref<String>)> s_Call{ "TarvoEngine.GUI::Label(TarvoEngine.Rect&,System.String)" };
        s_Call(&position, text);
    }

    void GUI::set_skin(const Ref<GUISkin>& value)
    {
        GUIUtility::CheckOnGUI();
        Ref<GUISkin> skin = Object::op_Equality(value, nullptr) ? GUIUtility::GetDefaultSkin() : value;
        s_Skin = skin;
        skin->MakeCurrent();
    }

    bool GUI::get_changed()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.GUI::get_changed()" };
        return s_Call();
    }

    void GUI::set_changed(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.GUI::set_changed(System.Boolean)" };
        s_Call(value);
    }
}

void RegisterGUIScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<GUI>("TarvoEngine", "GUI").Method<&GUI::Label>("Label").TARVO_METHOD(GUI, get_skin).TARVO_METHOD(GUI, set_skin).TARVO_METHOD(GUI, get_changed).TARVO_METHOD(GUI, set_changed);
}
