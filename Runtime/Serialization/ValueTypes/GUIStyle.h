#pragma once
// The native records behind a script GUIStyle and GUIStyleState: how a GUI
// control looks in each of its eight visual states, with its offsets, font,
// alignment, wrapping, clipping, image placement and fixed sizes. Drawing
// and measuring with them belong to the immediate-mode GUI.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"

struct GUIStyleState
{
    // Texture instance id; 0 is none.
    int32_t background = 0;
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
};

enum GUIStyleStateIndex : int32_t
{
    kGUIStyleNormal,
    kGUIStyleHover,
    kGUIStyleActive,
    kGUIStyleFocused,
    kGUIStyleOnNormal,
    kGUIStyleOnHover,
    kGUIStyleOnActive,
    kGUIStyleOnFocused,
    kGUIStyleStateCount
};

enum GUIStyleOffsetIndex : int32_t
{
    kGUIStyleBorder,
    kGUIStyleMargin,
    kGUIStylePadding,
    kGUIStyleOverflow,
    kGUIStyleOffsetCount
};

// TextAnchor 0-8: upper, middle, lower rows of left, centre, right.
enum GUIImagePosition : int32_t
{
    kImageLeft,
    kImageAbove,
    kImageOnly,
    kTextOnly
};

enum GUITextClipping : int32_t
{
    kTextClippingOverflow,
    kTextClippingClip
};

struct GUIStyle
{
    core::string name;
    GUIStyleState states[kGUIStyleStateCount];
    // Border: the background's unstretched edges; padding: the content's
    // inset; overflow: the background beyond the rect; margin: for the
    // automatic layout only.
    RectOffset offsets[kGUIStyleOffsetCount];
    // Font instance id; 0 takes the default font.
    int32_t font = 0;
    int32_t alignment = 0;
    uint8_t wordWrap = 0;
    uint8_t richText = 1;
    int32_t clipping = kTextClippingOverflow;
    int32_t imagePosition = kImageLeft;
    Vector2f contentOffset = Vector2f(0.0f, 0.0f);
    // The scroll of the content inside a clipped style (text fields).
    Vector2f clipOffset = Vector2f(0.0f, 0.0f);
    // 0 is not fixed.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    // 0 is the font's own size; at most 500 is used.
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    uint8_t stretchWidth = 1;
    uint8_t stretchHeight = 0;

    const RectOffset& Border() const { return offsets[kGUIStyleBorder]; }
    const RectOffset& Padding() const { return offsets[kGUIStylePadding]; }
    const RectOffset& Overflow() const { return offsets[kGUIStyleOverflow]; }
};
