#pragma once
// "TarvoUI.UIComponent": the base of every UI toolkit component. Its hooks
// do nothing; derived components override what they need and call the base
// first where they extend it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class UIComponent : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UIComponent, TarvoEngine::MonoBehaviour, "UIComponent", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void Awake() {}
        virtual void OnEnable() {}
        virtual void Start() {}
        virtual void OnDisable() {}
        virtual void OnDestroy() {}
        // Active and enabled.
        virtual bool IsActive();
        virtual void OnRectTransformDimensionsChange() {}
        virtual void OnBeforeTransformParentChanged() {}
        virtual void OnTransformParentChanged() {}
        virtual void OnDidApplyAnimationProperties() {}
        virtual void OnCanvasGroupChanged() {}
        virtual void OnCanvasHierarchyChanged() {}
        // The native object is gone (the engine's null rule).
        virtual bool IsDestroyed();
    };
}
