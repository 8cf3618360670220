/*
 * Computes one clip rect from a list of masks and pushes it to the registered targets. Targets
 * come and go through AddClippable and RemoveClippable; PerformClipping then refreshes the mask
 * list if it is stale, hands out the rect and culls. Staleness is held in
 * m_ShouldRecalculateClipRects, which hierarchy changes, target changes and enabling raise, so the
 * lookup of masks is put off until the next pass needs it.
 */
#include "Scripts/UI/Masking/RectMask2D.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Scripts/UI/Masking/ClippableGraphic.h"
#include "Scripts/UI/Masking/MaskQueries.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void RectMask2D::Ctor()
    {
        m_VertexClipper = New<RectVertexClipper>();
        m_ClipTargets = New<HashSet<Ref<IClipTarget>>>();
        m_Clippers = New<List<Ref<RectMask2D>>>();
    }

    TE::Rect RectMask2D::get_canvasRect()
    {
        Ref<List<Ref<TE::Canvas>>> canvases = SharedListPool<Ref<TE::Canvas>>::Get();
        get_gameObject()->GetComponentsInParent<TE::Canvas>(false, canvases);
        // The last canvas found is the outermost one. It is taken out before the list goes back to
        // the pool, and it stays null when the search finds none.
        Ref<TE::Canvas> canvas = canvases->get_Count() > 0 ? canvases->get_Item(canvases->get_Count() - 1) : Ref<TE::Canvas>();
        SharedListPool<Ref<TE::Canvas>>::Release(canvases);
        return m_VertexClipper->GetCanvasRect(get_rectTransform(), canvas);
    }

    Ref<TE::RectTransform> RectMask2D::get_rectTransform()
    {
        if (m_RectTransform.IsNull())
            m_RectTransform = GetComponent<TE::RectTransform>();
        return m_RectTransform;
    }

    bool RectMask2D::IsRaycastLocationValid(TE::Vector2 screenPoint, const Ref<TE::Camera>& eventCamera)
    {
        // A disabled mask filters nothing, so every point passes.
        if (!get_isActiveAndEnabled())
            return true;
        return TE::RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), screenPoint, eventCamera);
    }

    void RectMask2D::AddClippable(const Ref<IClipTarget>& clippable)
    {
        if (clippable.IsNull())
            return;
        m_ShouldRecalculateClipRects = true;
        m_ClipTargets->Add(clippable);
        // The clip rect may be the same as before, and without the force a newcomer would then not
        // receive it.
        m_ForceClip = true;
    }

    void RectMask2D::RemoveClippable(const Ref<IClipTarget>& clippable)
    {
        if (clippable.IsNull())
            return;
        m_ShouldRecalculateClipRects = true;
        // The target gets a zero rect flagged as not valid on its way out, since later passes no
        // longer reach it.
        clippable->SetClipRect(TE::Rect(0, 0, 0, 0), false);
        m_ClipTargets->Remove(clippable);
        m_ForceClip = true;
    }

    void RectMask2D::PerformClipping()
    {
        if (m_ShouldRecalculateClipRects)
        {
            MaskQueries::GetRectMasksForClip(RefTo(this), m_Clippers);
            m_ShouldRecalculateClipRects = false;
        }
        bool valid = false;
        const TE::Rect clipRect = ClipRectMath::FindCullAndClipWorldRect(m_Clippers, valid);
        // This refers to the field itself, so the comparison has to be done before the field is
        // overwritten below.
        const TE::Rect& last = m_LastClipRectCanvasSpace;
        const bool changed = clipRect.get_x() != last.get_x() || clipRect.get_y() != last.get_y() || clipRect.get_width() != last.get_width() ||
            clipRect.get_height() != last.get_height();
        // Forced for good once a target came or went: the rect is applied
        // on every pass from then on.
        if (changed || m_ForceClip)
        {
            for (Ref<IClipTarget> target : m_ClipTargets)
                target->SetClipRect(clipRect, valid);
            m_LastClipRectCanvasSpace = clipRect;
            m_LastValidClipRect = valid;
        }
        for (Ref<IClipTarget> target : m_ClipTargets)
        {
            Ref<ClippableGraphic> graphic = As<ClippableGraphic>(target);
            // With an unchanged rect, a graphic whose renderer has not moved keeps its earlier
            // cull result. Targets that are not a ClippableGraphic are culled on every pass.
            if (!graphic.IsNull() && !graphic->get_canvasRenderer()->get_hasMoved() && !changed)
                continue;
            target->Cull(m_LastClipRectCanvasSpace, m_LastValidClipRect);
        }
    }

    void RectMask2D::OnEnable()
    {
        UIComponent::OnEnable();
        m_ShouldRecalculateClipRects = true;
        ClipProviderRegistry::Register(RefTo(this));
        MaskQueries::NotifyClipStateChanged(RefTo(this));
    }

    void RectMask2D::OnDisable()
    {
        UIComponent::OnDisable();
        m_ClipTargets->Clear();
        // The first pass after OnEnable refills this list, because OnEnable raises the
        // recalculation flag.
        m_Clippers->Clear();
        ClipProviderRegistry::Unregister(RefTo(this));
        MaskQueries::NotifyClipStateChanged(RefTo(this));
    }
}
