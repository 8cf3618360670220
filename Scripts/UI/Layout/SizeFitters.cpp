/*
 * Sizes a component's own rect by two routes. ContentSizeFitter's setters, enabling and dimension
 * changes only mark the rect for rebuild, and the width and height are set later in its two layout
 * callbacks. AspectRatioFitter leaves those callbacks empty and does its work in UpdateRect,
 * straight from its setters, enabling and dimension changes. Both look their rect transform up on
 * first use and mark it for rebuild when disabled.
 */
#include "Scripts/UI/Layout/SizeFitters.h"

#include <cmath>
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Layout/LayoutQueries.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Fills the caller's own field through the reference. A lookup that finds nothing leaves
        // it null, so the next call tries again.
        Ref<TE::RectTransform> CachedRect(const Ref<TE::Component>& owner, Ref<TE::RectTransform>& cache)
        {
            if (cache == nullptr)
                cache = owner->GetComponent<TE::RectTransform>();
            return cache;
        }
    }

    void ContentSizeFitter::set_horizontalFit(FitMode value)
    {
        if (PropertySetter::SetStruct(m_HorizontalFit, value))
            SetDirty();
    }

    void ContentSizeFitter::set_verticalFit(FitMode value)
    {
        if (PropertySetter::SetStruct(m_VerticalFit, value))
            SetDirty();
    }

    Ref<TE::RectTransform> ContentSizeFitter::get_rectTransform() { return CachedRect(RefTo(this), m_Rect); }

    void ContentSizeFitter::ApplyHorizontalLayout()
    {
        m_Tracker.Clear();
        FitAxis(0);
    }

    // Axis 0 is the width and 1 the height. The queries read the same rect that is then resized,
    // so a preferred width of 120 on this object makes its own rect 120 wide.
    void ContentSizeFitter::FitAxis(int32_t axis)
    {
        const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
        if (mode == FitMode::Unconstrained)
            return;
        Ref<TE::RectTransform> rect = get_rectTransform();
        const float size = mode == FitMode::MinSize ? LayoutQueries::GetMinSize(rect, axis) : LayoutQueries::GetPreferredSize(rect, axis);
        rect->SetSizeKeepingAnchors(axis, size);
    }

    // Changes made while inactive ask for nothing here; OnEnable calls this again and picks them
    // up.
    void ContentSizeFitter::SetDirty()
    {
        if (IsActive())
            LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    void ContentSizeFitter::OnDisable()
    {
        m_Tracker.Clear();
        // Goes past SetDirty, whose IsActive check could drop the request while the component is
        // being disabled.
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    void AspectRatioFitter::set_aspectMode(AspectMode value)
    {
        if (PropertySetter::SetStruct(m_AspectMode, value))
            SetDirty();
    }

    void AspectRatioFitter::set_aspectRatio(float value)
    {
        if (PropertySetter::SetStruct(m_AspectRatio, value))
            SetDirty();
    }

    Ref<TE::RectTransform> AspectRatioFitter::get_rectTransform() { return CachedRect(RefTo(this), m_Rect); }

    // Without a parent rect the size is zero, so SizeDeltaForSize returns its size unchanged and
    // the two parent modes give an empty rect.
    TE::Vector2 AspectRatioFitter::GetParentSize()
    {
        Ref<TE::RectTransform> parent = As<TE::RectTransform>(get_rectTransform()->get_parent());
        return parent != nullptr ? parent->get_rect().get_size() : TE::Vector2(0, 0);
    }

    // A rect's size is its anchor span times the parent's size, plus the size delta; this solves
    // for the delta. For a height of 200 in a parent of 300 with stretched anchors it gives 200 -
    // 300 * 1 = -100. With both anchors at one point the span is 0 and the delta is the size
    // itself.
    float AspectRatioFitter::SizeDeltaForSize(float size, int32_t axis)
    {
        Ref<TE::RectTransform> rect = get_rectTransform();
        return size - GetParentSize().get_Item(axis) * (rect->get_anchorMax().get_Item(axis) - rect->get_anchorMin().get_Item(axis));
    }

    // In the two single-axis modes the written axis follows from the other one, which is not
    // touched, so a repeat run after the fitter's own change gives the same size.
    void AspectRatioFitter::UpdateRect()
    {
        if (!IsActive())
            return;
        m_Tracker.Clear();
        // The negated comparison also catches NaN, which fails every comparison; isfinite then
        // stops infinity.
        if (!(m_AspectRatio > 0) || !std::isfinite(m_AspectRatio))
            return;
        Ref<TE::RectTransform> rect = get_rectTransform();
        switch (m_AspectMode)
        {
            case AspectMode::HeightControlsWidth:
                rect->SetSizeKeepingAnchors(0, rect->get_rect().get_height() * m_AspectRatio);
                break;
            case AspectMode::WidthControlsHeight:
                rect->SetSizeKeepingAnchors(1, rect->get_rect().get_width() / m_AspectRatio);
                break;
            case AspectMode::FitInParent:
            case AspectMode::EnvelopeParent:
            {
                // The anchors have to be set before SizeDeltaForSize runs, since it reads their
                // span.
                rect->set_anchorMin(TE::Vector2(0, 0));
                rect->set_anchorMax(TE::Vector2(1, 1));
                rect->set_anchoredPosition(TE::Vector2(0, 0));
                TE::Vector2 sizeDelta(0, 0);
                const TE::Vector2 parent = GetParentSize();
                // For a 400 x 300 parent and ratio 2, the left test is 600 < 400, false. Fitting
                // then takes the first branch and sets the height to 200; enveloping takes the
                // second and sets the width to 600.
                if ((parent.y * m_AspectRatio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
                    sizeDelta.y = SizeDeltaForSize(parent.x / m_AspectRatio, 1);
                else
                    sizeDelta.x = SizeDeltaForSize(parent.y * m_AspectRatio, 0);
                // The component left at 0 makes that axis match the parent exactly.
                rect->set_sizeDelta(sizeDelta);
                break;
            }
            case AspectMode::None:
                break;
        }
    }

    void AspectRatioFitter::OnDisable()
    {
        m_Tracker.Clear();
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }
}
