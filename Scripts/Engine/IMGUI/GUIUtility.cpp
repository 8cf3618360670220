#include "Scripts/Engine/IMGUI/GUIUtility.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"

namespace TarvoEngine
{
    int32_t GUIUtility::get_hotControl()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetHotControl()" };
        return s_Call();
    }

    int32_t GUIUtility::get_keyboardControl()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetKeyboardControl()" };
        return s_Call();
    }

    Ref<GUISkin> GUIUtility::GetDefaultSkin()
    {
        static ICall<Ref<GUISkin>(int32_t)> s_Call{ "TarvoEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)" };
        return s_Call(s_SkinMode);
    }
}

void RegisterGUIUtilityScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<GUIUtility>("TarvoEngine", "GUIUtility")
        .TARVO_METHOD(GUIUtility, get_hotControl)
        .TARVO_METHOD(GUIUtility, get_keyboardControl)
        .TARVO_METHOD(GUIUtility, GetDefaultSkin);
}
