/*
 * Makes a graphic obey both stencil masks and rect masks. For stencil masks, AdjustMaterial swaps
 * in a cached material variant that matches the mask depth, recounted only after
 * m_ShouldRecalculateStencil has been set. For rect masks, the graphic registers with a
 * RectMask2D, and Cull and SetClipRect pass a clip rect on to the canvas renderer. Enabling,
 * disabling and, while active, hierarchy changes refresh both sides.
 */
#include "Scripts/UI/Masking/ClippableGraphic.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Masking/Mask.h"
#include "Scripts/UI/Masking/MaskQueries.h"
#include "Scripts/UI/Masking/RectMask2D.h"
#include "Scripts/UI/Masking/StencilMaterialCache.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void ClippableGraphic::Ctor()
    {
        Graphic::Ctor();
        m_OnCullStateChanged = New<CullStateChangedEvent>();
        m_Corners = Array<TE::Vector3>::New(4);
    }

    void ClippableGraphic::set_maskable(bool value)
    {
        if (value == m_Maskable)
            return;
        m_Maskable = value;
        m_ShouldRecalculateStencil = true;
        SetMaterialDirty();
    }

    // A depth of 2 gives bits = (1 << 2) - 1 = 3, so the graphic draws only where both low stencil
    // bits are set. Depth 0, which a graphic that is not maskable gets, returns the base material.
    Ref<TE::Material> ClippableGraphic::AdjustMaterial(const Ref<TE::Material>& baseMaterial)
    {
        if (m_ShouldRecalculateStencil)
        {
            Ref<TE::Transform> root = MaskQueries::FindRootSortOverrideCanvas(get_transform());
            m_StencilValue = m_Maskable ? MaskQueries::GetStencilDepth(get_transform(), root) : 0;
            m_ShouldRecalculateStencil = false;
        }
        if (m_StencilValue <= 0)
            return baseMaterial;
        // With an active Mask on this object no variant is added here, even at a positive depth.
        if (Ref<Mask> own = GetComponent<Mask>(); own != nullptr && own->IsActive())
            return baseMaterial;
        const int32_t bits = (1 << m_StencilValue) - 1;
        Ref<TE::Material> variant =
            StencilMaterialCache::Add(baseMaterial, bits, StencilState::kKeep, StencilState::kEqual, StencilState::kColorAll, bits, 0);
        // The new variant is added before the old one is given up, so if the cache hands back the
        // same one it stays held throughout.
        StencilMaterialCache::Remove(m_MaskMaterial);
        m_MaskMaterial = variant;
        return m_MaskMaterial;
    }

    // Only marks the depth as stale; the count waits for the next AdjustMaterial, so several
    // changes cost one recount.
    void ClippableGraphic::RecalculateMasking()
    {
        m_ShouldRecalculateStencil = true;
        SetMaterialDirty();
    }

    // An invalid clip rect culls the graphic, whereas in SetClipRect it switches clipping off.
    void ClippableGraphic::Cull(TE::Rect clipRect, bool validRect) { UpdateCull(!validRect || !clipRect.Overlaps(get_rootCanvasRect(), true)); }

    void ClippableGraphic::SetClipRect(TE::Rect clipRect, bool validRect)
    {
        if (validRect)
            get_canvasRenderer()->EnableRectClipping(clipRect);
        else
            get_canvasRenderer()->DisableRectClipping();
    }

    // Uses the root canvas's space, not that of a nested canvas. Without a canvas the corners stay
    // in world space.
    TE::Rect ClippableGraphic::get_rootCanvasRect()
    {
        get_rectTransform()->GetCornersInWorldSpace(m_Corners);
        if (Ref<TE::Canvas> canvas = get_canvas(); canvas != nullptr)
        {
            Ref<TE::Transform> root = canvas->get_rootCanvas()->get_transform();
            for (int32_t i = 0; i < 4; ++i)
                (*m_Corners)[i] = root->InverseTransformPoint((*m_Corners)[i]);
        }
        const TE::Vector3 c0 = (*m_Corners)[0], c2 = (*m_Corners)[2];
        return TE::Rect(c0.x, c0.y, c2.x - c0.x, c2.y - c0.y);
    }

    // The renderer is updated first, and listeners hear only real changes, not every call.
    void ClippableGraphic::UpdateCull(bool cull)
    {
        Ref<TE::CanvasRenderer> renderer = get_canvasRenderer();
        const bool previous = renderer->get_cull();
        renderer->set_cull(cull);
        if (previous == cull)
            return;
        m_OnCullStateChanged->Invoke(cull);
        SetVerticesDirty();
    }

    // A graphic that is inactive or not maskable looks for no mask, so newParent is null and it
    // just leaves its old one.
    void ClippableGraphic::UpdateClipParent()
    {
        Ref<RectMask2D> newParent = m_Maskable && IsActive() ? MaskQueries::GetRectMaskForClippable(RefTo(this)) : Ref<RectMask2D>();
        // A null newParent already differs from the non-null m_ParentMask, so the second test
        // never dereferences null.
        if (m_ParentMask != nullptr && (newParent != m_ParentMask || !newParent->IsActive()))
        {
            m_ParentMask->RemoveClippable(RefTo(this));
            // Lifts the cull state left by the old mask, or a graphic it had hidden could stay
            // hidden.
            UpdateCull(false);
        }
        if (newParent != nullptr && newParent->IsActive())
            newParent->AddClippable(RefTo(this));
        m_ParentMask = newParent;
    }

    void ClippableGraphic::OnEnable()
    {
        Graphic::OnEnable();
        m_ShouldRecalculateStencil = true;
        UpdateClipParent();
        SetMaterialDirty();
        // The Mask's presence alone decides, whether or not it is active.
        if (GetComponent<Mask>() != nullptr)
            MaskQueries::NotifyStencilStateChanged(RefTo(this));
    }

    void ClippableGraphic::OnDisable()
    {
        Graphic::OnDisable();
        m_ShouldRecalculateStencil = true;
        SetMaterialDirty();
        UpdateClipParent();
        // Gives up the held variant and clears the field, so a later AdjustMaterial does not
        // remove it a second time.
        StencilMaterialCache::Remove(m_MaskMaterial);
        m_MaskMaterial = nullptr;
        if (GetComponent<Mask>() != nullptr)
            MaskQueries::NotifyStencilStateChanged(RefTo(this));
    }

    // Inactive graphics can be skipped, as OnEnable takes the same steps when they come back.
    void ClippableGraphic::RefreshAfterHierarchyChange()
    {
        if (!get_isActiveAndEnabled())
            return;
        m_ShouldRecalculateStencil = true;
        UpdateClipParent();
        SetMaterialDirty();
    }

    void ClippableGraphic::OnTransformParentChanged()
    {
        Graphic::OnTransformParentChanged();
        RefreshAfterHierarchyChange();
    }

    void ClippableGraphic::OnCanvasHierarchyChanged()
    {
        Graphic::OnCanvasHierarchyChanged();
        RefreshAfterHierarchyChange();
    }
}
