// The scroll rect's scrollbars (listeners, visibility, size and value) and
// its part in the rebuild and layout passes: the viewport that makes room
// for shown bars and the bars stretched along the view.
#include <cmath>
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Content beyond the view by no more than this needs no scrolling.
        constexpr float kScrollNeededMargin = 0.01f;

        // The tracker's property bits: anchored position x and y, anchor
        // minimum x and y, anchor maximum x and y, size delta x and y.
        constexpr int32_t kDrivenAnchoredPositionX = 1 << 1, kDrivenAnchoredPositionY = 1 << 2;
        constexpr int32_t kDrivenAnchorMinX = 1 << 8, kDrivenAnchorMinY = 1 << 9;
        constexpr int32_t kDrivenAnchorMaxX = 1 << 10, kDrivenAnchorMaxY = 1 << 11;
        constexpr int32_t kDrivenSizeDeltaX = 1 << 12, kDrivenSizeDeltaY = 1 << 13;

        // Builds a new action on each call. Removing a listener therefore depends on actions being
        // equal by bound object and function, and both calls must pass the same axis flag.
        Ref<TE::Events::TarvoAction<float>> PositionListener(const Ref<ScrollRect>& scroll, bool horizontal)
        {
            return horizontal ? TE::Events::TarvoAction<float>::Bind<&ScrollRect::SetHorizontalNormalizedPosition>(scroll)
                              : TE::Events::TarvoAction<float>::Bind<&ScrollRect::SetVerticalNormalizedPosition>(scroll);
        }

        void ShowOrHideScrollbar(const Ref<Scrollbar>& bar, bool needed, bool axisEnabled, ScrollbarVisibility visibility)
        {
            if (bar == nullptr)
                return;
            // With Always, content 600 high in a view of 200 still gives a hidden bar if the
            // vertical axis is off, and content 100 high gives a shown one if it is on.
            const bool show = visibility == ScrollbarVisibility::Always ? axisEnabled : needed;
            Ref<TE::GameObject> object = bar->get_gameObject();
            // Compares the bar's own flag, not its state in the hierarchy, so an inactive parent
            // does not cause repeated calls. SetActive runs on a real change only.
            if (object->get_activeSelf() != show)
                object->SetActive(show);
        }

        Ref<TE::RectTransform> RectOf(const Ref<Scrollbar>& bar) { return bar != nullptr ? As<TE::RectTransform>(bar->get_transform()) : Ref<TE::RectTransform>(); }

        // Tests the direct parent: a grandchild does not count. The expanding layout relies on
        // this, since sizes relative to the parent are meaningful only if the view and the bars
        // share one.
        bool IsChildOf(const Ref<TE::Transform>& child, const Ref<TE::Transform>& parent) { return TE::Object::op_Equality(child->get_parent(), parent); }
    }

    void ScrollRect::ListenTo(const Ref<Scrollbar>& bar, bool horizontal, bool listen)
    {
        if (bar == nullptr)
            return;
        Ref<TE::Events::TarvoAction<float>> listener = PositionListener(RefTo(this), horizontal);
        if (listen)
            bar->get_onValueChanged()->AddListener(listener);
        else
            bar->get_onValueChanged()->RemoveListener(listener);
    }

    // The old listener has to go before the assignment. Afterwards the old bar is out of reach
    // here and would keep moving the content. ListenTo accepts null, so this also serves for
    // setting the first bar or clearing the last.
    void ScrollRect::ReplaceScrollbar(Ref<Scrollbar>& field, const Ref<Scrollbar>& value, bool horizontal)
    {
        ListenTo(field, horizontal, false);
        field = value;
        ListenTo(field, horizontal, true);
        MarkLayoutDirtyAndRecache();
    }

    void ScrollRect::set_viewport(const Ref<TE::RectTransform>& value)
    {
        m_Viewport = value;
        MarkLayoutDirtyAndRecache();
    }

    void ScrollRect::set_horizontalScrollbar(const Ref<Scrollbar>& value) { ReplaceScrollbar(m_HorizontalScrollbar, value, true); }

    void ScrollRect::set_verticalScrollbar(const Ref<Scrollbar>& value) { ReplaceScrollbar(m_VerticalScrollbar, value, false); }

    // The expand flags are derived from the visibility and cached, so a plain layout pass would
    // still use the old mode. Hence the recaching variant.
    void ScrollRect::set_horizontalScrollbarVisibility(ScrollbarVisibility value)
    {
        m_HorizontalScrollbarVisibility = value;
        MarkLayoutDirtyAndRecache();
    }

    void ScrollRect::set_verticalScrollbarVisibility(ScrollbarVisibility value)
    {
        m_VerticalScrollbarVisibility = value;
        MarkLayoutDirtyAndRecache();
    }

    void ScrollRect::set_horizontalScrollbarSpacing(float value)
    {
        m_HorizontalScrollbarSpacing = value;
        MarkLayoutDirty();
    }

    void ScrollRect::set_verticalScrollbarSpacing(float value)
    {
        m_VerticalScrollbarSpacing = value;
        MarkLayoutDirty();
    }

    void ScrollRect::MarkLayoutDirty()
    {
        if (IsActive())
            LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    // Queues two things: this component's own Rebuild, whose prelayout stage refreshes the cached
    // facts, and a layout of its rect. Without the first, the layout would run with the old expand
    // flags and bar sizes.
    void ScrollRect::MarkLayoutDirtyAndRecache()
    {
        if (!IsActive())
            return;
        CanvasRebuildRegistry::RegisterForLayoutRebuild(RefTo(this));
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
    }

    // Outside play mode scrolling counts as needed whatever the sizes. In play, a view 200 wide
    // does not need it for content of 200.005, but does for 200.02. The answer is as fresh as the
    // bounds, so callers that resize the view recompute them first.
    bool ScrollRect::get_horizontalScrollNeeded()
    {
        return !TE::Application::get_isPlaying() || m_ContentBounds.get_size().x > m_ViewBounds.get_size().x + kScrollNeededMargin;
    }

    bool ScrollRect::get_verticalScrollNeeded()
    {
        return !TE::Application::get_isPlaying() || m_ContentBounds.get_size().y > m_ViewBounds.get_size().y + kScrollNeededMargin;
    }

    void ScrollRect::Rebuild(RebuildStage stage)
    {
        if (stage == RebuildStage::Prelayout)
            CacheLayoutFacts();
        else if (stage == RebuildStage::PostLayout)
        {
            // The order matters: bar sizes and values are worked out from the bounds, and the
            // remembered state has to be the one just laid out. The zero offset means the bars are
            // sized as if nothing were overstretched.
            UpdateBounds();
            UpdateScrollbars(TE::Vector2(0, 0));
            RememberPreviousState();
            m_LayoutRebuilt = true;
        }
    }

    void ScrollRect::CacheLayoutFacts()
    {
        m_HorizontalScrollbarRect = RectOf(m_HorizontalScrollbar);
        m_VerticalScrollbarRect = RectOf(m_VerticalScrollbar);
        Ref<TE::Transform> own = Component::get_transform();
        const bool viewIsChild = IsChildOf(get_viewRect(), own);
        // A missing bar counts as a child so that a single bar can still expand the viewport. One
        // assigned bar placed elsewhere turns expanding off for both, even if the other is a
        // child.
        const bool hIsChild = m_HorizontalScrollbarRect == nullptr || IsChildOf(m_HorizontalScrollbarRect, own);
        const bool vIsChild = m_VerticalScrollbarRect == nullptr || IsChildOf(m_VerticalScrollbarRect, own);
        const bool allChildren = viewIsChild && hIsChild && vIsChild;
        m_ExpandForHorizontalBar =
            allChildren && m_HorizontalScrollbarRect != nullptr && m_HorizontalScrollbarVisibility == ScrollbarVisibility::WhenNeededExpandViewport;
        m_ExpandForVerticalBar =
            allChildren && m_VerticalScrollbarRect != nullptr && m_VerticalScrollbarVisibility == ScrollbarVisibility::WhenNeededExpandViewport;
        // The bar's current thickness is read before the layout passes resize anything. Those
        // passes change the horizontal bar's width and the vertical bar's height, never the
        // dimension taken here.
        m_HorizontalBarHeight = m_HorizontalScrollbarRect != nullptr ? m_HorizontalScrollbarRect->get_rect().get_height() : 0;
        m_VerticalBarWidth = m_VerticalScrollbarRect != nullptr ? m_VerticalScrollbarRect->get_rect().get_width() : 0;
    }

    void ScrollRect::ShowOrHideScrollbars()
    {
        ShowOrHideScrollbar(m_VerticalScrollbar, get_verticalScrollNeeded(), m_Vertical, m_VerticalScrollbarVisibility);
        ShowOrHideScrollbar(m_HorizontalScrollbar, get_horizontalScrollNeeded(), m_Horizontal, m_HorizontalScrollbarVisibility);
    }

    void ScrollRect::UpdateScrollbars(TE::Vector2 offset)
    {
        const auto update = [&](const Ref<Scrollbar>& bar, float view, float content, float overstretch, int32_t axis) {
            if (bar == nullptr)
                return;
            // The handle shrinks while content is pulled past an edge: view 200, content 400 and
            // overstretch 20 give 180 / 400 = 0.45 in place of 0.5. The clamp gives 1 for content
            // smaller than the view and 0 for an overstretch beyond the view's size. Empty content
            // gives 1 without dividing by zero.
            bar->set_size(content > 0 ? TE::Mathf::Clamp01((view - std::fabs(overstretch)) / content) : 1.0f);
            // Setting the value can call back through the bar's listener into
            // SetNormalizedPosition with the position just read. The movement threshold there
            // keeps a tiny rounding difference from moving the content again.
            bar->set_value(axis == 0 ? get_horizontalNormalizedPosition() : get_verticalNormalizedPosition());
        };
        update(m_HorizontalScrollbar, m_ViewBounds.get_size().x, m_ContentBounds.get_size().x, offset.x, 0);
        update(m_VerticalScrollbar, m_ViewBounds.get_size().y, m_ContentBounds.get_size().y, offset.y, 1);
    }

    // Called after each step that may change what fits, so that the next need check compares the
    // sizes as they now are.
    void ScrollRect::RecomputeBoundsUnfitted()
    {
        const TE::Rect view = get_viewRect()->get_rect();
        m_ViewBounds.Ctor(TE::Vector3(view.get_center().x, view.get_center().y, 0), TE::Vector3(view.get_size().x, view.get_size().y, 0));
        m_ContentBounds = ComputeContentBounds();
    }

    // Resets the viewport to its parent's full size before need is judged. If it kept the room
    // given up in an earlier pass, bars could stay only because they were already there.
    void ScrollRect::ExpandViewport()
    {
        Ref<TE::RectTransform> view = get_viewRect();
        m_Tracker.Add(RefTo(this), view, kDrivenAnchoredPositionX | kDrivenAnchoredPositionY | kDrivenAnchorMinX | kDrivenAnchorMinY | kDrivenAnchorMaxX |
                kDrivenAnchorMaxY | kDrivenSizeDeltaX | kDrivenSizeDeltaY);
        view->set_anchorMin(TE::Vector2(0, 0));
        view->set_anchorMax(TE::Vector2(1, 1));
        view->set_sizeDelta(TE::Vector2(0, 0));
        view->set_anchoredPosition(TE::Vector2(0, 0));
        // The content's size may depend on the viewport's, so it is laid out at the full size
        // before the bounds are measured.
        LayoutRebuildTask::RebuildImmediately(m_Content);
        RecomputeBoundsUnfitted();
    }

    void ScrollRect::ApplyHorizontalLayout()
    {
        // Comes before the early return so that properties claimed in an earlier pass are released
        // when expanding has since been turned off.
        m_Tracker.Clear();
        if (!m_ExpandForHorizontalBar && !m_ExpandForVerticalBar)
            return;
        ExpandViewport();
        Ref<TE::RectTransform> view = get_viewRect();
        // Negative because, with anchors stretched from 0 to 1, the size delta is the difference
        // from the parent's size: -22 makes a viewport of 178 in a parent 200 wide.
        const float verticalRoom = -(m_VerticalBarWidth + m_VerticalScrollbarSpacing);
        if (m_ExpandForVerticalBar && get_verticalScrollNeeded())
        {
            // Only the width changes here. The content is laid out again because a narrower view
            // can alter its height, and the horizontal check below needs the new bounds.
            view->set_sizeDelta(TE::Vector2(verticalRoom, view->get_sizeDelta().y));
            LayoutRebuildTask::RebuildImmediately(m_Content);
            RecomputeBoundsUnfitted();
        }
        // Judged against the width left by the vertical bar: content 190 wide fits a view of 200,
        // but no longer fits once the bar has reduced it to 178.
        if (m_ExpandForHorizontalBar && get_horizontalScrollNeeded())
        {
            view->set_sizeDelta(TE::Vector2(view->get_sizeDelta().x, -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing)));
            RecomputeBoundsUnfitted();
        }
        // The horizontal bar's height may only now make vertical scrolling
        // necessary.
        if (m_ExpandForVerticalBar && get_verticalScrollNeeded() && view->get_sizeDelta().x == 0 && view->get_sizeDelta().y < 0)
            view->set_sizeDelta(TE::Vector2(verticalRoom, view->get_sizeDelta().y));
    }

    // Has to follow ApplyHorizontalLayout, whose bounds the bar layout reads through the need
    // checks. The last recomputation takes in a viewport narrowed at the very end of that pass.
    void ScrollRect::ApplyVerticalLayout()
    {
        LayoutScrollbars();
        RecomputeBoundsUnfitted();
    }

    void ScrollRect::LayoutScrollbars()
    {
        // The condition is crosswise on purpose of geometry: it is the vertical bar that takes
        // space from the horizontal bar's length, so the vertical bar's flag governs the
        // horizontal bar's width.
        if (m_ExpandForVerticalBar && m_HorizontalScrollbarRect != nullptr)
        {
            const Ref<TE::RectTransform>& bar = m_HorizontalScrollbarRect;
            // Claims the x properties alone. The bar's thickness and its place across the view
            // stay its own, which is why each setter below passes the current y back.
            m_Tracker.Add(RefTo(this), bar, kDrivenAnchoredPositionX | kDrivenAnchorMinX | kDrivenAnchorMaxX | kDrivenSizeDeltaX);
            bar->set_anchorMin(TE::Vector2(0, bar->get_anchorMin().y));
            bar->set_anchorMax(TE::Vector2(1, bar->get_anchorMax().y));
            bar->set_anchoredPosition(TE::Vector2(0, bar->get_anchoredPosition().y));
            const float width = get_verticalScrollNeeded() ? -(m_VerticalBarWidth + m_VerticalScrollbarSpacing) : 0.0f;
            bar->set_sizeDelta(TE::Vector2(width, bar->get_sizeDelta().y));
        }
        // The same on the other axis: y is driven, x is preserved, and the height gives way to the
        // horizontal bar only while horizontal scrolling is needed.
        if (m_ExpandForHorizontalBar && m_VerticalScrollbarRect != nullptr)
        {
            const Ref<TE::RectTransform>& bar = m_VerticalScrollbarRect;
            m_Tracker.Add(RefTo(this), bar, kDrivenAnchoredPositionY | kDrivenAnchorMinY | kDrivenAnchorMaxY | kDrivenSizeDeltaY);
            bar->set_anchorMin(TE::Vector2(bar->get_anchorMin().x, 0));
            bar->set_anchorMax(TE::Vector2(bar->get_anchorMax().x, 1));
            bar->set_anchoredPosition(TE::Vector2(bar->get_anchoredPosition().x, 0));
            const float height = get_horizontalScrollNeeded() ? -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing) : 0.0f;
            bar->set_sizeDelta(TE::Vector2(bar->get_sizeDelta().x, height));
        }
    }

    void ScrollRect::OnEnable()
    {
        UIComponent::OnEnable();
        // Covers bars that were assigned as fields and never passed through a setter. OnDisable
        // removes the same pair.
        ListenTo(m_HorizontalScrollbar, true, true);
        ListenTo(m_VerticalScrollbar, false, true);
        // Queues Rebuild, so the child checks and bar sizes are taken anew and do not date from
        // before the component was disabled.
        CanvasRebuildRegistry::RegisterForLayoutRebuild(RefTo(this));
    }

    void ScrollRect::OnDisable()
    {
        CanvasRebuildRegistry::UnregisterForRebuild(RefTo(this));
        ListenTo(m_HorizontalScrollbar, true, false);
        ListenTo(m_VerticalScrollbar, false, false);
        // Bounds and viewport may change while the component is disabled, so the last layout no
        // longer counts as current.
        m_LayoutRebuilt = false;
        m_Tracker.Clear();
        // Without this, a glide cut short by disabling would have its old speed left when the
        // component is enabled again.
        m_Velocity = TE::Vector2(0, 0);
        // Called directly and not through MarkLayoutDirty, whose active check could drop the
        // request while the component is being disabled.
        LayoutRebuildTask::MarkForRebuild(get_rectTransform());
        UIComponent::OnDisable();
    }
}
