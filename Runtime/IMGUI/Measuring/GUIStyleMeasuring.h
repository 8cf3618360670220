#pragma once
// How large a style makes a content, and where characters sit in its text,
// for automatic layout and text fields. Text is measured by the
// text-rendering module; without it texts measure as absent.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

class UTF16String;
struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;
namespace TextRendering { class TextMeshGenerator; }

// The font's line spacing, scaled to the style's size (at most 500); 0
// without a font.
float GetLineHeight(const GUIStyle& style);
// The layout measured for rect less padding, in the normal state's text
// colour; null when none can be made.
TextRendering::TextMeshGenerator* MeasureLayout(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content);
Vector2f CalcSize(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content);
// maxSize components of 0 do not limit; an image beside or above the text
// shrinks to fit the stronger limit.
Vector2f CalcSizeWithConstraints(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, Vector2f maxSize);
float CalcHeight(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, float width);
// Without the text module the outputs are left as they are.
void CalcMinMaxWidth(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content, float& minWidth, float& maxWidth);
int32_t GetNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width);
Vector2f GetCursorPixelPosition(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, int32_t index);
int32_t GetCursorStringIndex(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, Vector2f point);
