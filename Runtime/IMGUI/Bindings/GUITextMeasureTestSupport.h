#pragma once
// Test doubles of a style's cursor measuring: characters 10 points wide on
// one line from the rectangle's left edge, whatever the font.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"

namespace GUITextMeasureDoubles
{
inline void PixelPosition(intptr_t, Rectf* rect, ScriptObject*, int32_t index, Vector2f* out) { *out = Vector2f(rect->x + float(index) * 10, 0); }
inline int32_t StringIndex(intptr_t, Rectf* rect, ScriptObject*, Vector2f* point) { return int32_t((point->x - rect->x) / 10 + 0.5f); }

struct Doubles
{
    ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, Vector2f*)> pixel{
        "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", &PixelPosition };
    ScopedInternalCallDouble<int32_t(intptr_t, Rectf*, ScriptObject*, Vector2f*)> index{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
        &StringIndex };
};
}
