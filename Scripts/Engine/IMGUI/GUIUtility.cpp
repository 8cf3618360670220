#include "Scripts/Engine/IMGUI/GUIUtility.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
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

    float GUIUtility::get_pixelsPerPoint()
    {
        static ICall<float()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetPixelsPerPoint()" };
        return s_Call();
    }

    void GUIUtility::CheckOnGUI()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetGUIDepth()" };
        if (s_Call() <= 0)
            Raise(New<ArgumentException>(String::NewFromUTF8(IMGUITexts::kOutsideOnGUI)));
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
        .TARVO_METHOD(GUIUtility, get_pixelsPerPoint)
        .TARVO_METHOD(GUIUtility, CheckOnGUI)
        .TARVO_METHOD(GUIUtility, GetDefaultSkin);
}
