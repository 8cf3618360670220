#pragma once
// "TarvoEngine.GUILayout": controls placed by the automatic layout. Each
// asks GUILayoutUtility for a rectangle sized from its content and style,
// then handles itself as the GUI control of that rectangle; groups nest
// controls in rows or columns, areas place a layout region at a screen
// rectangle. Styles come from the current skin.
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutEntry.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutOption.h"
#include "Scripts/Engine/Math/Rect.h"

class String;

namespace TarvoEngine
{
    class GUIContent;
    class GUIStyle;

    class GUILayout : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUILayout, ScriptObject, "GUILayout", "TarvoEngine", kEngineImage)
    public:
        using Options = AutoLayoutEntry::Options;

        static void Label(const Ref<String>& text, const Ref<Options>& options);
        // True in the event in which it was clicked.
        static bool Button(const Ref<String>& text, const Ref<Options>& options);
        static bool Toggle(bool value, const Ref<String>& text, const Ref<Options>& options);
        // A field in the text field style, measured with a pending
        // composition appended while it has the keyboard; the text it left.
        static Ref<String> TextField(const Ref<String>& text, const Ref<Options>& options) { return TextField(text, -1, options); }
        static Ref<String> TextField(const Ref<String>& text, int32_t maxLength, const Ref<Options>& options);
        // The same, multi-line, in the text area style.
        static Ref<String> TextArea(const Ref<String>& text, const Ref<Options>& options);
        // Its natural size is a fixed measuring text's in the slider style.
        static float HorizontalSlider(float value, float leftValue, float rightValue, const Ref<Options>& options);
        // Along the current group's direction, without spacing or margins.
        static void Space(float pixels);
        // Takes the group's leftover length, weighing 10000 against a
        // stretching control's 1.
        static void FlexibleSpace();

        static void BeginHorizontal(const Ref<Options>& options);
        static void BeginHorizontal(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options);
        static void EndHorizontal();
        static void BeginVertical(const Ref<Options>& options);
        static void BeginVertical(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options);
        static void EndVertical();
        static void BeginArea(Rect screenRect);
        static void BeginArea(Rect screenRect, const Ref<GUIContent>& content, const Ref<GUIStyle>& style);
        static void EndArea();

        static Ref<AutoLayoutOption> Width(float width);
        static Ref<AutoLayoutOption> Height(float height);
        static Ref<AutoLayoutOption> ExpandWidth(bool expand);
        static Ref<AutoLayoutOption> ExpandHeight(bool expand);

    private:
        static void BeginGroup(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options, bool isVertical);
        static Ref<Options> OneOption(const Ref<AutoLayoutOption>& option);
        static Ref<String> DoTextField(const Ref<String>& text, int32_t maxLength, bool multiline, const Ref<GUIStyle>& style, const Ref<Options>& options);
        static bool InVerticalGroup();
    };
}

class ScriptRegistration;

void RegisterGUILayoutScriptClasses(ScriptRegistration& r);
