/*
 * Answers the script style's questions about size and cursor position by passing them to the
 * native measuring functions. The calls that take a content first convert it from script into a
 * native record, then pair it with the style at the given address and the script GUI state. Only
 * the count of characters that fit goes another way, measuring a bare string without a content or
 * a GUI state. Results go back by return value or through the caller's pointers.
 */
#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/Bindings/GUIStyleRecords.h"
#include "Runtime/IMGUI/Bindings/ScriptGUIState.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Measuring/GUIStyleMeasuring.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIMeasureCalls
{
    // Each conversion uses the record that GetGUIContentRecord hands out, so a result is meant to
    // be used up before the next content is converted.
    GUIContentData& Content(ScriptObject* content) { return ConvertGUIContent(content, GetGUIContentRecord()); }

    void GetCursorPixelPositionCall(intptr_t style, Rectf* rect, ScriptObject* content, int32_t index, Vector2f* out)
    {
        // Converted in a statement of its own, so it surely comes before the style's null check;
        // the order of arguments within one call isn't fixed by the language.
        const GUIContentData& data = Content(content);
        *out = GetCursorPixelPosition(GUIStyleAt(style), ScriptGUIState(), *rect, data, index);
    }

    // The reverse of the call above: a point goes in and a string index comes out.
    int32_t GetCursorStringIndexCall(intptr_t style, Rectf* rect, ScriptObject* content, Vector2f* point)
    {
        const GUIContentData& data = Content(content);
        return GetCursorStringIndex(GUIStyleAt(style), ScriptGUIState(), *rect, data, *point);
    }

    // The text is measured within the call, so its units are borrowed.
    int32_t CharactersThatFit(intptr_t style, ScriptObject* text, float width)
    {
        // Checked first, so a null style raises before the text is looked at.
        GUIStyle& record = GUIStyleAt(style);
        UTF16String units(nullptr);
        // A null text is no error; nothing is borrowed and the measuring still runs.
        if (text != nullptr)
        {
            const String& string = *static_cast<const String*>(text);
            units.BorrowUnits(string.GetChars(), string.GetLength());
        }
        return GetNumCharactersThatFitWithinWidth(record, units, width);
    }

    void CalcSizeCall(intptr_t style, ScriptObject* content, Vector2f* out)
    {
        const GUIContentData& data = Content(content);
        *out = CalcSize(GUIStyleAt(style), ScriptGUIState(), data);
    }

    void CalcSizeWithConstraintsCall(intptr_t style, ScriptObject* content, Vector2f* maxSize, Vector2f* out)
    {
        const GUIContentData& data = Content(content);
        *out = CalcSizeWithConstraints(GUIStyleAt(style), ScriptGUIState(), data, *maxSize);
    }

    float CalcHeightCall(intptr_t style, ScriptObject* content, float width)
    {
        const GUIContentData& data = Content(content);
        return CalcHeight(GUIStyleAt(style), ScriptGUIState(), data, width);
    }

    // Both results are written through references to the caller's floats, so both pointers must be
    // valid.
    void CalcMinMaxWidthCall(intptr_t style, ScriptObject* content, float* minWidth, float* maxWidth)
    {
        const GUIContentData& data = Content(content);
        CalcMinMaxWidth(GUIStyleAt(style), ScriptGUIState(), data, *minWidth, *maxWidth);
    }
}

void RegisterGUIStyleMeasureBindings()
{
    // In this list, the INTERNAL_CALL_ names are those that receive a rectangle or vector by
    // address; Internal_CalcSize only writes one.
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", &GUIMeasureCalls::GetCursorPixelPositionCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", &GUIMeasureCalls::GetCursorStringIndexCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth", &GUIMeasureCalls::CharactersThatFit);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_CalcSize", &GUIMeasureCalls::CalcSizeCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints", &GUIMeasureCalls::CalcSizeWithConstraintsCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_CalcHeight", &GUIMeasureCalls::CalcHeightCall);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIMeasureCalls::CalcMinMaxWidthCall);
}
