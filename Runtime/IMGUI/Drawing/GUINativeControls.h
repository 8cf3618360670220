#pragma once
// The controls the native side handles whole: a button, a toggle and a
// label, each taking its share of the current event and drawing on a
// repaint.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// The hint the native button asks its control id with.
const int32_t kGUIButtonHint = 2001146706;

// True for a release inside after a press inside, or space while it has
// the keyboard; `changed` is set then.
bool DoButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);
// The inverted value on a click, else the value; drawn on with value.
bool DoToggle(DisplayGUIState& state, const Rectf& rect, int32_t id, bool value, const GUIContentData& content, const GUIStyle& style);
// Drawn on a repaint only.
void DoLabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);
