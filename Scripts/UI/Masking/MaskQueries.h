#pragma once
// "TarvoUI.MaskQueries": the hierarchy searches the stencil masks and the
// rect masks share: notifying the targets below a mask, the canvas that
// bounds a mask's reach, the stencil depth of an element and the rect masks
// that clip it.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class RectMask2D;
    class IClipTarget;

    class MaskQueries : public ScriptObject
    {
        TARVO_CLASS_NAMED(MaskQueries, ScriptObject, "MaskQueries", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // Every mask target below the mask (its own object and inactive
        // objects left out) searches its stencil depth again.
        static void NotifyStencilStateChanged(const Ref<TarvoEngine::Component>& mask);
        // Every clip target below finds its clip parent again.
        static void NotifyClipStateChanged(const Ref<TarvoEngine::Component>& mask);
        // The nearest active canvas with override sorting at or above start,
        // else the outermost one; null without a canvas.
        static Ref<TarvoEngine::Transform> FindRootSortOverrideCanvas(const Ref<TarvoEngine::Transform>& start);
        // The enabled masks whose graphic is active above the transform (one
        // per level, its own object never counted), up to and including
        // stopAfter.
        static int32_t GetStencilDepth(const Ref<TarvoEngine::Transform>& transform, const Ref<TarvoEngine::Transform>& stopAfter);
        static bool IsDescendantOrSelf(const Ref<TarvoEngine::Transform>& father, const Ref<TarvoEngine::Transform>& child);
        // The nearest active rect mask above the clippable, unless an
        // override-sorting canvas outside it cuts it off.
        static Ref<RectMask2D> GetRectMaskForClippable(const Ref<IClipTarget>& clippable);
        // The rect masks that clip the clipper, outermost first, the clipper
        // itself last.
        static void GetRectMasksForClip(const Ref<RectMask2D>& clipper, const Ref<List<Ref<RectMask2D>>>& masks);
    };
}
