/*
 * Handle picks one handler from the event type as this control sees it, and the handler returns
 * the slider's new value, or currentValue when nothing changes. A press takes the hot control and
 * then either starts a drag, whose origin is kept in SliderState, or pages once and leaves the
 * repeats to OnRepaint. Those repeats rest on two values shared through GUI, scrollTroughSide and
 * nextScrollStepTime. PixelsPerValue converts between pixels and values, and its sign follows the
 * direction of the range.
 */
#include "Scripts/Engine/IMGUI/Controls/SliderHandler.h"

#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace TarvoEngine
{
    namespace
    {
        // A held trough's first repeat waits longer than the ones after it.
        constexpr double kFirstRepeatDelay = 0.25;
        constexpr double kRepeatInterval = 0.03;
        // A thumb is grabbed within a box at least this many points wide
        // and high about its centre.
        constexpr float kMinThumbSelectionSide = 12;
    }

    float SliderHandler::Handle()
    {
        if (slider.IsNull() || thumb.IsNull())
            return currentValue;
        switch (Event::get_current()->GetTypeForControl(id))
        {
            case EventType::MouseDown: return OnMouseDown();
            case EventType::MouseUp: return OnMouseUp();
            case EventType::MouseDrag: return OnMouseDrag();
            case EventType::Repaint: return OnRepaint();
            default: return currentValue;
        }
    }

    float SliderHandler::OnMouseDown()
    {
        if (!PositionContainsMouse() || start == end)
            return currentValue;
        // Zero means no paging is under way. CurrentScrollTroughSide returns only 1 or -1, so
        // during a thumb drag the comparison in OnRepaint fails and no page step is taken.
        GUI::scrollTroughSide = 0;
        GUIUtility::set_hotControl(id);
        Event::get_current()->Use();
        if (ThumbSelectionRect().Contains(Event::get_current()->get_mousePosition()))
        {
            // Grabbing the thumb changes no value yet, so the changed flag stays as it was.
            StartDragging(ClampValue(currentValue));
            return currentValue;
        }
        GUI::set_changed(true);
        if (SupportsPageMovements())
        {
            State()->isDragging = false;
            GUI::nextScrollStepTime = GUI::Now() + kFirstRepeatDelay;
            GUI::scrollTroughSide = CurrentScrollTroughSide();
            return PageMovementValue();
        }
        const float value = ValueForCurrentMousePosition();
        // The drag starts from the unclamped value, so the thumb stays centred on the pointer
        // afterwards. On a 0 to 100 slider at one pixel per value, a press worth 103 returns 100,
        // and moving back 3 pixels still gives 100.
        StartDragging(value);
        return ClampValue(value);
    }

    float SliderHandler::OnMouseDrag()
    {
        if (GUIUtility::get_hotControl() != id)
            return currentValue;
        Ref<SliderState> state = State();
        if (!state->isDragging)
            return currentValue;
        GUI::set_changed(true);
        Event::get_current()->Use();
        // Measured from the drag's start and not from the last value, so overshooting an end adds
        // no drift. A start value of 30 at pixel 35, at one pixel per value, becomes 50 when the
        // pointer is at 55.
        return ClampValue(state->dragStartValue + (MousePosition() - state->dragStartPosition) / PixelsPerValue());
    }

    float SliderHandler::OnMouseUp()
    {
        if (GUIUtility::get_hotControl() == id)
        {
            Event::get_current()->Use();
            GUIUtility::set_hotControl(0);
        }
        return currentValue;
    }

    float SliderHandler::OnRepaint()
    {
        slider->Draw(position, GUIContent::get_none(), id);
        if (start != end)
            thumb->Draw(ThumbRect(), GUIContent::get_none(), id);
        // Only the control that holds the mouse goes on, and this also leaves before
        // PixelsPerValue would divide by an empty range.
        if (GUIUtility::get_hotControl() != id || !PositionContainsMouse() || start == end)
            return currentValue;
        if (ThumbRect().Contains(Event::get_current()->get_mousePosition()))
        {
            // A paged thumb has reached the pointer, so the hold ends here. A dragged thumb has
            // side 0 and keeps the hot control.
            if (GUI::scrollTroughSide != 0)
                GUIUtility::set_hotControl(0);
            return currentValue;
        }
        // Requested before the time check, so it also happens on repaints that come too early for
        // the next step.
        GUI::InternalRepaintEditorWindow();
        const double now = GUI::Now();
        if (now < GUI::nextScrollStepTime || CurrentScrollTroughSide() != GUI::scrollTroughSide)
            return currentValue;
        // Counted from now and not from the missed due time, so a late repaint takes one step
        // instead of catching up with several.
        GUI::nextScrollStepTime = now + kRepeatInterval;
        if (!SupportsPageMovements())
            return ClampValue(currentValue);
        State()->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue();
    }

    float SliderHandler::MousePosition()
    {
        const Vector2 mouse = Event::get_current()->get_mousePosition();
        return horiz ? mouse.x - position.get_x() : mouse.y - position.get_y();
    }

    // The thumb's length in pixels before its value extent is added: the style's fixed size, or
    // its padding when that size is 0.
    float SliderHandler::ThumbSize()
    {
        if (horiz)
            return thumb->get_fixedWidth() != 0 ? thumb->get_fixedWidth() : float(thumb->get_padding()->get_horizontal());
        return thumb->get_fixedHeight() != 0 ? thumb->get_fixedHeight() : float(thumb->get_padding()->get_vertical());
    }

    // Track pixels left over after the thumb, per unit of value; negative when start is above end.
    // A 110 pixel track without padding and a 10 pixel thumb over 0 to 100 give 1.
    float SliderHandler::PixelsPerValue()
    {
        const Ref<RectOffset> padding = slider->get_padding();
        const float track = horiz ? position.get_width() - float(padding->get_horizontal()) : position.get_height() - float(padding->get_vertical());
        return (track - ThumbSize()) / (end - start);
    }

    float SliderHandler::MinValue() const { return Mathf::Min(start, end); }
    // The value marks the thumb's low edge, so it must stop one size short of the top: 0 to 100
    // with size 20 ends at 80.
    float SliderHandler::MaxValue() const { return Mathf::Max(start, end) - size; }

    // The low bound wins when the range is inverted.
    float SliderHandler::ClampValue(float value) const { return Mathf::Max(MinValue(), Mathf::Min(value, MaxValue())); }

    Rect SliderHandler::ThumbRect()
    {
        const float ppv = PixelsPerValue();
        const float value = ClampValue(currentValue);
        const Ref<RectOffset> padding = slider->get_padding();
        // Along the axis the thumb starts at its value's pixel; across it
        // fills the track inside the padding.
        const float along = start < end ? (value - start) * ppv : (value + size - start) * ppv;
        // A negative ppv turns both terms around. With ppv -1, start 100, value 30, size 20 and a
        // 10 pixel thumb, the thumb begins at pixel 50 and is 30 long.
        const float extent = start < end ? size * ppv + ThumbSize() : ThumbSize() - size * ppv;
        if (horiz)
            return Rect(position.get_x() + along + float(padding->get_left()), position.get_y() + float(padding->get_top()), extent,
                position.get_height() - float(padding->get_vertical()));
        return Rect(position.get_x() + float(padding->get_left()), position.get_y() + along + float(padding->get_top()),
            position.get_width() - float(padding->get_horizontal()), extent);
    }

    Rect SliderHandler::ThumbSelectionRect()
    {
        Rect rect = ThumbRect();
        if (rect.get_width() < kMinThumbSelectionSide)
        {
            // The position moves before the width is set, because the shift is computed from the
            // old width.
            rect.set_x(rect.get_x() - (kMinThumbSelectionSide - rect.get_width()) / 2);
            rect.set_width(kMinThumbSelectionSide);
        }
        if (rect.get_height() < kMinThumbSelectionSide)
        {
            rect.set_y(rect.get_y() - (kMinThumbSelectionSide - rect.get_height()) / 2);
            rect.set_height(kMinThumbSelectionSide);
        }
        return rect;
    }

    int32_t SliderHandler::CurrentScrollTroughSide()
    {
        const Vector2 mouse = Event::get_current()->get_mousePosition();
        const Rect thumbRect = ThumbRect();
        return (horiz ? mouse.x > thumbRect.get_x() : mouse.y > thumbRect.get_y()) ? 1 : -1;
    }

    float SliderHandler::ThumbFarEdge()
    {
        const Rect thumbRect = ThumbRect();
        return horiz ? thumbRect.get_xMax() - position.get_x() : thumbRect.get_yMax() - position.get_y();
    }

    float SliderHandler::PageMovementValue()
    {
        // A page is nine tenths of the thumb's extent, and its sign flips when values fall along
        // the axis. With size 20 and value 30, a pointer beyond the thumb gives 48, or 12 on a
        // reversed slider.
        const float step = 0.9f * size * (start > end ? -1.0f : 1.0f);
        return MousePosition() > ThumbFarEdge() ? ClampValue(currentValue + step) : ClampValue(currentValue - step);
    }

    float SliderHandler::ValueForCurrentMousePosition()
    {
        const Rect thumbRect = ThumbRect();
        const float thumbExtent = horiz ? thumbRect.get_width() : thumbRect.get_height();
        return (MousePosition() - thumbExtent * 0.5f) / PixelsPerValue() + start - size * 0.5f;
    }

    bool SliderHandler::SupportsPageMovements() { return size != 0 && GUI::get_usePageScrollbars(); }

    void SliderHandler::StartDragging(float dragStartValue)
    {
        Ref<SliderState> state = State();
        state->dragStartPosition = MousePosition();
        state->dragStartValue = dragStartValue;
        state->isDragging = true;
    }

    Ref<SliderState> SliderHandler::State()
    {
        // Looked up by id, so the id must stay the same from press to release or the drag's start
        // is not found again.
        return As<SliderState>(GUIUtility::GetStateObject(Type::Of(SliderState::StaticClass()), id));
    }

    bool SliderHandler::PositionContainsMouse() { return position.Contains(Event::get_current()->get_mousePosition()); }
}

void RegisterSliderScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<SliderState>("TarvoEngine", "SliderState")
        .Field("dragStartPosition", &SliderState::dragStartPosition, kFieldPublic)
        .Field("dragStartValue", &SliderState::dragStartValue, kFieldPublic)
        .Field("isDragging", &SliderState::isDragging, kFieldPublic);
}
