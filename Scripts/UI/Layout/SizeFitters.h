#pragma once
// "TarvoUI.ContentSizeFitter" and "TarvoUI.AspectRatioFitter": components
// that size their own rect. The content fitter gives it the min or preferred
// size of its object's layout sources, inside the layout rebuild; the aspect
// fitter keeps a width-to-height ratio at once whenever anything changes.
#include <cstdint>
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/UI/Events/UIComponent.h"
#include "Scripts/UI/Layout/LayoutContracts.h"

namespace TarvoUI
{
    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2
    };

    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    class ContentSizeFitter : public UIComponent, public ILayoutSelfDriver
    {
        TARVO_CLASS_NAMED(ContentSizeFitter, UIComponent, "ContentSizeFitter", UITexts::kUINamespace, UITexts::kUIImage, ILayoutSelfDriver, ILayoutDriver)
    public:
        FitMode get_horizontalFit() const { return m_HorizontalFit; }
        void set_horizontalFit(FitMode value);
        FitMode get_verticalFit() const { return m_VerticalFit; }
        void set_verticalFit(FitMode value);
        Ref<TarvoEngine::RectTransform> get_rectTransform();

        void ApplyHorizontalLayout() override;
        void ApplyVerticalLayout() override { FitAxis(1); }
        // Marks the layout for rebuild while active.
        void SetDirty();

        void OnEnable() override { SetDirty(); }
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override { SetDirty(); }

        FitMode m_HorizontalFit = FitMode::Unconstrained;
        FitMode m_VerticalFit = FitMode::Unconstrained;
        Ref<TarvoEngine::RectTransform> m_Rect;
        TarvoEngine::DrivenRectTransformTracker m_Tracker;

    private:
        void FitAxis(int32_t axis);
    };

    class AspectRatioFitter : public UIComponent, public ILayoutSelfDriver
    {
        TARVO_CLASS_NAMED(AspectRatioFitter, UIComponent, "AspectRatioFitter", UITexts::kUINamespace, UITexts::kUIImage, ILayoutSelfDriver, ILayoutDriver)
    public:
        AspectMode get_aspectMode() const { return m_AspectMode; }
        void set_aspectMode(AspectMode value);
        float get_aspectRatio() const { return m_AspectRatio; }
        void set_aspectRatio(float value);
        Ref<TarvoEngine::RectTransform> get_rectTransform();

        void ApplyHorizontalLayout() override {}
        void ApplyVerticalLayout() override {}
        void SetDirty() { UpdateRect(); }
        // A ratio that is 0, negative or not finite leaves the rect alone:
        // every mode divides by it or scales by it.
        void UpdateRect();
        TarvoEngine::Vector2 GetParentSize();
        float SizeDeltaForSize(float size, int32_t axis);

        void OnEnable() override { UpdateRect(); }
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override { UpdateRect(); }

        AspectMode m_AspectMode = AspectMode::None;
        float m_AspectRatio = 1;
        Ref<TarvoEngine::RectTransform> m_Rect;
        TarvoEngine::DrivenRectTransformTracker m_Tracker;
    };
}
