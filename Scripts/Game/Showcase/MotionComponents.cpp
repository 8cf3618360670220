#include "Scripts/Game/Showcase/MotionComponents.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // sin(elapsed / period) after the frame's time, or nothing (false)
        // with a period of 0, which would make it NaN.
        bool SwingStep(float& elapsed, float period, float& value)
        {
            elapsed += Time::get_deltaTime();
            if (period == 0.0f)
                return false;
            value = Mathf::Sin(elapsed / period);
            return true;
        }

        void Swing(const Ref<Transform>& transform, float& elapsed, float amplitude, float period, Vector3 axis)
        {
            float s = 0.0f;
            if (SwingStep(elapsed, period, s))
                transform->set_localRotation(Quaternion::Euler(axis * (s * amplitude)));
        }
    }

    void ScalePulse::Update()
    {
        float s = 0.0f;
        if (!SwingStep(elapsed, period, s))
            return;
        const float grow = s * amplitude;
        get_transform()->set_localScale(get_transform()->get_localScale() + Vector3(grow, grow, grow));
    }

    void SwingPingPongZ::Update()
    {
        const float t = Mathf::PingPong(Time::get_time() / halfPeriod, 1.0f);
        get_transform()->set_localEulerAngles(Vector3(0, 0, Mathf::LerpAngle(fromAngle, toAngle, t)));
    }

    void SwingX::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(1, 0, 0)); }

    void SwingY::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 1, 0)); }

    void SwingZ::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 0, 1)); }

    void RandomSwingZ::Start()
    {
        period = Random::Range(minAmplitudeAndPeriod.y, maxAmplitudeAndPeriod.y);
        const float r = Random::Range(0.0f, 1.0f);
        const float a = Random::Range(minAmplitudeAndPeriod.x, maxAmplitudeAndPeriod.x);
        amplitude = r > 0.5f ? a : -a;
    }

    void RandomSwingZ::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 0, 1)); }

    void MoveTowardsTarget::Update()
    {
        if (!target)
            return;
        get_transform()->set_position(Vector3::MoveTowards(get_transform()->get_position(), target->get_position(), speed * Time::get_deltaTime()));
    }

    void LightFlicker::Start()
    {
        timer = interval;
        StartCoroutine(String::NewFromUTF8(GameTexts::kLightFlickerRoutineName));
    }

    Ref<IEnumerator> LightFlicker::Flicker()
    {
        Ref<Light> light = GetComponent<Light>();
        for (bool first = true;; first = false)
        {
            if (first || timer <= 0.0f)
            {
                if (!first)
                    timer = interval;
                light->set_enabled(!light->get_enabled());
            }
            timer -= Time::get_deltaTime();
            co_yield nullptr;
        }
    }
}
