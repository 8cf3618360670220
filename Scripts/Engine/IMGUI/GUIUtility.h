#pragma once
// "TarvoEngine.GUIUtility": the script half of one GUI pass (its begin, its
// end and the two ends after an exception) and what every control shares:
// control ids, the hot and keyboard controls, per-control state objects,
// the copy buffer and the guard against GUI calls outside a pass. The state
// is the native GUI state of the display whose event runs.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/Math/Rect.h"

class Type;

namespace TarvoEngine
{
    class GUISkin;

    // "TarvoEngine.ExitGUISignal": leaves a GUI pass early; the pass's
    // end recognises it by its exact type.
    class ExitGUISignal : public ::Exception
    {
        TARVO_CLASS_NAMED(ExitGUISignal, ::Exception, "ExitGUISignal", "TarvoEngine", kEngineImage)
    };

    class GUIUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIUtility, ScriptObject, "GUIUtility", "TarvoEngine", kEngineImage)
    public:
        // The pass: the default skin, the behaviour's layout pass when it
        // uses automatic layout, GUI.changed cleared.
        static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
        // Lays the recorded tree out on a Layout event (type 1 bounded, 2 on
        // the screen), restores the behaviour's cache and clears the content
        // temporaries; the native exit runs whatever happened.
        static void EndGUI(int32_t layoutType);
        // True when the pass ended through the exit signal.
        static bool EndGUIFromException(const Ref<::Exception>& exception);
        static bool EndContainerGUIFromException(const Ref<::Exception>& exception);
        // Looks through reflection's wrappers to the exception thrown.
        static bool IsGUIExitException(const Ref<::Exception>& exception);
        static bool ProcessEvent(int32_t, intptr_t) { return false; }
        // Raises the argument exception unless a GUI pass runs.
        static void CheckOnGUI();

        static int32_t GetControlID(FocusType focus) { return GetControlID(0, focus); }
        static int32_t GetControlID(int32_t hint, FocusType focus);
        static int32_t GetControlID(int32_t hint, FocusType focus, Rect position);
        static int32_t get_hotControl();
        static void set_hotControl(int32_t value);
        static int32_t get_keyboardControl();
        static void set_keyboardControl(int32_t value);
        // The control's state object of exactly this type, made when the id
        // holds none or one of another type.
        static Ref<ScriptObject> GetStateObject(const Ref<Type>& type, int32_t controlID);
        // The built-in skin for the pass's skin mode.
        static Ref<GUISkin> GetDefaultSkin();
        static Ref<String> get_systemCopyBuffer();
        static void set_systemCopyBuffer(const Ref<String>& value);
        static float get_pixelsPerPoint();
        static bool get_mouseUsed();
        static void set_mouseUsed(bool value);
        static void set_textFieldInput(bool value);
        static void Internal_ExitGUI();
        static int32_t Internal_GetGUIDepth();

        // The skin mode of the running pass: 0 in the player.
        static inline int32_t s_SkinMode = 0;
        // The behaviour whose OnGUI runs: the key of its layout cache.
        static inline int32_t s_PassInstanceID = 0;

    private:
        using StateCache = Dictionary<int32_t, Ref<ScriptObject>>;
        static inline StaticRef<StateCache> s_StateCache;
    };
}

class ScriptRegistration;

void RegisterGUIUtilityScriptClasses(ScriptRegistration& r);
