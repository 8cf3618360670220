/*
 * Answers layout queries from plain fields and asks for a rebuild on events that can change the
 * answers. The setters go through SetAndDirty, which skips unchanged values, while the lifecycle
 * hooks call SetDirty unconditionally. Nothing is measured, so both Calculate methods are empty.
 */
#pragma once
// "TarvoUI.LayoutElement": the user's own sizes for its object. A negative
// size is unset; set sizes win over the other sources of the object
// (priority 1). It can also ask the parent's group to leave it out.
#include <cstdint>
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    class LayoutElement : public UIComponent, public ILayoutSource, public ILayoutExcluder
    {
        TARVO_CLASS_NAMED(LayoutElement, UIComponent, "LayoutElement", UITexts::kUINamespace, UITexts::kUIImage, ILayoutSource, ILayoutExcluder)
    public:
        bool get_ignoreLayout() override { return m_IgnoreLayout; }
        void set_ignoreLayout(bool value) { SetAndDirty(m_IgnoreLayout, value); }
        float get_minWidth() override { return m_MinWidth; }
        void set_minWidth(float value) { SetAndDirty(m_MinWidth, value); }
        float get_minHeight() override { return m_MinHeight; }
        void set_minHeight(float value) { SetAndDirty(m_MinHeight, value); }
        float get_preferredWidth() override { return m_PreferredWidth; }
        void set_preferredWidth(float value) { SetAndDirty(m_PreferredWidth, value); }
        float get_preferredHeight() override { return m_PreferredHeight; }
        void set_preferredHeight(float value) { SetAndDirty(m_PreferredHeight, value); }
        float get_flexibleWidth() override { return m_FlexibleWidth; }
        void set_flexibleWidth(float value) { SetAndDirty(m_FlexibleWidth, value); }
        float get_flexibleHeight() override { return m_FlexibleHeight; }
        void set_flexibleHeight(float value) { SetAndDirty(m_FlexibleHeight, value); }
        int32_t get_layoutPriority() override { return 1; }
        void CalculateHorizontalSizes() override {}
        void CalculateVerticalSizes() override {}

        void OnEnable() override { SetDirty(); }
        void OnTransformParentChanged() override { SetDirty(); }
        void OnDisable() override { SetDirty(); }
        // Animation can write the fields without going through the setters, so the rebuild is
        // requested here.
        void OnDidApplyAnimationProperties() override { SetDirty(); }
        // Runs while the object still has its old parent, so the layout it leaves is marked;
        // OnTransformParentChanged then marks the one it joins.
        void OnBeforeTransformParentChanged() override { SetDirty(); }

        // Marks the layout for rebuild while active.
        void SetDirty();

        bool m_IgnoreLayout = false;
        // -1 leaves each size unset; 0 would be a real size and override the object's other
        // sources.
        float m_MinWidth = -1;
        float m_MinHeight = -1;
        float m_PreferredWidth = -1;
        float m_PreferredHeight = -1;
        float m_FlexibleWidth = -1;
        float m_FlexibleHeight = -1;

    private:
        // Defined in the source file and instantiated there for bool and float only; a field of
        // another type needs its own instantiation or the program will not link.
        template<class T>
        void SetAndDirty(T& field, T value);
    };
}
