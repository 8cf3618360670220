/*
 * Answers the masks' questions by walking the transform hierarchy, keeping no state of its own.
 * Stencil masks first find the canvas that bounds them and then count the masks up to it; rect
 * masks collect their ancestors and drop those an override-sorting canvas separates from the
 * element. Notifications go the other way, down to the targets, which then run their own search
 * again. The temporary lists are borrowed from SharedListPool and go back before each search
 * returns, so no caller may be handed one as a result.
 */
#include "Scripts/UI/Masking/MaskQueries.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Scripts/UI/Masking/Mask.h"
#include "Scripts/UI/Masking/MaskingContracts.h"
#include "Scripts/UI/Masking/RectMask2D.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        using CanvasList = List<Ref<TE::Canvas>>;

        // Each component below the mask, not on its own object, that is a
        // Target gets the call.
        template<class Target, class Call>
        void NotifyBelow(const Ref<TE::Component>& mask, Call call)
        {
            // The components are collected before the first call, and the list stays borrowed
            // until the last one, so a target that borrows a list during its own search does not
            // get this one.
            Ref<List<Ref<TE::Component>>> components = SharedListPool<Ref<TE::Component>>::Get();
            mask->GetComponentsInChildren<TE::Component>(false, components);
            const Ref<TE::GameObject> own = mask->get_gameObject();
            for (int32_t i = 0; i < components->get_Count(); ++i)
            {
                Ref<TE::Component> component = components->get_Item(i);
                if (component == nullptr || component->get_gameObject() == own)
                    continue;
                if (Ref<Target> target = As<Target>(component); !target.IsNull())
                    call(target);
            }
            SharedListPool<Ref<TE::Component>>::Release(components);
        }

        // Whether a canvas among those collected, not holding the mask, sorts
        // on its own: it then draws outside the mask's reach.
        bool CutOffByOverrideCanvas(const Ref<CanvasList>& canvases, const Ref<TE::Transform>& maskTransform)
        {
            for (int32_t i = 0; i < canvases->get_Count(); ++i)
            {
                Ref<TE::Canvas> canvas = canvases->get_Item(i);
                // A canvas at or above the mask carries the mask along and cannot separate it. In
                // Canvas > Mask > Sorting > Image, Canvas is an ancestor of Mask and is passed
                // over, while Sorting is not and cuts Image off if it overrides sorting.
                if (!MaskQueries::IsDescendantOrSelf(canvas->get_transform(), maskTransform) && canvas->get_overrideSorting())
                    return true;
            }
            return false;
        }
    }

    void MaskQueries::NotifyStencilStateChanged(const Ref<TE::Component>& mask) { NotifyBelow<IMaskTarget>(mask, [](const Ref<IMaskTarget>& target) { target->RecalculateMasking(); }); }

    void MaskQueries::NotifyClipStateChanged(const Ref<TE::Component>& mask) { NotifyBelow<IClipTarget>(mask, [](const Ref<IClipTarget>& target) { target->RecalculateClipping(); }); }

    Ref<TE::Transform> MaskQueries::FindRootSortOverrideCanvas(const Ref<TE::Transform>& start)
    {
        Ref<CanvasList> canvases = SharedListPool<Ref<TE::Canvas>>::Get();
        start->GetComponentsInParent<TE::Canvas>(false, canvases);
        Ref<TE::Canvas> found;
        for (int32_t i = 0; i < canvases->get_Count(); ++i)
        {
            // The list runs from start outwards. Without a break, found is left at the last entry,
            // which is the outermost canvas.
            found = canvases->get_Item(i);
            if (found->get_overrideSorting())
                break;
        }
        SharedListPool<Ref<TE::Canvas>>::Release(canvases);
        return found != nullptr ? found->get_transform() : Ref<TE::Transform>();
    }

    int32_t MaskQueries::GetStencilDepth(const Ref<TE::Transform>& transform, const Ref<TE::Transform>& stopAfter)
    {
        int32_t depth = 0;
        // A mask on the bounding canvas itself has depth 0; without this exit the walk would start
        // above the boundary and never meet it.
        if (transform == stopAfter)
            return depth;
        Ref<List<Ref<Mask>>> masks = SharedListPool<Ref<Mask>>::Get();
        for (Ref<TE::Transform> t = transform->get_parent(); t != nullptr; t = t->get_parent())
        {
            t->GetComponents<Mask>(masks);
            for (int32_t i = 0; i < masks->get_Count(); ++i)
            {
                Ref<Mask> mask = masks->get_Item(i);
                if (mask != nullptr && mask->MaskEnabled() && mask->get_graphic()->IsActive())
                {
                    ++depth;
                    // A second mask on the same object adds no level.
                    break;
                }
            }
            // Tested after counting, so a mask on stopAfter still counts. A null stopAfter never
            // matches, and the walk then goes on to the top of the hierarchy.
            if (t == stopAfter)
                break;
        }
        SharedListPool<Ref<Mask>>::Release(masks);
        return depth;
    }

    bool MaskQueries::IsDescendantOrSelf(const Ref<TE::Transform>& father, const Ref<TE::Transform>& child)
    {
        if (father == nullptr || child == nullptr)
            return false;
        if (father == child)
            return true;
        for (Ref<TE::Transform> t = child->get_parent(); t != nullptr; t = t->get_parent())
            if (t == father)
                return true;
        return false;
    }

    Ref<RectMask2D> MaskQueries::GetRectMaskForClippable(const Ref<IClipTarget>& clippable)
    {
        Ref<List<Ref<RectMask2D>>> masks = SharedListPool<Ref<RectMask2D>>::Get();
        Ref<CanvasList> canvases = SharedListPool<Ref<TE::Canvas>>::Get();
        Ref<TE::RectTransform> rect = clippable->get_rectTransform();
        rect->GetComponentsInParent<RectMask2D>(false, masks);
        const Ref<TE::GameObject> own = clippable->get_gameObject();
        Ref<RectMask2D> result;
        for (int32_t i = 0; i < masks->get_Count(); ++i)
        {
            Ref<RectMask2D> candidate = masks->get_Item(i);
            // A rect mask does not clip the graphic on its own object, and a disabled one lets the
            // search go on to the next mask above.
            if (candidate->get_gameObject() == own || !candidate->get_isActiveAndEnabled())
                continue;
            rect->GetComponentsInParent<TE::Canvas>(false, canvases);
            if (!CutOffByOverrideCanvas(canvases, candidate->get_transform()))
                result = candidate;
            // The search ends here even when the candidate is cut off: a canvas between the
            // element and this mask lies below every farther mask too, so those would be cut off
            // as well.
            break;
        }
        SharedListPool<Ref<RectMask2D>>::Release(masks);
        SharedListPool<Ref<TE::Canvas>>::Release(canvases);
        return result;
    }

    void MaskQueries::GetRectMasksForClip(const Ref<RectMask2D>& clipper, const Ref<List<Ref<RectMask2D>>>& masks)
    {
        masks->Clear();
        Ref<List<Ref<RectMask2D>>> found = SharedListPool<Ref<RectMask2D>>::Get();
        Ref<CanvasList> canvases = SharedListPool<Ref<TE::Canvas>>::Get();
        clipper->get_transform()->GetComponentsInParent<RectMask2D>(false, found);
        if (found->get_Count() > 0)
            clipper->get_transform()->GetComponentsInParent<TE::Canvas>(false, canvases);
        // The search returns the nearest mask first; walking it backwards puts the outermost
        // first.
        for (int32_t i = found->get_Count() - 1; i >= 0; --i)
        {
            Ref<RectMask2D> mask = found->get_Item(i);
            if (!mask->IsActive())
                continue;
            // The clipper itself passes, since the canvases were collected at or above it. In
            // Canvas > Outer > Sorting > Inner, with Sorting overriding, Outer is dropped and
            // Inner is left alone in the list.
            if (!CutOffByOverrideCanvas(canvases, mask->get_transform()))
                masks->Add(mask);
        }
        SharedListPool<Ref<RectMask2D>>::Release(found);
        SharedListPool<Ref<TE::Canvas>>::Release(canvases);
    }
}
