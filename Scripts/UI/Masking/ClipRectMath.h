#pragma once
// "TarvoUI.ClipRectMath" and "TarvoUI.RectVertexClipper": the rectangle
// arithmetic of rect clipping. The clipper turns a rect transform into a
// rectangle in a canvas's space, reusing its corner arrays.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class RectMask2D;

    class RectVertexClipper : public ScriptObject
    {
        TARVO_CLASS_NAMED(RectVertexClipper, ScriptObject, "RectVertexClipper", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();
        // The rect's corners in the canvas transform's space; (0, 0, 0, 0)
        // without a canvas.
        TarvoEngine::Rect GetCanvasRect(const Ref<TarvoEngine::RectTransform>& t, const Ref<TarvoEngine::Canvas>& c);

        Ref<Array<TarvoEngine::Vector3>> m_WorldCorners;
        Ref<Array<TarvoEngine::Vector3>> m_CanvasCorners;
    };

    class ClipRectMath : public ScriptObject
    {
        TARVO_CLASS_NAMED(ClipRectMath, ScriptObject, "ClipRectMath", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // (0, 0, 0, 0) for disjoint rectangles; touching ones give a zero
        // width or height.
        static TarvoEngine::Rect RectIntersect(TarvoEngine::Rect a, TarvoEngine::Rect b);
        // The intersection of every mask's canvas rect; invalid (and zero)
        // for no masks or an empty intersection.
        static TarvoEngine::Rect FindCullAndClipWorldRect(const Ref<List<Ref<RectMask2D>>>& rectMaskParents, bool& validRect);
    };
}
