/*
 * Describes the tween types to the script runtime so that they can be found there under the UI
 * namespace. The colour mode is registered with its named values, the two callback events by name
 * alone, and the two tween records with their fields and methods. The driver is entered only as a
 * generic definition, because its members are listed by its own RegisterScriptMembers.
 */
#include "Scripts/UI/Core/TweenRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Core/TweenDriver.h"
#include "Scripts/UI/Core/Tweens.h"

namespace TarvoUI
{
    void RegisterTweenClasses(ScriptRegistration& r)
    {
        constexpr const char* kNamespace = UITexts::kUINamespace;
        // Passed for each field of both records, so changing it changes the access flag of all of
        // them at once.
        constexpr uint32_t kSerialized = kFieldPrivate;
        r.Class<ColorTweenMode>(kNamespace, "ColorTweenMode")
            .Value("All", ColorTweenMode::All)
            .Value("RGB", ColorTweenMode::RGB)
            .Value("Alpha", ColorTweenMode::Alpha);
        r.Class<ColorTweenCallback>(kNamespace, "ColorTweenCallback");
        r.Class<FloatTweenCallback>(kNamespace, "FloatTweenCallback");
        // Members are listed one by one, so one added to the record needs its own line here to be
        // registered. The property getters and the separate GetDuration and GetIgnoreTimescale
        // methods are distinct entries.
        r.Class<ColorTween>(kNamespace, "ColorTween")
            .TARVO_FIELD(ColorTween, m_Target, kSerialized)
            .TARVO_FIELD(ColorTween, m_StartColor, kSerialized)
            .TARVO_FIELD(ColorTween, m_TargetColor, kSerialized)
            .TARVO_FIELD(ColorTween, m_TweenMode, kSerialized)
            .TARVO_FIELD(ColorTween, m_Duration, kSerialized)
            .TARVO_FIELD(ColorTween, m_IgnoreTimeScale, kSerialized)
            .TARVO_METHOD(ColorTween, get_startColor)
            .TARVO_METHOD(ColorTween, set_startColor)
            .TARVO_METHOD(ColorTween, get_targetColor)
            .TARVO_METHOD(ColorTween, set_targetColor)
            .TARVO_METHOD(ColorTween, get_tweenMode)
            .TARVO_METHOD(ColorTween, set_tweenMode)
            .TARVO_METHOD(ColorTween, get_duration)
            .TARVO_METHOD(ColorTween, set_duration)
            .TARVO_METHOD(ColorTween, get_ignoreTimeScale)
            .TARVO_METHOD(ColorTween, set_ignoreTimeScale)
            .TARVO_METHOD(ColorTween, GetDuration)
            .TARVO_METHOD(ColorTween, GetIgnoreTimescale)
            .TARVO_METHOD(ColorTween, ValidTarget)
            .TARVO_METHOD(ColorTween, AddOnChangedCallback)
            .TARVO_METHOD(ColorTween, TweenValue);
        // Mirrors the colour record with plain start and target values, and has no mode because
        // there are no channels to choose between.
        r.Class<FloatTween>(kNamespace, "FloatTween")
            .TARVO_FIELD(FloatTween, m_Target, kSerialized)
            .TARVO_FIELD(FloatTween, m_StartValue, kSerialized)
            .TARVO_FIELD(FloatTween, m_TargetValue, kSerialized)
            .TARVO_FIELD(FloatTween, m_Duration, kSerialized)
            .TARVO_FIELD(FloatTween, m_IgnoreTimeScale, kSerialized)
            .TARVO_METHOD(FloatTween, get_startValue)
            .TARVO_METHOD(FloatTween, set_startValue)
            .TARVO_METHOD(FloatTween, get_targetValue)
            .TARVO_METHOD(FloatTween, set_targetValue)
            .TARVO_METHOD(FloatTween, get_duration)
            .TARVO_METHOD(FloatTween, set_duration)
            .TARVO_METHOD(FloatTween, get_ignoreTimeScale)
            .TARVO_METHOD(FloatTween, set_ignoreTimeScale)
            .TARVO_METHOD(FloatTween, GetDuration)
            .TARVO_METHOD(FloatTween, GetIgnoreTimescale)
            .TARVO_METHOD(FloatTween, ValidTarget)
            .TARVO_METHOD(FloatTween, AddOnChangedCallback)
            .TARVO_METHOD(FloatTween, TweenValue);
        // The 1 is the number of type parameters, matching the single T of the TweenDriver
        // template.
        r.GenericDefinition(kNamespace, "TweenDriver", 1);
    }
}
