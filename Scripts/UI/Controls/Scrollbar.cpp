/*
 * Turns pointer, arrow and script input into a value between 0 and 1 and shows it through the
 * handle's anchors. Dragging, paging, arrow moves and set_value all end in SetValue, which clamps
 * and stores the input, redraws through UpdateVisuals and raises the event if asked. UpdateVisuals
 * and DragTo depend on the container rect cached by RefreshCachedRects, so that must run after the
 * handle changes. Pointer down starts a paging routine, and a drag or pointer up ends it through
 * the shared m_HeldWithoutDrag flag.
 */
#include "Scripts/UI/Controls/Scrollbar.h"

#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Events/PropertySetter.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void Scrollbar::Ctor()
    {
        // SetValue calls Invoke on this without a null test, so it has to exist before a value can
        // change.
        m_OnValueChanged = New<ScrollbarChangedEvent>();
        Selectable::Ctor();
    }

    void Scrollbar::set_handleRect(const Ref<TE::RectTransform>& value)
    {
        if (!PropertySetter::SetClass(m_HandleRect, value))
            return;
        // The new handle may have another parent, so the container is looked up again before the
        // anchors are written.
        RefreshCachedRects();
        UpdateVisuals();
    }

    void Scrollbar::set_direction(ScrollbarDirection value)
    {
        if (PropertySetter::SetStruct(m_Direction, value))
            UpdateVisuals();
    }

    float Scrollbar::get_value() const
    {
        if (m_StepCount <= 1)
            return m_Value;
        // Five steps have four gaps: 0.3 × 4 = 1.2 rounds to 1 and gives 0.25.
        const float steps = float(m_StepCount - 1);
        return TE::Mathf::Round(m_Value * steps) / steps;
    }

    void Scrollbar::set_size(float value)
    {
        if (PropertySetter::SetStruct(m_Size, TE::Mathf::Clamp01(value)))
            UpdateVisuals();
    }

    void Scrollbar::set_stepCount(int32_t value)
    {
        if (!PropertySetter::SetStruct(m_StepCount, value))
            return;
        // The new count is already stored, so the old input is snapped afresh: 0.3 with three
        // steps becomes 0.5 and listeners are told.
        SetValue(m_Value, true);
        UpdateVisuals();
    }

    void Scrollbar::SetValue(float input, bool notify)
    {
        const float old = m_Value;
        // Kept unsnapped, so a later change of step count starts from the real input and not from
        // an already rounded one.
        m_Value = TE::Mathf::Clamp01(input);
        if (old == get_value())
            return;
        UpdateVisuals();
        if (notify)
            m_OnValueChanged->Invoke(get_value());
    }

    void Scrollbar::SetDirection(ScrollbarDirection direction, bool flipLayout)
    {
        // Read before the setter overwrites it, because FlipLayout needs both directions.
        const ScrollbarDirection old = m_Direction;
        set_direction(direction);
        if (flipLayout)
            AxisControls::FlipLayout(As<TE::RectTransform>(Component::get_transform()), int32_t(old), int32_t(direction));
    }

    void Scrollbar::RefreshCachedRects()
    {
        // Without a handle, or with a parent that has no RectTransform, the container becomes
        // null, and drawing and dragging then do nothing.
        Ref<TE::Transform> parent = m_HandleRect != nullptr ? m_HandleRect->get_parent() : Ref<TE::Transform>();
        m_ContainerRect = parent != nullptr ? parent->GetComponent<TE::RectTransform>() : Ref<TE::RectTransform>();
    }

    // The tracker records the anchors it drives for the editor only; the
    // player keeps nothing in it.
    void Scrollbar::UpdateVisuals()
    {
        m_Tracker.Clear();
        if (m_ContainerRect == nullptr)
            return;
        const ControlAxis axis = get_axis();
        TE::Vector2 min(0, 0);
        TE::Vector2 max(1, 1);
        // The handle travels only the part of the track it does not cover, so value 1 ends exactly
        // at the track's end. With value 0.25 and size 0.2 it spans 0.2 to 0.4, or 0.6 to 0.8 when
        // reversed. The other axis keeps 0 to 1, so its anchors span the whole track.
        const float start = get_value() * (1 - m_Size);
        if (get_reversed())
        {
            AxisControls::AlongOf(min, axis) = 1 - start - m_Size;
            AxisControls::AlongOf(max, axis) = 1 - start;
        }
        else
        {
            AxisControls::AlongOf(min, axis) = start;
            AxisControls::AlongOf(max, axis) = start + m_Size;
        }
        m_HandleRect->set_anchorMin(min);
        m_HandleRect->set_anchorMax(max);
    }

    void Scrollbar::DragTo(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left || m_ContainerRect == nullptr)
            return;
        TE::Vector2 local;
        if (!TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventInfo->position, eventInfo->get_pressEventCamera(), local))
            return;
        const TE::Rect track = m_ContainerRect->get_rect();
        // Where the handle's centre should be, measured from the track's lower corner instead of
        // its pivot.
        const TE::Vector2 centre = local - m_GrabOffset - track.get_position();
        // Size minus sizeDelta is the part of the handle that comes from its anchors, so half of
        // it leads from the centre to the lower corner of the anchored area.
        const TE::Vector2 corner = centre - (m_HandleRect->get_rect().get_size() - m_HandleRect->get_sizeDelta()) * 0.5f;
        const ControlAxis axis = get_axis();
        // On a 200-unit track with size 0.2 the free travel is 160, so a corner at 80 gives 0.5. A
        // handle that fills the track leaves nothing to divide by.
        const float free = AxisControls::Along(track.get_size(), axis) * (1 - m_Size);
        if (free <= 0)
            return;
        const float t = AxisControls::Along(corner, axis) / free;
        // A pointer beyond the track gives a result outside 0 to 1, which SetValue clamps.
        SetValue(get_reversed() ? 1 - t : t, true);
    }

    bool Scrollbar::CanDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        return IsActive() && IsInteractable() && eventInfo->button == PointerButton::Left;
    }

    void Scrollbar::OnBeginDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        // Cleared before the tests below, so paging ends even if this drag goes no further.
        m_HeldWithoutDrag = false;
        if (!CanDrag(eventInfo) || m_ContainerRect == nullptr)
            return;
        // Stays zero when the press is off the handle, which then centres on the pointer. A press
        // on the handle keeps its distance from the centre, so the handle does not jump.
        m_GrabOffset = TE::Vector2(0, 0);
        TE::Vector2 local;
        if (TE::RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventInfo->position, eventInfo->get_enterEventCamera()) &&
            TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventInfo->position, eventInfo->get_pressEventCamera(), local))
            m_GrabOffset = local - m_HandleRect->get_rect().get_center();
    }

    void Scrollbar::OnDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (CanDrag(eventInfo) && m_ContainerRect != nullptr)
            DragTo(eventInfo);
    }

    void Scrollbar::OnPointerDown(const Ref<PointerEventInfo>& eventInfo)
    {
        // A press that cannot drag, such as one with another button, does not reach the Selectable
        // handler either.
        if (!CanDrag(eventInfo))
            return;
        Selectable::OnPointerDown(eventInfo);
        // Set before the routine starts, since its loop runs only while this is true.
        m_HeldWithoutDrag = true;
        m_RepeatRoutine = StartCoroutine(RepeatPageStep(eventInfo));
    }

    void Scrollbar::OnPointerUp(const Ref<PointerEventInfo>& eventInfo)
    {
        Selectable::OnPointerUp(eventInfo);
        m_HeldWithoutDrag = false;
    }

    // Takes the event by value so the coroutine holds its own reference after OnPointerDown has
    // returned. The position is read again on each pass, so paging follows a moving pointer.
    Ref<IEnumerator> Scrollbar::RepeatPageStep(Ref<PointerEventInfo> eventInfo)
    {
        while (m_HeldWithoutDrag)
        {
            // Once the handle lies under the pointer the value stays put, but the loop goes on
            // waiting for release.
            if (!TE::RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventInfo->position, eventInfo->get_enterEventCamera()))
            {
                TE::Vector2 local;
                if (TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventInfo->position, eventInfo->get_pressEventCamera(), local))
                {
                    const bool before = AxisControls::Along(local, get_axis()) < 0;
                    // Pages down when the pointer is before the handle on a normal bar, or after
                    // it on a reversed one; otherwise pages up.
                    const float towards = before != get_reversed() ? -m_Size : m_Size;
                    SetValue(get_value() + towards, true);
                }
            }
            co_yield New<TE::WaitForEndOfFrame>();
        }
        StopCoroutine(m_RepeatRoutine);
    }

    void Scrollbar::OnMove(const Ref<AxisEventInfo>& eventInfo)
    {
        if (!IsActive() || !IsInteractable())
        {
            Selectable::OnMove(eventInfo);
            return;
        }
        // A step of 0 leaves the value alone and lets Selectable handle the move.
        if (const int32_t step = AxisControls::MoveStep(*this, eventInfo->moveDir, int32_t(m_Direction)); step != 0)
            SetValue(get_value() + float(step) * get_stepSize(), true);
        else
            Selectable::OnMove(eventInfo);
    }

    // The four neighbour searches share one pattern: they ask Selectable only if SearchesAlong
    // allows that axis, and otherwise return an empty reference.
    Ref<Selectable> Scrollbar::FindNeighbourLeft()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Horizontal) ? Selectable::FindNeighbourLeft() : Ref<Selectable>();
    }

    Ref<Selectable> Scrollbar::FindNeighbourRight()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Horizontal) ? Selectable::FindNeighbourRight() : Ref<Selectable>();
    }

    Ref<Selectable> Scrollbar::FindNeighbourUp()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Vertical) ? Selectable::FindNeighbourUp() : Ref<Selectable>();
    }

    Ref<Selectable> Scrollbar::FindNeighbourDown()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Vertical) ? Selectable::FindNeighbourDown() : Ref<Selectable>();
    }

    void Scrollbar::OnEnable()
    {
        Selectable::OnEnable();
        // The container must be known before the handle is drawn. SetValue then clamps the stored
        // value without raising the event, and the explicit redraw covers the case where it
        // returns early because nothing changed.
        RefreshCachedRects();
        SetValue(m_Value, false);
        UpdateVisuals();
    }

    void Scrollbar::OnDisable()
    {
        m_Tracker.Clear();
        Selectable::OnDisable();
    }

    void Scrollbar::OnRectTransformDimensionsChange()
    {
        UIComponent::OnRectTransformDimensionsChange();
        // An inactive bar can skip this, because OnEnable draws it again.
        if (IsActive())
            UpdateVisuals();
    }
}
