/*
 * Holds the scaling settings and reapplies them through Handle on every Update, so a resized
 * screen or a changed setting needs no notification. Setters defined in the class body store their
 * value as given, while the three defined elsewhere enforce a minimum. The canvas reference and
 * the two m_Prev fields are working state that links one Handle call to the next.
 */
#pragma once
// "TarvoUI.CanvasScaler": on a root canvas, every frame, the canvas's scale
// factor and reference pixels per unit from a constant pixel size, the
// screen against a reference resolution, or the screen's physical density;
// a world canvas gets the dynamic density. Only changed values are written.
#include <cstdint>
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2
    };

    // Read only in ScaleWithScreenSize mode, where it decides how the width and height ratios
    // become one scale.
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2
    };

    // The real-world length that one canvas unit stands for in ConstantPhysicalSize mode. At 96
    // dots per inch, Millimeters gives a scale of 96 / 25.4, about 3.78 pixels per unit.
    enum class PhysicalUnit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4
    };

    class CanvasScaler : public UIComponent, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(CanvasScaler, UIComponent, "CanvasScaler", UITexts::kUINamespace, UITexts::kUIImage, TarvoEngine::ISerializationCallbackReceiver)
    public:
        // A component this close to zero keeps this distance, on its side.
        static constexpr float kMinReferenceComponent = 0.00001f;
        static constexpr float kMinScaleFactor = 0.01f;
        // Keeps the divisor in HandleConstantPhysicalSize above zero.
        static constexpr float kMinSpriteDPI = 1.0f;

        ScaleMode get_uiScaleMode() const { return m_UiScaleMode; }
        void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
        float get_referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
        void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
        float get_scaleFactor() const { return m_ScaleFactor; }
        void set_scaleFactor(float value);
        TarvoEngine::Vector2 get_referenceResolution() const { return m_ReferenceResolution; }
        void set_referenceResolution(TarvoEngine::Vector2 value);
        ScreenMatchMode get_screenMatchMode() const { return m_ScreenMatchMode; }
        void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
        float get_matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
        void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
        PhysicalUnit get_physicalUnit() const { return m_PhysicalUnit; }
        void set_physicalUnit(PhysicalUnit value) { m_PhysicalUnit = value; }
        float get_fallbackScreenDPI() const { return m_FallbackScreenDPI; }
        void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
        float get_defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
        void set_defaultSpriteDPI(float value);
        float get_dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
        void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

        void OnEnable() override;
        void Update() { Handle(); }
        void OnDisable() override;
        // Stored data gets the setters' limits: a zero reference component
        // or density would put infinity into the canvas.
        void OnBeforeSerialize() override {}
        void OnAfterDeserialize() override;

        // Does nothing before OnEnable has found a canvas, so calling it early is harmless but has
        // no effect.
        virtual void Handle();
        virtual void HandleWorldCanvas();
        virtual void HandleConstantPixelSize();
        virtual void HandleScaleWithScreenSize();
        virtual void HandleConstantPhysicalSize();
        // Needs m_Canvas to be set whenever the value differs from the last one; Handle and
        // OnDisable check that before they get here.
        void SetScaleFactor(float scaleFactor);
        void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

        ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
        float m_ReferencePixelsPerUnit = 100;
        float m_ScaleFactor = 1;
        TarvoEngine::Vector2 m_ReferenceResolution = TarvoEngine::Vector2(800, 600);
        ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        // 0 follows the width ratio, 1 the height ratio, and values between blend the two. The
        // setter does not clamp it.
        float m_MatchWidthOrHeight = 0;
        PhysicalUnit m_PhysicalUnit = PhysicalUnit::Points;
        // Used only when the screen reports a density of 0.
        float m_FallbackScreenDPI = 96;
        float m_DefaultSpriteDPI = 96;
        // Becomes the scale factor of a world canvas; the other render modes do not read it.
        float m_DynamicPixelsPerUnit = 1;
        // Null until OnEnable, and kept after OnDisable.
        Ref<TarvoEngine::Canvas> m_Canvas;
        // These two start at the values OnDisable writes back. With default settings the first
        // Handle computes 1 and 100 as well and therefore writes nothing.
        float m_PrevScaleFactor = 1;
        float m_PrevReferencePixelsPerUnit = 100;
    };
}
