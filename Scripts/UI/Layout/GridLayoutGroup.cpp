/*
 * Works out how many columns and rows a grid needs, reports the size they take and then places the
 * children. CalculateHorizontalSizes must run first, as it calls the base class before
 * m_LayoutChildren is read. A flexible grid gets its row count from the group's current width, so
 * the horizontal layout has to be applied before CalculateVerticalSizes. PlaceCells then runs once
 * per axis and fits the cell block to the children that really exist.
 */
#include "Scripts/UI/Layout/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Counts from single-precision ceilings and floors, as 32-bit values.
        int32_t CeilCount(float x) { return int32_t(std::ceil(x)); }
        // Rounds up to whole lines: 7 children at 3 per line give 3. The 0.001 keeps an exact
        // division such as 6 / 3 from becoming an extra line through rounding. perLine must not be
        // 0.
        int32_t LinesFor(int32_t n, int32_t perLine) { return CeilCount(float(n) / float(perLine) - 0.001f); }
        int32_t ClampCount(int32_t x, int32_t lo, int32_t hi) { return x < lo ? lo : (x > hi ? hi : x); }
    }

    void GridLayoutGroup::set_constraintCount(int32_t value) { SetProperty(m_ConstraintCount, std::max(1, value)); }

    int32_t GridLayoutGroup::CellsThatFit(int32_t axis)
    {
        const float step = m_CellSize.get_Item(axis) + m_Spacing.get_Item(axis);
        if (step <= 0)
            return std::numeric_limits<int32_t>::max();
        // A row of k cells has only k - 1 gaps, so one extra spacing is added to make each cell
        // cost a full step. With a width of 320, no padding, cells of 100 and spacing 10, room is
        // about 330 and 330 / 110 gives 3. The 0.001 lets an exact fit survive rounding.
        const float room = get_rectTransform()->get_rect().get_size().get_Item(axis) - PaddingSum(axis) + m_Spacing.get_Item(axis) + 0.001f;
        // At least 1 even if the group is narrower than a cell, because callers divide by the
        // result.
        return std::max(1, int32_t(std::floor(room / step)));
    }

    void GridLayoutGroup::CalculateHorizontalSizes()
    {
        LayoutGroup::CalculateHorizontalSizes();
        const int32_t n = m_LayoutChildren->get_Count();
        int32_t minColumns = 1, preferredColumns = 1;
        switch (m_Constraint)
        {
            case GridConstraint::FixedColumnCount: minColumns = preferredColumns = m_ConstraintCount; break;
            case GridConstraint::FixedRowCount: minColumns = preferredColumns = LinesFor(n, m_ConstraintCount); break;
            // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns. The minimum
            // stays at 1 column.
            case GridConstraint::Flexible: preferredColumns = CeilCount(std::sqrt(float(n))); break;
        }
        const float step = m_CellSize.x + m_Spacing.x;
        // Each step includes a spacing, so the one after the last column is taken off: 4 columns
        // of 100 with spacing 10 need 110 * 4 - 10 = 430. The -1 states no flexible size.
        SetTotalsForAxis(PaddingSum(0) + step * float(minColumns) - m_Spacing.x, PaddingSum(0) + step * float(preferredColumns) - m_Spacing.x, -1, 0);
    }

    void GridLayoutGroup::CalculateVerticalSizes()
    {
        const int32_t n = m_LayoutChildren->get_Count();
        int32_t rows = m_ConstraintCount;
        if (m_Constraint == GridConstraint::FixedColumnCount)
            rows = LinesFor(n, m_ConstraintCount);
        else if (m_Constraint == GridConstraint::Flexible)
            rows = CeilCount(float(n) / float(CellsThatFit(0)));
        const float size = PaddingSum(1) + (m_CellSize.y + m_Spacing.y) * float(rows) - m_Spacing.y;
        SetTotalsForAxis(size, size, -1, 1);
    }

    void GridLayoutGroup::PlaceCells(int32_t axis)
    {
        const int32_t n = m_LayoutChildren->get_Count();
        if (axis == 0)
        {
            for (int32_t i = 0; i < n; ++i)
            {
                Ref<TE::RectTransform> child = m_LayoutChildren->get_Item(i);
                // Both anchors sit on one point, the upper left corner, so sizeDelta is the
                // child's full size and does not stretch with the parent.
                child->set_anchorMin(TE::Vector2(0, 1));
                child->set_anchorMax(TE::Vector2(0, 1));
                child->set_sizeDelta(m_CellSize);
            }
            return;
        }
        // Without children the upper limits of the clamps below would fall under their lower limit
        // of 1.
        if (n == 0)
            return;
        int32_t cx = 1, cy = 1;
        switch (m_Constraint)
        {
            case GridConstraint::FixedColumnCount:
                cx = m_ConstraintCount;
                cy = LinesFor(n, cx);
                break;
            case GridConstraint::FixedRowCount:
                cy = m_ConstraintCount;
                cx = LinesFor(n, cy);
                break;
            case GridConstraint::Flexible:
                cx = CellsThatFit(0);
                cy = CellsThatFit(1);
                break;
        }
        // The corner's number encodes both sides: odd is right, 2 and above is bottom, so
        // LowerRight (3) is both.
        const int32_t corner = int32_t(m_StartCorner);
        const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
        const bool rowsFirst = m_StartAxis == GridAxis::Horizontal;
        const int32_t perLine = rowsFirst ? cx : cy;
        // Counts only the columns and rows in use, so that alignment applies to the filled block.
        // 5 children filling rows of 3, with room for 4 rows, give 3 by 2 and not 3 by 4.
        const int32_t actualX = rowsFirst ? ClampCount(cx, 1, n) : ClampCount(cx, 1, CeilCount(float(n) / float(perLine)));
        const int32_t actualY = rowsFirst ? ClampCount(cy, 1, CeilCount(float(n) / float(perLine))) : ClampCount(cy, 1, n);
        const TE::Vector2 required(float(actualX) * m_CellSize.x + float(actualX - 1) * m_Spacing.x, float(actualY) * m_CellSize.y + float(actualY - 1) * m_Spacing.y);
        const TE::Vector2 start(GetAlignedStart(0, required.x), GetAlignedStart(1, required.y));
        for (int32_t i = 0; i < n; ++i)
        {
            int32_t px = rowsFirst ? i % perLine : i / perLine;
            int32_t py = rowsFirst ? i / perLine : i % perLine;
            // Mirrors the index within the filled block: with 3 columns, child 3 starts the second
            // row at column 0 and moves to column 2.
            if (fromRight)
                px = actualX - 1 - px;
            if (fromBottom)
                py = actualY - 1 - py;
            Ref<TE::RectTransform> child = m_LayoutChildren->get_Item(i);
            PlaceChildOnAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * float(px), m_CellSize.x);
            PlaceChildOnAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * float(py), m_CellSize.y);
        }
    }
}
