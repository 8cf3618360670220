#pragma once
// The game's OnGUI components in real GUI passes: the GUI module up for the
// test (unless something started it before), a screen of 320 x 240, a
// default skin of the test's own and the layout tests' fixed font as the
// built-in one (the game tests load no built-in data).
// Events run through the dispatcher as the player's GUI step runs them: the
// layout pass first for components with automatic layout, then the event.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/TextRendering/Layout/LayoutTestSupport.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace GameTests
{
    class GUIPass
    {
    public:
        static constexpr float kWidth = 320.0f, kHeight = 240.0f;

        // Before the components are made: only behaviours enabled while the
        // module is up join its list.
        GUIPass() : m_StartedModule(GetIIMGUI() == nullptr)
        {
            IMGUIModuleInitialize();
            s_Skin = TarvoEngine::ScriptableObject::CreateInstance<TarvoEngine::GUISkin>();
        }
        ~GUIPass()
        {
            TarvoEngine::Object::DestroyImmediate(s_Skin.Get());
            s_Skin = nullptr;
            if (m_StartedModule)
                IMGUIModuleCleanup();
        }
        GUIPass(const GUIPass&) = delete;
        GUIPass& operator=(const GUIPass&) = delete;

        // The skin every pass starts with.
        static Ref<TarvoEngine::GUISkin> Skin() { return s_Skin.Get(); }

        // One event of display 0 at a GUI point (from the top left).
        static void Send(int64_t type, float x, float y)
        {
            InputEventRecord event(0);
            event.type = type;
            event.mousePosition = Vector2f(x, y);
            DoGUIEvent(event, type != kEventRepaint);
        }
        static void Click(float x, float y)
        {
            Send(kEventMouseDown, x, y);
            Send(kEventMouseUp, x, y);
        }

    private:
        static ScriptObject* DefaultSkin(int32_t) { return s_Skin.Get().GetObject(); }

        bool m_StartedModule;
        TestScreenManager m_Screen;
        LayoutTestFont m_Font;
        ScopedBuiltinFont m_BuiltinFont{ m_Font.get() };
        ScopedInternalCallDouble<ScriptObject*(int32_t)> m_DefaultSkin{ "TarvoEngine.GUIUtility::Internal_GetDefaultSkin", &DefaultSkin };
        static inline StaticRef<TarvoEngine::GUISkin> s_Skin;
    };
}
