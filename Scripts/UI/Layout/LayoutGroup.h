#pragma once
// "TarvoUI.LayoutGroup": the base of the components that arrange their
// children's rects. It keeps the padding and child alignment, the children
// taking part (refilled by each horizontal calculation), the group's own
// sizes per axis (it is a layout source, so groups nest and fit), and
// places children along the group's left or top edge. A change while the
// layout stages run is marked one frame later instead of joining the pass.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    class LayoutGroup : public UIComponent, public ILayoutSource, public ILayoutGroupDriver
    {
        TARVO_CLASS_NAMED(LayoutGroup, UIComponent, "LayoutGroup", UITexts::kUINamespace, UITexts::kUIImage, ILayoutSource, ILayoutGroupDriver, ILayoutDriver)
    public:
        void Ctor();

        Ref<TarvoEngine::RectOffset> get_padding() const { return m_Padding; }
        void set_padding(const Ref<TarvoEngine::RectOffset>& value);
        TarvoEngine::TextAnchor get_childAlignment() const { return m_ChildAlignment; }
        void set_childAlignment(TarvoEngine::TextAnchor value);
        Ref<TarvoEngine::RectTransform> get_rectTransform();
        Ref<List<Ref<TarvoEngine::RectTransform>>> get_layoutChildren() const { return m_LayoutChildren; }

        // Refills the children taking part; subclasses call it first.
        void CalculateHorizontalSizes() override;
        float get_minWidth() override { return GetTotalMin(0); }
        float get_preferredWidth() override { return GetTotalPreferred(0); }
        float get_flexibleWidth() override { return GetTotalFlexible(0); }
        float get_minHeight() override { return GetTotalMin(1); }
        float get_preferredHeight() override { return GetTotalPreferred(1); }
        float get_flexibleHeight() override { return GetTotalFlexible(1); }
        int32_t get_layoutPriority() override { return 0; }

        float GetTotalMin(int32_t axis) const { return m_TotalMin.get_Item(axis); }
        float GetTotalPreferred(int32_t axis) const { return m_TotalPreferred.get_Item(axis); }
        float GetTotalFlexible(int32_t axis) const { return m_TotalFlexible.get_Item(axis); }
        void SetTotalsForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
        // Axis 0: 0, 0.5 or 1 for left, centre, right; axis 1 likewise for
        // upper, middle, lower.
        float GetAlignmentFactor(int32_t axis) const;
        // Where content of the given size starts inside the padding, placed
        // by the alignment; before the padding's start when it does not fit.
        float GetAlignedStart(int32_t axis, float requiredSpaceWithoutPadding);
        // pos runs from the group's left edge (axis 0) or top edge (axis 1)
        // to the child's; the first form keeps the child's size.
        void PlaceChildOnAxis(const Ref<TarvoEngine::RectTransform>& rect, int32_t axis, float pos);
        void PlaceChildOnAxis(const Ref<TarvoEngine::RectTransform>& rect, int32_t axis, float pos, float size);
        // No parent, or a parent without any group driver (enabled or not).
        bool get_isOutermostGroup();
        void SetDirty();

        void OnEnable() override { SetDirty(); }
        void OnDisable() override;
        void OnDidApplyAnimationProperties() override { SetDirty(); }
        void OnRectTransformDimensionsChange() override;
        void OnTransformChildrenChanged() { SetDirty(); }

        // Waits one frame, then marks the rect.
        static Ref<IEnumerator> DelayedSetDirty(Ref<TarvoEngine::RectTransform> rectTransform);

        Ref<TarvoEngine::RectOffset> m_Padding;
        TarvoEngine::TextAnchor m_ChildAlignment = TarvoEngine::TextAnchor::UpperLeft;
        Ref<TarvoEngine::RectTransform> m_Rect;
        TarvoEngine::DrivenRectTransformTracker m_Tracker;
        TarvoEngine::Vector2 m_TotalMin;
        TarvoEngine::Vector2 m_TotalPreferred;
        TarvoEngine::Vector2 m_TotalFlexible;
        Ref<List<Ref<TarvoEngine::RectTransform>>> m_LayoutChildren = New<List<Ref<TarvoEngine::RectTransform>>>();

    protected:
        // The stored value when it differs, then the rebuild mark.
        template<class T>
        void SetProperty(T& field, const T& value)
        {
            if (PropertySetter::SetStruct(field, value))
                SetDirty();
        }
        float PaddingSum(int32_t axis) const { return float(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical()); }
    };
}
