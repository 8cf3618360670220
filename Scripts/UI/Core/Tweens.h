/*
 * Holds what a UI value animation needs: a caller sets the end points, adds listeners and then
 * calls TweenValue with a share of progress. Nothing here counts time: the duration and the time
 * scale flag are only stored and returned, so whoever runs the tween reads them and works out the
 * percentage. The event is held by reference, so a copy made after the first listener was added
 * shares it with the original.
 */
#pragma once
// "TarvoUI.ColorTween" and "TarvoUI.FloatTween": a change of a colour or a
// float from a start to a target value over a duration, handing each
// interpolated value to its callback event. Value records, copied when
// passed; TweenDriver runs them.
#include <cstdint>
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // Which channels a colour tween changes.
    enum class ColorTweenMode : int32_t
    {
        // Has no branch in TweenValue: the blended colour goes out as it is.
        All = 0,
        // The alpha stays at that of the start colour.
        RGB = 1,
        // Red, green and blue stay at those of the start colour.
        Alpha = 2
    };

    class ColorTweenCallback : public TarvoEngine::Events::TarvoEvent<TarvoEngine::Color>
    {
        TARVO_CLASS_NAMED(ColorTweenCallback, TarvoEngine::Events::TarvoEvent<TarvoEngine::Color>, "ColorTweenCallback", UITexts::kUINamespace,
            UITexts::kUIImage)
    };

    class FloatTweenCallback : public TarvoEngine::Events::TarvoEvent<float>
    {
        TARVO_CLASS_NAMED(FloatTweenCallback, TarvoEngine::Events::TarvoEvent<float>, "FloatTweenCallback", UITexts::kUINamespace, UITexts::kUIImage)
    };

    struct ColorTween
    {
        TARVO_STRUCT_NAMED(ColorTween, "ColorTween", UITexts::kUINamespace, UITexts::kUIImage)

        TarvoEngine::Color get_startColor() const { return m_StartColor; }
        void set_startColor(TarvoEngine::Color value) { m_StartColor = value; }
        TarvoEngine::Color get_targetColor() const { return m_TargetColor; }
        void set_targetColor(TarvoEngine::Color value) { m_TargetColor = value; }
        ColorTweenMode get_tweenMode() const { return m_TweenMode; }
        void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
        float get_duration() const { return m_Duration; }
        void set_duration(float value) { m_Duration = value; }
        bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
        void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
        float GetDuration() const { return m_Duration; }
        bool GetIgnoreTimescale() const { return m_IgnoreTimeScale; }
        // Tells whether the event exists, not how many listeners it has.
        bool ValidTarget() const { return m_Target != nullptr; }
        // The event is made on the first listener.
        void AddOnChangedCallback(const Ref<TarvoEngine::Events::TarvoAction<TarvoEngine::Color>>& callback);
        // Nothing without a callback; the percentage is clamped to 0..1.
        void TweenValue(float percentage);

        // A copy taken while this is still null makes an event of its own later, so listeners
        // added to one do not hear the other.
        Ref<ColorTweenCallback> m_Target;
        TarvoEngine::Color m_StartColor;
        TarvoEngine::Color m_TargetColor;
        ColorTweenMode m_TweenMode = ColorTweenMode::All;
        float m_Duration = 0;
        bool m_IgnoreTimeScale = false;
    };

    // The one-channel counterpart of ColorTween, so there is no mode to choose.
    struct FloatTween
    {
        TARVO_STRUCT_NAMED(FloatTween, "FloatTween", UITexts::kUINamespace, UITexts::kUIImage)

        float get_startValue() const { return m_StartValue; }
        void set_startValue(float value) { m_StartValue = value; }
        float get_targetValue() const { return m_TargetValue; }
        void set_targetValue(float value) { m_TargetValue = value; }
        float get_duration() const { return m_Duration; }
        void set_duration(float value) { m_Duration = value; }
        bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
        void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
        float GetDuration() const { return m_Duration; }
        bool GetIgnoreTimescale() const { return m_IgnoreTimeScale; }
        bool ValidTarget() const { return m_Target != nullptr; }
        void AddOnChangedCallback(const Ref<TarvoEngine::Events::TarvoAction<float>>& callback);
        // Blends only after clamping: from 10 to 20, a percentage of 0.25 gives 12.5 and 1.5 gives
        // 20. Without a callback the call does nothing.
        void TweenValue(float percentage);

        Ref<FloatTweenCallback> m_Target;
        float m_StartValue = 0;
        float m_TargetValue = 0;
        float m_Duration = 0;
        bool m_IgnoreTimeScale = false;
    };
}
