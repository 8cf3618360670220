// GUI windows: the declaration the native window list keeps, the drag, and
// the call back into a window's function between its layout and its skin.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace TarvoEngine
{
    Rect GUI::Window(int32_t id, Rect clientRect, const Ref<WindowFunction>& func, const Ref<String>& text)
    {
        GUIUtility::CheckOnGUI();
        const Ref<GUISkin> skin = get_skin();
        return DoWindow(id, clientRect, func, GUIContent::Temp(text), skin->get_window(), skin, true);
    }

    Rect GUI::DoWindow(int32_t id, Rect clientRect, const Ref<WindowFunction>& func, const Ref<GUIContent>& title, const Ref<GUIStyle>& style,
        const Ref<GUISkin>& skin, bool forceRect)
    {
        static ICall<void(int32_t, int32_t, Rectf*, Ref<WindowFunction>, Ref<GUIContent>, Ref<GUIStyle>, Ref<GUISkin>, bool, Rectf*)> s_Call{
            "TarvoEngine.GUI::INTERNAL_CALL_Internal_DoWindow(System.Int32,System.Int32,TarvoEngine.Rect&,TarvoEngine.GUI/WindowFunction,"
            "TarvoEngine.GUIContent,TarvoEngine.GUIStyle,TarvoEngine.GUISkin,System.Boolean,TarvoEngine.Rect&)"
        };
        Rectf client = ToNative(clientRect);
        Rectf result;
        s_Call(id, GUIUtility::s_PassInstanceID, &client, func, title, style, skin, forceRect, &result);
        return Rect(result.x, result.y, result.width, result.height);
    }

    void GUI::DragWindow(Rect position)
    {
        static ICall<void(Rectf*)> s_Call{ "TarvoEngine.GUI::INTERNAL_CALL_DragWindow(TarvoEngine.Rect&)" };
        Rectf rect = ToNative(position);
        s_Call(&rect);
    }

    void GUI::CallWindowDelegate(const Ref<WindowFunction>& func, int32_t id, int32_t, const Ref<GUISkin>& skin, int32_t forceRect, float width,
        float height, const Ref<GUIStyle>& style)
    {
        GUILayoutUtility::SelectLayoutCache(id, true);
        const Ref<GUISkin> outer = get_skin();
        const bool layout = Event::get_current()->get_type() == EventType::Layout;
        if (layout)
        {
            Ref<GUILayout::Options> options;
            if (forceRect != 0)
            {
                options = GUILayout::Options::New(2);
                options->Set(0, GUILayout::Width(width));
                options->Set(1, GUILayout::Height(height));
            }
            GUILayoutUtility::BeginWindowLayout(id, style, options);
        }
        else
            GUILayoutUtility::BeginWindowLayout(id, GUIStyle::get_none(), Ref<GUILayout::Options>());
        set_skin(skin);
        func->Invoke(id);
        if (layout)
            GUILayoutUtility::LayoutBounded();
        set_skin(outer);
    }
}
