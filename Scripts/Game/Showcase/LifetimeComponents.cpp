/*
 * Runs short-lived effects and simple motion, each component driven by its own enable, start or
 * frame callbacks. The particle components act through coroutines or a countdown, the light fade
 * through two timers run one after the other, and the movers by a step scaled with the frame's
 * time, so their pace does not depend on the frame rate. What must happen again when a pooled
 * object is reactivated sits in OnEnable; what is set up once sits in Awake or Start.
 */
#include "Scripts/Game/Showcase/LifetimeComponents.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr float kAliveCheckInterval = 0.5f;

        // A value uniform in [minSpeed, maxSpeed], negated unless a second
        // draw in [0, 1] is above one half.
        float SignedSpeed(float minSpeed, float maxSpeed)
        {
            // The size is drawn first, then the sign. For a range of 2 to 5, a draw of 3 followed
            // by 0.7 gives 3, and followed by 0.4 gives -3.
            const float v = Random::Range(minSpeed, maxSpeed);
            return Random::Range(0.0f, 1.0f) > 0.5f ? v : -v;
        }

        // Adds to the stored angles and writes them back, so each axis is a plain running angle,
        // unlike ConstantRotation, which applies a turn.
        void TurnLocal(const Ref<Transform>& transform, Vector3 by) { transform->set_localEulerAngles(transform->get_localEulerAngles() + by); }
    }

    // The coroutine is started by its name, so that text and the method's name must stay the same.
    // Starting it here rather than in Start has a reused instance watched again each time it is
    // enabled.
    void ParticleAutoDestroy::OnEnable() { StartCoroutine(String::NewFromUTF8(GameTexts::kParticleAliveRoutineName)); }

    Ref<IEnumerator> ParticleAutoDestroy::CheckIfAlive()
    {
        system = GetComponent<ParticleSystem>();
        if (!Object::op_Implicit(system))
            co_return;
        // Waiting before the first question keeps the object for at least half a second, even if
        // its system is not alive yet when it is enabled.
        co_yield New<WaitForSeconds>(kAliveCheckInterval);
        while (system->IsAlive(true))
            co_yield New<WaitForSeconds>(kAliveCheckInterval);
        if (deactivateInstead)
            get_gameObject()->SetActive(false);
        else
            Object::Destroy(get_gameObject());
    }

    // Start runs once, so enabling the object again does not restart the countdown.
    void DelayedParticleStop::Start() { timer = delay; }

    void DelayedParticleStop::Update()
    {
        // Zero or below means there is nothing left to count. It keeps the stop from being
        // repeated each frame, and a delay of 0 never stops anything.
        if (timer <= 0.0f)
            return;
        timer -= Time::get_deltaTime();
        if (timer > 0.0f)
            return;
        if (Ref<ParticleSystem> system = GetComponent<ParticleSystem>())
            system->Stop(true);
        if (Ref<RandomDirectionMover> mover = GetComponent<RandomDirectionMover>())
            mover->set_enabled(false);
    }

    // Read once, before a fade has changed the light, so each later fade of a reused object starts
    // from the same intensity.
    void LightFade::Awake() { startIntensity = GetComponent<Light>()->get_intensity(); }

    void LightFade::OnEnable()
    {
        // Both timers start over on each enabling, so a reused instance plays its whole delay and
        // fade again.
        elapsed = 0.0f;
        delayTimer = delay;
        if (delay > 0.0f)
            GetComponent<Light>()->set_enabled(false);
    }

    void LightFade::Update()
    {
        if (delayTimer > 0.0f)
        {
            // The frame that uses up the delay only switches the light on; the fade begins with
            // the next one.
            delayTimer -= Time::get_deltaTime();
            if (delayTimer <= 0.0f)
                GetComponent<Light>()->set_enabled(true);
        }
        else if (elapsed / duration < 1.0f)
        {
            // Straight-line blend: from 2 to 0 over 1 second, at 0.25 elapsed it is 2 + (0 - 2) *
            // 0.25 = 1.5. The time is added afterwards, so the first step shows the start
            // intensity itself.
            GetComponent<Light>()->set_intensity(startIntensity + (targetIntensity - startIntensity) * (elapsed / duration));
            elapsed += Time::get_deltaTime();
        }
        else if (destroyWhenDone)
            Object::Destroy(get_gameObject());
    }

    void DelayedParticlePlay::Start()
    {
        systems = GetComponentsInChildren<ParticleSystem>();
        for (int32_t i = 0; i < systems->GetLength(); ++i)
            (*systems)[i]->get_emission().set_enabled(false);
        StartCoroutine(String::NewFromUTF8(GameTexts::kDelayedPlayRoutineName));
    }

    Ref<IEnumerator> DelayedParticlePlay::PlayNextFrame()
    {
        // Yielding null resumes in the next frame, after the systems have spent the rest of this
        // one with emission off.
        co_yield nullptr;
        for (int32_t i = 0; i < systems->GetLength(); ++i)
        {
            const Ref<ParticleSystem>& system = (*systems)[i];
            // Emission comes back on before Play, so the system can emit from the moment it
            // starts.
            system->get_emission().set_enabled(true);
            system->Play(true);
        }
    }

    void RandomDirectionMover::Start()
    {
        // Drawn into named values because C++ leaves the order of evaluating arguments open. All
        // three are drawn whatever the mask: with (0, 0, 1), draws of 120, 45 and 200 give (0, 0,
        // 200).
        const float a = Random::Range(0.0f, 360.0f);
        const float b = Random::Range(0.0f, 360.0f);
        const float c = Random::Range(0.0f, 360.0f);
        startAngles = Vector3::Scale(Vector3(a, b, c), rotationMask);
        get_transform()->set_localEulerAngles(startAngles);
    }

    void RandomDirectionMover::Update() { get_transform()->Translate(moveDirection * (speed * Time::get_deltaTime()), Space::Self); }

    void ConstantRotation::Update() { get_transform()->Rotate(degreesPerSecond * Time::get_deltaTime()); }

    void SpinZ::Update() { TurnLocal(get_transform(), Vector3(0, 0, speed * Time::get_deltaTime())); }

    // Drawn once, so the object keeps its speed and direction from then on.
    void RandomSpinY::Start() { speed = SignedSpeed(minSpeed, maxSpeed); }

    void RandomSpinY::Update() { TurnLocal(get_transform(), Vector3(0, speed * Time::get_deltaTime(), 0)); }

    void RandomSpinZ::Start() { speed = SignedSpeed(minSpeed, maxSpeed); }

    void RandomSpinZ::Update() { TurnLocal(get_transform(), Vector3(0, 0, speed * Time::get_deltaTime())); }

    void JitterSpinZ::Update()
    {
        // The sign is drawn anew each frame too, so the object shakes back and forth instead of
        // spinning steadily. A range of 10 to 20 with multiplier 2 turns it at 20 to 40 degrees a
        // second either way.
        speed = multiplier * SignedSpeed(minSpeed, maxSpeed);
        TurnLocal(get_transform(), Vector3(0, 0, speed * Time::get_deltaTime()));
    }

    void JitterSpinZWorld::Update()
    {
        speed = multiplier * SignedSpeed(minSpeed, maxSpeed);
        const Ref<Transform> transform = get_transform();
        // Works on the world angles, so the turn is about the world's Z angle however the parent
        // is rotated.
        transform->set_eulerAngles(transform->get_eulerAngles() + Vector3(0, 0, speed * Time::get_deltaTime()));
    }
}
