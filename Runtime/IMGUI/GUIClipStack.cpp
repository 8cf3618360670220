/*
 * Tracks nested clip rectangles and translates the event's mouse into the innermost one.
 * BeginClips saves the raw mouse in the stack and pushes the root. While entries exist, each
 * accepted push, pop or matrix change ends in ApplyTop, which recomputes the event's mouse from
 * the saved values, so rounding and offsets don't accumulate. On a repaint ApplyTop also hands the
 * top entry to ApplyToDevice. EndClips writes the saved mouse back, so one event has to go through
 * BeginClips, balanced pushes and pops, and EndClips in that order.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace
{
    // Wide enough that every point of any screen counts as inside.
    const GUIClipEntry kRootEntry = { Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f), Vector2f(0.0f, 0.0f) };
    // The clip-texture matrix's slot among the device's builtin matrices.
    constexpr int32_t kGUIClipTextureMatrixSlot = 14;

    Vector2f Project(const Matrix4x4f& m, Vector2f p)
    {
        const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
        const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
        // Written as a negated comparison so that a NaN w is caught as well as one too near 0 to
        // divide by.
        if (!(std::fabs(w) > 1e-7f))
            return Vector2f(0.0f, 0.0f);
        return Vector2f(x / w, y / w);
    }

    bool Contains(const Rectf& r, Vector2f p)
    {
        // The right and bottom edges count as outside, so neighbours sharing an edge don't both
        // claim a point, and a rect of width 0 holds none.
        return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    }

    // Points the device's projection at the entry so that its local
    // coordinates land on its screen rectangle of the whole target.
    void ApplyToDevice(const GUIClipStack& stack, const GUIClipEntry& top)
    {
        GfxDevice* device = GetGfxDeviceUnchecked();
        if (device == nullptr)
            return;
        float width = 0.0f;
        float height = 0.0f;
        // An active render texture takes precedence over the screen. With neither, the size stays
        // 0 and the check below returns before the divisions.
        if (RenderTexture* target = RenderTexture::GetActive(0))
        {
            width = float(target->GetWidth());
            height = float(target->GetHeight());
        }
        else if (ScreenManager* screen = GetScreenManagerPtr())
        {
            width = float(screen->GetWidth());
            height = float(screen->GetHeight());
        }
        if (width <= 0.0f || height <= 0.0f)
            return;
        // The ortho box is only as large as the entry but fills the whole viewport, so s shrinks
        // the content to match. With an identity matrix, no offsets, an entry at x 100 of width 50
        // and a target 1000 wide, s.x is 0.05: local 10 becomes 0.5, the translation adds 5, and
        // 5.5 of 50 is 0.11 of the target, pixel 110.
        const Vector2f s(std::max(top.screenRect.width, 0.0f) / width, std::max(top.screenRect.height, 0.0f) / height);
        const Vector2f a = Project(stack.combined, Vector2f(top.screenRect.x, top.screenRect.y) - top.renderOffset);
        const Vector2f e = Project(stack.combined, -top.scrollOffset);
        const Vector2f aScaled(a.x * s.x, a.y * s.y);
        const Vector2f eScaled(e.x * s.x, e.y * s.y);
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(aScaled.x, aScaled.y, 0.0f));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(s.x, s.y, 1.0f));
        Matrix4x4f projection;
        // Points per pixel stay 1 in this system.
        projection.SetOrtho(eScaled.x, eScaled.x + top.screenRect.width, eScaled.y + top.screenRect.height, eScaled.y, -1.0f, 100.0f);
        projection *= translate;
        projection *= scale;
        projection *= stack.combined;
        device->SetViewport(RectInt{ 0, 0, int32_t(width), int32_t(height) });
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f::identity);
        SetGUIClipRect(stack.visibleRect, Matrix4x4f::identity);
    }

    void ApplyTop(GUIClipStack& stack, InputEventRecord& event)
    {
        stack.combined = stack.guiMatrix;
        // The result can be ignored because guiMatrix is the identity or a matrix SetGUIMatrix has
        // already managed to invert. UnclipPoint reads the inverse, so it has to be ready before
        // the mouse is converted below.
        InvertMatrix4x4(stack.combined, stack.combinedInverse);
        if (stack.entries.empty())
            return;
        const GUIClipEntry& top = stack.entries.back();
        event.mousePosition = UnclipPoint(stack, stack.absoluteMouse);
        // Uses the clamped rect and the mouse before the entry's origin and scroll are taken off,
        // so both are in absolute GUI coordinates.
        stack.mouseInside = Contains(top.screenRect, Project(stack.combinedInverse, stack.absoluteMouse));
        // A scroll event's delta is the scroll amount, not a movement.
        if (event.type != kEventScrollWheel)
            event.delta = event.mousePosition - UnclipPoint(stack, stack.previousMouse);
        // Has to be set before ApplyToDevice, which passes it on as the clip rect. A scroll offset
        // of -10 with width 20 makes local 10 to 30 visible.
        stack.visibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.screenRect.width, top.screenRect.height);
        if (event.type == kEventRepaint)
            ApplyToDevice(stack, top);
    }

    // One axis of a pushed rect: its absolute start and size inside the
    // parent, the scroll offset taking up what was cut on the left.
    void ClampAxis(float start, float size, float parentStart, float parentScroll, float parentSize, float& scroll, float& outStart, float& outSize)
    {
        outStart = start + parentStart + parentScroll;
        if (outStart < parentStart)
        {
            // The difference is negative here. Moving the local origin left by the cut amount
            // keeps the content in place while the rect itself starts at the parent's edge.
            scroll += outStart - parentStart;
            outStart = parentStart;
        }
        // The end comes from the unclamped start, so a part cut on the left also shortens the
        // size. A rect wholly outside the parent ends before outStart, and the max below turns
        // that into size 0 rather than a negative one.
        const float end = std::min(parentScroll + parentStart + start + size, parentStart + parentSize);
        outSize = std::max(outStart, end) - outStart;
    }
}

void BeginClips(GUIClipStack& stack, InputEventRecord& event)
{
    stack.absoluteMouse = event.mousePosition;
    // Read before ApplyTop overwrites the event's position and delta; EndClips rebuilds both from
    // these two points.
    stack.previousMouse = event.mousePosition - event.delta;
    stack.guiMatrix = Matrix4x4f::identity;
    stack.combined = Matrix4x4f::identity;
    stack.combinedInverse = Matrix4x4f::identity;
    stack.entries.clear();
    stack.entries.push_back(kRootEntry);
    ApplyTop(stack, event);
}

void EndClips(GUIClipStack& stack, InputEventRecord& event)
{
    if (event.type != kEventIgnore && event.type != kEventUsed)
    {
        if (stack.entries.empty())
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        else if (stack.entries.size() > 1)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // In a balanced pass this removes the root. After surplus pushes it removes only the top entry
    // and leaves the others.
    if (!stack.entries.empty())
        stack.entries.pop_back();
    event.mousePosition = stack.absoluteMouse;
    event.delta = stack.absoluteMouse - stack.previousMouse;
}

void ClearClips(GUIClipStack& stack)
{
    stack.entries.clear();
}

void PushClip(GUIClipStack& stack, InputEventRecord& event, const Rectf& rect, Vector2f scrollOffset, Vector2f renderOffset, bool resetOffset)
{
    if (stack.entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = stack.entries.back();
    GUIClipEntry entry;
    float x0, y0, width, height;
    // scrollOffset is a by-value copy, so the amount cut on the left is added to it without
    // touching the caller's vector.
    ClampAxis(rect.x, rect.width, parent.screenRect.x, parent.scrollOffset.x, parent.screenRect.width, scrollOffset.x, x0, width);
    ClampAxis(rect.y, rect.height, parent.screenRect.y, parent.scrollOffset.y, parent.screenRect.height, scrollOffset.y, y0, height);
    if (!resetOffset)
    {
        entry.screenRect = Rectf(x0, y0, width, height);
        entry.scrollOffset = scrollOffset;
        entry.renderOffset = parent.renderOffset + renderOffset;
    }
    else
    {
        // The GUI matrix's scale and translation are folded into the entry.
        const float kx = 1.0f / (stack.guiMatrix.Get(0, 0) + 1e-6f);
        const float ky = 1.0f / (stack.guiMatrix.Get(1, 1) + 1e-6f);
        entry.scrollOffset = Vector2f(stack.guiMatrix.Get(0, 3) * kx, stack.guiMatrix.Get(1, 3) * ky);
        // Scaled about the centre of the clamped rect: with a GUI scale of 2, x0 100 and width 50
        // become about 112.5 and 25.
        entry.screenRect = Rectf(x0 + width * (1.0f - kx) * 0.5f, y0 + height * (1.0f - ky) * 0.5f, width * kx, height * ky);
        // Parent render offsets are not added in this branch. Including the origin and scroll here
        // makes the two projected points in ApplyToDevice equal when the renderOffset argument is
        // 0, so they cancel and drawing no longer depends on where the rect starts.
        entry.renderOffset = renderOffset + entry.scrollOffset + Vector2f(entry.screenRect.x, entry.screenRect.y);
    }
    stack.entries.push_back(entry);
    ApplyTop(stack, event);
}

void PopClip(GUIClipStack& stack, InputEventRecord& event)
{
    // Two entries are the minimum because the root must stay; EndClips is what removes it.
    if (stack.entries.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    stack.entries.pop_back();
    ApplyTop(stack, event);
}

const Matrix4x4f& GetGUIMatrix(const GUIClipStack& stack)
{
    return stack.guiMatrix;
}

void SetGUIMatrix(GUIClipStack& stack, InputEventRecord& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // Tried before anything is stored, so a refused matrix leaves the stack and the event as they
    // were.
    if (!InvertMatrix4x4(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    stack.guiMatrix = matrix;
    if (!stack.entries.empty())
        ApplyTop(stack, event);
}

Vector2f UnclipPoint(const GUIClipStack& stack, Vector2f point)
{
    if (stack.entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = stack.entries.back();
    // For an entry at x 100 with scroll offset -10, absolute 115 becomes 115 - 100 + 10 = 25.
    return Project(stack.combinedInverse, point) - Vector2f(top.screenRect.x, top.screenRect.y) - top.scrollOffset;
}

Matrix4x4f GUIClipTextureMatrix(const Rectf& rect, const Matrix4x4f& matrix)
{
    // With a side not above 0 nothing lies inside: every point maps to 0,
    // inside the transparent ring, rather than through an infinite scale.
    Matrix4x4f clip;
    if (rect.width > 0.0f && rect.height > 0.0f)
    {
        // 0.875 is the width of the opaque area, 0.9375 - 0.0625. For x 10 and width 100 the scale
        // is 0.00875 and the offset -0.025, so 10 maps to 0.0625 and 110 to 0.9375.
        const float sx = 0.875f / rect.width;
        const float sy = 0.875f / rect.height;
        clip.Get(0, 0) = sx;
        clip.Get(0, 3) = 0.0625f - rect.x * sx;
        clip.Get(1, 1) = sy;
        clip.Get(1, 3) = 0.0625f - rect.y * sy;
    }
    clip.Get(2, 3) = 1.0f;
    // matrix acts on a point first, so rect is given in the space that matrix maps into.
    clip *= matrix;
    return clip;
}

void SetGUIClipRect(const Rectf& rect, const Matrix4x4f& matrix)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->GetBuiltinParamValues().GetWritableMatrix(kGUIClipTextureMatrixSlot) = GUIClipTextureMatrix(rect, matrix);
}
