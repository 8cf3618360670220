#pragma once
// "TarvoUI.ClippableGraphic": the graphic both mask kinds act on. Under
// enabled stencil masks it draws with a stencil-testing variant of its
// material; under a rect mask it hands the mask's rectangle to its canvas
// renderer and culls itself outside it.
#include <cstdint>
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Masking/IMaterialAdjuster.h"
#include "Scripts/UI/Masking/MaskingContracts.h"

namespace TarvoUI
{
    class RectMask2D;

    class CullStateChangedEvent : public TarvoEngine::Events::TarvoEvent<bool>
    {
        TARVO_CLASS_NAMED(CullStateChangedEvent, TarvoEngine::Events::TarvoEvent<bool>, "CullStateChangedEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class ClippableGraphic : public Graphic, public IMaterialAdjuster, public IMaskTarget, public IClipTarget
    {
        TARVO_CLASS_NAMED(ClippableGraphic, Graphic, "ClippableGraphic", UITexts::kUINamespace, UITexts::kUIImage, IMaterialAdjuster, IMaskTarget,
            IClipTarget)
    public:
        void Ctor();

        bool get_maskable() const { return m_Maskable; }
        void set_maskable(bool value);
        Ref<CullStateChangedEvent> get_onCullStateChanged() { return m_OnCullStateChanged; }
        void set_onCullStateChanged(const Ref<CullStateChangedEvent>& value) { m_OnCullStateChanged = value; }

        Ref<TarvoEngine::Material> AdjustMaterial(const Ref<TarvoEngine::Material>& baseMaterial) override;
        void RecalculateMasking() override;
        Ref<TarvoEngine::GameObject> get_gameObject() override { return Component::get_gameObject(); }
        void RecalculateClipping() override { UpdateClipParent(); }
        Ref<TarvoEngine::RectTransform> get_rectTransform() override { return Graphic::get_rectTransform(); }
        void Cull(TarvoEngine::Rect clipRect, bool validRect) override;
        void SetClipRect(TarvoEngine::Rect clipRect, bool validRect) override;

        // The rect's corners in its root canvas's space (x, y of the first,
        // the size to the third).
        TarvoEngine::Rect get_rootCanvasRect();

        void OnEnable() override;
        void OnDisable() override;
        void OnTransformParentChanged() override;
        void OnCanvasHierarchyChanged() override;

        bool m_ShouldRecalculateStencil = true;
        Ref<TarvoEngine::Material> m_MaskMaterial;
        Ref<RectMask2D> m_ParentMask;
        bool m_Maskable = true;
        Ref<CullStateChangedEvent> m_OnCullStateChanged;
        int32_t m_StencilValue = 0;
        Ref<Array<TarvoEngine::Vector3>> m_Corners;

    private:
        void UpdateCull(bool cull);
        void UpdateClipParent();
        // Search again, re-register and re-material after a hierarchy change.
        void RefreshAfterHierarchyChange();
    };
}
