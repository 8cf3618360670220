/*
 * Turns progress into values for listeners: TweenValue blends the start and target and invokes the
 * event, which stays null until a first callback is added.
 */
#include "Scripts/UI/Core/Tweens.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void ColorTween::AddOnChangedCallback(const Ref<TE::Events::TarvoAction<TE::Color>>& callback)
    {
        if (m_Target == nullptr)
            m_Target = New<ColorTweenCallback>();
        m_Target->AddListener(callback);
    }

    void ColorTween::TweenValue(float percentage)
    {
        if (!ValidTarget())
            return;
        // Lerp blends all four channels; the branches below put the start value back into those
        // the mode leaves out. Halfway from (1, 0, 0, 1) to (0, 0, 1, 0), Alpha gives (1, 0, 0,
        // 0.5) and RGB gives (0.5, 0, 0.5, 1).
        TE::Color value = TE::Color::Lerp(m_StartColor, m_TargetColor, TE::Mathf::Clamp01(percentage));
        if (m_TweenMode == ColorTweenMode::Alpha)
        {
            value.r = m_StartColor.r;
            value.g = m_StartColor.g;
            value.b = m_StartColor.b;
        }
        else if (m_TweenMode == ColorTweenMode::RGB)
        {
            value.a = m_StartColor.a;
        }
        m_Target->Invoke(value);
    }

    void FloatTween::AddOnChangedCallback(const Ref<TE::Events::TarvoAction<float>>& callback)
    {
        if (m_Target == nullptr)
            m_Target = New<FloatTweenCallback>();
        m_Target->AddListener(callback);
    }

    void FloatTween::TweenValue(float percentage)
    {
        if (ValidTarget())
            m_Target->Invoke(TE::Mathf::Lerp(m_StartValue, m_TargetValue, TE::Mathf::Clamp01(percentage)));
    }
}
