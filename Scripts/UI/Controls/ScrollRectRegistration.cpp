/*
 * Describes the scroll rect to the script runtime: its two enums, its change event and the
 * ScrollRect class with fields, accessors and operations. RegisterScrollRectClasses is the entry
 * point. It opens a builder for ScrollRect, gives it the class attributes, then passes the same
 * builder by reference through three helpers, each of which adds one group of members. The helpers
 * and constants sit in an unnamed namespace, so other source files can reach only the entry point.
 * The code keeps no state of its own; what it produces goes into the ScriptRegistration it is
 * handed.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Controls/ControlsRegistration.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // A pointer to the shared UI namespace text, so the four types registered below land in
        // the same script namespace.
        constexpr const char* kScrollNamespace = UITexts::kUINamespace;
        // Flags for the fields that hold a setting. Private here is what the metadata says, not
        // C++ access: the test fixture writes m_Content directly on the object.
        constexpr uint32_t kScrollSetting = kFieldPrivate;
        // Flags for the fields that hold working state. The extra bit marks them as not
        // serialized, so drag positions, velocity and cached bounds are described to the runtime
        // without being saved as settings.
        constexpr uint32_t kScrollState = kFieldPrivate | kFieldNotSerialized;

        // Adds the fields in two runs. The first sixteen, m_Content to m_OnValueChanged, are
        // settings and carry SerializeField, because their private flag alone would not mark them
        // for saving. The twenty from m_DragStartCursor on are state and carry no attribute. A new
        // field belongs in the run that matches its use: a setting listed with the state flags
        // would be marked as not serialized.
        void RegisterScrollFields(ScriptClassBuilder<ScrollRect>& c)
        {
            // One chained expression: each call works on the result of the one before, and only
            // the last line ends with a semicolon. The macro is given the class and the member by
            // their C++ names, so a member renamed in ScrollRect must be renamed here too.
            c.TARVO_FIELD(ScrollRect, m_Content, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Horizontal, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Vertical, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Movement, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Elasticity, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Inertia, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_DecelerationRate, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_ScrollSensitivity, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_Viewport, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_HorizontalScrollbar, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_VerticalScrollbar, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_HorizontalScrollbarVisibility, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_VerticalScrollbarVisibility, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_HorizontalScrollbarSpacing, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_VerticalScrollbarSpacing, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_OnValueChanged, kScrollSetting, SerializeField{})
                .TARVO_FIELD(ScrollRect, m_DragStartCursor, kScrollState)
                .TARVO_FIELD(ScrollRect, m_DragStartContentPosition, kScrollState)
                .TARVO_FIELD(ScrollRect, m_ViewRect, kScrollState)
                .TARVO_FIELD(ScrollRect, m_ContentBounds, kScrollState)
                .TARVO_FIELD(ScrollRect, m_ViewBounds, kScrollState)
                .TARVO_FIELD(ScrollRect, m_Velocity, kScrollState)
                .TARVO_FIELD(ScrollRect, m_Dragging, kScrollState)
                .TARVO_FIELD(ScrollRect, m_PrevContentPosition, kScrollState)
                .TARVO_FIELD(ScrollRect, m_PrevContentBounds, kScrollState)
                .TARVO_FIELD(ScrollRect, m_PrevViewBounds, kScrollState)
                .TARVO_FIELD(ScrollRect, m_LayoutRebuilt, kScrollState)
                .TARVO_FIELD(ScrollRect, m_Rect, kScrollState)
                .TARVO_FIELD(ScrollRect, m_CornerScratch, kScrollState)
                .TARVO_FIELD(ScrollRect, m_ExpandForHorizontalBar, kScrollState)
                .TARVO_FIELD(ScrollRect, m_ExpandForVerticalBar, kScrollState)
                .TARVO_FIELD(ScrollRect, m_HorizontalBarHeight, kScrollState)
                .TARVO_FIELD(ScrollRect, m_VerticalBarWidth, kScrollState)
                .TARVO_FIELD(ScrollRect, m_HorizontalScrollbarRect, kScrollState)
                .TARVO_FIELD(ScrollRect, m_VerticalScrollbarRect, kScrollState)
                .TARVO_FIELD(ScrollRect, m_Tracker, kScrollState);
        }

        // Adds the property accessors as plain get_ and set_ methods. A property is writable from
        // here only if both halves are listed. viewRect, rectTransform, the two ScrollNeeded flags
        // and the layout values from minWidth to layoutPriority have a getter alone, so they are
        // listed as read-only results.
        void RegisterScrollProperties(ScriptClassBuilder<ScrollRect>& c)
        {
            // The set_ forms of the normalized positions are entries separate from the
            // SetNormalizedPosition family, which is added with the operations. The names differ
            // only in case and underscore, so check which one is meant before editing either list.
            c.TARVO_METHOD(ScrollRect, get_content)
                .TARVO_METHOD(ScrollRect, set_content)
                .TARVO_METHOD(ScrollRect, get_horizontal)
                .TARVO_METHOD(ScrollRect, set_horizontal)
                .TARVO_METHOD(ScrollRect, get_vertical)
                .TARVO_METHOD(ScrollRect, set_vertical)
                .TARVO_METHOD(ScrollRect, get_movement)
                .TARVO_METHOD(ScrollRect, set_movement)
                .TARVO_METHOD(ScrollRect, get_elasticity)
                .TARVO_METHOD(ScrollRect, set_elasticity)
                .TARVO_METHOD(ScrollRect, get_inertia)
                .TARVO_METHOD(ScrollRect, set_inertia)
                .TARVO_METHOD(ScrollRect, get_decelerationRate)
                .TARVO_METHOD(ScrollRect, set_decelerationRate)
                .TARVO_METHOD(ScrollRect, get_scrollSensitivity)
                .TARVO_METHOD(ScrollRect, set_scrollSensitivity)
                .TARVO_METHOD(ScrollRect, get_onValueChanged)
                .TARVO_METHOD(ScrollRect, set_onValueChanged)
                .TARVO_METHOD(ScrollRect, get_velocity)
                .TARVO_METHOD(ScrollRect, set_velocity)
                .TARVO_METHOD(ScrollRect, get_viewRect)
                .TARVO_METHOD(ScrollRect, get_rectTransform)
                .TARVO_METHOD(ScrollRect, get_normalizedPosition)
                .TARVO_METHOD(ScrollRect, set_normalizedPosition)
                .TARVO_METHOD(ScrollRect, get_horizontalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, set_horizontalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, get_verticalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, set_verticalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, get_viewport)
                .TARVO_METHOD(ScrollRect, set_viewport)
                .TARVO_METHOD(ScrollRect, get_horizontalScrollbar)
                .TARVO_METHOD(ScrollRect, set_horizontalScrollbar)
                .TARVO_METHOD(ScrollRect, get_verticalScrollbar)
                .TARVO_METHOD(ScrollRect, set_verticalScrollbar)
                .TARVO_METHOD(ScrollRect, get_horizontalScrollbarVisibility)
                .TARVO_METHOD(ScrollRect, set_horizontalScrollbarVisibility)
                .TARVO_METHOD(ScrollRect, get_verticalScrollbarVisibility)
                .TARVO_METHOD(ScrollRect, set_verticalScrollbarVisibility)
                .TARVO_METHOD(ScrollRect, get_horizontalScrollbarSpacing)
                .TARVO_METHOD(ScrollRect, set_horizontalScrollbarSpacing)
                .TARVO_METHOD(ScrollRect, get_verticalScrollbarSpacing)
                .TARVO_METHOD(ScrollRect, set_verticalScrollbarSpacing)
                .TARVO_METHOD(ScrollRect, get_horizontalScrollNeeded)
                .TARVO_METHOD(ScrollRect, get_verticalScrollNeeded)
                .TARVO_METHOD(ScrollRect, get_minWidth)
                .TARVO_METHOD(ScrollRect, get_preferredWidth)
                .TARVO_METHOD(ScrollRect, get_flexibleWidth)
                .TARVO_METHOD(ScrollRect, get_minHeight)
                .TARVO_METHOD(ScrollRect, get_preferredHeight)
                .TARVO_METHOD(ScrollRect, get_flexibleHeight)
                .TARVO_METHOD(ScrollRect, get_layoutPriority);
        }

        // Adds the methods that are not accessors: movement and bounds helpers, the pointer
        // handlers, and the rebuild and layout steps. Rebuild, LayoutComplete and
        // GraphicUpdateComplete have the same names as the members Scrollbar overrides for
        // ICanvasRebuildable.
        void RegisterScrollOperations(ScriptClassBuilder<ScrollRect>& c)
        {
            // The four drag handlers are listed in the order a drag uses them:
            // OnInitializePotentialDrag, OnBeginDrag, OnDrag, OnEndDrag. MessageMethods closes the
            // chain, after the methods named one by one.
            c.TARVO_METHOD(ScrollRect, IsActive)
                .TARVO_METHOD(ScrollRect, StopMovement)
                .TARVO_METHOD(ScrollRect, SetContentPosition)
                .TARVO_METHOD(ScrollRect, SetNormalizedPosition)
                .TARVO_METHOD(ScrollRect, SetHorizontalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, SetVerticalNormalizedPosition)
                .TARVO_METHOD(ScrollRect, ComputeOffset)
                .TARVO_METHOD(ScrollRect, EnsureLayoutUpToDate)
                .TARVO_METHOD(ScrollRect, UpdateBounds)
                .TARVO_METHOD(ScrollRect, RememberPreviousState)
                .TARVO_METHOD(ScrollRect, OnInitializePotentialDrag)
                .TARVO_METHOD(ScrollRect, OnBeginDrag)
                .TARVO_METHOD(ScrollRect, OnDrag)
                .TARVO_METHOD(ScrollRect, OnEndDrag)
                .TARVO_METHOD(ScrollRect, OnScroll)
                .TARVO_METHOD(ScrollRect, MarkLayoutDirty)
                .TARVO_METHOD(ScrollRect, MarkLayoutDirtyAndRecache)
                .TARVO_METHOD(ScrollRect, Rebuild)
                .TARVO_METHOD(ScrollRect, LayoutComplete)
                .TARVO_METHOD(ScrollRect, GraphicUpdateComplete)
                .TARVO_METHOD(ScrollRect, CalculateHorizontalSizes)
                .TARVO_METHOD(ScrollRect, CalculateVerticalSizes)
                .TARVO_METHOD(ScrollRect, ApplyHorizontalLayout)
                .TARVO_METHOD(ScrollRect, ApplyVerticalLayout)
                .MessageMethods();
        }
    }

    // Registers the enums and the event first and ScrollRect last. The constants and the TE alias
    // from the unnamed namespace are visible here because it is nested in the same TarvoUI
    // namespace.
    void RegisterScrollRectClasses(ScriptRegistration& r)
    {
        // Each value is given twice, as text and as the C++ enumerator. The compiler checks only
        // the enumerator, so after a rename the text has to be changed by hand.
        r.Class<ScrollMovement>(kScrollNamespace, "ScrollMovement")
            .Value("Unrestricted", ScrollMovement::Unrestricted)
            .Value("Elastic", ScrollMovement::Elastic)
            .Value("Clamped", ScrollMovement::Clamped);
        // As with the movement enum, a value added to ScrollbarVisibility is not described to
        // scripts until it has a line here.
        r.Class<ScrollbarVisibility>(kScrollNamespace, "ScrollbarVisibility")
            .Value("Always", ScrollbarVisibility::Always)
            .Value("WhenNeeded", ScrollbarVisibility::WhenNeeded)
            .Value("WhenNeededExpandViewport", ScrollbarVisibility::WhenNeededExpandViewport);
        // The event adds no fields or methods of its own here; it is only named and marked
        // serializable.
        r.Class<ScrollRectChangedEvent>(kScrollNamespace, "ScrollRectChangedEvent").Serializable();
        // Kept in a named variable because the helpers take the builder by non-const reference,
        // which cannot bind to the temporary that Class returns.
        ScriptClassBuilder<ScrollRect> c = r.Class<ScrollRect>(kScrollNamespace, "ScrollRect");
        // The first attribute carries the component menu path and a number; the second names
        // RectTransform as a component the scroll rect requires.
        c.Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Scroll Rect", 37),
            TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<TE::RectTransform>()));
        // The three helpers add separate groups of members to the one builder, so a member belongs
        // in just one of them.
        RegisterScrollFields(c);
        RegisterScrollProperties(c);
        RegisterScrollOperations(c);
    }
}
