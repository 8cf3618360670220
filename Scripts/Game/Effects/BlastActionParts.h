/*
 * Splits an explosion's work between Explode, which starts it, and Update, which carries it on
 * frame by frame. For the force, heatwave and spray a drawn delay means Explode is entered twice:
 * the first call leaves the wait in delayPending and delayRemaining, Update counts it down and
 * calls Explode again, and that second call does the work and clears the pair. The light has no
 * wait, but its Init must have built the lamp before Explode can show anything.
 */
#pragma once
// The explosion parts that act without particle bursts: the force push
// (which can set what it pushes on fire), the fading point light, the
// growing camera-facing heat distortion plane, the near or far explosion
// sound and the spray of thrown copies. The force, heatwave, sound and
// spray parts wait out a random delay first (BlastDelay).
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Game/Effects/BlastPart.h"

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
    class Collider;
    class Light;
}

namespace TarvoGame
{
    class BlastForce : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastForce, BlastPart, "BlastForce", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
        void Explode() override;
        void Reset();

        float defaultRadius = 50.0f;
        float defaultPower = 4000.0f;
        bool delayPending = false;
        float delayRemaining = 0.0f;
        // Like power, zero until Reset copies the default in or a value is set.
        float radius = 0.0f;
        float power = 0.0f;
        // Template of the fire put on pushed bodies; when empty they are only pushed and sent the
        // message.
        Ref<TarvoEngine::GameObject> fireObject;
        // Seconds until a copy that has a particle emitter is destroyed.
        float fireObjectLife = 0.0f;
        Ref<Array<Ref<TarvoEngine::Collider>>> hitColliders;
        Ref<TarvoEngine::GameObject> lastFireObject;
        TarvoEngine::Vector3 explosionPosition;

    private:
        // False when the collider already burns: the pass stops there.
        bool Push(const Ref<TarvoEngine::Collider>& collider, float upwardBias);
    };

    class BlastLight : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastLight, BlastPart, "BlastLight", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Init() override;
        void Explode() override;
        void Update();
        void Reset();

        float defaultIntensity = 1.0f;
        TarvoEngine::Color defaultColor = TarvoEngine::Color(1, 1, 1, 1);
        float fadeTime = 0.0f;
        // Far in the past, so that with fadeTime at zero Update keeps the lamp off until the first
        // Explode.
        float explodeTime = -1000.0f;
        Ref<TarvoEngine::GameObject> lightObject;
        Ref<TarvoEngine::Light> pointLight;
        // Brightness at the start of a flash. Update dims the lamp itself and leaves this alone,
        // so the next flash starts full again.
        float intensity = 1.0f;
        float fadeStep = 0.0f;
    };

    class BlastHeatwave : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastHeatwave, BlastPart, "BlastHeatwave", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Explode() override;
        void Update();
        void Reset();

        Ref<TarvoEngine::GameObject> plane;
        float currentSize = 0.0f;
        float startSize = 0.0f;
        float endSize = 0.0f;
        float defaultDuration = 0.25f;
        bool delayPending = false;
        float delayRemaining = 0.0f;
        float zOffset = 0.5f;
        float distortion = 64.0f;
        float elapsed = 0.0f;
        // elapsed divided by duration: it grows from 0 and passes 1 on the step that destroys the
        // plane.
        float progress = 0.0f;
        // Taken from the composer when empty, and only read; planeMaterial is the copy the
        // animation writes to.
        Ref<TarvoEngine::Material> sourceMaterial;
        Ref<TarvoEngine::Material> planeMaterial;

    private:
        void MakePlane();
        void AnimatePlane();
    };

    class BlastSound : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastSound, BlastPart, "BlastSound", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();
        void Explode() override;

        Ref<Array<Ref<TarvoEngine::AudioClip>>> nearClips;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> farClips;
        float nearDistance = 50.0f;
        Ref<TarvoEngine::AudioSource> audioSource;
        bool delayPending = false;
        float delayRemaining = 0.0f;
        int32_t clipIndex = 0;
    };

    class BlastSpray : public BlastPart
    {
        TARVO_CLASS_NAMED(BlastSpray, BlastPart, "BlastSpray", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
        void Explode() override;
        void Reset();

        Ref<TarvoEngine::GameObject> sprayObject;
        // Copies thrown at a detail of 1.
        int32_t count = 10;
        float startRadius = 0.0f;
        // A copy's scale is drawn between minScale and maxScale, then multiplied by the part's
        // size.
        float minScale = 1.0f;
        float maxScale = 1.0f;
        bool delayPending = false;
        float delayRemaining = 0.0f;

    private:
        void Throw(float upwardBias);
    };
}
