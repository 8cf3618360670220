/*
 * Connects the script GUI's drawing calls to the native drawing functions. Registration binds each
 * full script name to a thin function, which converts the script content into a native record,
 * resolves the style pointer and passes both on with the current GUI state. Ordinary contents
 * share one record, which the next conversion overwrites, so a converted content has to be drawn
 * before another one is read. The prefix label uses a separate record for that reason.
 */
#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/Bindings/GUIStyleRecords.h"
#include "Runtime/IMGUI/Bindings/ScriptGUIState.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUINativeControls.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/Measuring/GUITextMarks.h"
#include "Runtime/Serialization/ValueTypes/GUIStyleDrawArguments.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIControlCalls
{
    // The reference points at the shared record, not at a copy. A second call changes what the
    // first result shows, so no function here holds two results at once.
    GUIContentData& Content(ScriptObject* content) { return ConvertGUIContent(content, GetGUIContentRecord()); }

    void DoLabelCall(Rectf* rect, ScriptObject* content, intptr_t style)
    {
        // Converting in a statement of its own fixes the order. C++ leaves the order of argument
        // evaluation open, whereas here a null content is reported before a null style pointer
        // raises.
        const GUIContentData& data = Content(content);
        DoLabel(ScriptGUIState(), *rect, data, GUIStyleAt(style));
    }

    bool DoButtonCall(Rectf* rect, ScriptObject* content, intptr_t style)
    {
        const GUIContentData& data = Content(content);
        return DoButton(ScriptGUIState(), *rect, data, GUIStyleAt(style));
    }

    // The id is chosen by the caller and passed through. The result is the toggle's value after
    // this event, which the caller has to store, since nothing is kept here.
    bool DoToggleCall(Rectf* rect, int32_t id, bool value, ScriptObject* content, intptr_t style)
    {
        const GUIContentData& data = Content(content);
        return DoToggle(ScriptGUIState(), *rect, id, value, data, GUIStyleAt(style));
    }

    // Position, target style and state flags arrive together in one argument record. The flags are
    // numbers there, and any non-zero value counts as set.
    void Draw(ScriptObject* content, GUIStyleDrawArguments* arguments)
    {
        const GUIContentData& data = Content(content);
        DrawStyle(GUIStyleAt(arguments->target), ScriptGUIState(), arguments->position, data, arguments->isHover != 0, arguments->isActive != 0,
            arguments->on != 0, arguments->hasKeyboardFocus != 0);
    }

    // Unlike Draw, this gets no hover, active or focus flags from the caller, just the control's
    // id and its on state, and leaves the rest to DrawStyleForControl.
    void Draw2(intptr_t style, Rectf* rect, ScriptObject* content, int32_t id, bool on)
    {
        const GUIContentData& data = Content(content);
        DrawStyleForControl(GUIStyleAt(style), ScriptGUIState(), *rect, data, id, on);
    }

    // A prefix label is drawn beside a control whose content is converted
    // into the first record, so it takes the second.
    void DrawPrefixLabel(intptr_t style, Rectf* rect, ScriptObject* content, int32_t id, bool on)
    {
        const GUIContentData& data = ConvertGUIContent(content, GetGUIPrefixContentRecord());
        DrawStyleForControl(GUIStyleAt(style), ScriptGUIState(), *rect, data, id, on);
    }

    // The player shows no tooltips.
    void SetMouseTooltip(ScriptObject*, ScriptObject*, Rectf*) {}

    // The offset is the time of the last input on the display the current GUI state belongs to, so
    // it moves with each new input there.
    float GetCursorFlashOffset() { return GetLastInputTime(ScriptGUIState().displayIndex); }

    void DrawCursorCall(intptr_t style, Rectf* rect, ScriptObject* content, int32_t index, ColorRGBAf* color)
    {
        const GUIContentData& data = Content(content);
        DrawCursor(GUIStyleAt(style), ScriptGUIState(), *rect, data, index, *color);
    }

    void DrawWithTextSelectionCall(ScriptObject* content, GUIStyleSelectionDrawArguments* arguments)
    {
        const GUIContentData& data = Content(content);
        // Carries the argument record's numbers over into the native form, turning the flags into
        // bools on the way.
        GUITextSelectionDraw draw;
        draw.rect = arguments->position;
        draw.isHover = arguments->isHover != 0;
        draw.isActive = arguments->isActive != 0;
        draw.on = arguments->on != 0;
        draw.hasKeyboardFocus = arguments->hasKeyboardFocus != 0;
        // Both ends are handed on as they come: they are neither ordered nor clamped to the text
        // here.
        draw.first = arguments->firstPos;
        draw.last = arguments->lastPos;
        draw.cursorColor = arguments->cursorColor;
        draw.selectionColor = arguments->selectionColor;
        draw.composing = arguments->drawSelectionAsComposition != 0;
        DrawWithTextSelection(GUIStyleAt(arguments->target), ScriptGUIState(), data, draw);
    }
}

// The strings are the keys the script side looks its calls up by, so a changed spelling leaves
// that call unresolved. The function pointer's type supplies the signature, so a changed parameter
// list has to be matched by the callers.
void RegisterGUIControlBindings()
{
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_CALL_DoLabel", &GUIControlCalls::DoLabelCall);
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_CALL_DoButton", &GUIControlCalls::DoButtonCall);
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_CALL_DoToggle", &GUIControlCalls::DoToggleCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_Draw", &GUIControlCalls::Draw);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIControlCalls::Draw2);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel", &GUIControlCalls::DrawPrefixLabel);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_SetMouseTooltip", &GUIControlCalls::SetMouseTooltip);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_GetCursorFlashOffset", &GUIControlCalls::GetCursorFlashOffset);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", &GUIControlCalls::DrawCursorCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_DrawWithTextSelection", &GUIControlCalls::DrawWithTextSelectionCall);
}
