/*
 * Measures and places a group's children one axis at a time, for rows and columns alike.
 * CalculateAlongAxis folds the children's sizes into min, preferred and flexible totals and stores
 * them through SetTotalsForAxis. ArrangeAlongAxis then places the children, and along the line it
 * reads those totals back, so an axis has to be measured before it is arranged. Both passes ask
 * GetChildSizes with the same flags, which keeps the placed sizes in step with the totals.
 */
#include "Scripts/UI/Layout/LinearLayoutGroup.h"

#include <algorithm>
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/UI/Layout/LayoutQueries.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // lo below lo, else hi above hi: the lower limit wins when they cross.
        float ClampLowFirst(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
    }

    // Force-expand applies to uncontrolled children too: one 50 wide becomes { 50, 50, 1 }, so its
    // slot can grow while its own rect stays 50.
    ChildSizes LinearLayoutGroup::GetChildSizes(const Ref<TE::RectTransform>& child, int32_t axis, bool controlSize, bool forceExpand)
    {
        ChildSizes sizes{};
        if (controlSize)
            sizes = { LayoutQueries::GetMinSize(child, axis), LayoutQueries::GetPreferredSize(child, axis), LayoutQueries::GetFlexibleSize(child, axis) };
        else
        {
            const float own = child->get_sizeDelta().get_Item(axis);
            sizes = { own, own, 0.0f };
        }
        // Only raises the value: 0 or 0.5 becomes 1, while 3 stays 3.
        if (forceExpand)
            sizes.flexible = std::max(sizes.flexible, 1.0f);
        return sizes;
    }

    // With padding 10, spacing 5 and min sizes 20 and 30, the min total along the line is 10 + 25
    // + 35 - 5 = 60, and across it max(30, 40) = 40. A group without children reports just its
    // padding.
    void LinearLayoutGroup::CalculateAlongAxis(int32_t axis, bool isVertical)
    {
        const float padding = PaddingSum(axis);
        float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
        // True for a column's width and a row's height, where the largest child decides instead of
        // the sum.
        const bool alongOtherAxis = isVertical != (axis == 1);
        const int32_t count = m_LayoutChildren->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            const ChildSizes child = GetChildSizes(m_LayoutChildren->get_Item(i), axis, ControlsSize(axis), ForcesExpand(axis));
            if (alongOtherAxis)
            {
                totalMin = std::max(child.min + padding, totalMin);
                totalPreferred = std::max(child.preferred + padding, totalPreferred);
                totalFlexible = std::max(child.flexible, totalFlexible);
            }
            else
            {
                totalMin += child.min + m_Spacing;
                totalPreferred += child.preferred + m_Spacing;
                totalFlexible += child.flexible;
            }
        }
        // The loop adds one spacing per child, one more than there are gaps. Without children
        // there is none to take back.
        if (!alongOtherAxis && count > 0)
        {
            totalMin -= m_Spacing;
            totalPreferred -= m_Spacing;
        }
        // Keeps the preferred total from falling below the min total, as ArrangeAlong divides by
        // their difference.
        totalPreferred = std::max(totalMin, totalPreferred);
        SetTotalsForAxis(totalMin, totalPreferred, totalFlexible, axis);
    }

    // The same test as in CalculateAlongAxis, so an axis is arranged the way it was measured.
    void LinearLayoutGroup::ArrangeAlongAxis(int32_t axis, bool isVertical)
    {
        if (isVertical != (axis == 1))
            ArrangeAcross(axis);
        else
            ArrangeAlong(axis);
    }

    void LinearLayoutGroup::ArrangeAcross(int32_t axis)
    {
        const float size = get_rectTransform()->get_rect().get_size().get_Item(axis);
        const float inner = size - PaddingSum(axis);
        const float alignment = GetAlignmentFactor(axis);
        for (int32_t i = 0; i < m_LayoutChildren->get_Count(); ++i)
        {
            Ref<TE::RectTransform> child = m_LayoutChildren->get_Item(i);
            const ChildSizes sizes = GetChildSizes(child, axis, ControlsSize(axis), ForcesExpand(axis));
            // With size 100 and padding 20, inner is 80: a child with min 10 and preferred 50 gets
            // 50, or 80 if it is flexible. A min of 90 wins over inner and overflows it.
            const float required = ClampLowFirst(inner, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            const float start = GetAlignedStart(axis, required);
            // An undriven child is aligned inside its slot: 50 wide in a slot of 80 with factor
            // 0.5, it moves by 15.
            if (ControlsSize(axis))
                PlaceChildOnAxis(child, axis, start, required);
            else
                PlaceChildOnAxis(child, axis, start + (required - child->get_sizeDelta().get_Item(axis)) * alignment);
        }
    }

    // Take min sizes 20 and 30, preferred sizes 40 and 60, no padding or spacing. A size of 75
    // gives t = 0.5 and children of 30 and 45. A size of 130 with flexible sizes 1 and 2 gives
    // extra = 10 and children of 50 and 80.
    void LinearLayoutGroup::ArrangeAlong(int32_t axis)
    {
        const float size = get_rectTransform()->get_rect().get_size().get_Item(axis);
        const float totalMin = GetTotalMin(axis), totalPreferred = GetTotalPreferred(axis), totalFlexible = GetTotalFlexible(axis);
        const float alignment = GetAlignmentFactor(axis);
        float pos = float(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
        // No child can take the spare space, so the children are aligned as one block, measured
        // without the padding.
        if (totalFlexible == 0 && size > totalPreferred)
            pos = GetAlignedStart(axis, totalPreferred - PaddingSum(axis));
        // Clamping stops the shrinking at the min sizes, so a smaller group overflows. Equal
        // totals would divide by zero.
        const float t = totalMin == totalPreferred ? 0.0f : TE::Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
        const float extra = size > totalPreferred && totalFlexible > 0 ? (size - totalPreferred) / totalFlexible : 0.0f;
        for (int32_t i = 0; i < m_LayoutChildren->get_Count(); ++i)
        {
            Ref<TE::RectTransform> child = m_LayoutChildren->get_Item(i);
            const ChildSizes sizes = GetChildSizes(child, axis, ControlsSize(axis), ForcesExpand(axis));
            const float childSize = TE::Mathf::Lerp(sizes.min, sizes.preferred, t) + sizes.flexible * extra;
            if (ControlsSize(axis))
                PlaceChildOnAxis(child, axis, pos, childSize);
            else
                PlaceChildOnAxis(child, axis, pos + (childSize - child->get_sizeDelta().get_Item(axis)) * alignment);
            // Advances by the slot, not by an undriven child's own size, so the next child starts
            // after the whole slot.
            pos += childSize + m_Spacing;
        }
    }
}
