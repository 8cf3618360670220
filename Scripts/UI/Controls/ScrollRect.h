/*
 * Bounds of the view and of the content, both in the view's local space, are the state that the
 * scrolling half and the layout half of this component share. A rebuild goes through fixed steps:
 * prelayout caches facts about the bars, horizontal layout sizes the viewport, vertical layout
 * stretches the bars, and post layout refreshes the bounds, the bars and the remembered previous
 * state. The need checks, bar sizes and bar values are worked out from those bounds, so bounds
 * must be refreshed before bars. Bars talk back through listeners that set the normalized
 * position. Setters that touch layout mark it dirty, while the plain scrolling setters just store
 * their value.
 */
#pragma once
// "TarvoUI.ScrollRect": moves a content rect inside a view by drag, wheel,
// scrollbars or normalized positions. Past the content's edges it stops
// (Clamped), follows with rubber-band resistance and springs back (Elastic)
// or goes anywhere (Unrestricted); after a release it glides and slows
// down. Every measure is taken in the view's local space; the content is
// moved by its anchored position. Its scrollbars follow the position, show
// when needed, and in the expanding mode make room for themselves in the
// viewport.
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/EventReceivers.h"
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    class Scrollbar;

    enum class ScrollMovement : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2
    };

    // Chooses what decides whether a bar is shown: Always follows the axis being enabled and
    // ignores the content's size, while the other two follow the content's size and ignore whether
    // the axis is enabled.
    enum class ScrollbarVisibility : int32_t
    {
        Always = 0,
        WhenNeeded = 1,
        // Takes effect only when the view and each assigned bar are direct children of this
        // object. Otherwise the viewport keeps its size and the bar behaves as with WhenNeeded.
        WhenNeededExpandViewport = 2
    };

    class ScrollRectChangedEvent : public TarvoEngine::Events::TarvoEvent<TarvoEngine::Vector2>
    {
        TARVO_CLASS_NAMED(ScrollRectChangedEvent, TarvoEngine::Events::TarvoEvent<TarvoEngine::Vector2>, "ScrollRectChangedEvent", UITexts::kUINamespace,
            UITexts::kUIImage)
    };

    class ScrollRect : public UIComponent,
                       public IInitializePotentialDragReceiver,
                       public IBeginDragReceiver,
                       public IDragReceiver,
                       public IEndDragReceiver,
                       public IScrollReceiver,
                       public ICanvasRebuildable,
                       public ILayoutSource,
                       public ILayoutGroupDriver
    {
        TARVO_CLASS_NAMED(ScrollRect, UIComponent, "ScrollRect", UITexts::kUINamespace, UITexts::kUIImage, IInitializePotentialDragReceiver,
            IBeginDragReceiver, IDragReceiver, IEndDragReceiver, IScrollReceiver, ICanvasRebuildable, ILayoutSource, ILayoutGroupDriver, ILayoutDriver)
    public:
        void Ctor();

        // ---- scrolling (ScrollRect.cpp)
        Ref<TarvoEngine::RectTransform> get_content() const { return m_Content; }
        // Stores the reference and nothing else. Unlike set_viewport it asks for no layout, so the
        // bounds still describe the former content until they are next computed.
        void set_content(const Ref<TarvoEngine::RectTransform>& value) { m_Content = value; }
        bool get_horizontal() const { return m_Horizontal; }
        // For a bar with Always visibility this flag also decides whether the bar is shown, from
        // the next ShowOrHideScrollbars on.
        void set_horizontal(bool value) { m_Horizontal = value; }
        bool get_vertical() const { return m_Vertical; }
        void set_vertical(bool value) { m_Vertical = value; }
        ScrollMovement get_movement() const { return m_Movement; }
        void set_movement(ScrollMovement value) { m_Movement = value; }
        float get_elasticity() const { return m_Elasticity; }
        void set_elasticity(float value) { m_Elasticity = value; }
        bool get_inertia() const { return m_Inertia; }
        void set_inertia(bool value) { m_Inertia = value; }
        float get_decelerationRate() const { return m_DecelerationRate; }
        void set_decelerationRate(float value) { m_DecelerationRate = value; }
        float get_scrollSensitivity() const { return m_ScrollSensitivity; }
        void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
        Ref<ScrollRectChangedEvent> get_onValueChanged() const { return m_OnValueChanged; }
        void set_onValueChanged(const Ref<ScrollRectChangedEvent>& value) { m_OnValueChanged = value; }
        TarvoEngine::Vector2 get_velocity() const { return m_Velocity; }
        void set_velocity(TarvoEngine::Vector2 value) { m_Velocity = value; }

        // The viewport, else this object's rect transform.
        Ref<TarvoEngine::RectTransform> get_viewRect();
        Ref<TarvoEngine::RectTransform> get_rectTransform();
        bool IsActive() override;
        // Clears the velocity alone: the content stays where it is, even past an edge, and a drag
        // in progress is not ended.
        void StopMovement() { m_Velocity = TarvoEngine::Vector2(0, 0); }
        virtual void SetContentPosition(TarvoEngine::Vector2 position);
        TarvoEngine::Vector2 get_normalizedPosition();
        void set_normalizedPosition(TarvoEngine::Vector2 value);
        float get_horizontalNormalizedPosition();
        void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
        float get_verticalNormalizedPosition();
        void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
        // Moves the content only for a change above 0.01 units.
        virtual void SetNormalizedPosition(float value, int32_t axis);
        // This and its vertical twin are the functions bound as scrollbar listeners, so a bar's
        // value arrives here directly as a normalized position. Their signature has to stay a
        // single float for that binding to work.
        void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
        void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
        TarvoEngine::Vector2 ComputeOffset(TarvoEngine::Vector2 delta);
        static TarvoEngine::Vector2 ComputeOffsetFor(const TarvoEngine::Bounds& view, const TarvoEngine::Bounds& content, bool horizontal, bool vertical,
            ScrollMovement movement, TarvoEngine::Vector2 delta);
        static float ElasticDisplacement(float overstretch, float viewSize);
        static void FitContentToView(const TarvoEngine::Bounds& view, TarvoEngine::Vector2 pivot, TarvoEngine::Vector3& size, TarvoEngine::Vector3& centre);
        void EnsureLayoutUpToDate();
        void UpdateBounds();
        TarvoEngine::Bounds ComputeContentBounds();
        void RememberPreviousState();

        void OnInitializePotentialDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnBeginDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnEndDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnScroll(const Ref<PointerEventInfo>& eventInfo) override;
        void LateUpdate();

        // ---- scrollbars and layout (ScrollRectLayout.cpp)
        Ref<TarvoEngine::RectTransform> get_viewport() const { return m_Viewport; }
        // Whether the viewport is a direct child decides if expanding is possible, so a new
        // viewport needs the cached facts again and not just a new layout.
        void set_viewport(const Ref<TarvoEngine::RectTransform>& value);
        Ref<Scrollbar> get_horizontalScrollbar() const { return m_HorizontalScrollbar; }
        void set_horizontalScrollbar(const Ref<Scrollbar>& value);
        Ref<Scrollbar> get_verticalScrollbar() const { return m_VerticalScrollbar; }
        void set_verticalScrollbar(const Ref<Scrollbar>& value);
        ScrollbarVisibility get_horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
        void set_horizontalScrollbarVisibility(ScrollbarVisibility value);
        ScrollbarVisibility get_verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
        void set_verticalScrollbarVisibility(ScrollbarVisibility value);
        float get_horizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
        // The spacing is read afresh in each layout and is no part of the cached facts, so marking
        // the layout dirty is enough here.
        void set_horizontalScrollbarSpacing(float value);
        float get_verticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
        void set_verticalScrollbarSpacing(float value);
        void MarkLayoutDirty();
        void MarkLayoutDirtyAndRecache();
        bool get_horizontalScrollNeeded();
        bool get_verticalScrollNeeded();
        void CacheLayoutFacts();
        void ShowOrHideScrollbars();
        void UpdateScrollbars(TarvoEngine::Vector2 offset);
        void LayoutScrollbars();

        void Rebuild(RebuildStage stage) override;
        // Answers the interface's request with the transform that the component base already has,
        // so the registry and the component speak of the same object.
        Ref<TarvoEngine::Transform> get_transform() override { return Component::get_transform(); }
        void LayoutComplete() override {}
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override { return UIComponent::IsDestroyed(); }
        // As a layout source the scroll rect computes nothing: both passes are empty, and each
        // size and the priority is the constant -1 whatever the content measures. Its layout work
        // is in the two Apply methods.
        void CalculateHorizontalSizes() override {}
        void CalculateVerticalSizes() override {}
        float get_minWidth() override { return -1; }
        float get_preferredWidth() override { return -1; }
        float get_flexibleWidth() override { return -1; }
        float get_minHeight() override { return -1; }
        float get_preferredHeight() override { return -1; }
        float get_flexibleHeight() override { return -1; }
        int32_t get_layoutPriority() override { return -1; }
        void ApplyHorizontalLayout() override;
        void ApplyVerticalLayout() override;
        void OnEnable() override;
        void OnDisable() override;
        // A resized rect changes what fits, so the layout is redone. The bar thicknesses cached at
        // prelayout are not measured again by this call.
        void OnRectTransformDimensionsChange() override { MarkLayoutDirty(); }

        // Serialized, in their stored order.
        Ref<TarvoEngine::RectTransform> m_Content;
        bool m_Horizontal = true;
        bool m_Vertical = true;
        ScrollMovement m_Movement = ScrollMovement::Elastic;
        float m_Elasticity = 0.1f;
        bool m_Inertia = true;
        float m_DecelerationRate = 0.135f;
        float m_ScrollSensitivity = 1.0f;
        Ref<TarvoEngine::RectTransform> m_Viewport;
        // Either bar may be null. Writing the field directly adds no listener: the setter swaps
        // listeners at once, and OnEnable adds them for the bars assigned by then.
        Ref<Scrollbar> m_HorizontalScrollbar;
        Ref<Scrollbar> m_VerticalScrollbar;
        ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Always;
        ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Always;
        // Gap between the viewport and a bar, added to the bar's thickness when room is made: a
        // bar 20 thick with spacing 2 takes 22 units from the view.
        float m_HorizontalScrollbarSpacing = 0;
        float m_VerticalScrollbarSpacing = 0;
        Ref<ScrollRectChangedEvent> m_OnValueChanged;

        // Run-time state.
        TarvoEngine::Vector2 m_DragStartCursor;
        TarvoEngine::Vector2 m_DragStartContentPosition;
        Ref<TarvoEngine::RectTransform> m_ViewRect;
        // Compared with m_ViewBounds axis by axis, which is valid because both are in the view's
        // local space. They have to be refreshed together after the view is resized.
        TarvoEngine::Bounds m_ContentBounds;
        TarvoEngine::Bounds m_ViewBounds;
        TarvoEngine::Vector2 m_Velocity;
        bool m_Dragging = false;
        TarvoEngine::Vector2 m_PrevContentPosition;
        TarvoEngine::Bounds m_PrevContentBounds;
        TarvoEngine::Bounds m_PrevViewBounds;
        // True once a post layout step has finished since the component was last enabled.
        // OnDisable clears it, so a position set after re-enabling lays out first and does not
        // work from old bounds.
        bool m_LayoutRebuilt = false;
        Ref<TarvoEngine::RectTransform> m_Rect;
        Ref<Array<TarvoEngine::Vector3>> m_CornerScratch;
        // Each flag is named after the bar that takes the room: this one lets the horizontal bar
        // reduce the viewport's height, the next lets the vertical bar reduce its width.
        // CacheLayoutFacts sets both.
        bool m_ExpandForHorizontalBar = false;
        bool m_ExpandForVerticalBar = false;
        // Measured at prelayout and used by the layout passes that follow. It is 0 without a bar.
        float m_HorizontalBarHeight = 0;
        float m_VerticalBarWidth = 0;
        // Null when no horizontal bar is assigned, which the layout code checks before driving it.
        Ref<TarvoEngine::RectTransform> m_HorizontalScrollbarRect;
        Ref<TarvoEngine::RectTransform> m_VerticalScrollbarRect;
        // Records which properties of the viewport and bars this component drives. It is cleared
        // at the start of each horizontal layout and in OnDisable, and filled again as the passes
        // claim properties.
        TarvoEngine::DrivenRectTransformTracker m_Tracker;

    private:
        // The normalized position on one axis (0 x, 1 y).
        float NormalizedPositionOn(int32_t axis);
        // Takes the member itself by reference, so that one routine serves both bars and can still
        // reach the old bar before overwriting it.
        void ReplaceScrollbar(Ref<Scrollbar>& field, const Ref<Scrollbar>& value, bool horizontal);
        void ListenTo(const Ref<Scrollbar>& bar, bool horizontal, bool listen);
        void RecomputeBoundsUnfitted();
        void ExpandViewport();
    };
}
