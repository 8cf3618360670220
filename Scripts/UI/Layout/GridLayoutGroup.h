#pragma once
// "TarvoUI.GridLayoutGroup": children in equal cells, filled row by row or
// column by column from one corner. Sizes are set in the horizontal pass
// and the positions of both axes in the vertical one, so the children's
// widths are final before any height is measured. A stored constraint
// count below 1 is raised to 1 after loading, as the setter keeps it.
#include <cstdint>
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/UI/Layout/LayoutGroup.h"

namespace TarvoUI
{
    enum class GridCorner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3
    };

    enum class GridAxis : int32_t
    {
        Horizontal = 0,
        Vertical = 1
    };

    enum class GridConstraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2
    };

    class GridLayoutGroup : public LayoutGroup, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(GridLayoutGroup, LayoutGroup, "GridLayoutGroup", UITexts::kUINamespace, UITexts::kUIImage, TarvoEngine::ISerializationCallbackReceiver)
    public:
        GridCorner get_startCorner() const { return m_StartCorner; }
        void set_startCorner(GridCorner value) { SetProperty(m_StartCorner, value); }
        GridAxis get_startAxis() const { return m_StartAxis; }
        void set_startAxis(GridAxis value) { SetProperty(m_StartAxis, value); }
        TarvoEngine::Vector2 get_cellSize() const { return m_CellSize; }
        void set_cellSize(TarvoEngine::Vector2 value) { SetProperty(m_CellSize, value); }
        TarvoEngine::Vector2 get_spacing() const { return m_Spacing; }
        void set_spacing(TarvoEngine::Vector2 value) { SetProperty(m_Spacing, value); }
        GridConstraint get_constraint() const { return m_Constraint; }
        void set_constraint(GridConstraint value) { SetProperty(m_Constraint, value); }
        int32_t get_constraintCount() const { return m_ConstraintCount; }
        void set_constraintCount(int32_t value);

        void CalculateHorizontalSizes() override;
        void CalculateVerticalSizes() override;
        void ApplyHorizontalLayout() override { PlaceCells(0); }
        void ApplyVerticalLayout() override { PlaceCells(1); }
        // Axis 0 sizes every child to a cell; axis 1 places them.
        void PlaceCells(int32_t axis);

        void OnBeforeSerialize() override {}
        void OnAfterDeserialize() override { set_constraintCount(m_ConstraintCount); }

        GridCorner m_StartCorner = GridCorner::UpperLeft;
        GridAxis m_StartAxis = GridAxis::Horizontal;
        TarvoEngine::Vector2 m_CellSize = TarvoEngine::Vector2(100, 100);
        TarvoEngine::Vector2 m_Spacing;
        GridConstraint m_Constraint = GridConstraint::Flexible;
        int32_t m_ConstraintCount = 2;

    private:
        // The cells that fit along the axis in the group's current size; the
        // largest count when a cell and its spacing take no room.
        int32_t CellsThatFit(int32_t axis);
    };
}
