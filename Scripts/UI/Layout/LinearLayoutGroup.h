#pragma once
// "TarvoUI.LinearLayoutGroup" and its two forms, "TarvoUI.HorizontalLayoutGroup"
// (a row) and "TarvoUI.VerticalLayoutGroup" (a column). Along the line,
// children shrink from their preferred towards their min sizes in one
// proportion when space is short, and share the space beyond the preferred
// total by their flexible sizes; force-expand gives every child a flexible
// size of at least 1. Across the line each child takes the inner size within
// its own limits. Undriven children keep their sizes and are only placed.
#include "Scripts/UI/Layout/LayoutGroup.h"

namespace TarvoUI
{
    struct ChildSizes
    {
        float min;
        float preferred;
        float flexible;
    };

    class LinearLayoutGroup : public LayoutGroup
    {
        TARVO_CLASS_NAMED(LinearLayoutGroup, LayoutGroup, "LinearLayoutGroup", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        float get_spacing() const { return m_Spacing; }
        void set_spacing(float value) { SetProperty(m_Spacing, value); }
        bool get_expandChildWidth() const { return m_ExpandChildWidth; }
        void set_expandChildWidth(bool value) { SetProperty(m_ExpandChildWidth, value); }
        bool get_expandChildHeight() const { return m_ExpandChildHeight; }
        void set_expandChildHeight(bool value) { SetProperty(m_ExpandChildHeight, value); }
        bool get_driveChildWidth() const { return m_DriveChildWidth; }
        void set_driveChildWidth(bool value) { SetProperty(m_DriveChildWidth, value); }
        bool get_driveChildHeight() const { return m_DriveChildHeight; }
        void set_driveChildHeight(bool value) { SetProperty(m_DriveChildHeight, value); }

        // The group's totals on the axis, for a row (isVertical false) or a
        // column.
        void CalculateAlongAxis(int32_t axis, bool isVertical);
        void ArrangeAlongAxis(int32_t axis, bool isVertical);
        // The child's layout sizes when controlled, else its size delta as
        // min and preferred with no flexible size.
        static ChildSizes GetChildSizes(const Ref<TarvoEngine::RectTransform>& child, int32_t axis, bool controlSize, bool forceExpand);

        float m_Spacing = 0;
        bool m_ExpandChildWidth = true;
        bool m_ExpandChildHeight = true;
        bool m_DriveChildWidth = true;
        bool m_DriveChildHeight = true;

    private:
        bool ControlsSize(int32_t axis) const { return axis == 0 ? m_DriveChildWidth : m_DriveChildHeight; }
        bool ForcesExpand(int32_t axis) const { return axis == 0 ? m_ExpandChildWidth : m_ExpandChildHeight; }
        void ArrangeAcross(int32_t axis);
        void ArrangeAlong(int32_t axis);
    };

    class HorizontalLayoutGroup : public LinearLayoutGroup
    {
        TARVO_CLASS_NAMED(HorizontalLayoutGroup, LinearLayoutGroup, "HorizontalLayoutGroup", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void CalculateHorizontalSizes() override
        {
            LayoutGroup::CalculateHorizontalSizes();
            CalculateAlongAxis(0, false);
        }
        void CalculateVerticalSizes() override { CalculateAlongAxis(1, false); }
        void ApplyHorizontalLayout() override { ArrangeAlongAxis(0, false); }
        void ApplyVerticalLayout() override { ArrangeAlongAxis(1, false); }
    };

    class VerticalLayoutGroup : public LinearLayoutGroup
    {
        TARVO_CLASS_NAMED(VerticalLayoutGroup, LinearLayoutGroup, "VerticalLayoutGroup", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void CalculateHorizontalSizes() override
        {
            LayoutGroup::CalculateHorizontalSizes();
            CalculateAlongAxis(0, true);
        }
        void CalculateVerticalSizes() override { CalculateAlongAxis(1, true); }
        void ApplyHorizontalLayout() override { ArrangeAlongAxis(0, true); }
        void ApplyVerticalLayout() override { ArrangeAlongAxis(1, true); }
    };
}
