#pragma once
// "TarvoUI.IMaskTarget" and "TarvoUI.IClipTarget": what the stencil masks
// and the rect masks ask of the elements below them.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoEngine
{
    class GameObject;
    class RectTransform;
}

namespace TarvoUI
{
    class IMaskTarget
    {
        TARVO_INTERFACE_NAMED(IMaskTarget, "IMaskTarget", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // A mask above changed: the stencil depth must be searched again.
        virtual void RecalculateMasking() = 0;
    };

    class IClipTarget
    {
        TARVO_INTERFACE_NAMED(IClipTarget, "IClipTarget", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual Ref<TarvoEngine::GameObject> get_gameObject() = 0;
        // A rect mask above changed: find the clip parent again.
        virtual void RecalculateClipping() = 0;
        virtual Ref<TarvoEngine::RectTransform> get_rectTransform() = 0;
        virtual void Cull(TarvoEngine::Rect clipRect, bool validRect) = 0;
        virtual void SetClipRect(TarvoEngine::Rect clipRect, bool validRect) = 0;
    };
}
