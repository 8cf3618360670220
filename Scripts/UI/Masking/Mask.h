#pragma once
// "TarvoUI.Mask": turns its object's graphic into a stencil writer, so the
// maskable graphics below draw only where it drew; its pop material clears
// its stencil bit again after them. One stencil bit per nesting level.
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Core/IRaycastLocationFilter.h"
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Masking/IMaterialAdjuster.h"

namespace TarvoUI
{
    class Mask : public UIComponent, public IRaycastLocationFilter, public IMaterialAdjuster
    {
        TARVO_CLASS_NAMED(Mask, UIComponent, "Mask", UITexts::kUINamespace, UITexts::kUIImage, IRaycastLocationFilter, IMaterialAdjuster)
    public:
        // Masks nest at most this deep, one stencil bit each.
        static constexpr int32_t kMaxDepth = 8;

        Ref<TarvoEngine::RectTransform> get_rectTransform();
        bool get_showMaskGraphic() const { return m_ShowMaskGraphic; }
        void set_showMaskGraphic(bool value);
        Ref<Graphic> get_graphic();
        virtual bool MaskEnabled() { return IsActive() && get_graphic() != nullptr; }

        bool IsRaycastLocationValid(TarvoEngine::Vector2 screenPoint, const Ref<TarvoEngine::Camera>& eventCamera) override;
        Ref<TarvoEngine::Material> AdjustMaterial(const Ref<TarvoEngine::Material>& baseMaterial) override;

        void OnEnable() override;
        void OnDisable() override;

        Ref<TarvoEngine::RectTransform> m_RectTransform;
        bool m_ShowMaskGraphic = true;
        Ref<Graphic> m_Graphic;
        Ref<TarvoEngine::Material> m_MaskMaterial;
        Ref<TarvoEngine::Material> m_UnmaskMaterial;
    };
}
