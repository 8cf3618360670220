/*
 * Keeps a clamped float and turns it into anchors for a fill and a handle, and turns pointer and
 * arrow input back into that float. Pointer input runs from OnPointerDown or OnDrag through DragTo
 * to set_normalizedValue, and arrow steps join it at SetValue, which clamps, stores, redraws and
 * then notifies. Drawing and dragging depend on the cached parent rects, so RefreshCachedRects has
 * to run before UpdateVisuals whenever the fill or handle changes. SetValue does nothing for an
 * unchanged value, so code that alters the range, rounding or direction redraws separately.
 */
#include "Scripts/UI/Controls/Slider.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void Slider::Ctor()
    {
        // SetValue invokes this event directly, so it is created before the base constructor runs.
        m_OnValueChanged = New<SliderChangedEvent>();
        Selectable::Ctor();
    }

    void Slider::set_fillRect(const Ref<TE::RectTransform>& value)
    {
        if (!PropertySetter::SetClass(m_FillRect, value))
            return;
        // UpdateVisuals draws through the cached parents, so they must match the new rect first.
        RefreshCachedRects();
        UpdateVisuals();
    }

    void Slider::set_handleRect(const Ref<TE::RectTransform>& value)
    {
        if (!PropertySetter::SetClass(m_HandleRect, value))
            return;
        RefreshCachedRects();
        UpdateVisuals();
    }

    void Slider::set_direction(SliderDirection value)
    {
        if (PropertySetter::SetStruct(m_Direction, value))
            UpdateVisuals();
    }

    void Slider::SetLimit(float& field, float value)
    {
        if (!PropertySetter::SetStruct(field, value))
            return;
        // Brings the value into the new range and notifies if that changed it.
        SetValue(m_Value, true);
        // Needed even when the value stays put. With a value of 5 in 0 to 10, raising the maximum
        // to 20 leaves 5 alone but moves the shown position from 0.5 to 0.25.
        UpdateVisuals();
    }

    void Slider::set_minValue(float value) { SetLimit(m_MinValue, value); }

    void Slider::set_maxValue(float value) { SetLimit(m_MaxValue, value); }

    void Slider::set_integersOnly(bool value)
    {
        if (!PropertySetter::SetStruct(m_IntegersOnly, value))
            return;
        // Switching to integers can change the value, for example from 2.6 to 3, and listeners are
        // told of it.
        SetValue(m_Value, true);
        UpdateVisuals();
    }

    float Slider::get_value() { return m_IntegersOnly ? TE::Mathf::Round(m_Value) : m_Value; }

    float Slider::get_normalizedValue()
    {
        // An empty range has no position to compute, so the slider shows its start.
        if (TE::Mathf::Approximately(m_MinValue, m_MaxValue))
            return 0;
        return TE::Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
    }

    // The fraction is clamped first, then mapped: 0.25 in a range of 10 to 20 gives 12.5, which
    // SetValue rounds to 12 for integers.
    void Slider::set_normalizedValue(float value) { set_value(m_MinValue + (m_MaxValue - m_MinValue) * TE::Mathf::Clamp01(value)); }

    float Slider::ClampToRange(float input)
    {
        const float v = TE::Mathf::Clamp(input, m_MinValue, m_MaxValue);
        return m_IntegersOnly ? TE::Mathf::Round(v) : v;
    }

    void Slider::SetValue(float input, bool notify)
    {
        const float v = ClampToRange(input);
        // The comparison is made after clamping, so dragging past the end of the range raises no
        // repeated events.
        if (m_Value == v)
            return;
        m_Value = v;
        // The visuals are updated before the event, so a listener finds the slider already showing
        // the new value.
        UpdateVisuals();
        if (notify)
            m_OnValueChanged->Invoke(v);
    }

    void Slider::SetDirection(SliderDirection direction, bool flipLayout)
    {
        // Read before set_direction overwrites it, since FlipLayout needs both the old and the new
        // direction.
        const SliderDirection old = m_Direction;
        set_direction(direction);
        if (flipLayout)
            AxisControls::FlipLayout(As<TE::RectTransform>(Component::get_transform()), int32_t(old), int32_t(direction));
    }

    void Slider::RefreshCachedRects()
    {
        // The fill and handle are each measured against their parent. An empty container makes
        // UpdateVisuals skip that part.
        if (m_FillRect != nullptr)
        {
            m_FillTransform = m_FillRect;
            m_FillImage = m_FillRect->GetComponent<Image>();
            if (Ref<TE::Transform> parent = m_FillTransform->get_parent(); parent != nullptr)
                m_FillContainerRect = parent->GetComponent<TE::RectTransform>();
        }
        else
        {
            m_FillContainerRect = Ref<TE::RectTransform>();
            m_FillImage = Ref<Image>();
        }
        if (m_HandleRect != nullptr)
        {
            m_HandleTransform = m_HandleRect;
            if (Ref<TE::Transform> parent = m_HandleTransform->get_parent(); parent != nullptr)
                m_HandleContainerRect = parent->GetComponent<TE::RectTransform>();
        }
        else
            m_HandleContainerRect = Ref<TE::RectTransform>();
    }

    // The tracker records the anchors it drives for the editor only; the
    // player keeps nothing in it.
    void Slider::UpdateVisuals()
    {
        m_Tracker.Clear();
        const float n = get_normalizedValue();
        const ControlAxis axis = get_axis();
        if (m_FillContainerRect != nullptr)
        {
            // Starts from anchors that fill the whole parent, then moves one edge. At n = 0.3 a
            // forward fill ends at 0.3, while a reversed one starts at 0.7 and runs to 1. A filled
            // image keeps the full anchors and shows the value by its fill amount.
            TE::Vector2 min(0, 0);
            TE::Vector2 max(1, 1);
            if (m_FillImage != nullptr && m_FillImage->get_type() == ImageType::Filled)
                m_FillImage->set_fillAmount(n);
            else if (get_reversed())
                AxisControls::AlongOf(min, axis) = 1 - n;
            else
                AxisControls::AlongOf(max, axis) = n;
            m_FillRect->set_anchorMin(min);
            m_FillRect->set_anchorMax(max);
        }
        if (m_HandleContainerRect != nullptr)
        {
            TE::Vector2 min(0, 0);
            TE::Vector2 max(1, 1);
            // Both anchors get the same position along the axis, which pins the handle to a point
            // there, while across the axis it still stretches over its parent.
            AxisControls::AlongOf(min, axis) = AxisControls::AlongOf(max, axis) = get_reversed() ? 1 - n : n;
            m_HandleRect->set_anchorMin(min);
            m_HandleRect->set_anchorMax(max);
        }
    }

    void Slider::DragTo(const Ref<PointerEventInfo>& eventInfo, const Ref<TE::Camera>& camera)
    {
        // A plain reference test: a handle container that was set but is
        // gone does not fall back to the fill's.
        Ref<TE::RectTransform> area = !m_HandleContainerRect.IsNull() ? m_HandleContainerRect : m_FillContainerRect;
        const ControlAxis axis = get_axis();
        if (area == nullptr)
            return;
        const TE::Rect rect = area->get_rect();
        const float length = AxisControls::Along(rect.get_size(), axis);
        // Written as a negation so that a NaN length is refused along with zero and negative ones
        // before the division below.
        if (!(length > 0))
            return;
        TE::Vector2 local;
        if (!TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventInfo->position, camera, local))
            return;
        // Moves the origin from the pivot to the rect's minimum corner. With a rect from -50 to
        // 50, a local position of 20 becomes 70, and a grab offset of 5 leaves 65, so t is 0.65,
        // or 0.35 when reversed.
        local = local - rect.get_position();
        const float t = TE::Mathf::Clamp01(AxisControls::Along(local - m_GrabOffset, axis) / length);
        set_normalizedValue(get_reversed() ? 1 - t : t);
    }

    bool Slider::CanDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        // Checked on each drag event as well as on the press, so a slider that is disabled
        // mid-drag stops following the pointer.
        return IsActive() && IsInteractable() && eventInfo->button == PointerButton::Left;
    }

    void Slider::OnPointerDown(const Ref<PointerEventInfo>& eventInfo)
    {
        if (!CanDrag(eventInfo))
            return;
        Selectable::OnPointerDown(eventInfo);
        // Cleared on every accepted press. An offset left from an earlier grab would shift a jump
        // on the track.
        m_GrabOffset = TE::Vector2(0, 0);
        if (m_HandleContainerRect != nullptr &&
            TE::RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventInfo->position, eventInfo->get_enterEventCamera()))
        {
            // Remembers where on the handle the press landed, so that dragging keeps that point
            // under the pointer. The value stays as it is until the first drag.
            TE::Vector2 local;
            if (TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventInfo->position, eventInfo->get_pressEventCamera(), local))
                m_GrabOffset = local;
            return;
        }
        DragTo(eventInfo, eventInfo->get_pressEventCamera());
    }

    void Slider::OnDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (CanDrag(eventInfo))
            DragTo(eventInfo, eventInfo->get_pressEventCamera());
    }

    void Slider::OnMove(const Ref<AxisEventInfo>& eventInfo)
    {
        if (!IsActive() || !IsInteractable())
        {
            Selectable::OnMove(eventInfo);
            return;
        }
        // A non-zero step changes the value and keeps the selection here; zero passes the move on
        // to normal navigation. In a range of 0 to 10 one step is 1.
        if (const int32_t step = AxisControls::MoveStep(*this, eventInfo->moveDir, int32_t(m_Direction)); step != 0)
            SetValue(get_value() + float(step) * get_stepSize(), true);
        else
            Selectable::OnMove(eventInfo);
    }

    Ref<Selectable> Slider::FindNeighbourLeft()
    {
        // When SearchesAlong refuses, the result is null without any search. The other three
        // directions work the same way, each with its own axis.
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Horizontal) ? Selectable::FindNeighbourLeft() : Ref<Selectable>();
    }

    Ref<Selectable> Slider::FindNeighbourRight()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Horizontal) ? Selectable::FindNeighbourRight() : Ref<Selectable>();
    }

    Ref<Selectable> Slider::FindNeighbourUp()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Vertical) ? Selectable::FindNeighbourUp() : Ref<Selectable>();
    }

    Ref<Selectable> Slider::FindNeighbourDown()
    {
        return AxisControls::SearchesAlong(m_Navigation, get_axis(), ControlAxis::Vertical) ? Selectable::FindNeighbourDown() : Ref<Selectable>();
    }

    void Slider::OnEnable()
    {
        Selectable::OnEnable();
        RefreshCachedRects();
        SetValue(m_Value, false);
        // SetValue redraws only when the stored value had to change, so a slider whose value was
        // already valid still needs this call.
        UpdateVisuals();
    }

    void Slider::OnDisable()
    {
        m_Tracker.Clear();
        Selectable::OnDisable();
    }

    void Slider::OnRectTransformDimensionsChange()
    {
        UIComponent::OnRectTransformDimensionsChange();
        // An inactive slider can skip this because OnEnable redraws it anyway.
        if (IsActive())
            UpdateVisuals();
    }

    void Slider::OnDidApplyAnimationProperties()
    {
        // Assigned directly and not through SetValue, which would redraw and overwrite the
        // animated anchors before they are read below.
        m_Value = ClampToRange(m_Value);
        // With neither a fill nor a handle container, this stays equal to the final position and
        // no event is raised.
        float old = get_normalizedValue();
        const ControlAxis axis = get_axis();
        if (m_FillContainerRect != nullptr)
        {
            if (m_FillImage != nullptr && m_FillImage->get_type() == ImageType::Filled)
                old = m_FillImage->get_fillAmount();
            else
                old = get_reversed() ? 1 - AxisControls::Along(m_FillRect->get_anchorMin(), axis) : AxisControls::Along(m_FillRect->get_anchorMax(), axis);
        }
        else if (m_HandleContainerRect != nullptr)
            old = get_reversed() ? 1 - AxisControls::Along(m_HandleRect->get_anchorMin(), axis) : AxisControls::Along(m_HandleRect->get_anchorMin(), axis);
        // Must follow the reads above, as it replaces the anchors with those for m_Value. The
        // position read back serves only to decide whether to notify.
        UpdateVisuals();
        if (old != get_normalizedValue())
            m_OnValueChanged->Invoke(m_Value);
    }
}
