/*
 * Describes the layout group classes to the script runtime: their fields, methods, menu entries
 * and enum values. One public function runs three helpers in turn, for the shared base, for the
 * row and column, and for the grid. The field flags separate settings that are stored with a
 * component from state that is worked out again while running. A member added to one of these
 * classes has to be listed here as well if scripts or stored data are to reach it by name.
 */
#include "Scripts/UI/Layout/LayoutGroupRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Layout/GridLayoutGroup.h"
#include "Scripts/UI/Layout/LinearLayoutGroup.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        constexpr const char* kGroupNamespace = UITexts::kUINamespace;
        // For settings: private to scripts, yet stored, because each field using it also carries
        // SerializeField.
        constexpr uint32_t kGroupSerialized = kFieldPrivate;
        // For caches and results, such as the rect, the totals and the child list. They are
        // refilled by lookups and layout passes, so storing them would only keep stale values.
        constexpr uint32_t kGroupState = kFieldPrivate | kFieldNotSerialized;

        // PlaceChildOnAxis has two overloads, so its plain address is ambiguous as a template
        // argument. The two aliases spell out the signatures, and the casts below pick one
        // overload each; both are registered under the same name and differ only in the trailing
        // size parameter.
        void RegisterLayoutGroupBase(ScriptRegistration& r)
        {
            using PlaceKeepingSize = void (LayoutGroup::*)(const Ref<TE::RectTransform>&, int32_t, float);
            using PlaceWithSize = void (LayoutGroup::*)(const Ref<TE::RectTransform>&, int32_t, float, float);
            // FormerlySerializedAs lets data saved under m_Alignment still load into
            // m_ChildAlignment, so removing it would lose the alignment in such data. The vertical
            // calculation and the two apply stages are absent because LayoutGroup does not define
            // them; the concrete groups below register their own. No menu entry is given, as the
            // base arranges nothing by itself.
            r.Class<LayoutGroup>(kGroupNamespace, "LayoutGroup")
                .TARVO_FIELD(LayoutGroup, m_Padding, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(LayoutGroup, m_ChildAlignment, kGroupSerialized, SerializeField{}, FormerlySerializedAs{ "m_Alignment" })
                .TARVO_FIELD(LayoutGroup, m_Rect, kGroupState)
                .TARVO_FIELD(LayoutGroup, m_Tracker, kGroupState)
                .TARVO_FIELD(LayoutGroup, m_TotalMin, kGroupState)
                .TARVO_FIELD(LayoutGroup, m_TotalPreferred, kGroupState)
                .TARVO_FIELD(LayoutGroup, m_TotalFlexible, kGroupState)
                .TARVO_FIELD(LayoutGroup, m_LayoutChildren, kGroupState)
                .TARVO_METHOD(LayoutGroup, get_padding)
                .TARVO_METHOD(LayoutGroup, set_padding)
                .TARVO_METHOD(LayoutGroup, get_childAlignment)
                .TARVO_METHOD(LayoutGroup, set_childAlignment)
                .TARVO_METHOD(LayoutGroup, get_rectTransform)
                .TARVO_METHOD(LayoutGroup, get_layoutChildren)
                .TARVO_METHOD(LayoutGroup, CalculateHorizontalSizes)
                .TARVO_METHOD(LayoutGroup, get_minWidth)
                .TARVO_METHOD(LayoutGroup, get_preferredWidth)
                .TARVO_METHOD(LayoutGroup, get_flexibleWidth)
                .TARVO_METHOD(LayoutGroup, get_minHeight)
                .TARVO_METHOD(LayoutGroup, get_preferredHeight)
                .TARVO_METHOD(LayoutGroup, get_flexibleHeight)
                .TARVO_METHOD(LayoutGroup, get_layoutPriority)
                .TARVO_METHOD(LayoutGroup, GetTotalMin)
                .TARVO_METHOD(LayoutGroup, GetTotalPreferred)
                .TARVO_METHOD(LayoutGroup, GetTotalFlexible)
                .TARVO_METHOD(LayoutGroup, SetTotalsForAxis)
                .TARVO_METHOD(LayoutGroup, GetAlignmentFactor)
                .TARVO_METHOD(LayoutGroup, GetAlignedStart)
                .Method<static_cast<PlaceKeepingSize>(&LayoutGroup::PlaceChildOnAxis)>("PlaceChildOnAxis")
                .Method<static_cast<PlaceWithSize>(&LayoutGroup::PlaceChildOnAxis)>("PlaceChildOnAxis")
                .TARVO_METHOD(LayoutGroup, get_isOutermostGroup)
                .TARVO_METHOD(LayoutGroup, SetDirty)
                .TARVO_METHOD(LayoutGroup, DelayedSetDirty)
                .MessageMethods();
        }

        // The row and the column share their settings and their two axis routines through
        // LinearLayoutGroup, so those are registered once, on that class. The two concrete classes
        // add no fields of their own here, only the four layout stages and a menu path.
        void RegisterLinearGroups(ScriptRegistration& r)
        {
            // The five stored fields are matched to saved data by name. Renaming one needs a
            // FormerlySerializedAs entry like the one on m_ChildAlignment, or saved rows and
            // columns fall back to the defaults. Like the base, this class has no menu entry.
            r.Class<LinearLayoutGroup>(kGroupNamespace, "LinearLayoutGroup")
                .TARVO_FIELD(LinearLayoutGroup, m_Spacing, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(LinearLayoutGroup, m_ExpandChildWidth, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(LinearLayoutGroup, m_ExpandChildHeight, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(LinearLayoutGroup, m_DriveChildWidth, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(LinearLayoutGroup, m_DriveChildHeight, kGroupSerialized, SerializeField{})
                .TARVO_METHOD(LinearLayoutGroup, get_spacing)
                .TARVO_METHOD(LinearLayoutGroup, set_spacing)
                .TARVO_METHOD(LinearLayoutGroup, get_expandChildWidth)
                .TARVO_METHOD(LinearLayoutGroup, set_expandChildWidth)
                .TARVO_METHOD(LinearLayoutGroup, get_expandChildHeight)
                .TARVO_METHOD(LinearLayoutGroup, set_expandChildHeight)
                .TARVO_METHOD(LinearLayoutGroup, get_driveChildWidth)
                .TARVO_METHOD(LinearLayoutGroup, set_driveChildWidth)
                .TARVO_METHOD(LinearLayoutGroup, get_driveChildHeight)
                .TARVO_METHOD(LinearLayoutGroup, set_driveChildHeight)
                .TARVO_METHOD(LinearLayoutGroup, CalculateAlongAxis)
                .TARVO_METHOD(LinearLayoutGroup, ArrangeAlongAxis);
            // All four stages are listed, including CalculateHorizontalSizes, which the base
            // registers too: the row has its own version, and that one has to call the base's
            // first to refill the children.
            r.Class<HorizontalLayoutGroup>(kGroupNamespace, "HorizontalLayoutGroup")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("Layout/Horizontal Layout Group"))
                .TARVO_METHOD(HorizontalLayoutGroup, CalculateHorizontalSizes)
                .TARVO_METHOD(HorizontalLayoutGroup, CalculateVerticalSizes)
                .TARVO_METHOD(HorizontalLayoutGroup, ApplyHorizontalLayout)
                .TARVO_METHOD(HorizontalLayoutGroup, ApplyVerticalLayout);
            // Same shape as the row. The menu path is text shown to users, separate from the class
            // name, so either can change without the other.
            r.Class<VerticalLayoutGroup>(kGroupNamespace, "VerticalLayoutGroup")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("Layout/Vertical Layout Group"))
                .TARVO_METHOD(VerticalLayoutGroup, CalculateHorizontalSizes)
                .TARVO_METHOD(VerticalLayoutGroup, CalculateVerticalSizes)
                .TARVO_METHOD(VerticalLayoutGroup, ApplyHorizontalLayout)
                .TARVO_METHOD(VerticalLayoutGroup, ApplyVerticalLayout);
        }

        // Registers the three enums ahead of the grid whose settings use them, then the grid
        // itself.
        void RegisterGridGroup(ScriptRegistration& r)
        {
            // The names given to Value are the ones scripts see, while the numbers come from the
            // C++ enum, so the two cannot drift apart when the enum is renumbered.
            r.Class<GridCorner>(kGroupNamespace, "GridCorner")
                .Value("UpperLeft", GridCorner::UpperLeft)
                .Value("UpperRight", GridCorner::UpperRight)
                .Value("LowerLeft", GridCorner::LowerLeft)
                .Value("LowerRight", GridCorner::LowerRight);
            r.Class<GridAxis>(kGroupNamespace, "GridAxis").Value("Horizontal", GridAxis::Horizontal).Value("Vertical", GridAxis::Vertical);
            // Flexible lets the group's size decide the number of lines; the other two fix the
            // columns or the rows to m_ConstraintCount.
            r.Class<GridConstraint>(kGroupNamespace, "GridConstraint")
                .Value("Flexible", GridConstraint::Flexible)
                .Value("FixedColumnCount", GridConstraint::FixedColumnCount)
                .Value("FixedRowCount", GridConstraint::FixedRowCount);
            // The grid derives its cells from its own settings, so it has a m_Spacing separate
            // from the linear groups' field of that name. OnAfterDeserialize is registered with
            // the stages because stored data bypasses the setters: a saved constraint count of 0
            // is raised to 1 there, as set_constraintCount does for a value set in code.
            r.Class<GridLayoutGroup>(kGroupNamespace, "GridLayoutGroup")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("Layout/Grid Layout Group"))
                .TARVO_FIELD(GridLayoutGroup, m_StartCorner, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(GridLayoutGroup, m_StartAxis, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(GridLayoutGroup, m_CellSize, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(GridLayoutGroup, m_Spacing, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(GridLayoutGroup, m_Constraint, kGroupSerialized, SerializeField{})
                .TARVO_FIELD(GridLayoutGroup, m_ConstraintCount, kGroupSerialized, SerializeField{})
                .TARVO_METHOD(GridLayoutGroup, get_startCorner)
                .TARVO_METHOD(GridLayoutGroup, set_startCorner)
                .TARVO_METHOD(GridLayoutGroup, get_startAxis)
                .TARVO_METHOD(GridLayoutGroup, set_startAxis)
                .TARVO_METHOD(GridLayoutGroup, get_cellSize)
                .TARVO_METHOD(GridLayoutGroup, set_cellSize)
                .TARVO_METHOD(GridLayoutGroup, get_spacing)
                .TARVO_METHOD(GridLayoutGroup, set_spacing)
                .TARVO_METHOD(GridLayoutGroup, get_constraint)
                .TARVO_METHOD(GridLayoutGroup, set_constraint)
                .TARVO_METHOD(GridLayoutGroup, get_constraintCount)
                .TARVO_METHOD(GridLayoutGroup, set_constraintCount)
                .TARVO_METHOD(GridLayoutGroup, CalculateHorizontalSizes)
                .TARVO_METHOD(GridLayoutGroup, CalculateVerticalSizes)
                .TARVO_METHOD(GridLayoutGroup, ApplyHorizontalLayout)
                .TARVO_METHOD(GridLayoutGroup, ApplyVerticalLayout)
                .TARVO_METHOD(GridLayoutGroup, OnBeforeSerialize)
                .TARVO_METHOD(GridLayoutGroup, OnAfterDeserialize);
        }
    }

    void RegisterLayoutGroupClasses(ScriptRegistration& r)
    {
        // Runs from the base to the classes derived from it; a new kind of group belongs after
        // this call.
        RegisterLayoutGroupBase(r);
        RegisterLinearGroups(r);
        RegisterGridGroup(r);
    }
}
