/*
 * Forwards clip pushes and pops and the GUI matrix to native code, converting between script and
 * native math types on the way. Apart from the static call objects it keeps no state, so the clips
 * and the matrix live on the native side.
 */
#include "Scripts/Engine/IMGUI/GUIClip.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void GUIClip::Internal_Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
    {
        static ICall<void(Rectf*, Vector2f*, Vector2f*, bool)> s_Call{
            "TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push(TarvoEngine.Rect&,TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Boolean)" };
        // The entry takes the three structures by address, so native copies are made in locals;
        // the flag goes by value.
        Rectf rect(screenRect.m_XMin, screenRect.m_YMin, screenRect.m_Width, screenRect.m_Height);
        Vector2f scroll = ToNative(scrollOffset);
        Vector2f render = ToNative(renderOffset);
        s_Call(&rect, &scroll, &render, resetOffset);
    }

    // Takes no argument: which clip is removed depends on the order of the pushes alone.
    void GUIClip::Internal_Pop()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GUIClip::Internal_Pop()" };
        s_Call();
    }

    Matrix4x4 GUIClip::GetMatrix()
    {
        static ICall<void(Matrix4x4f*)> s_Call{ "TarvoEngine.GUIClip::INTERNAL_CALL_GetMatrix(TarvoEngine.Matrix4x4&)" };
        Matrix4x4f matrix;
        s_Call(&matrix);
        return FromNative(matrix);
    }

    void GUIClip::SetMatrix(Matrix4x4 matrix)
    {
        static ICall<void(Matrix4x4f*)> s_Call{ "TarvoEngine.GUIClip::INTERNAL_CALL_SetMatrix(TarvoEngine.Matrix4x4&)" };
        Matrix4x4f native = ToNative(matrix);
        s_Call(&native);
    }
}

void RegisterGUIClipScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // A method added to the class stays unknown to scripts until it is listed here.
    r.Class<GUIClip>("TarvoEngine", "GUIClip")
        .Method<&GUIClip::Internal_Push>("Internal_Push")
        .Method<&GUIClip::Internal_Pop>("Internal_Pop")
        .Method<&GUIClip::GetMatrix>("GetMatrix")
        .Method<&GUIClip::SetMatrix>("SetMatrix");
}
