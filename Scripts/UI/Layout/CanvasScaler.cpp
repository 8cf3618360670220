/*
 * Turns the component's settings into two numbers on its canvas, the scale factor and the
 * reference pixels per unit. OnEnable fetches the canvas and calls Handle, which picks one handler
 * by render mode and scale mode; each handler ends in SetScaleFactor and
 * SetReferencePixelsPerUnit, which skip a value equal to the last one. The public setters only
 * store, so a new setting reaches the canvas at the next Handle. The handlers divide without
 * checks and rely on the limits that the setters and OnAfterDeserialize keep.
 */
#include "Scripts/UI/Layout/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Zero itself goes to the positive side, since only c < 0 picks the negative limit. The
        // result is used as a divisor, so it must not be zero.
        float AwayFromZero(float c)
        {
            if (c > -CanvasScaler::kMinReferenceComponent && c < CanvasScaler::kMinReferenceComponent)
                return c < 0 ? -CanvasScaler::kMinReferenceComponent : CanvasScaler::kMinReferenceComponent;
            return c;
        }

        // log2 in double precision, rounded to single.
        float Log2(float x) { return float(std::log(double(x)) / std::log(2.0)); }

        float UnitsPerInch(PhysicalUnit unit)
        {
            switch (unit)
            {
                case PhysicalUnit::Centimeters: return 2.54f;
                case PhysicalUnit::Millimeters: return 25.4f;
                case PhysicalUnit::Inches: return 1.0f;
                case PhysicalUnit::Points: return 72.0f;
                case PhysicalUnit::Picas: return 6.0f;
            }
            // Reached only by a number outside the enum, which then counts as inches.
            return 1.0f;
        }
    }

    // With the limit as the first argument, std::max also returns it for a NaN value, because the
    // comparison is then false.
    void CanvasScaler::set_scaleFactor(float value) { m_ScaleFactor = std::max(kMinScaleFactor, value); }

    void CanvasScaler::set_referenceResolution(TE::Vector2 value)
    {
        m_ReferenceResolution = TE::Vector2(AwayFromZero(value.x), AwayFromZero(value.y));
    }

    void CanvasScaler::set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = std::max(kMinSpriteDPI, value); }

    void CanvasScaler::OnAfterDeserialize()
    {
        set_scaleFactor(m_ScaleFactor);
        set_referenceResolution(m_ReferenceResolution);
        set_defaultSpriteDPI(m_DefaultSpriteDPI);
    }

    void CanvasScaler::OnEnable()
    {
        // Must come before Handle, which does nothing while m_Canvas is null.
        m_Canvas = GetComponent<TE::Canvas>();
        Handle();
    }

    void CanvasScaler::OnDisable()
    {
        if (m_Canvas == nullptr)
            return;
        // Going through the caching writers keeps the m_Prev fields equal to what the canvas
        // holds, so enabling the scaler again writes its values anew.
        SetScaleFactor(1);
        SetReferencePixelsPerUnit(100);
    }

    void CanvasScaler::Handle()
    {
        // A nested canvas is left alone; only the root one is scaled.
        if (m_Canvas == nullptr || !m_Canvas->get_isRootCanvas())
            return;
        // Tested before the scale mode, so a world canvas ignores m_UiScaleMode.
        if (m_Canvas->get_renderMode() == TE::RenderMode::WorldSpace)
        {
            HandleWorldCanvas();
            return;
        }
        switch (m_UiScaleMode)
        {
            case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
            case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
            case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
        }
    }

    void CanvasScaler::HandleWorldCanvas()
    {
        SetScaleFactor(m_DynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleConstantPixelSize()
    {
        SetScaleFactor(m_ScaleFactor);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleScaleWithScreenSize()
    {
        TE::Vector2 screen(static_cast<float>(TE::Screen::get_width()), static_cast<float>(TE::Screen::get_height()));
        const int32_t display = m_Canvas->get_targetDisplay();
        Ref<Array<Ref<TE::Display>>> displays = TE::Display::get_displays();
        // Display 0 and an index past the end of the list keep the size read from Screen.
        if (display > 0 && displays != nullptr && display < displays->GetLength())
        {
            Ref<TE::Display> target = displays->Get(display);
            screen = TE::Vector2(float(target->get_renderingWidth()), float(target->get_renderingHeight()));
        }
        const float rw = screen.x / m_ReferenceResolution.x;
        const float rh = screen.y / m_ReferenceResolution.y;
        float scale = 0;
        switch (m_ScreenMatchMode)
        {
            case ScreenMatchMode::MatchWidthOrHeight:
                // Blending the logarithms makes opposite ratios cancel: with rw 2, rh 0.5 and a
                // match of 0.5 the exponents 1 and -1 average to 0 and the scale is 1, where a
                // plain average would give 1.25.
                scale = TE::Mathf::Pow(2.0f, TE::Mathf::Lerp(Log2(rw), Log2(rh), m_MatchWidthOrHeight));
                break;
            // The smaller ratio leaves both sides of the canvas at least as long as the reference;
            // the larger one, in Shrink, leaves neither side longer.
            case ScreenMatchMode::Expand: scale = std::min(rw, rh); break;
            case ScreenMatchMode::Shrink: scale = std::max(rw, rh); break;
        }
        SetScaleFactor(scale);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
    }

    void CanvasScaler::HandleConstantPhysicalSize()
    {
        float dpi = TE::Screen::get_dpi();
        // A density of 0 means the platform does not know it.
        if (dpi == 0)
            dpi = m_FallbackScreenDPI;
        const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
        SetScaleFactor(dpi / unitsPerInch);
        // The unit cancels out between the two values: the same factor that divides the scale
        // multiplies the pixels per unit.
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
    }

    void CanvasScaler::SetScaleFactor(float scaleFactor)
    {
        // Compares with the last value sent from here, not with the canvas's own, so a change made
        // to the canvas elsewhere goes unnoticed.
        if (scaleFactor == m_PrevScaleFactor)
            return;
        m_Canvas->set_scaleFactor(scaleFactor);
        m_PrevScaleFactor = scaleFactor;
    }

    void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
    {
        if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit)
            return;
        m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
        m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
    }
}
