#pragma once
// "TarvoUI.RectMask2D": clips every clip target below it to its own rect
// intersected with the enabled rect masks above, in the outermost canvas's
// space, once a frame in the rebuild registry's clipping pass. No stencil:
// the targets clip their canvas renderers and cull themselves outside.
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Scripts/UI/Core/ClipProviderRegistry.h"
#include "Scripts/UI/Core/IRaycastLocationFilter.h"
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Masking/ClipRectMath.h"
#include "Scripts/UI/Masking/MaskingContracts.h"

namespace TarvoUI
{
    class RectMask2D : public UIComponent, public IClipProvider, public IRaycastLocationFilter
    {
        TARVO_CLASS_NAMED(RectMask2D, UIComponent, "RectMask2D", UITexts::kUINamespace, UITexts::kUIImage, IClipProvider, IRaycastLocationFilter)
    public:
        void Ctor();

        // The rect in the outermost canvas's space.
        TarvoEngine::Rect get_canvasRect();
        Ref<TarvoEngine::RectTransform> get_rectTransform();
        bool IsRaycastLocationValid(TarvoEngine::Vector2 screenPoint, const Ref<TarvoEngine::Camera>& eventCamera) override;
        void AddClippable(const Ref<IClipTarget>& clippable);
        void RemoveClippable(const Ref<IClipTarget>& clippable);
        void PerformClipping() override;

        void OnEnable() override;
        void OnDisable() override;
        void OnTransformParentChanged() override { m_ShouldRecalculateClipRects = true; }
        void OnCanvasHierarchyChanged() override { m_ShouldRecalculateClipRects = true; }

        Ref<RectVertexClipper> m_VertexClipper;
        Ref<TarvoEngine::RectTransform> m_RectTransform;
        Ref<HashSet<Ref<IClipTarget>>> m_ClipTargets;
        bool m_ShouldRecalculateClipRects = false;
        Ref<List<Ref<RectMask2D>>> m_Clippers;
        TarvoEngine::Rect m_LastClipRectCanvasSpace;
        bool m_LastValidClipRect = false;
        bool m_ForceClip = false;
    };
}
