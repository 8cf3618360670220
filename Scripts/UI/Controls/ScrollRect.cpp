/*
 * Moves a content rectangle under a view in answer to drags, scroll input and assigned normalized
 * positions, and lets it glide or spring back between them. The work rests on two boxes in the
 * view's local space, which UpdateBounds must refresh before an offset or a normalized position is
 * computed from them. Drag and scroll handlers place the content at once through
 * SetContentPosition. LateUpdate then applies velocity, measures it during a drag, and compares
 * the result with the remembered state to decide whether scrollbars and listeners hear of a
 * change.
 */
#include "Scripts/UI/Controls/ScrollRect.h"

#include <cmath>
#include <limits>
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr float kFloatMax = 3.4028235e38f;
        // The fraction of the overstretch a view's width resists with.
        constexpr float kElasticResistance = 0.55f;
        // Normalized-position moves below this many units are ignored.
        constexpr float kNormalizedMoveThreshold = 0.01f;

        // Returns a reference, so that code looping over the axes can write the component; the
        // Vector3 overload only reads.
        float& AxisOf(TE::Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
        float AxisOf(const TE::Vector3& v, int32_t axis) { return axis == 0 ? v.x : v.y; }

        TE::Vector2 XY(const TE::Vector3& v) { return TE::Vector2(v.x, v.y); }

        TE::Bounds BoxOf(TE::Vector3 centre, TE::Vector3 size)
        {
            TE::Bounds box;
            box.Ctor(centre, size);
            return box;
        }
    }

    // Four elements because ComputeContentBounds reads corners 0 to 3; the one array is reused by
    // every call.
    void ScrollRect::Ctor()
    {
        m_OnValueChanged = New<ScrollRectChangedEvent>();
        m_CornerScratch = Array<TE::Vector3>::New(4);
    }

    // The viewport wins, and the object's own rectangle stands in when there is none. The choice
    // is cached, so a viewport changed later has no effect here until m_ViewRect is null again.
    Ref<TE::RectTransform> ScrollRect::get_viewRect()
    {
        if (m_ViewRect == nullptr)
            m_ViewRect = m_Viewport;
        if (m_ViewRect == nullptr)
            m_ViewRect = Cast<TE::RectTransform>(Component::get_transform());
        return m_ViewRect;
    }

    Ref<TE::RectTransform> ScrollRect::get_rectTransform()
    {
        if (m_Rect == nullptr)
            m_Rect = GetComponent<TE::RectTransform>();
        return m_Rect;
    }

    // Requiring content here lets the drag and scroll handlers use m_Content without a null test
    // of their own.
    bool ScrollRect::IsActive() { return UIComponent::IsActive() && m_Content != nullptr; }

    void ScrollRect::EnsureLayoutUpToDate()
    {
        // Skipped while the registry is rebuilding layout, since forcing an update then would
        // start one pass inside another.
        if (!m_LayoutRebuilt && !CanvasRebuildRegistry::IsRebuildingLayout())
            TE::Canvas::ForceUpdateCanvases();
    }

    // The corners are taken through world space into the view's space, so content that is rotated
    // or scaled still gets an upright box that encloses it.
    TE::Bounds ScrollRect::ComputeContentBounds()
    {
        if (m_Content == nullptr)
            return TE::Bounds();
        m_Content->GetCornersInWorldSpace(m_CornerScratch);
        const TE::Matrix4x4 toView = get_viewRect()->get_worldToLocalMatrix();
        // The limits start inverted, so the first corner replaces both.
        TE::Vector3 min(kFloatMax, kFloatMax, kFloatMax);
        TE::Vector3 max(-kFloatMax, -kFloatMax, -kFloatMax);
        for (int32_t i = 0; i < 4; ++i)
        {
            const TE::Vector3 p = toView.MultiplyPoint3x4((*m_CornerScratch)[i]);
            min = TE::Vector3::Min(p, min);
            max = TE::Vector3::Max(p, max);
        }
        TE::Bounds box = BoxOf(min, TE::Vector3(0, 0, 0));
        box.Encapsulate(max);
        return box;
    }

    // Pads content that is smaller than the view up to the view's size, growing it away from its
    // pivot. With view 100, content 60 centred on 0 and pivot 1, the excess is 40 and the centre
    // moves to -20: the upper edge stays at 30 and the lower goes from -30 to -70. Without this,
    // content that fits would leave a gap on both sides and have no single resting offset.
    void ScrollRect::FitContentToView(const TE::Bounds& view, TE::Vector2 pivot, TE::Vector3& size, TE::Vector3& centre)
    {
        const TE::Vector3 excess = view.get_size() - size;
        if (excess.x > 0)
        {
            centre.x -= excess.x * (pivot.x - 0.5f);
            size.x = view.get_size().x;
        }
        if (excess.y > 0)
        {
            centre.y -= excess.y * (pivot.y - 0.5f);
            size.y = view.get_size().y;
        }
    }

    void ScrollRect::UpdateBounds()
    {
        const TE::Rect view = get_viewRect()->get_rect();
        m_ViewBounds = BoxOf(TE::Vector3(view.get_center().x, view.get_center().y, 0), TE::Vector3(view.get_size().x, view.get_size().y, 0));
        m_ContentBounds = ComputeContentBounds();
        // The padding needs the content's pivot, so without content the empty box is left as it
        // is.
        if (m_Content == nullptr)
            return;
        TE::Vector3 size = m_ContentBounds.get_size();
        TE::Vector3 centre = m_ContentBounds.get_center();
        FitContentToView(m_ViewBounds, m_Content->get_pivot(), size, centre);
        m_ContentBounds = BoxOf(centre, size);
    }

    // Gives the correction that makes the content, once moved by delta, cover the view again; zero
    // means no gap. With view 0 to 100, content 0 to 300 and a delta of 20, the lower edge lands
    // at 20 and the offset is -20. Content padded to at least the view's size can leave a gap on
    // only one side of an axis, so one branch per axis is enough.
    TE::Vector2 ScrollRect::ComputeOffsetFor(const TE::Bounds& view, const TE::Bounds& content, bool horizontal, bool vertical, ScrollMovement movement,
        TE::Vector2 delta)
    {
        TE::Vector2 offset(0, 0);
        if (movement == ScrollMovement::Unrestricted)
            return offset;
        TE::Vector2 min = XY(content.get_min());
        TE::Vector2 max = XY(content.get_max());
        const TE::Vector3 viewMin = view.get_min();
        const TE::Vector3 viewMax = view.get_max();
        if (horizontal)
        {
            min.x += delta.x;
            max.x += delta.x;
            if (viewMin.x < min.x)
                offset.x = viewMin.x - min.x;
            else if (viewMax.x > max.x)
                offset.x = viewMax.x - max.x;
        }
        if (vertical)
        {
            min.y += delta.y;
            max.y += delta.y;
            if (viewMax.y > max.y)
                offset.y = viewMax.y - max.y;
            else if (viewMin.y < min.y)
                offset.y = viewMin.y - min.y;
        }
        return offset;
    }

    TE::Vector2 ScrollRect::ComputeOffset(TE::Vector2 delta) { return ComputeOffsetFor(m_ViewBounds, m_ContentBounds, m_Horizontal, m_Vertical, m_Movement, delta); }

    // Turns an overstretch into a smaller displacement that grows ever more slowly and stays below
    // viewSize. For 100 over a view of 100 it is (1 - 1 / 1.55) * 100, about 35.5, with the sign
    // of the overstretch.
    float ScrollRect::ElasticDisplacement(float overstretch, float viewSize)
    {
        return (1 - 1 / (std::fabs(overstretch) * kElasticResistance / viewSize + 1)) * viewSize * TE::Mathf::Sign(overstretch);
    }

    void ScrollRect::SetContentPosition(TE::Vector2 position)
    {
        const TE::Vector2 current = m_Content->get_anchoredPosition();
        // An axis that is switched off keeps its present coordinate, whatever the caller computed
        // for it.
        if (!m_Horizontal)
            position.x = current.x;
        if (!m_Vertical)
            position.y = current.y;
        if (position != current)
        {
            m_Content->set_anchoredPosition(position);
            // The content box still describes the old place after a move, so it is refreshed
            // before anyone reads it.
            UpdateBounds();
        }
    }

    // Gives 0 when the lower edges of content and view meet and 1 when the upper ones do. With
    // view 0 to 100 and content -50 to 250, 50 of the 200 hidden units lie below, which gives
    // 0.25.
    float ScrollRect::NormalizedPositionOn(int32_t axis)
    {
        UpdateBounds();
        const float content = AxisOf(m_ContentBounds.get_size(), axis);
        const float view = AxisOf(m_ViewBounds.get_size(), axis);
        const float viewMin = AxisOf(m_ViewBounds.get_min(), axis);
        const float contentMin = AxisOf(m_ContentBounds.get_min(), axis);
        // Content that fits has no hidden length to divide by, so the answer is one of the two
        // ends.
        if (content <= view)
            return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (content - view);
    }

    float ScrollRect::get_horizontalNormalizedPosition() { return NormalizedPositionOn(0); }

    float ScrollRect::get_verticalNormalizedPosition() { return NormalizedPositionOn(1); }

    TE::Vector2 ScrollRect::get_normalizedPosition() { return TE::Vector2(get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()); }

    void ScrollRect::set_normalizedPosition(TE::Vector2 value)
    {
        SetNormalizedPosition(value.x, 0);
        SetNormalizedPosition(value.y, 1);
    }

    // The inverse of NormalizedPositionOn: 0.25 with 200 hidden units asks for a lower content
    // edge 50 below the view's. The content then shifts by the distance between that edge and its
    // present one.
    void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
    {
        EnsureLayoutUpToDate();
        UpdateBounds();
        const float hidden = AxisOf(m_ContentBounds.get_size(), axis) - AxisOf(m_ViewBounds.get_size(), axis);
        const float contentMin = AxisOf(m_ViewBounds.get_min(), axis) - value * hidden;
        TE::Vector3 local = m_Content->get_localPosition();
        float& along = axis == 0 ? local.x : local.y;
        const float target = along + contentMin - AxisOf(m_ContentBounds.get_min(), axis);
        if (std::fabs(along - target) > kNormalizedMoveThreshold)
        {
            along = target;
            m_Content->set_localPosition(local);
            // A glide still running would carry the content away from the position just assigned.
            AxisOf(m_Velocity, axis) = 0;
            UpdateBounds();
        }
    }

    // Pressing stops a glide at once, even if no drag follows.
    void ScrollRect::OnInitializePotentialDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button == PointerButton::Left)
            m_Velocity = TE::Vector2(0, 0);
    }

    // Stores the cursor and content positions that OnDrag measures from. Each drag event is worked
    // out from this start rather than from the previous event, so rounding does not add up.
    void ScrollRect::OnBeginDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left || !IsActive())
            return;
        UpdateBounds();
        m_DragStartCursor = TE::Vector2(0, 0);
        TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventInfo->position, eventInfo->get_pressEventCamera(), m_DragStartCursor);
        m_DragStartContentPosition = m_Content->get_anchoredPosition();
        m_Dragging = true;
    }

    void ScrollRect::OnDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left || !IsActive())
            return;
        TE::Vector2 local;
        if (!TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventInfo->position, eventInfo->get_pressEventCamera(), local))
            return;
        UpdateBounds();
        TE::Vector2 position = m_DragStartContentPosition + (local - m_DragStartCursor);
        // The offset is measured from the present bounds, so it is given the move from the present
        // position, not from the drag's start.
        const TE::Vector2 offset = ComputeOffset(position - m_Content->get_anchoredPosition());
        position = position + offset;
        // The offset has put the content back on the edge; elastic movement gives part of the pull
        // back. Pulled 20 past the edge of a view of 100, the offset is -20 and the displacement
        // about -9.9, so the content shows 9.9 past the edge.
        if (m_Movement == ScrollMovement::Elastic)
        {
            if (offset.x != 0)
                position.x -= ElasticDisplacement(offset.x, m_ViewBounds.get_size().x);
            if (offset.y != 0)
                position.y -= ElasticDisplacement(offset.y, m_ViewBounds.get_size().y);
        }
        SetContentPosition(position);
    }

    void ScrollRect::OnEndDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button == PointerButton::Left)
            m_Dragging = false;
    }

    void ScrollRect::OnScroll(const Ref<PointerEventInfo>& eventInfo)
    {
        if (!IsActive())
            return;
        EnsureLayoutUpToDate();
        UpdateBounds();
        TE::Vector2 delta = eventInfo->scrollDelta;
        delta.y = -delta.y;
        // With one axis enabled, the larger of the two deltas drives it, so sideways input still
        // scrolls a vertical list: (3, 1) becomes (0, 3).
        if (m_Vertical && !m_Horizontal)
        {
            if (std::fabs(delta.x) > std::fabs(delta.y))
                delta.y = delta.x;
            delta.x = 0;
        }
        if (m_Horizontal && !m_Vertical)
        {
            if (std::fabs(delta.y) > std::fabs(delta.x))
                delta.x = delta.y;
            delta.y = 0;
        }
        const TE::Vector2 anchored = m_Content->get_anchoredPosition();
        TE::Vector2 position = anchored + delta * m_ScrollSensitivity;
        // Only clamped movement stops at the edge here. Elastic content may pass it, and
        // LateUpdate pulls it back.
        if (m_Movement == ScrollMovement::Clamped)
            position = position + ComputeOffset(position - anchored);
        SetContentPosition(position);
        UpdateBounds();
    }

    void ScrollRect::LateUpdate()
    {
        if (m_Content == nullptr)
            return;
        EnsureLayoutUpToDate();
        ShowOrHideScrollbars();
        UpdateBounds();
        // Unscaled time keeps the scrolling alive while the game's time scale is zero.
        const float dt = TE::Time::get_unscaledDeltaTime();
        // With no delta this is how far the content already lies off its edge, which serves as the
        // spring's distance below.
        const TE::Vector2 offset = ComputeOffset(TE::Vector2(0, 0));
        const TE::Vector2 zero(0, 0);
        // During a drag OnDrag decides the position, so neither spring nor glide may touch it.
        if (!m_Dragging && (offset != zero || m_Velocity != zero))
        {
            const TE::Vector2 anchored = m_Content->get_anchoredPosition();
            TE::Vector2 position = anchored;
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                float& velocity = AxisOf(m_Velocity, axis);
                const float start = axis == 0 ? anchored.x : anchored.y;
                const float overshoot = axis == 0 ? offset.x : offset.y;
                if (m_Movement == ScrollMovement::Elastic && overshoot != 0)
                {
                    float speed = velocity;
                    // The target is the edge itself, start plus overshoot. The velocity goes in
                    // and comes back through speed, so a glide that crosses the edge runs on into
                    // the spring without a jump.
                    AxisOf(position, axis) = TE::Mathf::SmoothDamp(start, start + overshoot, speed, m_Elasticity, std::numeric_limits<float>::infinity(), dt);
                    if (std::fabs(speed) < 1)
                        speed = 0;
                    velocity = speed;
                }
                else if (m_Inertia)
                {
                    // The rate is the share of velocity left after one second, and the power makes
                    // that independent of the frame rate: at 0.25, half a second keeps 0.5 and two
                    // halves keep 0.25.
                    velocity *= TE::Mathf::Pow(m_DecelerationRate, dt);
                    // Decay alone only approaches zero, so below one unit per second the glide is
                    // ended.
                    if (std::fabs(velocity) < 1)
                        velocity = 0;
                    AxisOf(position, axis) += velocity * dt;
                }
                else
                    velocity = 0;
            }
            if (m_Velocity != zero)
            {
                if (m_Movement == ScrollMovement::Clamped)
                    position = position + ComputeOffset(position - anchored);
                SetContentPosition(position);
            }
        }
        // A frame whose clock did not advance measures no velocity: dividing
        // by its zero delta would make the glide infinite.
        if (m_Dragging && m_Inertia && dt > 0)
        {
            // The velocity comes from the movement since the remembered position and is blended
            // in: at a delta of 0.02 it moves a fifth of the way to the new measurement, so one
            // uneven frame does not decide the glide after release.
            const TE::Vector2 measured = (m_Content->get_anchoredPosition() - m_PrevContentPosition) / dt;
            m_Velocity = TE::Vector2::Lerp(m_Velocity, measured, dt * 10);
        }
        // Comparing the boxes as well as the position also catches a view or content that was
        // resized without moving.
        if (TE::Bounds::op_Inequality(m_ViewBounds, m_PrevViewBounds) || TE::Bounds::op_Inequality(m_ContentBounds, m_PrevContentBounds) ||
            m_Content->get_anchoredPosition() != m_PrevContentPosition)
        {
            UpdateScrollbars(offset);
            m_OnValueChanged->Invoke(get_normalizedPosition());
            // Remembered after the listeners have run, so a move made by one of them is part of
            // the stored position and does not by itself raise the event again next frame.
            RememberPreviousState();
        }
    }

    void ScrollRect::RememberPreviousState()
    {
        m_PrevContentPosition = m_Content != nullptr ? m_Content->get_anchoredPosition() : TE::Vector2(0, 0);
        m_PrevViewBounds = m_ViewBounds;
        m_PrevContentBounds = m_ContentBounds;
    }
}
