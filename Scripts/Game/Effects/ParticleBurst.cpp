/*
 * Emits one burst of particles through a hidden emitter, renderer and animator that Awake adds to
 * the object. Explode scales the settings, may put the burst off through a delay, then draws and
 * emits each particle with EmitOne, which reads the values Explode has just worked out. Update
 * feeds the animator the current growth rate, measured from the last burst when the curve is used,
 * and calls Explode again once a delay has run out. Awake has to run before the other two, as they
 * use the three components.
 */
#include "Scripts/Game/Effects/ParticleBurst.h"

#include <algorithm>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void ParticleBurst::Ctor()
    {
        // White, fading out over the particle's life.
        colorAnimation = Array<Color>::New(kColorKeyCount);
        for (int32_t i = 0; i < kColorKeyCount; ++i)
            (*colorAnimation)[i] = Color(1, 1, 1, kFadeAlphas[i]);
    }

    void ParticleBurst::Awake()
    {
        emitter = get_gameObject()->AddComponent<EllipsoidParticleEmitter>();
        particleRenderer = get_gameObject()->AddComponent<ParticleRenderer>();
        particleAnimator = get_gameObject()->AddComponent<ParticleAnimator>();
        emitter->set_hideFlags(HideFlags::HideAndDontSave);
        particleRenderer->set_hideFlags(HideFlags::HideAndDontSave);
        particleAnimator->set_hideFlags(HideFlags::HideAndDontSave);
        particleAnimator->set_damping(defaultDamping);
        // Particles come only from EmitParticle calls, so the emitter's own steady emission stays
        // off.
        emitter->set_emit(false);
        particleRenderer->set_maxParticleSize(maxParticleSize);
        particleRenderer->set_material(material);
        // The renderer's own copy, so the white tint stays on this burst.
        if (particleRenderer->get_sharedMaterial())
            particleRenderer->get_material()->set_color(Color::get_white());
        particleAnimator->set_sizeGrow(sizeGrow);
        if (explodeOnAwake)
            Explode();
    }

    // Runs from sizeCurveStart at t = 0 towards 1: with the defaults 0.1 and 3, SizeAt(1) is 0.1 +
    // 0.9 * 0.75 = 0.775.
    float ParticleBurst::SizeAt(float t) const { return sizeCurveStart + (1.0f - sizeCurveStart) * (1.0f - 1.0f / (sizeCurveRate * t + 1.0f)); }

    // Relative growth per second, taken from two sizes one step apart: with the defaults about
    // 38.6 at t = 0 and 0.22 at t = 1.
    float ParticleBurst::CurveGrowth(float t) const { return (SizeAt(t) / SizeAt(t - sizeCurveStep) - 1.0f) / sizeCurveStep; }

    void ParticleBurst::Update()
    {
        particleAnimator->set_sizeGrow(useSizeCurve ? CurveGrowth(Time::get_time() - emitTime) : sizeGrow);
        if (BlastDelay::CountDown(delayPending, delayRemaining))
            Explode();
    }

    void ParticleBurst::Init() { Debug::Log(String::NewFromUTF8(GameTexts::kParticleBurstInitLog)); }

    void ParticleBurst::Reset()
    {
        size = defaultSize;
        color = defaultColor;
    }

    void ParticleBurst::WriteColorAnimation()
    {
        Ref<Array<Color>> colors = particleAnimator->get_colorAnimation();
        const int32_t keys = std::min(colors->GetLength(), kColorKeyCount);
        for (int32_t i = 0; i < keys; ++i)
        {
            if (useColorAnimation)
            {
                // An authored list shorter than five keeps the rest.
                if (colorAnimation && i < colorAnimation->GetLength())
                    (*colors)[i] = (*colorAnimation)[i];
                continue;
            }
            (*colors)[i] = Color(color.r, color.g, color.b, color.a * kFadeAlphas[i]);
        }
        particleAnimator->set_colorAnimation(colors);
    }

    void ParticleBurst::EmitOne()
    {
        particlePosition = origin + Vector3::Scale(Random::get_insideUnitSphere(), Vector3(scaledRadius, scaledRadius, scaledRadius));
        Vector3 sample = Vector3::Scale(Random::get_insideUnitSphere(), velocity);
        // Adds twice the bias times the sample's absolute height: with a bias of 1, y = 4 becomes
        // 12 and y = -4 becomes 4, while at 0.5 a falling sample is levelled to 0.
        sample.y = sample.y + std::abs(sample.y) * upwardBias * 2.0f;
        particleVelocity = sample * size;
        if (randomRotation)
        {
            particleRotation = Random::Range(-1.0f, 1.0f);
            particleSpin = Random::Range(-1.0f, 1.0f) * angularVelocity;
        }
        else
        {
            particleRotation = 0.0f;
            particleSpin = angularVelocity;
        }
        particleSize = size * (minSize + Random::get_value() * sizeVariation);
        lifetime = scaledDuration + Random::get_value() * scaledDurationVariation;
        emitter->EmitParticle(particlePosition, particleVelocity, particleSize, lifetime, color, particleRotation, particleSpin);
    }

    void ParticleBurst::Explode()
    {
        if (!active)
            return;
        emitter->set_useWorldSpace(worldSpace);
        scaledDuration = timeScale * duration;
        scaledDurationVariation = timeScale * durationVariation;
        scaledRadius = size * startRadius;
        particleRenderer->set_particleRenderMode(renderMode);
        // While a delay is pending nothing is emitted here; Update's later call works the scaled
        // values out afresh.
        if (!BlastDelay::Request(*this, delayPending, delayRemaining))
            return;
        WriteColorAnimation();
        particleRenderer->set_material(material);
        particleAnimator->set_force(force);
        // Stays a fraction: 2.5 gives the loop n = 1 and 2, so two particles, and the floor of 1
        // keeps a low detail from emitting none.
        particleCount = std::max(count * detail, 1.0f);
        // In local space positions are already relative to the object, so adding its position
        // would count it twice.
        origin = emitter->get_useWorldSpace() ? get_transform()->get_position() : Vector3::get_zero();
        for (float n = 1.0f; n <= particleCount; n += 1.0f)
            EmitOne();
        emitTime = Time::get_time();
        BlastDelay::Clear(delayPending, delayRemaining);
    }
}
