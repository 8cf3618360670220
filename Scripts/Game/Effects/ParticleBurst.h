#pragma once
// "TarvoGame.ParticleBurst": one legacy particle emitter, renderer and
// animator (added hidden and never saved) that emits a single burst per
// explosion, each particle with a random position in the spawn sphere,
// velocity, size, lifetime and spin, then animates their colours and lets
// them grow along a curve that is fast at first and levels off. The
// particle parts each own one or more bursts on child objects. It needs no
// composer.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Effects/BlastPart.h"

namespace TarvoGame
{
    class ParticleBurst : public BlastPart
    {
        TARVO_CLASS_NAMED(ParticleBurst, BlastPart, "ParticleBurst", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float sizeCurveStep = 0.01f;
        static constexpr int32_t kColorKeyCount = 5;
        // The plain fade's alpha factors over the particle's life.
        static constexpr float kFadeAlphas[kColorKeyCount] = { 0.7f, 1.0f, 0.5f, 0.3f, 0.0f };

        void Ctor();
        void Awake();
        void Update();
        void Explode() override;
        void Init() override;
        void Reset();
        // S(t) = s0 + (1 - s0) (1 - 1 / (k t + 1)).
        float SizeAt(float t) const;
        // The growth rate that follows the curve at t.
        float CurveGrowth(float t) const;

        Ref<TarvoEngine::ParticleEmitter> emitter;
        Ref<TarvoEngine::ParticleRenderer> particleRenderer;
        Ref<TarvoEngine::ParticleAnimator> particleAnimator;
        float defaultDamping = 0.1300004f;
        float defaultSize = 1.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1, 1, 1, 1);
        float startRadius = 1.0f;
        float maxParticleSize = 2.0f;
        bool explodeOnAwake = false;
        float sizeVariation = 0.0f;
        float minSize = 1.0f;
        float count = 1.0f;
        float sizeGrow = 20.0f;
        bool useSizeCurve = true;
        float durationVariation = 0.0f;
        bool worldSpace = true;
        float upwardBias = 0.0f;
        float angularVelocity = 20.0f;
        bool randomRotation = true;
        TarvoEngine::ParticleRenderMode renderMode = TarvoEngine::ParticleRenderMode::Billboard;
        bool useColorAnimation = false;
        Ref<Array<TarvoEngine::Color>> colorAnimation;
        bool delayPending = false;
        float delayRemaining = 0.0f;
        Ref<TarvoEngine::Material> material;
        float emitTime = 0.0f;
        float sizeCurveRate = 3.0f;
        float sizeCurveStart = 0.1f;
        // The last burst's working values.
        float particleSize = 0.0f;
        TarvoEngine::Vector3 particlePosition;
        TarvoEngine::Vector3 particleVelocity;
        TarvoEngine::Vector3 origin;
        float lifetime = 0.0f;
        float particleCount = 0.0f;
        float scaledDuration = 0.0f;
        float scaledDurationVariation = 0.0f;
        float scaledRadius = 0.0f;
        float particleRotation = 0.0f;
        float particleSpin = 0.0f;

    private:
        void WriteColorAnimation();
        void EmitOne();
    };
}
