#include "Scripts/Engine/IMGUI/GUIUtility.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"

namespace TarvoEngine
{
    void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
    {
        s_SkinMode = skinMode;
        s_PassInstanceID = instanceID;
        GUI::set_skin(Ref<GUISkin>());
        if (useGUILayout != 0)
            GUILayoutUtility::BeginLayoutPass(instanceID);
        GUI::set_changed(false);
    }

    void GUIUtility::EndGUI(int32_t layoutType)
    {
        try
        {
            if (layoutType != 0 && Event::get_current()->get_type() == EventType::Layout)
            {
                if (layoutType == 1)
                    GUILayoutUtility::LayoutBounded();
                else if (layoutType == 2)
                    GUILayoutUtility::LayoutScreen();
            }
            GUILayoutUtility::SelectLayoutCache(s_PassInstanceID, false);
            GUIContent::ClearStaticCache();
        }
        catch (...)
        {
            Internal_ExitGUI();
            throw;
        }
        Internal_ExitGUI();
    }

    bool GUIUtility::EndGUIFromException(const Ref<::Exception>& exception)
    {
        Internal_ExitGUI();
        return IsGUIExitException(exception);
    }

    bool GUIUtility::EndContainerGUIFromException(const Ref<::Exception>& exception) { return IsGUIExitException(exception); }

    bool GUIUtility::IsGUIExitException(const Ref<::Exception>& exception)
    {
        Ref<::Exception> reached = exception;
        while (!reached.IsNull() && reached->GetClass() == TargetInvocationException::StaticClass() && !reached->GetInnerException().IsNull())
            reached = reached->GetInnerException();
        return !reached.IsNull() && reached->GetClass() == ExitGUISignal::StaticClass();
    }

    void GUIUtility::CheckOnGUI()
    {
        if (Internal_GetGUIDepth() <= 0)
            Raise(New<ArgumentException>(String::NewFromUTF8(IMGUITexts::kOutsideOnGUI)));
    }

    int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
    {
        static ICall<int32_t(int32_t, int32_t)> s_Call{ "TarvoEngine.GUIUtility::GetControlID(System.Int32,TarvoEngine.FocusType)" };
        return s_Call(hint, static_cast<int32_t>(focus));
    }

    int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position)
    {
        static ICall<int32_t(int32_t, int32_t, Rectf*)> s_Call{
            "TarvoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,TarvoEngine.FocusType,TarvoEngine.Rect&)" };
        Rectf rect = ToNative(position);
        return s_Call(hint, static_cast<int32_t>(focus), &rect);
    }

    int32_t GUIUtility::get_hotControl()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetHotControl()" };
        return s_Call();
    }

    void GUIUtility::set_hotControl(int32_t value)
    {
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.GUIUtility::Internal_SetHotControl(System.Int32)" };
        s_Call(value);
    }

    int32_t GUIUtility::get_keyboardControl()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetKeyboardControl()" };
        return s_Call();
    }

    void GUIUtility::set_keyboardControl(int32_t value)
    {
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.GUIUtility::Internal_SetKeyboardControl(System.Int32)" };
        s_Call(value);
    }

    Ref<ScriptObject> GUIUtility::GetStateObject(const Ref<Type>& type, int32_t controlID)
    {
        if (!s_StateCache)
            s_StateCache = New<StateCache>();
        Ref<ScriptObject> state;
        if (s_StateCache->TryGetValue(controlID, state) && !state.IsNull() && state->GetClass() == type->GetScriptClass())
            return state;
        state = Activator::CreateInstance(type);
        s_StateCache->set_Item(controlID, state);
        return state;
    }

    Ref<GUISkin> GUIUtility::GetDefaultSkin()
    {
        static ICall<Ref<GUISkin>(int32_t)> s_Call{ "TarvoEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)" };
        return s_Call(s_SkinMode);
    }

    Ref<String> GUIUtility::get_systemCopyBuffer()
    {
        static ICall<Ref<String>()> s_Call{ "TarvoEngine.GUIUtility::get_systemCopyBuffer()" };
        return s_Call();
    }

    void GUIUtility::set_systemCopyBuffer(const Ref<String>& value)
    {
        static ICall<void(Ref<String>)> s_Call{ "TarvoEngine.GUIUtility::set_systemCopyBuffer(System.String)" };
        s_Call(value);
    }

    float GUIUtility::get_pixelsPerPoint()
    {
        static ICall<float()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetPixelsPerPoint()" };
        return s_Call();
    }

    bool GUIUtility::get_mouseUsed()
    {
        static ICall<bool()> s_Call{ "TarvoEngine.GUIUtility::get_mouseUsed()" };
        return s_Call();
    }

    void GUIUtility::set_mouseUsed(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.GUIUtility::set_mouseUsed(System.Boolean)" };
        s_Call(value);
    }

    void GUIUtility::set_textFieldInput(bool value)
    {
        static ICall<void(bool)> s_Call{ "TarvoEngine.GUIUtility::set_textFieldInput(System.Boolean)" };
        s_Call(value);
    }

    void GUIUtility::Internal_ExitGUI()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GUIUtility::Internal_ExitGUI()" };
        s_Call();
    }

    int32_t GUIUtility::Internal_GetGUIDepth()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.GUIUtility::Internal_GetGUIDepth()" };
        return s_Call();
    }
}

void RegisterGUIUtilityScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using FocusID = int32_t (*)(FocusType);
    using HintID = int32_t (*)(int32_t, FocusType);
    using RectID = int32_t (*)(int32_t, FocusType, Rect);
    r.Class<ExitGUISignal>("TarvoEngine", "ExitGUISignal");
    r.Class<GUIUtility>("TarvoEngine", "GUIUtility")
        .TARVO_METHOD(GUIUtility, BeginGUI)
        .TARVO_METHOD(GUIUtility, EndGUI)
        .TARVO_METHOD(GUIUtility, EndGUIFromException)
        .TARVO_METHOD(GUIUtility, EndContainerGUIFromException)
        .TARVO_METHOD(GUIUtility, IsGUIExitException)
        .TARVO_METHOD(GUIUtility, ProcessEvent)
        .TARVO_METHOD(GUIUtility, CheckOnGUI)
        .Method<static_cast<FocusID>(&GUIUtility::GetControlID)>("GetControlID")
        .Method<static_cast<HintID>(&GUIUtility::GetControlID)>("GetControlID")
        .Method<static_cast<RectID>(&GUIUtility::GetControlID)>("GetControlID")
        .TARVO_METHOD(GUIUtility, get_hotControl)
        .TARVO_METHOD(GUIUtility, set_hotControl)
        .TARVO_METHOD(GUIUtility, get_keyboardControl)
        .TARVO_METHOD(GUIUtility, set_keyboardControl)
        .TARVO_METHOD(GUIUtility, GetStateObject)
        .TARVO_METHOD(GUIUtility, GetDefaultSkin)
        .TARVO_METHOD(GUIUtility, get_systemCopyBuffer)
        .TARVO_METHOD(GUIUtility, set_systemCopyBuffer)
        .TARVO_METHOD(GUIUtility, get_pixelsPerPoint)
        .TARVO_METHOD(GUIUtility, get_mouseUsed)
        .TARVO_METHOD(GUIUtility, set_mouseUsed)
        .TARVO_METHOD(GUIUtility, set_textFieldInput)
        .TARVO_METHOD(GUIUtility, Internal_ExitGUI)
        .TARVO_METHOD(GUIUtility, Internal_GetGUIDepth);
}
