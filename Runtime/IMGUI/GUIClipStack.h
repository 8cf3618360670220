#pragma once
// The clip stack of one display's GUI state: nested rectangles that give
// groups and windows a local coordinate system, and the GUI matrix the
// script sets. Pushing an entry moves the event's mouse into the entry's
// local coordinates and, on a repaint, points the device's projection and
// the GUI clip texture at it, so later GUI draws land inside it.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

struct InputEventRecord;

struct GUIClipEntry
{
    // Absolute GUI coordinates (before the GUI matrix), clamped to the parent.
    Rectf screenRect;
    // Local (0, 0) lies at the screen rect's origin plus this.
    Vector2f scrollOffset;
    // This entry's and its parents' render offsets.
    Vector2f renderOffset;
};

struct GUIClipStack
{
    GUIClipStack() : entries(kMemEditorGui) {}

    dynamic_array<GUIClipEntry> entries;
    Matrix4x4f guiMatrix = Matrix4x4f::identity;
    Matrix4x4f combined = Matrix4x4f::identity;
    Matrix4x4f combinedInverse = Matrix4x4f::identity;
    // The event's mouse before any transformation, and that minus its delta.
    Vector2f absoluteMouse;
    Vector2f previousMouse;
    // The top entry's visible area in its local coordinates.
    Rectf visibleRect;
    bool mouseInside = false;
};

// The start of a pass: identity matrices, the root entry alone.
void BeginClips(GUIClipStack& stack, InputEventRecord& event);
// The end of a pass: reports unbalanced pushes or pops (not for ignored or
// used events), pops one entry and puts the event's mouse back.
void EndClips(GUIClipStack& stack, InputEventRecord& event);
// After an exception: no entry left.
void ClearClips(GUIClipStack& stack);
// rect in the parent's local coordinates.
void PushClip(GUIClipStack& stack, InputEventRecord& event, const Rectf& rect, Vector2f scrollOffset, Vector2f renderOffset, bool resetOffset);
void PopClip(GUIClipStack& stack, InputEventRecord& event);
const Matrix4x4f& GetGUIMatrix(const GUIClipStack& stack);
// A matrix that cannot be inverted is refused with an error.
void SetGUIMatrix(GUIClipStack& stack, InputEventRecord& event, const Matrix4x4f& matrix);
// An absolute point in the top entry's local coordinates; (0, 0) on an
// empty stack.
Vector2f UnclipPoint(const GUIClipStack& stack, Vector2f point);
// The GUI clip-texture matrix that lets rect through: its edges map onto
// the clip texture's opaque area [0.0625, 0.9375]. A rect with a side not
// above 0 maps every point onto the transparent ring.
Matrix4x4f GUIClipTextureMatrix(const Rectf& rect, const Matrix4x4f& matrix);
void SetGUIClipRect(const Rectf& rect, const Matrix4x4f& matrix);
